#include "pages/administration/admin_settings_desktop_page.h"

#include "services/net/app_error.h"

#include <QPointer>

AdminSettingsDesktopPage::AdminSettingsDesktopPage(QString clubName, QString contactEmail,
                                                   QString activeSeason, QString updateManifestUrl,
                                                   QByteArray logoBytes, SaveCallback onSave, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminSettingsDesktopPage"), QStringLiteral("Parametres"),
                        Form::Embedded, parent)
    , m_clubName(std::move(clubName))
    , m_contactEmail(std::move(contactEmail))
    , m_activeSeason(std::move(activeSeason))
    , m_updateManifestUrl(std::move(updateManifestUrl))
    , m_logoBytes(std::move(logoBytes))
    , m_onSave(std::move(onSave))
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

QCoro::Task<bool> AdminSettingsDesktopPage::save(QString activeSeason, QString clubName, QString contactEmail,
                                                 QByteArray logoBytes, QString updateManifestUrl)
{
    QPointer<AdminSettingsDesktopPage> self(this);
    const SaveCallback onSave = m_onSave;
    std::optional<QString> failure;
    if (!onSave) {
        co_return false;
    }
    try {
        co_await onSave(std::move(activeSeason), std::move(clubName), std::move(contactEmail),
                        std::move(logoBytes), std::move(updateManifestUrl));
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (self) {
        self->m_lastSaveError = failure;
    }
    co_return !failure.has_value();
}

void AdminSettingsDesktopPage::showDetails()
{
    setDetails({QStringLiteral("clubName: ") + m_clubName, QStringLiteral("contactEmail: ") + m_contactEmail,
                QStringLiteral("activeSeason: ") + m_activeSeason,
                QStringLiteral("updateManifestUrl: ") + m_updateManifestUrl,
                QStringLiteral("logo: ") + placeholderFlag(!m_logoBytes.isEmpty())});
}
