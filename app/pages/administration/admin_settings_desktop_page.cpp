#include "pages/administration/admin_settings_desktop_page.h"

AdminSettingsDesktopPage::AdminSettingsDesktopPage(QString clubName, QString contactEmail,
                                                   QString activeSeason, QString updateManifestUrl,
                                                   QByteArray logoBytes, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminSettingsDesktopPage"), QStringLiteral("Parametres"),
                        Form::Embedded, parent)
    , m_clubName(std::move(clubName))
    , m_contactEmail(std::move(contactEmail))
    , m_activeSeason(std::move(activeSeason))
    , m_updateManifestUrl(std::move(updateManifestUrl))
    , m_logoBytes(std::move(logoBytes))
{
    showDetails();
}

void AdminSettingsDesktopPage::setInputs(QString clubName, QString contactEmail, QString activeSeason,
                                         QString updateManifestUrl, QByteArray logoBytes)
{
    noteRebuild();
    m_clubName = std::move(clubName);
    m_contactEmail = std::move(contactEmail);
    m_activeSeason = std::move(activeSeason);
    m_updateManifestUrl = std::move(updateManifestUrl);
    m_logoBytes = std::move(logoBytes);
    showDetails();
}

void AdminSettingsDesktopPage::save(const QString& activeSeason, const QString& clubName,
                                    const QString& contactEmail, const QByteArray& logoBytes,
                                    const QString& updateManifestUrl)
{
    if (m_busy) {
        return;
    }
    Q_EMIT saveRequested(activeSeason, clubName, contactEmail, logoBytes, updateManifestUrl);
}

void AdminSettingsDesktopPage::setBusy(bool busy)
{
    m_busy = busy;
}

void AdminSettingsDesktopPage::applySaveResult(const std::optional<QString>& failure)
{
    m_lastSaveError = failure;
}

void AdminSettingsDesktopPage::showDetails()
{
    setDetails({QStringLiteral("clubName: ") + m_clubName, QStringLiteral("contactEmail: ") + m_contactEmail,
                QStringLiteral("activeSeason: ") + m_activeSeason,
                QStringLiteral("updateManifestUrl: ") + m_updateManifestUrl,
                QStringLiteral("logo: ") + placeholderFlag(!m_logoBytes.isEmpty())});
}
