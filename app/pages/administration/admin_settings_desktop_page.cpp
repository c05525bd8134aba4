/*
 * Shows the club's settings as a page of panels and lets an administrator edit the season, club
 * name, contact e-mail, logo and update address as a draft. The page keeps the values last given
 * to it apart from the draft: new inputs replace just the parts that changed, and cancelling
 * returns to those values. The constructor builds the branding panel and the buttons, then a
 * detached coroutine adds the other panels over later turns of the event loop, so the redraw has
 * to cope with panels that do not exist yet. Control handlers change the state and then call that
 * redraw. Saving checks the update address and emits the draft as a signal; the receiver reports
 * back through the busy flag and the result. The helpers at the top turn years into season labels
 * and back, and turn a picked image into the PNG that is saved.
 */
#include "pages/administration/admin_settings_desktop_page.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "core/loop_turn.h"
#include "services/app_update_service.h"
#include "services/club_branding_service.h"
#include "services/file_selector.h"
#include "ui/assets.h"
#include "ui/icons.h"
#include "ui/snack_bar_host.h"
#include "ui/card_frame.h"
#include "ui/text_label.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"
#include "ui/toggle_switch.h"

#include <QBuffer>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail {

// The label spans two calendar years: 2024 gives "2024 - 2025". extractSeasonStartYear reads the
// start year back from this form, so the start year has to stay first.
QString buildSeasonLabel(int startYear)
{
    return QStringLiteral("%1 - %2").arg(startYear).arg(startYear + 1);
}

// Takes the first four digits in a row, so "2024 - 2025" gives 2024 and "Saison 2023" gives 2023.
// A label without four digits in a row, such as "24/25", falls back to the current calendar year
// in local time.
int extractSeasonStartYear(const QString& label)
{
    static const QRegularExpression fourDigits(QStringLiteral("\\d{4}"));
    const QRegularExpressionMatch match = fourDigits.match(label);
    if (!match.hasMatch()) {
        return Clock::now().toLocalTime().date().year();
    }
    return match.captured(0).toInt();
}

// Keeps the selected season from ever being blank: an empty label, or one of spaces only, becomes
// the default, and other labels lose their outer spaces.
QString seasonOrDefault(const QString& season)
{
    const QString trimmed = season.trimmed();
    return trimmed.isEmpty() ? kDefaultSeasonLabel : trimmed;
}

// The longer side becomes kClubLogoSide and the other keeps the proportions: 400 x 100 gives the
// full width and a quarter of it as height. A square takes the first branch and stays square. A
// size with a zero or negative side gives an invalid QSize.
QSize clubLogoSize(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0) {
        return {};
    }
    if (size.width() >= size.height()) {
        // A very long and thin image would round to a height of 0, and scaling to an empty size
        // yields a null image; the floor of one pixel keeps it usable. The product is computed in
        // floating point, so no fraction is lost before the rounding.
        const int height = std::max(1, qRound(qreal(size.height()) * kClubLogoSide / size.width()));
        return {kClubLogoSide, height};
    }
    const int width = std::max(1, qRound(qreal(size.width()) * kClubLogoSide / size.height()));
    return {width, kClubLogoSide};
}

// Returns either PNG bytes with an empty error, or no bytes with a message ready to show, so the
// caller tests the error before it uses the bytes.
ClubLogoPick prepareClubLogo(const QByteArray& content)
{
    if (content.isEmpty()) {
        return {{}, QStringLiteral("Impossible de lire cette image.")};
    }
    // The format is recognised from the content, whatever the file's name says.
    const QImage image = assets::decodeData(content);
    // This has to come before the scaling: a null image has no size to derive the target from.
    if (image.isNull()) {
        return {{}, QStringLiteral("Format d image non supporte.")};
    }
    // Smaller images are enlarged; the smooth transformation averages the pixels it merges.
    const QImage scaled =
        image.scaled(clubLogoSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The buffer writes straight into `png`. Whatever format was picked, the result is PNG, which
    // loses nothing more after the scaling and keeps transparency.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "PNG")) {
        return {{}, QStringLiteral("Format d image non supporte.")};
    }
    return {png, QString()};
}

// ---------------------------------------------------------------------------------------------
// Season dialog

SeasonYearDialog::SeasonYearDialog(int selectedYear, int currentYear, QWidget* parent)
    : AdminDialogFrame(icons::kCalendarMonth, QStringLiteral("Choisir l annee de debut"), QString(), parent)
    , m_selected(selectedYear)
    , m_current(currentYear)
{
    // Builds the season line, the scrolling grid of years and the validate button. The year
    // buttons change m_selected and leave the dialog open; validating closes it with the year
    // selected by then.
    setObjectName(QStringLiteral("seasonYearDialog"));
    auto* area = new QWidget(this);
    area->setFixedSize(360, 320);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_season = new TextLabel(area);
    m_season->setObjectName(QStringLiteral("seasonYearLine"));
    column->addWidget(m_season);

    auto* scroll = new QScrollArea(area);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(8);
    int index = 0;
    // One button per year, both ends included, four to a row: the sixth year has index 5 and lands
    // on row 1, column 1.
    for (int year = firstYear(); year <= lastYear(); ++year, ++index) {
        auto* button = new QPushButton(QString::number(year), grid);
        button->setObjectName(QStringLiteral("seasonYearButton"));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(38);
        // Set once, since the current year does not change while the dialog is open. The
        // "selected" property does change, and refresh() sets it.
        button->setProperty("current", year == m_current);
        connect(button, &QPushButton::clicked, this, [this, year] { selectYear(year); });
        layout->addWidget(button, index / 4, index % 4);
        m_years.insert(year, button);
    }
    scroll->setWidget(grid);
    // The scroll area paints its widget's background; the page behind shows through instead.
    grid->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    bodyLayout()->addWidget(area, 0, Qt::AlignHCenter);

    m_validate = addButton(QStringLiteral("Valider"), true);
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(m_selected); });
    // Runs once the grid is filled, because it marks the selected year among the buttons in
    // m_years.
    refresh();
    // A season outside the range of the grid has no button, so there is nothing to scroll to. That
    // year still stands in the season line, and validating without another choice returns it.
    if (QPushButton* shown = yearButton(m_selected)) {
        scroll->ensureWidgetVisible(shown);
    }
}

// The dialog is made without a parent and handed to showAdminDialogFor along with the host. An
// empty result means that no year was chosen.
QCoro::Task<std::optional<int>> SeasonYearDialog::open(QWidget* host, int selectedYear, int currentYear)
{
    return showAdminDialogFor<int>(host, new SeasonYearDialog(selectedYear, currentYear), 480);
}

void SeasonYearDialog::selectYear(int year)
{
    m_selected = year;
    refresh();
}

// Null when the grid has no button for the year.
QPushButton* SeasonYearDialog::yearButton(int year) const
{
    return m_years.value(year, nullptr);
}

void SeasonYearDialog::refresh()
{
    m_season->setText(QStringLiteral("Saison ") + buildSeasonLabel(m_selected));
    // Goes through all the buttons, so the one selected before loses its mark in the same pass
    // that marks the new one.
    for (auto it = m_years.cbegin(); it != m_years.cend(); ++it) {
        it.value()->setProperty("selected", it.key() == m_selected);
        // Style sheet rules that depend on a dynamic property are not evaluated again when the
        // property changes. Taking the style off and putting it back makes the button show its new
        // state.
        it.value()->style()->unpolish(it.value());
        it.value()->style()->polish(it.value());
    }
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// The section

namespace {

// Logs a failure that no screen shows. Kept out of the coroutines, whose frames must not hold the
// category's local state.
void settingsLog(QtMsgType type, const char* text)
{
    if (type == QtWarningMsg) {
        qCWarning(lcUi, "%s", text);
    } else {
        qCInfo(lcUi, "%s", text);
    }
}

// These texts are both the titles shown in the roles panel and the keys of m_permissions. A
// changed wording has to come from these constants, or the title and its stored value no longer
// meet.
const QString kPermissionEditRoster = QStringLiteral("Modifier l effectif");
const QString kPermissionAccounting = QStringLiteral("Gerer la comptabilite");
const QString kPermissionSettings = QStringLiteral("Acces aux parametres");

// A white panel with its heading: a small square icon badge and a title. Its content goes into
// the returned layout.
QVBoxLayout* makeSettingsPanel(QWidget* parent, const QString& icon, const QString& title, CardFrame** card)
{
    // The frame goes back through `card` because the returned layout is not a widget: callers need
    // the frame as parent for their controls and as the panel they return.
    auto* panel = new CardFrame(parent);
    panel->setCornerRadius(AdminSettingsDesktopPage::kPanelRadius);
    panel->setShadow(true);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(22, 20, 22, 22);
    column->setSpacing(14);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    auto* badge = new TextLabel(panel);
    badge->setObjectName(QStringLiteral("settingsSectionIcon"));
    badge->setFixedSize(34, 34);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(icons::pixmap(icon, theme::clubRed, 18, panel->devicePixelRatioF()));
    heading->addWidget(badge);
    auto* label = new TextLabel(title, panel);
    label->setObjectName(QStringLiteral("settingsPanelTitle"));
    heading->addWidget(label, 1);
    column->addLayout(heading);
    *card = panel;
    return column;
}

// A value set by the section shows from its beginning.
void setFieldText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}

QLabel* settingsCaption(const QString& text, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setObjectName(QStringLiteral("settingsCaption"));
    // Plain text, so that characters such as "<" or "&" in a caption are shown and not read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A switch of the panels: a click flips it and reports the new value (clicked), which the
// section stores; a redraw shows the stored value without reporting it.
ToggleSwitch* makeSettingsToggle(bool on, QWidget* parent)
{
    auto* toggle = new ToggleSwitch(parent);
    toggle->setChecked(on);
    return toggle;
}

// A drop-down list of the panels: the entries are their own values.
detail::AdminComboField* settingsDropdown(const QStringList& entries, QWidget* parent)
{
    auto* field = new detail::AdminComboField(QString(), parent);
    field->setObjectName(QStringLiteral("settingsDropdown"));
    for (const QString& entry : entries) {
        field->addChoice(entry, entry);
    }
    return field;
}

} // namespace

// The logo and the selected season exist twice: as given (m_logoBytesIn, m_activeSeason) and as
// edited (m_logoBytes, m_selectedSeason). The edited ones are initialised from the given ones,
// which must therefore be declared before them in the class, since members are initialised in the
// order of their declaration.
AdminSettingsDesktopPage::AdminSettingsDesktopPage(QString clubName, QString contactEmail, QString activeSeason,
                                                   QString updateManifestUrl, QByteArray logoBytes,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_clubName(std::move(clubName))
    , m_contactEmail(std::move(contactEmail))
    , m_activeSeason(std::move(activeSeason))
    , m_updateManifestUrl(std::move(updateManifestUrl))
    , m_logoBytesIn(std::move(logoBytes))
    , m_logoBytes(m_logoBytesIn)
    , m_selectedSeason(detail::seasonOrDefault(m_activeSeason))
{
    setObjectName(QStringLiteral("AdminSettingsDesktopPage"));
    m_maintenancePageOrder = {QStringLiteral("Tableau de bord"), QStringLiteral("Effectif"),
                              QStringLiteral("Equipes"),         QStringLiteral("Licences"),
                              QStringLiteral("Comptabilite"),    QStringLiteral("Calendrier")};
    // Each page starts out of maintenance. The keys are the same texts as the entries of the
    // drop-down list, so a chosen entry can be used directly to look up its value.
    for (const QString& page : std::as_const(m_maintenancePageOrder)) {
        m_maintenancePages.insert(page, false);
    }
    // The order must match the rows in buildRolesPanel: refresh() gives switch number i the value
    // of title number i. With another order, a switch would show the value of its neighbour.
    m_permissionOrder = {kPermissionEditRoster, kPermissionAccounting, kPermissionSettings};
    m_permissions = {{kPermissionEditRoster, true}, {kPermissionAccounting, false}, {kPermissionSettings, false}};

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = makeTransparentScrollArea(this);
    outer->addWidget(scroll);

    auto* content = makeScrollContent(scroll);
    content->setObjectName(QStringLiteral("settingsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 12, 24);
    column->setSpacing(24);

    // The branding panel and the buttons first; the other panels come on the next turns of the
    // event loop (buildInSteps), in the places kept for them here.
    auto* first = new QHBoxLayout;
    first->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(24);
    // buildInSteps inserts the season panel at 0 and the maintenance panel at 1, both above this
    // stretch, which stays last and takes the spare height.
    left->addStretch(1);
    first->addLayout(left, 8);
    // Built here and not in the later steps because the connections, setFieldText, refresh() and
    // showLogo() below use its fields and labels without a null check.
    first->addWidget(buildBrandingPanel(), 4);
    column->addLayout(first);

    // Empty for now and without height of its own; the roles and links panels fill it in the last
    // step of buildInSteps.
    auto* second = new QHBoxLayout;
    second->setSpacing(24);
    column->addLayout(second);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    footer->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), content);
    m_cancel->setObjectName(QStringLiteral("settingsCancel"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setMinimumHeight(44);
    m_save = new QPushButton(QStringLiteral("Enregistrer les modifications"), content);
    m_save->setObjectName(QStringLiteral("settingsSave"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setMinimumHeight(44);
    footer->addWidget(m_cancel);
    footer->addWidget(m_save);
    column->addLayout(footer);
    column->addStretch(1);
    scroll->setWidget(content);
    // The scroll area paints its widget's background; the page behind shows through instead.
    content->setAutoFillBackground(false);

    connect(m_cancel, &QPushButton::clicked, this, &AdminSettingsDesktopPage::resetBrandingDraft);
    connect(m_save, &QPushButton::clicked, this, [this] { saveBranding(); });
    // The name under the logo follows the field while it is being typed in.
    connect(m_nameField, &QLineEdit::textChanged, this, &AdminSettingsDesktopPage::refresh);

    // Filling the name field can already run refresh() through the connection above, so the save
    // button and the branding labels have to exist by this line.
    setFieldText(m_nameField, m_clubName);
    setFieldText(m_emailField, m_contactEmail);
    setFieldText(m_manifestField, m_updateManifestUrl);
    refresh();
    showLogo();
    loadAppVersion();
    // Nobody awaits the remaining steps: the constructor returns while they run on later turns.
    // Both layouts are passed along because they mark the places kept for the panels.
    detachTask(buildInSteps(left, second));
}

// Building and placing alternate: the season panel is built on one turn and placed on the next,
// where the maintenance panel is built, and so on. After each wait a false from nextLoopTurn ends
// the coroutine before it touches the page or the two layouts, which are plain pointers into the
// page.
QCoro::Task<> AdminSettingsDesktopPage::buildInSteps(QVBoxLayout* left, QHBoxLayout* second)
{
    // Each panel is made and styled out of sight on one turn, then placed (laid out and painted) on
    // a later one.
    QPointer<AdminSettingsDesktopPage> self(this);
    // The layouts are already nested in the content's layout, so this gives the content widget and
    // not the page itself.
    QWidget* content = left->parentWidget();
    // The panels are created with the page as parent, outside any layout. Moving them under the
    // content leaves them hidden; adding them to a layout later makes them appear. Polishing now
    // does the style work ahead of that turn.
    const auto prepare = [content](QWidget* panel) {
        panel->setParent(content);
        panel->ensurePolished();
        return panel;
    };
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    QWidget* season = prepare(self->buildSeasonPanel());
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    left->insertWidget(0, season);
    QWidget* maintenance = prepare(self->buildMaintenancePanel());
    // Fills in the season text as well: the season panel was placed a moment ago, but on this same
    // turn, so it is not painted with an empty label.
    self->refresh();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    left->insertWidget(1, maintenance);
    QWidget* roles = prepare(self->buildRolesPanel());
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    QWidget* links = prepare(self->buildLinksPanel());
    // Gives the role list its chosen entry before the panel is placed on the next turn.
    self->refresh();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // Side by side, so both at once.
    second->addWidget(roles, 7);
    second->addWidget(links, 5);
    // Built once the panels just placed are laid out too, so that every control is where it shows:
    // the scroll area gives the content its new height one layout pass after the content grew,
    // which can come a turn or two later.
    constexpr int kSettleTurns = 8;
    // Waits for the layout for at most eight turns. If the content has not reached its height by
    // then, the coroutine goes on all the same, so m_built does not depend on the layout settling.
    for (int turn = 0; turn < kSettleTurns; ++turn) {
        if (!co_await nextLoopTurn(self)) {
            co_return;
        }
        // A content still lower than its own minimum has not yet received the height that the new
        // panels ask for.
        if (content->height() >= content->minimumSizeHint().height()) {
            break;
        }
    }
    self->m_built = true;
}

// The picker is a push button with its own row of icon, season text and arrow laid inside it. The
// text stays empty here; refresh() fills it from m_selectedSeason.
QWidget* AdminSettingsDesktopPage::buildSeasonPanel()
{
    CardFrame* panel = nullptr;
    QVBoxLayout* column =
        makeSettingsPanel(this, QStringLiteral("event"), QStringLiteral("Configuration de la Saison"), &panel);
    column->addWidget(settingsCaption(QStringLiteral("Selectionner la saison active de la barre laterale"), panel));
    m_seasonField = new QPushButton(panel);
    m_seasonField->setObjectName(QStringLiteral("settingsSeasonPicker"));
    m_seasonField->setCursor(Qt::PointingHandCursor);
    m_seasonField->setMinimumHeight(46);
    auto* row = new QHBoxLayout(m_seasonField);
    row->setContentsMargins(14, 0, 12, 0);
    row->setSpacing(10);
    auto* calendar = new TextLabel(m_seasonField);
    calendar->setPixmap(icons::pixmap(QStringLiteral("calendar_today"), theme::clubRed, 18, devicePixelRatioF()));
    m_seasonText = new TextLabel(m_seasonField);
    m_seasonText->setObjectName(QStringLiteral("settingsSeasonText"));
    auto* arrow = new TextLabel(m_seasonField);
    arrow->setPixmap(icons::pixmap(QStringLiteral("expand_more"), theme::textMuted, 20, devicePixelRatioF()));
    // The labels cover most of the button. Letting mouse events through them makes the button
    // itself the target wherever it is pressed.
    for (QLabel* label : std::initializer_list<QLabel*>{calendar, m_seasonText, arrow}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    row->addWidget(calendar);
    row->addWidget(m_seasonText, 1);
    row->addWidget(arrow);
    connect(m_seasonField, &QPushButton::clicked, this, [this] { pickSeasonYear(); });
    column->addWidget(m_seasonField);
    return panel;
}

// One switch stands for the whole mode, the other for whichever page the list shows. The page
// switch has no value of its own: turn "Effectif" on, choose "Licences" and it shows off, go back
// to "Effectif" and it shows on again.
QWidget* AdminSettingsDesktopPage::buildMaintenancePanel()
{
    CardFrame* panel = nullptr;
    QVBoxLayout* column =
        makeSettingsPanel(this, QStringLiteral("construction"), QStringLiteral("Mode Maintenance"), &panel);
    auto* row = new QHBoxLayout;
    auto* caption = new TextLabel(QStringLiteral("Activer le mode maintenance"), panel);
    caption->setProperty("textStyle", "settingsOption");
    row->addWidget(caption, 1);
    m_maintenanceSwitch = makeSettingsToggle(m_maintenanceEnabled, panel);
    connect(m_maintenanceSwitch, &ToggleSwitch::clicked, this, [this](bool on) {
        m_maintenanceEnabled = on;
        refresh();
    });
    row->addWidget(m_maintenanceSwitch);
    column->addLayout(row);
    column->addWidget(settingsCaption(QStringLiteral("Choisir une page :"), panel));

    auto* selector = new QFrame(panel);
    selector->setObjectName(QStringLiteral("settingsMaintenanceSelector"));
    auto* selectorRow = new QHBoxLayout(selector);
    selectorRow->setContentsMargins(12, 10, 14, 10);
    selectorRow->setSpacing(12);
    m_maintenancePageField = settingsDropdown(m_maintenancePageOrder, selector);
    connect(m_maintenancePageField, &detail::AdminComboField::chosen, this, [this](const QString& page) {
        // The page has to change before refresh(), which looks up the value of the second switch
        // under m_maintenancePage.
        m_maintenancePage = page;
        refresh();
    });
    selectorRow->addWidget(m_maintenancePageField, 1);
    // A placeholder value: the refresh() that follows the building of the panel sets the switch
    // from m_maintenancePages.
    m_maintenancePageSwitch = makeSettingsToggle(false, selector);
    connect(m_maintenancePageSwitch, &ToggleSwitch::clicked, this, [this](bool on) {
        m_maintenancePages[m_maintenancePage] = on;
        refresh();
    });
    selectorRow->addWidget(m_maintenancePageSwitch);
    column->addWidget(selector);
    return panel;
}

// Made in the constructor, before the other panels. It creates the three text fields that hold the
// typed part of the draft; saveBranding reads them directly, so there is no second copy of the
// typed text to keep in step.
QWidget* AdminSettingsDesktopPage::buildBrandingPanel()
{
    auto* panel = new CardFrame(this);
    panel->setCornerRadius(AdminSettingsDesktopPage::kPanelRadius);
    panel->setShadow(true);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(8);
    m_logo = new TextLabel(panel);
    m_logo->setObjectName(QStringLiteral("settingsLogo"));
    m_logo->setFixedSize(82, 82);
    m_logo->setAlignment(Qt::AlignCenter);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_logoName = new TextLabel(panel);
    m_logoName->setObjectName(QStringLiteral("settingsLogoName"));
    // The label repeats what is typed in the name field, which must not be read as markup.
    m_logoName->setTextFormat(Qt::PlainText);
    m_logoName->setAlignment(Qt::AlignCenter);
    m_logoName->setWordWrap(true);
    column->addWidget(m_logoName);
    auto* caption = new TextLabel(QStringLiteral("Logo Officiel du Club"), panel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setProperty("textStyle", "detail");
    column->addWidget(caption);
    m_version = new TextLabel(panel);
    m_version->setObjectName(QStringLiteral("settingsVersion"));
    m_version->setAlignment(Qt::AlignCenter);
    column->addWidget(m_version);
    m_changeLogo = new QPushButton(QStringLiteral("Changer le logo"), panel);
    m_changeLogo->setObjectName(QStringLiteral("settingsChangeLogo"));
    m_changeLogo->setCursor(Qt::PointingHandCursor);
    m_changeLogo->setMinimumHeight(40);
    connect(m_changeLogo, &QPushButton::clicked, this, [this] { pickLogo(); });
    column->addSpacing(4);
    column->addWidget(m_changeLogo);
    column->addSpacing(6);

    // Adds a caption and a field to the panel and stores the field in the member whose address is
    // given. It captures by reference, which holds because it is called only inside this method.
    const auto editableLine = [&](const QString& captionText, QLineEdit** field) {
        column->addWidget(settingsCaption(captionText, panel));
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("settingsLineField"));
        column->addWidget(edit);
        *field = edit;
    };
    editableLine(QStringLiteral("Nom complet"), &m_nameField);
    editableLine(QStringLiteral("Email contact"), &m_emailField);
    editableLine(QStringLiteral("URL version.json"), &m_manifestField);
    column->addStretch(1);
    return panel;
}

// Makes one row per permission, with title, description and switch. The switches are appended to
// m_permissionSwitches row by row, and refresh() relies on that order.
QWidget* AdminSettingsDesktopPage::buildRolesPanel()
{
    CardFrame* panel = nullptr;
    QVBoxLayout* column = makeSettingsPanel(this, QStringLiteral("admin_panel_settings"),
                                            QStringLiteral("Roles & Permissions"), &panel);
    column->addWidget(settingsCaption(QStringLiteral("Selectionner un role"), panel));
    m_roleField = settingsDropdown({QStringLiteral("Administrateur"), QStringLiteral("Entraineur"),
                                    QStringLiteral("Secretaire")},
                                   panel);
    connect(m_roleField, &detail::AdminComboField::chosen, this, [this](const QString& role) {
        m_selectedRole = role;
        refresh();
    });
    column->addWidget(m_roleField);
    const QList<std::pair<QString, QString>> rows = {
        {kPermissionEditRoster, QStringLiteral("Autoriser la modification des fiches joueurs.")},
        {kPermissionAccounting, QStringLiteral("Acces aux rapports financiers et paiements.")},
        {kPermissionSettings, QStringLiteral("Modifier la configuration globale du club.")},
    };
    for (const auto& [title, description] : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new TextLabel(title, panel);
        name->setProperty("textStyle", "itemTitle");
        auto* about = new TextLabel(description, panel);
        about->setWordWrap(true);
        about->setProperty("textStyle", "detail");
        texts->addWidget(name);
        texts->addWidget(about);
        row->addLayout(texts, 1);
        auto* toggle = makeSettingsToggle(m_permissions.value(title, false), panel);
        // `title` refers into `rows`, which is gone when the method returns, while the handler
        // lives as long as the switch. The handler therefore captures a copy.
        const QString key = title;
        connect(toggle, &ToggleSwitch::clicked, this, [this, key](bool on) {
            m_permissions[key] = on;
            refresh();
        });
        row->addWidget(toggle);
        m_permissionSwitches.append(toggle);
        column->addLayout(row);
    }
    column->addStretch(1);
    return panel;
}

QWidget* AdminSettingsDesktopPage::buildLinksPanel()
{
    CardFrame* panel = nullptr;
    QVBoxLayout* column = makeSettingsPanel(this, QStringLiteral("link"), QStringLiteral("Liens Importants"), &panel);
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    const QStringList labels = {QStringLiteral("PHPMYADMIN"), QStringLiteral("SITE WEB"), QStringLiteral("WP-ADMIN"),
                                QStringLiteral("OVH")};
    // Two tiles to a row: i = 2 ("WP-ADMIN") lands on row 1, column 0, and i = 3 on row 1, column
    // 1.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString label = labels.at(i);
        auto* tile = new QPushButton(icons::icon(QStringLiteral("open_in_new"), theme::clubRed, 16), label, panel);
        tile->setObjectName(QStringLiteral("settingsLinkTile"));
        tile->setCursor(Qt::PointingHandCursor);
        tile->setMinimumHeight(52);
        tile->setLayoutDirection(Qt::RightToLeft); // the icon after the label
        connect(tile, &QPushButton::clicked, this, [label] {
            SnackBarHost::show(QStringLiteral("Ouverture de ") + label + QStringLiteral(" prochainement."));
        });
        grid->addWidget(tile, static_cast<int>(i / 2), static_cast<int>(i % 2));
        m_linkTiles.append(tile);
    }
    column->addLayout(grid);
    column->addStretch(1);
    return panel;
}

// Compares each value with the one given before, not with what the fields show, so unsaved edits
// survive a reload that brings nothing new. With "A" given and "B" typed, another "A" leaves "B"
// in the field, while "C" replaces it. The other fields keep their edits either way.
void AdminSettingsDesktopPage::setInputs(QString clubName, QString contactEmail, QString activeSeason,
                                         QString updateManifestUrl, QByteArray logoBytes)
{
    if (clubName != m_clubName) {
        m_clubName = std::move(clubName);
        setFieldText(m_nameField, m_clubName);
    }
    if (contactEmail != m_contactEmail) {
        m_contactEmail = std::move(contactEmail);
        setFieldText(m_emailField, m_contactEmail);
    }
    // A season picked but not saved is dropped only when the active season itself changes.
    if (activeSeason != m_activeSeason) {
        m_activeSeason = std::move(activeSeason);
        m_selectedSeason = detail::seasonOrDefault(m_activeSeason);
    }
    if (updateManifestUrl != m_updateManifestUrl) {
        m_updateManifestUrl = std::move(updateManifestUrl);
        setFieldText(m_manifestField, m_updateManifestUrl);
    }
    // By content: a reload that brings the same logo again keeps a picked one that is not saved.
    if (logoBytes != m_logoBytesIn) {
        m_logoBytesIn = std::move(logoBytes);
        m_logoBytes = m_logoBytesIn;
        showLogo();
    }
    // Needed even though the name field triggers a redraw of its own: a changed season reaches the
    // screen only through here.
    refresh();
}

// Writes the whole state into the controls, apart from the logo picture, which showLogo() draws.
// It may run at any time after the branding panel and the save button exist, including between the
// steps that build the other panels.
void AdminSettingsDesktopPage::refresh()
{
    // Read from the field and not from m_clubName, so the line shows the draft. A name of spaces
    // only counts as empty and gives way to the fixed name.
    const QString name = m_nameField->text().trimmed();
    m_logoName->setText(name.isEmpty() ? QStringLiteral("ZELK") : name);
    m_version->setVisible(!m_appVersion.isEmpty());
    m_version->setText(QStringLiteral("Version actuelle : ") + m_appVersion);
    // While a save runs the button is disabled and says so; the flag comes from setBusy.
    m_save->setEnabled(!m_saving);
    m_save->setText(m_saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer les modifications"));
    // The panels still to come show the state once they are made.
    if (m_seasonText != nullptr) {
        m_seasonText->setText(m_selectedSeason);
    }
    // The page list and its switch are made in the same method as this switch, so one check covers
    // all three.
    if (m_maintenanceSwitch != nullptr) {
        m_maintenanceSwitch->setChecked(m_maintenanceEnabled);
        m_maintenancePageField->showValue(m_maintenancePage);
        m_maintenancePageSwitch->setChecked(m_maintenancePages.value(m_maintenancePage, false));
    }
    // The roles panel is made after the season and maintenance panels, so what follows has to wait
    // for it. Anything that does not belong to this panel must be placed above this return.
    if (m_roleField == nullptr) {
        return;
    }
    m_roleField->showValue(m_selectedRole);
    // Switch i belongs to title i of m_permissionOrder; a title without a stored value shows as
    // off.
    for (qsizetype i = 0; i < m_permissionSwitches.size(); ++i) {
        m_permissionSwitches.at(i)->setChecked(m_permissions.value(m_permissionOrder.at(i), false));
    }
}

void AdminSettingsDesktopPage::prepareLogo(const QByteArray& logoBytes, qreal ratio)
{
    assets::fittedLogo(logoBytes, kLogoBox, ratio);
}

// Draws m_logoBytes, the draft, so a picked logo is visible before it is saved. refresh() does not
// redraw it: code that assigns m_logoBytes has to call this as well. The pixel ratio keeps the
// picture sharp on scaled screens.
void AdminSettingsDesktopPage::showLogo()
{
    m_logo->setPixmap(QPixmap::fromImage(assets::fittedLogo(m_logoBytes, kLogoBox, devicePixelRatioF()).image));
}

void AdminSettingsDesktopPage::loadAppVersion()
{
    try {
        // Reading the version may throw. As this runs in the constructor, an exception let through
        // would stop the page from being made; with the catch, the version stays empty and
        // refresh() hides its line.
        m_appVersion = AppUpdateService::installedVersion().trimmed();
    } catch (...) {
        m_appVersion.clear(); // no version line
    }
    refresh();
}

// Opens the dialog on the start year of the selected season and turns the answer back into a
// label: from "2024 - 2025" it opens on 2024, and choosing 2026 gives "2026 - 2027". The choice is
// part of the draft until it is saved.
QCoro::Task<> AdminSettingsDesktopPage::pickSeasonYear()
{
    QPointer<AdminSettingsDesktopPage> self(this);
    const int currentYear = Clock::now().toLocalTime().date().year();
    const int startYear = detail::extractSeasonStartYear(m_selectedSeason);
    const std::optional<int> year = co_await detail::SeasonYearDialog::open(this, startYear, currentYear);
    // The page can be destroyed while the dialog is open, so `self` is tested before anything of
    // the page is touched. No year means the dialog ended without a choice, and the season stays
    // as it was.
    if (!self || !year) {
        co_return;
    }
    self->m_selectedSeason = detail::buildSeasonLabel(*year);
    self->refresh();
}

// Waits for a file, converts it with prepareClubLogo and puts the result in the draft. The current
// logo stays in place when the selector fails, no file is picked or the image cannot be used.
QCoro::Task<> AdminSettingsDesktopPage::pickLogo()
{
    QPointer<AdminSettingsDesktopPage> self(this);
    // Declared outside the try block so that the picked file is still there after it; the block
    // covers just the selector and the wait for it.
    std::optional<FileSelector::PickedFile> file;
    try {
        const FileSelector selector;
        QList<FileSelector::TypeGroup> types;
        types.append(FileSelector::imageTypes());
        file = co_await selector.pickFileWithBytes(std::move(types));
    } catch (...) {
        settingsLog(QtWarningMsg, "The file selector could not be reached");
        co_return;
    }
    // Tested after the wait, because the page may have gone in the meantime; an empty `file` means
    // that none was picked.
    if (!self || !file) {
        co_return;
    }
    const detail::ClubLogoPick logo = detail::prepareClubLogo(file->bytes);
    if (!logo.error.isEmpty()) {
        SnackBarHost::show(logo.error);
        co_return;
    }
    // Only the draft changes: m_logoBytesIn keeps the given logo, which resetBrandingDraft goes
    // back to.
    self->m_logoBytes = logo.png;
    self->showLogo();
}

void AdminSettingsDesktopPage::saveBranding()
{
    if (m_saving) {
        return;
    }
    // The check works on the trimmed address, while the text as typed is what gets sent. An empty
    // address passes, so the field may be cleared. A refused one ends here with a message, and the
    // draft stays as it is.
    const QString manifest = m_manifestField->text();
    const QString address = manifest.trimmed();
    // The update address is fetched by every desktop: only a web address is kept.
    if (!address.isEmpty() && !detail::isWebAddress(QUrl(address))) {
        SnackBarHost::show(QStringLiteral("Lien de mise a jour invalide."));
        return;
    }
    // As typed: the storing side trims them and supplies the defaults.
    save(m_selectedSeason, m_nameField->text(), m_emailField->text(), m_logoBytes, manifest);
}

// Emits the request and returns at once. It does not set m_saving itself: the receiver turns it on
// through setBusy, and until then a second call would emit again. The check is repeated here for
// callers that do not come through saveBranding.
void AdminSettingsDesktopPage::save(const QString& activeSeason, const QString& clubName,
                                    const QString& contactEmail, const QByteArray& logoBytes,
                                    const QString& updateManifestUrl)
{
    if (m_saving) {
        return;
    }
    Q_EMIT saveRequested(activeSeason, clubName, contactEmail, logoBytes, updateManifestUrl);
}

// The receiver of saveRequested has to pair each true with a false, after a failure too; otherwise
// the save button stays disabled and later saves are dropped.
void AdminSettingsDesktopPage::setBusy(bool busy)
{
    m_saving = busy;
    refresh();
}

// No value means success. A failure text is kept in m_lastSaveError, while the user sees a fixed
// message. Neither the busy flag nor the given values change here; those go through setBusy and
// setInputs.
void AdminSettingsDesktopPage::applySaveResult(const std::optional<QString>& failure)
{
    m_lastSaveError = failure;
    SnackBarHost::show(failure ? QStringLiteral("Erreur lors de la sauvegarde du branding.")
                               : QStringLiteral("Logo et nom du club mis a jour."));
}

// Goes back to the values last received through the constructor or setInputs. The name field may
// trigger a redraw before the season is restored, so the refresh() near the end is what shows the
// final state.
void AdminSettingsDesktopPage::resetBrandingDraft()
{
    setFieldText(m_nameField, m_clubName);
    setFieldText(m_emailField, m_contactEmail);
    setFieldText(m_manifestField, m_updateManifestUrl);
    m_selectedSeason = detail::seasonOrDefault(m_activeSeason);
    m_logoBytes = m_logoBytesIn;
    showLogo();
    refresh();
    SnackBarHost::show(QStringLiteral("Modifications annulees."));
}
