/*
 * Edits which team slides are visible, in what order and with which sponsor, and stores changes by
 * itself after a short pause. The teams and stored rows are merged into m_config; an edit changes
 * m_config, calls rebuild and then markDirtyAndScheduleSave, whose timer runs saveConfig. Changes
 * are found by comparing a JSON fingerprint of m_config with the one last stored. A page runs one
 * save at a time, and a SaveTrack shared with the running coroutine lets edits left at destruction
 * follow it. Going back saves pending edits first and returns the visible order.
 */
#include "pages/matchday/slide_home_page.h"

#include "core/log.h"
#include "pages/matchday/result_switch_settings_page.h"
#include "services/net/app_error.h"
#include "services/sponsors_store.h"
#include "ui/assets.h"
#include "ui/buttons.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/outlined_field.h"
#include "ui/overlay_dialog.h"
#include "ui/progress_ring.h"
#include "ui/reorderable_list.h"
#include "ui/section_card.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kThumbSize = 32;
// Pixels reserved per visible card in the scroll box; this covers a card's minimum height of 70
// plus the list spacing of 10. The two limits below bound the resulting box height.
constexpr int kRowHeightPerTeam = 86;
constexpr int kVisibleBoxMin = 120;
constexpr int kVisibleBoxMax = 420;

// Logged outside the coroutines: the logging macros do not belong in a coroutine frame.
void logSlidesIssue(const char* text)
{
    qCWarning(lcUi) << text;
}

int& autoSaveDelay()
{
    // One static value behind a reference serves both the setter and the getter, so a new delay
    // applies to every page from its next scheduled save on.
    static int milliseconds = 800;
    return milliseconds;
}

// The thumbnail of a sponsor option: the picture fitted in 32 by 32 pixels.
QIcon sponsorThumbIcon(const QImage& picture)
{
    if (picture.isNull()) {
        return ::icons::icon(QStringLiteral("image"), theme::textMuted, kThumbSize);
    }
    QPixmap canvas(kThumbSize, kThumbSize);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture keeps its proportions and is centred: one of 200 by 100 is fitted to 32 by 16
    // and drawn at x 0, y 8, with transparent bands above and below.
    const QSize fitted = picture.size().scaled(kThumbSize, kThumbSize, Qt::KeepAspectRatio);
    painter.drawImage(QRect((kThumbSize - fitted.width()) / 2, (kThumbSize - fitted.height()) / 2, fitted.width(),
                            fitted.height()),
                      picture);
    // The painter has to let go of the pixmap before the icon takes its copy.
    painter.end();
    return QIcon(canvas);
}

// Puts the network picture of option `index` in its entry once it has arrived.
QCoro::Task<> loadThumbInto(QPointer<QComboBox> box, int index, QString address)
{
    // The parameters are taken by value because they must outlive the caller while the picture
    // loads. The picker may be closed by then, which the QPointer in the next check reveals; a
    // failed picture leaves the placeholder icon in place.
    const QImage picture = co_await network_image::load(address);
    if (box && index < box->count() && !picture.isNull()) {
        box->setItemIcon(index, sponsorThumbIcon(picture));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Rules

namespace detail {

SponsorChoice SponsorChoice::defaultChoice()
{
    return SponsorChoice{QStringLiteral("Logo Velnor"), QStringLiteral("assets/images/sponsors/principaux/logo_velnor.jpg"),
                         true};
}

// Merges the team list with the stored rows. Names are trimmed, and blank or repeated ones are
// dropped; the comparison is case-sensitive, so "U13" and "u13" remain two teams. Visible teams
// follow the order in which the rows arrive, since the rows' own order value is not read here.
// Every known team ends up with a sponsor entry.
SlidesConfig buildSlidesConfig(const QList<CustomTeamEntry>& teams, const QList<HomeSlideEntry>& rows,
                               const QStringList& openerOrder)
{
    SlidesConfig config;
    QSet<QString> known;
    for (const CustomTeamEntry& team : teams) {
        const QString name = team.name.trimmed();
        if (!name.isEmpty() && !known.contains(name)) {
            known.insert(name);
            config.allTeams.append(name);
        }
    }
    // Sorting ignores case, and the stable sort keeps names that differ only in case in the order
    // they were received.
    std::stable_sort(config.allTeams.begin(), config.allTeams.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });

    // Tells "nothing stored yet" apart from "everything stored as hidden". Both give an empty
    // visible list, but only the first may fall back to the opener's order.
    bool rowNamesATeam = false;
    QStringList visible;
    for (const HomeSlideEntry& row : rows) {
        if (!known.contains(row.teamLabel)) {
            continue; // settings rows ("__...") and rows of teams that no longer exist
        }
        rowNamesATeam = true;
        if (row.isVisible && !visible.contains(row.teamLabel)) {
            visible.append(row.teamLabel);
        }
        // If a team has several rows, the last one decides the sponsor, while the first visible
        // one decides the position.
        config.sponsorByTeam.insert(row.teamLabel,
                                    SponsorChoice{row.sponsorLabel.isEmpty() ? QStringLiteral("Sponsor") : row.sponsorLabel,
                                                  row.sponsorImageUrl, row.sponsorIsAsset});
    }
    for (const QString& team : std::as_const(config.allTeams)) {
        if (!config.sponsorByTeam.contains(team)) {
            config.sponsorByTeam.insert(team, SponsorChoice::defaultChoice());
        }
    }

    // Once one row names a known team, the rows decide alone: a team without a row is hidden, and
    // an empty visible list stays empty. Without such a row the opener's order is used, limited to
    // known teams, and if that gives nothing all teams become visible.
    if (rowNamesATeam) {
        config.visibleOrder = visible;
    } else {
        for (const QString& name : openerOrder) {
            if (known.contains(name) && !config.visibleOrder.contains(name)) {
                config.visibleOrder.append(name);
            }
        }
        if (config.visibleOrder.isEmpty()) {
            config.visibleOrder = config.allTeams;
        }
    }
    return config;
}

// Produces one row per team, hidden ones included, in the order of allTeams; the slide position is
// carried by the order value rather than by the place in the list.
QList<HomeSlideEntry> buildSlideRows(const SlidesConfig& config)
{
    QList<HomeSlideEntry> rows;
    const int teamCount = static_cast<int>(config.allTeams.size());
    int hiddenIndex = 0;
    for (const QString& team : config.allTeams) {
        const int visibleIndex = static_cast<int>(config.visibleOrder.indexOf(team));
        const bool visible = visibleIndex >= 0;
        // Hidden teams are numbered after all possible visible positions, so no two orders
        // collide. With teams A, B, C, D and the visible order C, A, the values are A 1, B 4, C 0
        // and D 5.
        const int order = visible ? visibleIndex : teamCount + hiddenIndex++;
        const SponsorChoice choice = config.sponsorByTeam.value(team, SponsorChoice::defaultChoice());
        rows.append(HomeSlideEntry(team, visible, order, choice.label, choice.imageUrl, choice.isAsset));
    }
    return rows;
}

// Turns the configuration into text so that two states can be compared with a plain string
// comparison. The visible teams go into an array, so a mere change of order gives a different
// text. Anything editable that is added to SlidesConfig must be included here, or changing it
// would not trigger a save.
QString slidesFingerprint(const SlidesConfig& config)
{
    Json visible = Json::array();
    for (const QString& team : config.visibleOrder) {
        visible.push_back(json::str(team));
    }
    Json all = Json::array();
    Json sponsors = Json::object();
    for (const QString& team : config.allTeams) {
        all.push_back(json::str(team));
        const auto it = config.sponsorByTeam.constFind(team);
        Json choice = Json::object();
        choice["label"] = json::str(it != config.sponsorByTeam.cend() ? it->label : QString());
        choice["imageUrl"] = json::str(it != config.sponsorByTeam.cend() ? it->imageUrl : QString());
        choice["isAsset"] = it != config.sponsorByTeam.cend() && it->isAsset;
        sponsors[team.toStdString()] = choice;
    }
    Json fingerprint = Json::object();
    fingerprint["visibleOrder"] = visible;
    fingerprint["allTeams"] = all;
    fingerprint["sponsors"] = sponsors;
    return QString::fromStdString(fingerprint.dump());
}

// ---- team card ----

SlideTeamCard::SlideTeamCard(const QString& team, const QString& subtitle, bool visible, QWidget* parent)
    : CardFrame(parent)
    , m_team(team)
    , m_subtitle(new TextLabel(subtitle, this))
{
    setObjectName(QStringLiteral("slideTeamCard"));
    setColors(theme::cardBackground, theme::fieldOutline);
    setMinimumHeight(70);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 10, 10);
    row->setSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new TextLabel(team, this);
    // Plain text keeps a team name containing markup characters from being rendered as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textStyle", "pageItemTitle");
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setProperty("textStyle", "pageHint");
    texts->addWidget(name);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // A visible card gets the sponsor button, the hide button and the drag handle; a hidden card
    // gets the show button alone. The card changes nothing itself: it emits signals, and the page
    // edits its configuration and builds new cards.
    if (visible) {
        m_sponsor = makeRoundIconButton(QStringLiteral("workspace_premium"), QStringLiteral("Choisir sponsor"),
                                   theme::clubRed, this);
        m_hide = makeRoundIconButton(QStringLiteral("visibility_off"), QStringLiteral("Masquer"), theme::textMuted,
                                     this);
        auto* handle = new TextLabel(this);
        handle->setObjectName(QStringLiteral("dragHandle"));
        handle->setFixedSize(38, 38);
        handle->setAlignment(Qt::AlignCenter);
        handle->setPixmap(::icons::pixmap(QStringLiteral("drag_handle"), theme::textMuted, 24, devicePixelRatioF()));
        handle->setToolTip(QStringLiteral("Glisser"));
        m_handle = handle;
        row->addWidget(m_sponsor);
        row->addWidget(m_hide);
        row->addWidget(m_handle);
        connect(m_sponsor, &QToolButton::clicked, this, &SlideTeamCard::sponsorRequested);
        connect(m_hide, &QToolButton::clicked, this, &SlideTeamCard::hideRequested);
    } else {
        m_show = makeRoundIconButton(QStringLiteral("visibility"), QStringLiteral("Rendre visible"), theme::clubRed, this);
        row->addWidget(m_show);
        connect(m_show, &QToolButton::clicked, this, &SlideTeamCard::showRequested);
    }
}

QString SlideTeamCard::subtitle() const
{
    return m_subtitle->text();
}

// ---- sponsor picker ----

SponsorPickerCard::SponsorPickerCard(const QString& team, const QList<SponsorChoice>& options,
                                     const SponsorChoice& current, QWidget* parent)
    : QWidget(parent)
    , m_choices(options)
    , m_options(new QComboBox)
    , m_cancel(buttons::make(QStringLiteral("Annuler"), QString(), buttons::Kind::Text, this))
    , m_confirm(buttons::make(QStringLiteral("Valider"), QString(), buttons::Kind::Primary, this))
{
    setObjectName(QStringLiteral("sponsorPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(16);
    auto* title = new TextLabel(QStringLiteral("Sponsor pour ") + team, this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setProperty("textStyle", "pageDialogTitle");
    column->addWidget(title);

    m_options->setIconSize(QSize(kThumbSize, kThumbSize));
    m_options->setPlaceholderText(QStringLiteral("Choisir un sponsor"));
    m_options->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_options->setMinimumContentsLength(12);
    // Stays at -1 when the current sponsor is not among the options; the box then shows its
    // placeholder, and confirming without a choice counts as a cancel.
    int selected = -1;
    // Entry i of the box always stands for m_choices[i]; the confirm handler and the thumbnail
    // loader both rely on these equal indexes.
    for (int i = 0; i < m_choices.size(); ++i) {
        const SponsorChoice& choice = m_choices[i];
        // Bundled pictures are read at once, whereas network pictures are taken only from the
        // cache so that opening the picker does not wait. A missing one starts with the
        // placeholder icon, and loadThumbInto replaces it later.
        QImage picture = choice.isAsset ? assets::image(choice.imageUrl) : network_image::cached(choice.imageUrl);
        m_options->addItem(sponsorThumbIcon(picture), choice.label);
        if (!choice.isAsset && picture.isNull() && network_image::isFetchable(choice.imageUrl)) {
            loadThumbInto(QPointer<QComboBox>(m_options), i, choice.imageUrl);
        }
        if (selected < 0 && choice.sameSponsor(current)) {
            selected = i;
        }
    }
    m_options->setCurrentIndex(selected);
    column->addWidget(new OutlinedField(QStringLiteral("Sponsor"), m_options));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->dismiss();
        }
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        OverlayDialog* overlay = OverlayDialog::of(this);
        if (overlay == nullptr) {
            return;
        }
        const int index = m_options->currentIndex();
        if (index >= 0 && index < m_choices.size()) {
            // The overlay hands the choice back wrapped in a std::any; openSponsorPicker unwraps
            // it as exactly this type, so the two must be changed together.
            overlay->accept(m_choices[index]);
        } else {
            overlay->dismiss();
        }
    });
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// Page

SlideHomePage::SlideHomePage(QStringList slideOrder, QWidget* parent)
    : FullScreenPage(QStringLiteral("Slides home"), parent)
    , m_slideOrder(std::move(slideOrder))
    , m_autoSaveTimer(new QTimer(this))
    , m_track(std::make_shared<SaveTrack>())
{
    setObjectName(QStringLiteral("SlideHomePage"));
    // Holds the opener's order until loading succeeds, so leaving the page during or after a
    // failed load returns that order unchanged.
    m_config.visibleOrder = m_slideOrder;
    m_sponsorOptions = {detail::SponsorChoice::defaultChoice()};

    // Bar: save status, result switch settings, reset.
    m_statusIcon = new QStackedWidget(this);
    m_statusIcon->setFixedSize(40, 40);
    auto* savedIcon = new TextLabel(m_statusIcon);
    savedIcon->setAlignment(Qt::AlignCenter);
    savedIcon->setPixmap(::icons::pixmap(QStringLiteral("cloud_done"), Qt::white, 24, devicePixelRatioF()));
    savedIcon->setToolTip(QStringLiteral("Enregistre"));
    auto* unsavedIcon = new TextLabel(m_statusIcon);
    unsavedIcon->setAlignment(Qt::AlignCenter);
    unsavedIcon->setPixmap(::icons::pixmap(QStringLiteral("cloud_upload"), theme::amber, 24, devicePixelRatioF()));
    unsavedIcon->setToolTip(QStringLiteral("Modifications en attente"));
    auto* savingBox = new QWidget(m_statusIcon);
    auto* savingLayout = new QVBoxLayout(savingBox);
    savingLayout->setContentsMargins(0, 0, 0, 0);
    auto* savingRing = new ProgressRing(savingBox);
    savingRing->setColor(Qt::white);
    savingRing->setStrokeWidth(2);
    savingRing->setDiameter(18);
    savingLayout->addWidget(savingRing, 0, Qt::AlignCenter);
    // The insertion order is the index that refreshStatus uses: 0 stored, 1 waiting, 2 saving.
    m_statusIcon->addWidget(savedIcon);
    m_statusIcon->addWidget(unsavedIcon);
    m_statusIcon->addWidget(savingBox);
    addBarWidget(m_statusIcon);
    m_settingsButton = addBarButton(QStringLiteral("settings"), QStringLiteral("Parametres de bascule"));
    m_resetButton = addBarButton(QStringLiteral("restart_alt"), QStringLiteral("Reinitialiser"));

    // Body: loading ring, "no team" sentence, or the two section cards.
    m_stack = new QStackedWidget;
    // The body pages are also chosen by index in rebuild: 0 loading, 1 no teams, 2 the two cards.
    m_stack->addWidget(makeLoadingView());

    m_noTeams = new TextLabel(QStringLiteral("Aucune equipe disponible."));
    m_noTeams->setAlignment(Qt::AlignCenter);
    m_noTeams->setProperty("textStyle", "onPictureEmpty");
    m_stack->addWidget(m_noTeams);

    QVBoxLayout* layout = nullptr;
    QScrollArea* scroll = makeScrollingColumn(layout);

    auto* visibleCard = new SectionCard(QStringLiteral("Slides visibles"),
                                        QStringLiteral("Glisse les equipes pour modifier l ordre."));
    // The visible cards scroll inside a box of their own.
    QVBoxLayout* holderLayout = nullptr;
    m_visibleBox = makeScrollingColumn(holderLayout, QMargins());
    m_visibleList = new ReorderableList;
    m_visibleList->setSpacing(10);
    holderLayout->addWidget(m_visibleList);
    holderLayout->addStretch(1);
    m_noVisible = new TextLabel(QStringLiteral("Aucun slide visible."));
    m_noVisible->setAlignment(Qt::AlignCenter);
    m_noVisible->setProperty("textStyle", "pageEmpty");
    visibleCard->body()->addWidget(m_visibleBox);
    visibleCard->body()->addWidget(m_noVisible);
    layout->addWidget(visibleCard);

    auto* hiddenCard = new SectionCard(QStringLiteral("Slides masques"),
                                       QStringLiteral("Rends une equipe visible pour le prochain match."));
    m_hiddenColumn = new QVBoxLayout;
    m_hiddenColumn->setSpacing(10);
    hiddenCard->body()->addLayout(m_hiddenColumn);
    m_noHidden = new TextLabel(QStringLiteral("Aucun slide masque."));
    m_noHidden->setAlignment(Qt::AlignCenter);
    m_noHidden->setProperty("textStyle", "pageEmpty");
    hiddenCard->body()->addWidget(m_noHidden);
    layout->addWidget(hiddenCard);
    layout->addStretch(1);
    m_stack->addWidget(scroll);
    setContent(m_stack);

    m_autoSaveTimer->setSingleShot(true);
    connect(m_autoSaveTimer, &QTimer::timeout, this, [this] { saveConfig(); });
    connect(m_settingsButton, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->push(new ResultSwitchSettingsPage);
        }
    });
    connect(m_resetButton, &QToolButton::clicked, this, [this] { resetOrder(); });
    connect(m_visibleList, &ReorderableList::reorderRequested, this,
            [this](int oldIndex, int slot) { moveVisible(oldIndex, slot); });

    SponsorsStore& store = SponsorsStore::instance();
    // Connected before the refresh below, so that a change announced during it is not missed.
    connect(&store, &SponsorsStore::changed, this, [this] { onSponsorsChanged(); });
    store.refresh();

    rebuild();
    loadConfig();
}

SlideHomePage::~SlideHomePage()
{
    m_autoSaveTimer->stop();
    // Leaving by any road other than the back arrow (a sign-out, the window closing) still sends
    // the changes that are not stored yet, after the save that runs now.
    if (m_loading || m_config.allTeams.isEmpty() || buildFingerprint() == m_savedFingerprint) {
        return;
    }
    m_track->leftBehind = detail::buildSlideRows(m_config);
    // If a save is running, its coroutine finds the page gone and sends leftBehind itself, which
    // keeps the two requests in order. Otherwise they are sent from here, with a track and a
    // service that do not depend on the page.
    if (!m_track->running) {
        sendLeftBehind(m_track, m_api);
    }
}

void SlideHomePage::setAutoSaveDelayMs(int milliseconds)
{
    autoSaveDelay() = milliseconds;
}

int SlideHomePage::autoSaveDelayMs()
{
    return autoSaveDelay();
}

QStringList SlideHomePage::hiddenSlides() const
{
    QStringList hidden;
    for (const QString& team : m_config.allTeams) {
        if (!m_config.visibleOrder.contains(team)) {
            hidden.append(team);
        }
    }
    return hidden;
}

detail::SponsorChoice SlideHomePage::sponsorOf(const QString& team) const
{
    return m_config.sponsorByTeam.value(team, detail::SponsorChoice::defaultChoice());
}

bool SlideHomePage::isAutoSavePending() const
{
    return m_autoSaveTimer->isActive();
}

SlideHomePage::SaveState SlideHomePage::saveState() const
{
    // Saving takes precedence over unsaved changes, in the same way as the icon chosen in
    // refreshStatus.
    if (m_saving) {
        return SaveState::Saving;
    }
    return m_dirty ? SaveState::Unsaved : SaveState::Saved;
}

detail::SlideTeamCard* SlideHomePage::teamCard(const QString& team) const
{
    for (const QPointer<detail::SlideTeamCard>& card : m_cards) {
        // The cards are held through QPointers because rebuild replaces them; a deleted card reads
        // as null and is skipped.
        if (card && card->team() == team) {
            return card;
        }
    }
    return nullptr;
}

QString SlideHomePage::emptyText() const
{
    return m_stack->currentWidget() == m_noTeams ? m_noTeams->text() : QString();
}

QString SlideHomePage::buildFingerprint() const
{
    return detail::slidesFingerprint(m_config);
}

// ---- loading and the sponsors store ----

QCoro::Task<> SlideHomePage::loadConfig()
{
    QPointer<SlideHomePage> self(this);
    ApiService api = m_api;
    const QStringList openerOrder = m_slideOrder;
    CustomTeamsResponse teams;
    HomeSlidesResponse slides;
    // Both requests must succeed before anything is applied. If either fails, m_config keeps its
    // empty team list, so rebuild shows the "no team" sentence and neither a reset nor the
    // destructor sends rows.
    try {
        teams = co_await api.getCustomTeams();
        slides = co_await api.getHomeSlides();
    } catch (const std::exception&) {
        if (!self) {
            co_return;
        }
        logSlidesIssue("home slides editor: the teams or the stored slides could not be read");
        m_loading = false;
        rebuild();
        co_return;
    }
    if (!self) {
        co_return;
    }
    m_config = detail::buildSlidesConfig(teams.teams, slides.slides, openerOrder);
    // The baseline is the merged configuration and not the raw rows, so defaults filled in for
    // teams without a row do not count as a change by the user.
    m_savedFingerprint = buildFingerprint();
    m_dirty = false;
    m_loading = false;
    rebuild();
}

void SlideHomePage::onSponsorsChanged()
{
    QList<detail::SponsorChoice> options{detail::SponsorChoice::defaultChoice()};
    for (const SponsorLocal& sponsor : SponsorsStore::instance().sponsors()) {
        options.append(detail::SponsorChoice{sponsor.name, sponsor.imageUrl, false});
    }
    // Affects pickers opened from now on; one that is already open works on its own copy of the
    // list.
    m_sponsorOptions = options;
}

// ---- editing ----

void SlideHomePage::moveVisible(int oldIndex, int newIndex)
{
    QStringList& order = m_config.visibleOrder;
    if (oldIndex < 0 || oldIndex >= order.size() || newIndex < 0 || newIndex > order.size()) {
        return;
    }
    // Taking the team out shifts the later slots down by one. In A, B, C, moving index 0 to slot 2
    // becomes an insertion at 1 and gives B, A, C; index 1 dropped in slot 2 stays where it was,
    // and no save follows.
    if (oldIndex < newIndex) {
        newIndex -= 1;
    }
    const QString team = order.takeAt(oldIndex);
    order.insert(newIndex, team);
    rebuild();
    markDirtyAndScheduleSave();
}

void SlideHomePage::hideSlide(const QString& team)
{
    // Only the visibility changes; the team keeps its sponsor entry, which is still there when it
    // is shown again.
    m_config.visibleOrder.removeAll(team);
    rebuild();
    markDirtyAndScheduleSave();
}

void SlideHomePage::showSlide(const QString& team)
{
    if (!m_config.visibleOrder.contains(team)) {
        // A team made visible goes to the end of the order, and the check prevents it from
        // appearing twice.
        m_config.visibleOrder.append(team);
    }
    rebuild();
    markDirtyAndScheduleSave();
}

void SlideHomePage::resetOrder()
{
    if (m_loading || m_config.allTeams.isEmpty()) {
        return;
    }
    // Makes every team visible in the sorted order of allTeams; the chosen sponsors are left
    // alone.
    m_config.visibleOrder = m_config.allTeams;
    rebuild();
    markDirtyAndScheduleSave();
}

// The team name is taken by value, because the coroutine outlives the click that started it and
// the card behind that click may be replaced meanwhile.
QCoro::Task<> SlideHomePage::openSponsorPicker(QString team)
{
    QPointer<SlideHomePage> self(this);
    auto* card = new detail::SponsorPickerCard(team, m_sponsorOptions, sponsorOf(team));
    OverlayDialog::Options options;
    options.maxWidth = 460;
    const std::optional<std::any> result = co_await OverlayDialog::show(this, card, options);
    if (!self || !result) {
        co_return;
    }
    // The pointer form of any_cast gives null for a different type instead of throwing, so an
    // unexpected result is ignored.
    const auto* choice = std::any_cast<detail::SponsorChoice>(&*result);
    if (choice == nullptr) {
        co_return;
    }
    m_config.sponsorByTeam.insert(team, *choice);
    rebuild();
    markDirtyAndScheduleSave();
}

void SlideHomePage::markDirtyAndScheduleSave()
{
    // Each edit restarts the wait, so a series of quick edits gives one save: with the default of
    // 800 ms, edits at 0 and 500 ms are saved at 1300 ms.
    m_autoSaveTimer->stop();
    // Compared rather than simply set to true: an edit that undoes the previous one makes the
    // texts equal again, and no save is scheduled.
    m_dirty = buildFingerprint() != m_savedFingerprint;
    refreshStatus();
    if (m_dirty) {
        m_autoSaveTimer->start(autoSaveDelay());
    }
}

// ---- saving and leaving ----

QCoro::Task<> SlideHomePage::sendLeftBehind(std::shared_ptr<SaveTrack> track, ApiService api)
{
    while (track->leftBehind && !track->running) {
        const QList<HomeSlideEntry> rows = std::move(*track->leftBehind);
        // Emptied before the request starts, since a moved-from list still counts as present and
        // the loop would send it again.
        track->leftBehind.reset();
        track->running = true;
        try {
            co_await api.saveHomeSlides(rows);
        } catch (const std::exception&) {
            logSlidesIssue("home slides: the changes of a closed editor could not be saved");
        }
        track->running = false;
    }
}

// Stores the current state and returns true once the request for it succeeded or when nothing had
// changed. It returns false on failure and when another save is running; in that case the call is
// only noted, and the running save starts a follow-up.
QCoro::Task<bool> SlideHomePage::saveConfig()
{
    m_autoSaveTimer->stop();
    // Taken before the request, in the same uninterrupted stretch in which the rows are built, so
    // it describes exactly what is sent even if the user edits during the wait.
    const QString fingerprint = buildFingerprint();
    if (m_saving) {
        m_saveQueued = true;
        co_return false;
    }
    if (fingerprint == m_savedFingerprint) {
        m_dirty = false;
        refreshStatus();
        co_return true;
    }
    m_saving = true;
    refreshStatus();

    QPointer<SlideHomePage> self(this);
    ApiService api = m_api;
    const std::shared_ptr<SaveTrack> track = m_track;
    track->running = true;
    std::exception_ptr failure;
    try {
        co_await api.saveHomeSlides(detail::buildSlideRows(m_config));
    } catch (...) {
        // The error is kept for later because co_await is not allowed inside a catch block, and
        // the steps after it have to run for success and failure alike.
        failure = std::current_exception();
    }
    // Must be cleared before the call below, since sendLeftBehind does nothing while the track is
    // marked as running.
    track->running = false;
    // The page was destroyed during the request, so no member may be touched from here on; only
    // the local copies are used to send what the destructor left in the track.
    if (!self) {
        co_await sendLeftBehind(track, api);
        co_return !failure;
    }

    if (failure) {
        SnackBarHost::show(QStringLiteral("Erreur API : ") + errorText(failure));
        // The stored fingerprint and m_dirty keep their values, so the next edit or the next back
        // request tries again.
        m_saving = false;
        refreshStatus();
        co_return false;
    }
    const QString now = buildFingerprint();
    m_savedFingerprint = fingerprint;
    // Worked out afresh, because edits during the request changed m_config: one that returned to
    // the previously stored state had cleared the flag although newer rows were on their way.
    m_dirty = now != fingerprint;
    m_saving = false;
    refreshStatus();
    if (m_saveQueued || m_dirty) {
        m_saveQueued = false;
        // Not awaited: the task starts at once and runs on by itself. If the call was queued but
        // the state is already stored, it ends at the fingerprint comparison without a request.
        saveConfig();
    }
    co_return true;
}

QCoro::Task<> SlideHomePage::handlePopRequest()
{
    m_autoSaveTimer->stop();
    // A back request during a save is dropped and the page stays open; the user has to ask again
    // once the save is done.
    if (m_saving) {
        co_return;
    }
    QPointer<SlideHomePage> self(this);
    if (m_dirty) {
        const bool saved = co_await saveConfig();
        // Closes only when everything is stored. After a successful save m_dirty can still be
        // true, if edits arrived during the request and a follow-up save has just begun, so the
        // page stays open then as well.
        if (!self || !saved || m_dirty) {
            co_return;
        }
    }
    closePage(QStringList(m_config.visibleOrder));
}

void SlideHomePage::requestBack()
{
    handlePopRequest();
}

// ---- drawing ----

void SlideHomePage::refreshStatus()
{
    m_statusIcon->setCurrentIndex(m_saving ? 2 : (m_dirty ? 1 : 0));
    m_resetButton->setEnabled(!m_loading && !m_config.allTeams.isEmpty());
}

// Redraws the whole page from m_config and creates new cards each time, so edits need only change
// m_config and call this. Pointers to earlier cards must not be kept.
void SlideHomePage::rebuild()
{
    refreshStatus();
    if (m_loading) {
        m_stack->setCurrentIndex(0);
        return;
    }
    if (m_config.allTeams.isEmpty()) {
        m_stack->setCurrentIndex(1);
        return;
    }
    m_stack->setCurrentIndex(2);

    m_cards.clear();
    // Visible teams, in slide order, dragged by their handles.
    QList<QWidget*> rows;
    QList<QWidget*> handles;
    for (const QString& team : std::as_const(m_config.visibleOrder)) {
        const auto it = m_config.sponsorByTeam.constFind(team);
        const QString subtitle = it != m_config.sponsorByTeam.cend() ? it->label : QStringLiteral("Sponsor Velnor");
        auto* card = new detail::SlideTeamCard(team, subtitle, true);
        // The team is captured by value, since the loop variable is gone when the signal arrives.
        connect(card, &detail::SlideTeamCard::sponsorRequested, this, [this, team] { openSponsorPicker(team); });
        connect(card, &detail::SlideTeamCard::hideRequested, this, [this, team] { hideSlide(team); });
        rows.append(card);
        handles.append(card->dragHandle());
        m_cards.append(card);
    }
    m_visibleList->setRows(rows, handles);
    const int count = static_cast<int>(rows.size());
    // The box grows with its cards between the two limits and scrolls beyond them: 1 card gives
    // 120 instead of 86, 3 give 258, and 5 give 420 instead of 430.
    m_visibleBox->setFixedHeight(std::clamp(kRowHeightPerTeam * count, kVisibleBoxMin, kVisibleBoxMax));
    m_visibleBox->setVisible(count > 0);
    m_noVisible->setVisible(count == 0);

    // Hidden teams, in team order.
    while (QLayoutItem* item = m_hiddenColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deletion is deferred because this may run inside a click on the card itself:
            // showRequested leads to showSlide and then here, and the card must survive until its
            // signal returns. It is hidden first so that it does not linger on screen.
            widget->deleteLater();
        }
        // takeAt hands the layout item over to the caller, and deleting it does not delete the
        // widget it held.
        delete item;
    }
    const QStringList hidden = hiddenSlides();
    for (const QString& team : hidden) {
        auto* card = new detail::SlideTeamCard(team, QStringLiteral("Non visible pour la prochaine rencontre"), false);
        connect(card, &detail::SlideTeamCard::showRequested, this, [this, team] { showSlide(team); });
        m_hiddenColumn->addWidget(card);
        m_cards.append(card);
    }
    m_noHidden->setVisible(hidden.isEmpty());
}
