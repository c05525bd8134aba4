#pragma once

#include "services/app_update_service.h"
#include "ui/overlay_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace detail {

// The card of the update prompt: the installed and the published versions, the release notes, and
// "Telecharger" (plus "Plus tard" unless the update is mandatory). It closes the overlay with
// kUpdateChoiceDownload or kUpdateChoiceLater.
class AdminUpdateDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kUpdateChoiceDownload = QStringLiteral("download");
    static inline const QString kUpdateChoiceLater = QStringLiteral("later");
    static constexpr int kContentWidth = 460;

    explicit AdminUpdateDialog(const AppUpdateInfo& info, QWidget* parent = nullptr);

    // How the overlay shows this card: rounded corners of 24, closed by a click outside only when
    // the update is not mandatory.
    static OverlayDialog::Options overlayOptions(const AppUpdateInfo& info);

    QLabel* titleLabel() const { return m_title; }
    QLabel* currentVersionLabel() const { return m_current; }
    QLabel* latestVersionLabel() const { return m_latest; }
    // Null when there are no notes.
    QLabel* notesHeading() const { return m_notesHeading; }
    const QList<QLabel*>& noteLabels() const { return m_notes; }
    // Null when the update is mandatory.
    QPushButton* laterButton() const { return m_later; }
    QPushButton* downloadButton() const { return m_download; }

private:
    QLabel* m_title;
    QLabel* m_current;
    QLabel* m_latest;
    QLabel* m_notesHeading = nullptr;
    QList<QLabel*> m_notes;
    QPushButton* m_later = nullptr;
    QPushButton* m_download;
};

// Opens the installer's address with the URL launcher and yields the notice to show:
// "Lien de mise a jour invalide." for an address that is not https (plain http only on a loopback
// host), "Impossible d ouvrir le lien de telechargement." when the launcher could not open it, and
// "" when it did.
QCoro::Task<QString> openUpdateInstaller(QString installerUrl);

} // namespace detail
