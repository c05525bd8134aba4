#pragma once

#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"
#include "services/api/custom_team_entry.h"

#include <QList>
#include <QString>
#include <optional>

// PLACEHOLDER of one player's profile sheet, shown by the desktop frame's players section while a
// player is selected and by the stand-alone profile page, until the sheet itself replaces this
// class with the same name, files, inputs, signals and slots.
// Inputs: the player (or none), the club's teams and the active season.
//
// The sheet writes nothing itself: it asks the frame through its request signals, each of which it
// waits for. The frame answers them through the slots: setBusy(true) while it takes a request
// (inside the emit); for an edit or a quick change, applyUpdatedPlayer() with the player as re-read
// after the change when there is one (none after a failure: the frame has shown its notice and the
// record shown stays); then setBusy(false). A deletion gets no player back: after it the frame
// clears its selection and shows the roster instead of the sheet. A request that nobody is
// connected to does nothing (the stand-alone page connects none).
class AdminPlayerProfileContent : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminPlayerProfileContent(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                              QString seasonLabel, QWidget* parent = nullptr);

    // The frame hands its current values at each rebuild.
    void setInputs(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                   QString seasonLabel);

    const std::optional<AdminPlayerProfileData>& player() const { return m_player; }
    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    const QString& seasonLabel() const { return m_seasonLabel; }
    bool isBusy() const { return m_busy; }
    // The last player the frame handed back through applyUpdatedPlayer().
    const std::optional<AdminPlayerProfileData>& lastAppliedPlayer() const { return m_lastApplied; }

public Q_SLOTS:
    // The frame's answers to a request that the sheet waits for.
    void setBusy(bool busy);
    void applyUpdatedPlayer(const AdminPlayerProfileData& player);

Q_SIGNALS:
    void updateFromProfileRequested(const AdminPlayerProfileData& player, const AdminPlayerDraft& draft);
    void deletePlayerRequested(const AdminPlayerProfileData& player);
    void updateLicenseRequested(const AdminPlayerProfileData& player, const QString& licenseNumber);
    void updatePaymentRequested(const AdminPlayerProfileData& player, const QString& amount,
                                const QString& method);
    void updateMedicalCertificateDateRequested(const AdminPlayerProfileData& player, const QString& date);

private:
    void showDetails();

    std::optional<AdminPlayerProfileData> m_player;
    QList<CustomTeamEntry> m_teams;
    QString m_seasonLabel;
    bool m_busy = false;
    std::optional<AdminPlayerProfileData> m_lastApplied;
};
