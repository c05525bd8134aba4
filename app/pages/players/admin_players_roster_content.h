#pragma once

#include "pages/players/admin_player_callbacks.h"
#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"

#include <QList>
#include <QString>

// PLACEHOLDER of the player roster shown by the desktop frame's players section while no player is
// selected, until the roster itself replaces this class with the same name, files and inputs.
// Inputs: the players to list (all or one filter of them), the active season, the frame's player
// operations, and the header texts and buttons of the list ("Tous les joueurs" with both buttons,
// the filtered lists without them).
class AdminPlayersRosterContent : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminPlayersRosterContent(QList<AdminPlayerProfileData> players, QString seasonLabel,
                              player_callbacks::AddPlayer onAddPlayer, player_callbacks::RenewAll onRenewAll,
                              player_callbacks::UpdateLicense onUpdateLicense,
                              player_callbacks::UpdatePayment onUpdatePayment,
                              player_callbacks::UpdateMedicalCertificateDate onUpdateMedicalCertificateDate,
                              player_callbacks::OpenPlayer onOpenPlayer,
                              player_callbacks::DeletePlayer onDeletePlayer, QString title, QString heading,
                              QString description, bool showRenewButton, bool showAddButton,
                              QWidget* parent = nullptr);

    // The frame hands its current list and texts at each rebuild (the operations do not change).
    void setInputs(QList<AdminPlayerProfileData> players, QString seasonLabel, QString title, QString heading,
                   QString description, bool showRenewButton, bool showAddButton);

    const QList<AdminPlayerProfileData>& players() const { return m_players; }
    const QString& seasonLabel() const { return m_seasonLabel; }
    const QString& title() const { return m_title; }
    const QString& heading() const { return m_heading; }
    const QString& description() const { return m_description; }
    bool showRenewButton() const { return m_showRenewButton; }
    bool showAddButton() const { return m_showAddButton; }

    const player_callbacks::AddPlayer& onAddPlayer() const { return m_onAddPlayer; }
    const player_callbacks::RenewAll& onRenewAll() const { return m_onRenewAll; }
    const player_callbacks::UpdateLicense& onUpdateLicense() const { return m_onUpdateLicense; }
    const player_callbacks::UpdatePayment& onUpdatePayment() const { return m_onUpdatePayment; }
    const player_callbacks::UpdateMedicalCertificateDate& onUpdateMedicalCertificateDate() const
    {
        return m_onUpdateMedicalCertificateDate;
    }
    const player_callbacks::OpenPlayer& onOpenPlayer() const { return m_onOpenPlayer; }
    const player_callbacks::DeletePlayer& onDeletePlayer() const { return m_onDeletePlayer; }

private:
    void showDetails();

    QList<AdminPlayerProfileData> m_players;
    QString m_seasonLabel;
    player_callbacks::AddPlayer m_onAddPlayer;
    player_callbacks::RenewAll m_onRenewAll;
    player_callbacks::UpdateLicense m_onUpdateLicense;
    player_callbacks::UpdatePayment m_onUpdatePayment;
    player_callbacks::UpdateMedicalCertificateDate m_onUpdateMedicalCertificateDate;
    player_callbacks::OpenPlayer m_onOpenPlayer;
    player_callbacks::DeletePlayer m_onDeletePlayer;
    QString m_title;
    QString m_heading;
    QString m_description;
    bool m_showRenewButton;
    bool m_showAddButton;
};
