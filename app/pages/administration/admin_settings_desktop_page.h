#pragma once

#include "ui/placeholder_screen.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

// PLACEHOLDER of the club settings screen shown by the desktop frame's settings section, until the
// screen itself replaces this class with the same name, files and inputs.
// Inputs: the branding's club name, contact e-mail, active season, update-manifest address and logo
// bytes (empty: none), handed again at each rebuild of the frame, and `onSave`, which saves a
// branding and fails when the save fails.
class AdminSettingsDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    using SaveCallback =
        std::function<QCoro::Task<>(QString activeSeason, QString clubName, QString contactEmail,
                                    QByteArray logoBytes, QString updateManifestUrl)>;

    AdminSettingsDesktopPage(QString clubName, QString contactEmail, QString activeSeason,
                             QString updateManifestUrl, QByteArray logoBytes, SaveCallback onSave,
                             QWidget* parent = nullptr);

    // The frame hands its current branding at each rebuild.
    void setInputs(QString clubName, QString contactEmail, QString activeSeason, QString updateManifestUrl,
                   QByteArray logoBytes);

    const QString& clubName() const { return m_clubName; }
    const QString& contactEmail() const { return m_contactEmail; }
    const QString& activeSeason() const { return m_activeSeason; }
    const QString& updateManifestUrl() const { return m_updateManifestUrl; }
    const QByteArray& logoBytes() const { return m_logoBytes; }
    const SaveCallback& onSave() const { return m_onSave; }

    // Saves through `onSave` as the screen's save action does; false when it failed, with the
    // failure's text kept in lastSaveError().
    QCoro::Task<bool> save(QString activeSeason, QString clubName, QString contactEmail, QByteArray logoBytes,
                           QString updateManifestUrl);
    const std::optional<QString>& lastSaveError() const { return m_lastSaveError; }

private:
    void showDetails();

    QString m_clubName;
    QString m_contactEmail;
    QString m_activeSeason;
    QString m_updateManifestUrl;
    QByteArray m_logoBytes;
    SaveCallback m_onSave;
    std::optional<QString> m_lastSaveError;
};
