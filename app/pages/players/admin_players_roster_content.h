#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"

#include <QList>
#include <QString>

// PLACEHOLDER of the player roster shown by the desktop frame's players section while no player is
// selected, until the roster itself replaces this class with the same name, files, inputs, signals
// and slots.
// Inputs: the players to list (all or one filter of them), the active season, and the header texts
// and buttons of the list ("Tous les joueurs" with both buttons, the filtered lists without them).
//
// The roster writes nothing itself: it asks the frame through its request signals, and the frame
// rebuilds it with the re-read list (setInputs()). The requests the roster waits for (renewAll
// after its own confirmation, and the three quick changes) are answered by setBusy(true) while the
// frame takes them (inside the emit) and setBusy(false) once the operation has ended, whatever its
// outcome (the frame shows its own notices). addPlayer, openPlayer and deletePlayer (the frame asks
// the confirmation) get no answer. A request that nobody is connected to does nothing.
class AdminPlayersRosterContent : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminPlayersRosterContent(QList<AdminPlayerProfileData> players, QString seasonLabel, QString title,
                              QString heading, QString description, bool showRenewButton, bool showAddButton,
                              QWidget* parent = nullptr);

    // The frame hands its current list and texts at each rebuild.
    void setInputs(QList<AdminPlayerProfileData> players, QString seasonLabel, QString title, QString heading,
                   QString description, bool showRenewButton, bool showAddButton);

    const QList<AdminPlayerProfileData>& players() const { return m_players; }
    const QString& seasonLabel() const { return m_seasonLabel; }
    const QString& title() const { return m_title; }
    const QString& heading() const { return m_heading; }
    const QString& description() const { return m_description; }
    bool showRenewButton() const { return m_showRenewButton; }
    bool showAddButton() const { return m_showAddButton; }
    bool isBusy() const { return m_busy; }

public Q_SLOTS:
    // The frame's answer to a request that the roster waits for.
    void setBusy(bool busy);

Q_SIGNALS:
    void addPlayerRequested();
    void renewAllRequested();
    void updateLicenseRequested(const AdminPlayerProfileData& player, const QString& licenseNumber);
    void updatePaymentRequested(const AdminPlayerProfileData& player, const QString& amount,
                                const QString& method);
    void updateMedicalCertificateDateRequested(const AdminPlayerProfileData& player, const QString& date);
    void openPlayerRequested(const AdminPlayerProfileData& player);
    void deletePlayerRequested(const AdminPlayerProfileData& player);

private:
    void showDetails();

    QList<AdminPlayerProfileData> m_players;
    QString m_seasonLabel;
    QString m_title;
    QString m_heading;
    QString m_description;
    bool m_showRenewButton;
    bool m_showAddButton;
    bool m_busy = false;
};
