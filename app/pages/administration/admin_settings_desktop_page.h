#pragma once

#include "ui/placeholder_screen.h"

#include <QByteArray>
#include <QString>
#include <optional>

// PLACEHOLDER of the club settings screen shown by the desktop frame's settings section, until the
// screen itself replaces this class with the same name, files, inputs, signals and slots.
// Inputs: the branding's club name, contact e-mail, active season, update-manifest address and logo
// bytes (empty: none), handed again at each rebuild of the frame.
// Its save asks the frame (saveRequested), which answers through the slots: setBusy(true) while it
// takes the request (inside the emit), applySaveResult() with the failure's text, or none when the
// branding was saved, then setBusy(false). Nobody connected: nothing is saved and no answer comes.
class AdminSettingsDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminSettingsDesktopPage(QString clubName, QString contactEmail, QString activeSeason,
                             QString updateManifestUrl, QByteArray logoBytes, QWidget* parent = nullptr);

    // The frame hands its current branding at each rebuild.
    void setInputs(QString clubName, QString contactEmail, QString activeSeason, QString updateManifestUrl,
                   QByteArray logoBytes);

    const QString& clubName() const { return m_clubName; }
    const QString& contactEmail() const { return m_contactEmail; }
    const QString& activeSeason() const { return m_activeSeason; }
    const QString& updateManifestUrl() const { return m_updateManifestUrl; }
    const QByteArray& logoBytes() const { return m_logoBytes; }

    // Asks for the save as the screen's save action does, unless a save is running.
    void save(const QString& activeSeason, const QString& clubName, const QString& contactEmail,
              const QByteArray& logoBytes, const QString& updateManifestUrl);
    bool isBusy() const { return m_busy; }
    // The failure of the last save answered (none when it saved the branding).
    const std::optional<QString>& lastSaveError() const { return m_lastSaveError; }

public Q_SLOTS:
    void setBusy(bool busy);
    void applySaveResult(const std::optional<QString>& failure);

Q_SIGNALS:
    void saveRequested(const QString& activeSeason, const QString& clubName, const QString& contactEmail,
                       const QByteArray& logoBytes, const QString& updateManifestUrl);

private:
    void showDetails();

    QString m_clubName;
    QString m_contactEmail;
    QString m_activeSeason;
    QString m_updateManifestUrl;
    QByteArray m_logoBytes;
    bool m_busy = false;
    std::optional<QString> m_lastSaveError;
};
