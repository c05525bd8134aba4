#pragma once

#include "ui/admin_dialogs.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ToggleSwitch;

namespace detail {

// The season shown when none is stored.
inline const QString kDefaultSeasonLabel = QStringLiteral("2025 - 2026");

// "2025 - 2026" from 2025.
QString buildSeasonLabel(int startYear);
// The first four consecutive digits of `label` read as a year; the current year when it has none.
int extractSeasonStartYear(const QString& label);
// The handed-in season trimmed, or "2025 - 2026" when blank.
QString seasonOrDefault(const QString& season);

// The logo a chosen file gives: PNG bytes of the image resized so that its longer side is 256
// pixels, or the notice that refuses it.
struct ClubLogoPick {
    QByteArray png;
    QString error; // "Impossible de lire cette image." or "Format d image non supporte."
};
inline constexpr int kClubLogoSide = 256;
ClubLogoPick prepareClubLogo(const QByteArray& content);
// The size an image of `size` is scaled to: the longer side 256 pixels, the other in proportion.
QSize clubLogoSize(QSize size);

// "Choisir l annee de debut": a grid of years from 2020 to ten years after the current one.
class SeasonYearDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    SeasonYearDialog(int selectedYear, int currentYear, QWidget* parent = nullptr);

    // The chosen start year, or nothing when cancelled.
    static QCoro::Task<std::optional<int>> open(QWidget* host, int selectedYear, int currentYear);

    int selectedYear() const { return m_selected; }
    void selectYear(int year);
    QLabel* seasonLabel() const { return m_season; }
    QPushButton* yearButton(int year) const;
    QPushButton* validateButton() const { return m_validate; }
    int firstYear() const { return 2020; }
    int lastYear() const { return m_current + 10; }

private:
    void refresh();

    int m_selected;
    int m_current;
    QLabel* m_season = nullptr;
    QMap<int, QPushButton*> m_years;
    QPushButton* m_validate = nullptr;
};

} // namespace detail

// The club settings section of the desktop frame: the season of the sidebar, the maintenance
// panel, the club's logo, name, contact and update address, the roles panel and the important
// links. Only the branding values are saved: the screen asks its owner (saveRequested), which
// answers through the slots: setBusy(true) while it takes the request (inside the emit),
// applySaveResult() with the failure's text, or none when the branding was saved, then
// setBusy(false). The other panels keep their values on screen while the section lives.
class AdminSettingsDesktopPage : public QWidget {
    Q_OBJECT
public:
    AdminSettingsDesktopPage(QString clubName, QString contactEmail, QString activeSeason,
                             QString updateManifestUrl, QByteArray logoBytes, QWidget* parent = nullptr);

    // Makes the branding panel's logo for `logoBytes` ahead (at screen ratio `ratio`): the section
    // then opens without decoding a full picture.
    static void prepareLogo(const QByteArray& logoBytes, qreal ratio);
    // The corners of the page's white panels (their shadow's look follows: CardFrame::shadowLook).
    static constexpr int kPanelRadius = 20;
    // The box the club's logo fits in.
    static constexpr QSize kLogoBox{82, 82};

    // The frame hands its current branding at each rebuild: each value that changed (the logo by
    // content) replaces its edited value; the others keep what the administrator typed.
    void setInputs(QString clubName, QString contactEmail, QString activeSeason, QString updateManifestUrl,
                   QByteArray logoBytes);

    // The values handed by the frame.
    const QString& clubName() const { return m_clubName; }
    const QString& contactEmail() const { return m_contactEmail; }
    const QString& activeSeason() const { return m_activeSeason; }
    const QString& updateManifestUrl() const { return m_updateManifestUrl; }
    const QByteArray& logoBytes() const { return m_logoBytesIn; }

    // The edited values.
    const QString& selectedSeason() const { return m_selectedSeason; }
    const QByteArray& editedLogoBytes() const { return m_logoBytes; }
    bool isBusy() const { return m_saving; }
    // The failure of the last save answered (none when it saved the branding).
    const std::optional<QString>& lastSaveError() const { return m_lastSaveError; }
    const QString& appVersion() const { return m_appVersion; }
    bool maintenanceEnabled() const { return m_maintenanceEnabled; }
    const QString& maintenancePage() const { return m_maintenancePage; }
    bool maintenancePageFlag(const QString& page) const { return m_maintenancePages.value(page, false); }
    const QString& selectedRole() const { return m_selectedRole; }
    bool permission(const QString& title) const { return m_permissions.value(title, false); }

    // Whether every panel is made and laid out (they come over the first turns of the event loop).
    bool isBuilt() const { return m_built; }

    // Controls, for the owner's tests.
    QLineEdit* clubNameField() const { return m_nameField; }
    QLineEdit* contactEmailField() const { return m_emailField; }
    QLineEdit* updateManifestField() const { return m_manifestField; }
    QPushButton* seasonField() const { return m_seasonField; }
    QLabel* seasonText() const { return m_seasonText; }
    QLabel* logoView() const { return m_logo; }
    QLabel* logoNameLabel() const { return m_logoName; }
    QLabel* versionLabel() const { return m_version; }
    QPushButton* changeLogoButton() const { return m_changeLogo; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    ToggleSwitch* maintenanceSwitch() const { return m_maintenanceSwitch; }
    detail::AdminComboField* maintenancePageField() const { return m_maintenancePageField; }
    ToggleSwitch* maintenancePageSwitch() const { return m_maintenancePageSwitch; }
    detail::AdminComboField* roleField() const { return m_roleField; }
    const QList<ToggleSwitch*>& permissionSwitches() const { return m_permissionSwitches; }
    const QList<QPushButton*>& linkTiles() const { return m_linkTiles; }

    // The actions of the buttons (the season box, "Changer le logo", "Enregistrer les
    // modifications", "Annuler").
    QCoro::Task<> pickSeasonYear();
    QCoro::Task<> pickLogo();
    void saveBranding();
    void resetBrandingDraft();
    // Asks the owner to store these values, unless a save is running.
    void save(const QString& activeSeason, const QString& clubName, const QString& contactEmail,
              const QByteArray& logoBytes, const QString& updateManifestUrl);

public Q_SLOTS:
    void setBusy(bool busy);
    void applySaveResult(const std::optional<QString>& failure);

Q_SIGNALS:
    void saveRequested(const QString& activeSeason, const QString& clubName, const QString& contactEmail,
                       const QByteArray& logoBytes, const QString& updateManifestUrl);

private:
    QCoro::Task<> buildInSteps(QVBoxLayout* left, QHBoxLayout* second);
    QWidget* buildSeasonPanel();
    QWidget* buildMaintenancePanel();
    QWidget* buildBrandingPanel();
    QWidget* buildRolesPanel();
    QWidget* buildLinksPanel();
    void loadAppVersion();
    void refresh();
    void showLogo();

    QString m_clubName;
    QString m_contactEmail;
    QString m_activeSeason;
    QString m_updateManifestUrl;
    QByteArray m_logoBytesIn;
    std::optional<QString> m_lastSaveError;

    QByteArray m_logoBytes;
    bool m_saving = false;
    bool m_built = false;
    QString m_appVersion;
    QString m_selectedSeason;
    bool m_maintenanceEnabled = false;
    QString m_maintenancePage = QStringLiteral("Tableau de bord");
    QStringList m_maintenancePageOrder;
    QMap<QString, bool> m_maintenancePages;
    QString m_selectedRole = QStringLiteral("Administrateur");
    QMap<QString, bool> m_permissions;
    QStringList m_permissionOrder;

    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_emailField = nullptr;
    QLineEdit* m_manifestField = nullptr;
    QPushButton* m_seasonField = nullptr;
    QLabel* m_seasonText = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_logoName = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_changeLogo = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    ToggleSwitch* m_maintenanceSwitch = nullptr;
    detail::AdminComboField* m_maintenancePageField = nullptr;
    ToggleSwitch* m_maintenancePageSwitch = nullptr;
    detail::AdminComboField* m_roleField = nullptr;
    QList<ToggleSwitch*> m_permissionSwitches;
    QList<QPushButton*> m_linkTiles;
};
