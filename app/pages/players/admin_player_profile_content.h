#pragma once

#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/api/custom_team_entry.h"

#include <QCoroTask>
#include <QList>
#include <QMetaMethod>
#include <QString>
#include <QWidget>
#include <optional>

class ClickableBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// One player's profile sheet, shown by the desktop frame's players section while a player is
// selected and by the stand-alone profile page: the name and summary, a photo card, the status
// lines (sheet, app account, licence, payment, certificate) and the personal information, with
// edit, delete and the licence, payment and certificate changes. Without a player it shows only
// the "Recherchez un joueur" placeholder.
// Inputs: the player (or none), the club's teams (for the edit dialog) and the active season.
//
// The sheet writes nothing itself: it asks the frame through its request signals, each of which it
// waits for. The frame answers them through the slots: setBusy(true) while it takes a request
// (inside the emit); for an edit or a quick change, applyUpdatedPlayer() with the player as re-read
// after the change when there is one (none after a failure: the frame has shown its notice and the
// record shown stays); then setBusy(false). A deletion gets no player back: after it the frame
// clears its selection and shows the roster instead of the sheet. While busy, "Modifier" and
// "Supprimer" are disabled and the status lines open nothing. A request that nobody is connected
// to does nothing, and its dialog does not even open (the stand-alone page connects none).
class AdminPlayerProfileContent : public QWidget {
    Q_OBJECT
public:
    // The status lines, in their order on the sheet.
    enum class StatusLine { Sheet, Account, License, Payment, Certificate };

    AdminPlayerProfileContent(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                              QString seasonLabel, QWidget* parent = nullptr);

    // The frame hands its current values at each rebuild. Another player than the one of the
    // previous rebuild replaces the one shown; the same one keeps what an operation handed back.
    void setInputs(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                   QString seasonLabel);

    const std::optional<AdminPlayerProfileData>& player() const { return m_player; }
    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    const QString& seasonLabel() const { return m_seasonLabel; }
    bool isBusy() const { return m_busy; }
    // The last player the frame handed back through applyUpdatedPlayer().
    const std::optional<AdminPlayerProfileData>& lastAppliedPlayer() const { return m_lastApplied; }

    bool showsPlaceholder() const;
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    ClickableBox* statusLine(StatusLine line) const;
    // The badge text of a status line ("COMPLET", "AUCUNE", "PAYE", ...).
    QString statusBadgeText(StatusLine line) const;
    // The value shown under an information caption ("Nom", "Telephone", ...); empty when unknown.
    QString infoValue(const QString& caption) const;
    QString titleText() const;
    QString summaryText() const;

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
    // Whether somebody listens to the request `signal` of this sheet.
    template <typename Func>
    bool listens(Func signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }
    void rebuildSheet();
    QWidget* buildTitleSection(const AdminPlayerProfileData& player, QWidget* parent);
    QWidget* buildPhotoCard(const AdminPlayerProfileData& player, QWidget* parent);
    QWidget* buildStatusCard(const AdminPlayerProfileData& player, QWidget* parent);
    QWidget* buildInfoCard(const AdminPlayerProfileData& player, QWidget* parent);
    void refreshButtons();
    QCoro::Task<> openEditDialog();
    void confirmDelete();
    QCoro::Task<> openStatusDialog(StatusLine line);

    std::optional<AdminPlayerProfileData> m_inputPlayer;
    std::optional<AdminPlayerProfileData> m_player;
    QList<CustomTeamEntry> m_teams;
    QString m_seasonLabel;
    bool m_busy = false;
    std::optional<AdminPlayerProfileData> m_lastApplied;

    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
    QList<ClickableBox*> m_statusLines;
    QList<QString> m_statusBadges;
    QList<std::pair<QString, QString>> m_infoValues;
};
