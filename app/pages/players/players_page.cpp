/*
 * Shows the club's players as a searchable list of cards and lets the user create, edit and delete
 * them. loadPlayers() reads the categories, the player records and the accounts, and merges the
 * last two into m_loaded. rebuildBody() then filters m_loaded by the selected category and the
 * search text and makes the cards. Card signals start coroutines that ask the user first; changes
 * to records go through writeThenReload(), which allows one write at a time and then loads again.
 * Coroutines that go on to use the page after a wait hold it by QPointer and check it first.
 */
#include "pages/players/players_page.h"

#include "core/detached_task.h"
#include "core/log.h"
#include "core/text_case.h"
#include "pages/players/player_form_sheet.h"
#include "services/club_structure_service.h"
#include "services/net/app_error.h"
#include "services/net/env_file.h"
#include "ui/bottom_sheet.h"
#include "ui/buttons.h"
#include "ui/confirm_dialog.h"
#include "ui/elided_label.h"
#include "ui/fade_in.h"
#include "ui/filter_pill.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/initials_avatar.h"
#include "ui/labels.h"
#include "ui/outlined_field.h"
#include "ui/overlay_dialog.h"
#include "ui/pill_strip.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/search_pill.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

// The display name wins when it is not blank. Otherwise the name comes from the part of the email
// before the at sign: "jean.paul_martin" gives "jean paul martin". The result can be empty, and
// mergePlayersWithAccounts() skips such accounts.
QString playerUserName(const UserEntry& user)
{
    const QString display = user.displayName.trimmed();
    if (!display.isEmpty()) {
        return display;
    }
    // section() gives the whole text when there is no at sign, so a malformed email still yields a
    // name.
    const QString local = user.email.section(QLatin1Char('@'), 0, 0).trimmed();
    if (local.isEmpty()) {
        return {};
    }
    static const QRegularExpression separators(QStringLiteral("[._-]+"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString name = local;
    name.replace(separators, QStringLiteral(" "));
    name.replace(blanks, QStringLiteral(" "));
    return name.trimmed();
}

// The first word becomes the first name and all the others the last name: "jean van der berg"
// gives "Jean" and "VAN DER BERG". A single word leaves the last name empty, and a blank name
// leaves both empty.
NameSplit splitDisplayName(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return {};
    }
    return {text_case::capitalizeFirst(words.first()), words.mid(1).join(QLatin1Char(' ')).toUpper()};
}

QString playerDisplayName(const QString& firstName, const QString& lastName)
{
    return text_case::capitalizeFirst(firstName) + QLatin1Char(' ') + lastName.toUpper();
}

// "jean" and "dupont" give "JD". An empty part adds nothing, so the result has two, one or no
// letters.
QString playerInitials(const QString& firstName, const QString& lastName)
{
    QString out;
    if (!firstName.isEmpty()) {
        out.append(firstName.at(0));
    }
    if (!lastName.isEmpty()) {
        out.append(lastName.at(0));
    }
    return out.toUpper();
}

// Uses the same order of choice as playerFormCategory() for a category that is not offered, so the
// page and the form fall back to the same one.
QString defaultPlayerCategory(const QStringList& playerCategories)
{
    if (playerCategories.isEmpty() || playerCategories.contains(QStringLiteral("Senior"))) {
        return QStringLiteral("Senior");
    }
    return playerCategories.first();
}

// " U15 ", "Senior", "Tous" and "U15" give "Tous", "Senior", "U15". An incoming "Tous" is dropped
// because the page puts its own in front. Duplicates are found by exact spelling, so "senior" and
// "Senior" both stay.
QStringList buildPlayerCategories(const QStringList& structureCategories)
{
    QStringList names;
    for (const QString& category : structureCategories) {
        const QString name = category.trimmed();
        if (!name.isEmpty() && name != QLatin1String("Tous") && !names.contains(name)) {
            names.append(name);
        }
    }
    // The order ignores case. Names that differ only by case compare equal, and the stable sort
    // leaves them in the order they arrived. "Tous" is added after the sort so that it stays
    // first.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    names.prepend(QStringLiteral("Tous"));
    return names;
}

bool isAccountOnlyEntry(const PlayerEntry& entry)
{
    return entry.id.startsWith(kAccountOnlyPrefix);
}

// A user id of "0" counts as no link, like a blank one. The answer decides whether a card gets a
// delete button, and runDelete() asks again before it deletes.
bool isLinkedPlayerEntry(const PlayerEntry& entry)
{
    const QString userId = entry.linkedUserId.trimmed();
    return isAccountOnlyEntry(entry) || !entry.linkedFirebaseUid.trimmed().isEmpty() ||
           (!userId.isEmpty() && userId != QLatin1String("0"));
}

namespace {

// The bar keeps the two parts apart: "Jean Paul" with "Martin" and "Jean" with "Paul Martin" give
// different keys. Trimming and lower case make spelling variants of one name meet.
QString playersNameKey(const QString& firstName, const QString& lastName)
{
    return firstName.trimmed().toLower() + QLatin1Char('|') + lastName.trimmed().toLower();
}

bool playersHasPlayerRole(const UserEntry& user)
{
    return std::any_of(user.roles.begin(), user.roles.end(),
                       [](const QString& role) { return role.toLower() == QLatin1String("player"); });
}

} // namespace

// The records come first, unchanged and in their order, followed by an entry for each account with
// the player role that no record covers. A record covers an account by the same linked uid or by
// the same name: "Jean" "DUPONT" and an account named "jean dupont" both give the key
// "jean|dupont".
QList<PlayerEntry> mergePlayersWithAccounts(const QList<PlayerEntry>& players, const QList<UserEntry>& users,
                                            const QHash<QString, QString>& overrides,
                                            const QString& defaultCategory)
{
    QList<PlayerEntry> result = players;
    QSet<QString> linkedUids;
    QSet<QString> names;
    for (const PlayerEntry& player : players) {
        const QString uid = player.linkedFirebaseUid.trimmed();
        // Blank uids stay out of the set. One blank in it would make the test below drop every
        // account that has no uid.
        if (!uid.isEmpty()) {
            linkedUids.insert(uid);
        }
        names.insert(playersNameKey(player.firstName, player.lastName));
    }
    for (const UserEntry& user : users) {
        if (!playersHasPlayerRole(user) || linkedUids.contains(user.firebaseUid.trimmed())) {
            continue;
        }
        const NameSplit split = splitDisplayName(playerUserName(user));
        if (split.firstName.isEmpty() && split.lastName.isEmpty()) {
            continue;
        }
        const QString key = playersNameKey(split.firstName, split.lastName);
        if (names.contains(key)) {
            continue;
        }
        // The key is kept for accounts as well, so of two accounts with the same name only the
        // first gets an entry.
        names.insert(key);
        PlayerEntry entry;
        // The prefix marks the entry as having no player record; isAccountOnlyEntry() tests it and
        // runUserCategory() cuts it off again to get the user id.
        entry.id = QString(kAccountOnlyPrefix) + user.id;
        entry.firstName = split.firstName;
        entry.lastName = split.lastName;
        entry.gender = QStringLiteral("Joueur");
        // Overrides are keyed by the plain user id, without the prefix. An account nobody has
        // chosen a category for gets the default one.
        entry.category = overrides.value(user.id, defaultCategory);
        entry.linkedFirebaseUid = user.firebaseUid;
        entry.linkedUserId = user.id;
        result.append(entry);
    }
    return result;
}

// The category and the search must both match, without regard to case; "Tous" lets every category
// through but must be spelt exactly so. A blank search matches everyone.
QList<PlayerEntry> filterPlayerEntries(const QList<PlayerEntry>& entries, const QString& category,
                                       const QString& search)
{
    QList<PlayerEntry> shown;
    const QString wanted = category.toLower();
    const QString needle = search.trimmed().toLower();
    for (const PlayerEntry& entry : entries) {
        if (category != QLatin1String("Tous") && entry.category.toLower() != wanted) {
            continue;
        }
        if (!needle.isEmpty()) {
            const QString first = entry.firstName.toLower();
            const QString last = entry.lastName.toLower();
            // The joined form lets a search run across both names: "jean du" is in neither "jean"
            // nor "dupont", but it is in "jean dupont".
            if (!first.contains(needle) && !last.contains(needle) &&
                !(first + QLatin1Char(' ') + last).contains(needle)) {
                continue;
            }
        }
        shown.append(entry);
    }
    return shown;
}

// ---- card ----

PlayerCard::PlayerCard(const PlayerEntry& entry, QWidget* parent)
    : QWidget(parent)
    , m_entry(entry)
    , m_linked(isLinkedPlayerEntry(entry))
{
    setObjectName(QStringLiteral("playerCard"));
    setMinimumHeight(72);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    m_avatar = new InitialsAvatar(44, this);
    m_avatar->setPerson(playerInitials(entry.firstName, entry.lastName), entry.imageUrl.trimmed());
    row->addWidget(m_avatar);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_title = new ElidedLabel(playerDisplayName(entry.firstName, entry.lastName), this);
    m_title->setObjectName(QStringLiteral("playerCardTitle"));
    labels::style(m_title, 16, QFont::Bold, theme::textDark);
    titleRow->addWidget(m_title, 0);
    if (m_linked) {
        auto* sign = labels::icon(QStringLiteral("verified"), theme::clubRed, 18, this);
        sign->setToolTip(QStringLiteral("Compte certifie"));
        m_certified = sign;
        titleRow->addWidget(sign);
    }
    // Takes the spare width, so that the sign stays next to the name and not at the card's right
    // edge.
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    m_subtitle = new ElidedLabel(entry.gender + QStringLiteral(" • ") + entry.category, this);
    m_subtitle->setObjectName(QStringLiteral("playerCardSubtitle"));
    labels::style(m_subtitle, 13, QFont::Normal, theme::textMuted);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    m_settings = makeRoundIconButton(QStringLiteral("settings"), QStringLiteral("Parametres"), theme::textMuted, this);
    row->addWidget(m_settings);
    // The signal carries the card's own copy of the entry, so the page needs no lookup from card
    // to player.
    connect(m_settings, &QToolButton::clicked, this, [this] { Q_EMIT settingsRequested(m_entry); });
    // Linked records and account-only entries get no delete button, in line with the test in
    // runDelete().
    if (!m_linked) {
        m_delete = makeRoundIconButton(QStringLiteral("delete"), QStringLiteral("Supprimer"), theme::clubRed, this);
        row->addWidget(m_delete);
        connect(m_delete, &QToolButton::clicked, this, [this] { Q_EMIT deleteRequested(m_entry); });
    }
}

QString PlayerCard::title() const
{
    return m_title->text();
}

QString PlayerCard::subtitle() const
{
    return m_subtitle->text();
}

// The rounded background is painted here, slightly see-through, before the child widgets draw
// themselves on top.
void PlayerCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withAlpha(theme::cardBackground, 246));
    painter.drawRoundedRect(QRectF(rect()), 20, 20);
}

} // namespace detail

namespace {

constexpr int kPlayersSearchFadeMs = 180;

QString playersCategoryIcon(const QString& category)
{
    if (category == QLatin1String("Tous")) {
        return QStringLiteral("group");
    }
    if (category == QLatin1String("Senior")) {
        return QStringLiteral("workspace_premium");
    }
    return QStringLiteral("sports_soccer");
}

BottomSheet::Options playersSheetOptions()
{
    BottomSheet::Options options;
    options.dragHandle = true;
    options.maxWidth = 560;
    return options;
}

// The category chooser of an account-only entry.
class playersUserCategorySheet : public QWidget {
public:
    // The caller passes an initial category taken from the choices, because one that is not among
    // them would give index -1 and an empty selection.
    playersUserCategorySheet(const QString& name, const QStringList& choices, const QString& initial, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("userCategorySheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 8, 20, 20);
        column->setSpacing(14);
        column->addWidget(labels::text(QStringLiteral("Categorie de ") + name, 18, QFont::Bold, theme::navy, this));
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("userCategoryBox"));
        box->setFrame(false);
        box->addItems(choices);
        box->setCurrentIndex(static_cast<int>(choices.indexOf(initial)));
        column->addWidget(new OutlinedField(QStringLiteral("Categorie"), box, this));
        auto* save = buttons::make(QStringLiteral("Enregistrer"), QString(), buttons::Kind::Primary, this);
        save->setMinimumHeight(44);
        column->addWidget(save);
        connect(save, &QPushButton::clicked, this, [this, box] {
            if (OverlayDialog* overlay = OverlayDialog::of(this)) {
                // The result is a QString, and runUserCategory() casts to exactly that type.
                // Handing over another type would make the choice be ignored.
                overlay->accept(box->currentText());
            }
        });
    }
};

} // namespace

// Builds the bar, the three views of the body and the floating add button, then starts the first
// load. The load comes last because it switches the body and rebuilds the pills, which must exist
// by then.
PlayersPage::PlayersPage(QWidget* parent)
    : FullScreenPage(QStringLiteral("Joueurs"), parent)
{
    setObjectName(QStringLiteral("playersPage"));
    // The environment file is asked only when it has been initialised; otherwise the built-in team
    // id is used. New players are created in this team.
    m_defaultTeamId = EnvFile::isInitialized()
                          ? EnvFile::getOr(QStringLiteral("PLAYERS_DEFAULT_TEAM_ID"), QString::fromLatin1(kDefaultTeamId))
                          : QString::fromLatin1(kDefaultTeamId);
    {
        QFont f = titleLabel()->font();
        f.setBold(true);
        titleLabel()->setFont(f);
    }

    // Search control: a button, or a pill-shaped field with its close button.
    m_searchButton = addBarButton(QStringLiteral("search"), QStringLiteral("Rechercher"));
    const SearchPill pill = makeSearchPill(this, QStringLiteral("Rechercher un joueur"), QStringLiteral("Fermer"));
    m_searchBox = pill.box;
    m_searchField = pill.field;
    m_closeSearch = pill.close;
    addBarWidget(m_searchBox);
    m_reload = addBarButton(QStringLiteral("refresh"), QStringLiteral("Recharger"));

    connect(m_searchButton, &QToolButton::clicked, this, &PlayersPage::toggleSearch);
    connect(m_closeSearch, &QAbstractButton::clicked, this, &PlayersPage::toggleSearch);
    connect(m_reload, &QToolButton::clicked, this, &PlayersPage::reload);
    // textChanged also fires when the code changes the text, which toggleSearch() relies on to
    // reset the filter when it clears the field.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        rebuildBody();
    });

    // Body: loading, a sentence, or the list.
    m_body = new QStackedWidget(this);
    auto* loading = FullScreenPage::makeLoadingView();
    // The order in which views are added gives their indexes: 0 for loading, 1 for the message, 2
    // for the list. showLoading() and rebuildBody() use these numbers, so a new view belongs at
    // the end.
    m_body->addWidget(loading);
    auto* messagePage = new QWidget(m_body);
    auto* messageColumn = new QVBoxLayout(messagePage);
    m_message = labels::text(QStringLiteral("Erreur de chargement."), 16, QFont::Bold, theme::onPrimary, messagePage);
    m_message->setObjectName(QStringLiteral("playersMessage"));
    messageColumn->addWidget(m_message, 0, Qt::AlignCenter);
    m_body->addWidget(messagePage);

    QVBoxLayout* column = nullptr;
    // The bottom margin of 96 lets the last card scroll clear of the add button, which takes 56
    // plus its 16 of distance, 72 in all.
    QScrollArea* scroll = FullScreenPage::makeScrollingColumn(column, QMargins(16, 4, 16, 96));
    column->setSpacing(14);
    const PillStrip strip = makePillStrip(scroll);
    m_pillRow = strip.row;
    // A temporary pill is made only to measure its height, so the strip fits before any real pill
    // is in it.
    strip.scroll->setFixedHeight(FilterPill(QStringLiteral("group"), QStringLiteral("Tous")).sizeHint().height() + 6);
    column->addWidget(strip.scroll);
    m_empty = new TextLabel(QStringLiteral("Aucun joueur ne correspond aux filtres."), scroll);
    m_empty->setObjectName(QStringLiteral("playersEmptyCard"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setMinimumHeight(64);
    m_empty->setStyleSheet(QStringLiteral("#playersEmptyCard { background: %1; border-radius: 20px; color: %2;"
                                          " font-size: 14px; font-weight: 600; }")
                               .arg(theme::withAlpha(theme::cardBackground, 235).name(QColor::HexArgb),
                                    theme::textMuted.name()));
    column->addWidget(m_empty);
    // The cards have a layout of their own, so rebuildBody() can clear it without touching the
    // pills and the empty notice above.
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setSpacing(12);
    column->addLayout(m_cardColumn);
    column->addStretch(1);
    m_listHost = scroll;
    m_body->addWidget(scroll);
    setContent(m_body);

    // The button is in no layout: it floats over the body, and placeAddButton() sets its position.
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("playersAddButton"));
    m_add->setToolTip(QStringLiteral("Ajouter"));
    m_add->setIcon(icons::icon(QStringLiteral("add"), theme::onPrimary, 28));
    m_add->setIconSize(QSize(28, 28));
    m_add->setFixedSize(56, 56);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(QStringLiteral("#playersAddButton { background: %1; border: none; border-radius: 16px; }"
                                        "#playersAddButton:disabled { background: %2; }")
                             .arg(theme::clubRed.name(), theme::withAlpha(theme::clubRed, 140).name(QColor::HexArgb)));
    connect(m_add, &QToolButton::clicked, this, &PlayersPage::openCreateSheet);
    placeAddButton();

    rebuildPills();
    detachTask(loadPlayers());
}

// "Tous" is a filter and not a category a player can have, so the forms do not offer it.
QStringList PlayersPage::playerCategories() const
{
    QStringList out = m_categories;
    out.removeAll(QStringLiteral("Tous"));
    return out;
}

QString PlayersPage::defaultCategory() const
{
    return detail::defaultPlayerCategory(playerCategories());
}

FilterPill* PlayersPage::pill(const QString& category) const
{
    for (FilterPill* pill : m_pills) {
        if (pill->label() == category) {
            return pill;
        }
    }
    return nullptr;
}

// Read from the layout itself, so the list matches what is there now, in the order shown. The
// pointers last only until the next rebuildBody() that clears the cards.
QList<detail::PlayerCard*> PlayersPage::cards() const
{
    QList<detail::PlayerCard*> out;
    for (int i = 0; i < m_cardColumn->count(); ++i) {
        if (auto* card = qobject_cast<detail::PlayerCard*>(m_cardColumn->itemAt(i)->widget())) {
            out.append(card);
        }
    }
    return out;
}

// Compares with the full displayed name, such as "Jean DUPONT". Of several cards with the same
// name the first is returned, and null when there is none.
detail::PlayerCard* PlayersPage::card(const QString& title) const
{
    for (detail::PlayerCard* card : cards()) {
        if (card->title() == title) {
            return card;
        }
    }
    return nullptr;
}

// The choice is stored first, because both rebuilds read it: the pills to mark the selected one,
// the body to filter.
void PlayersPage::selectCategory(const QString& category)
{
    m_selectedCategory = category;
    rebuildPills();
    rebuildBody();
}

void PlayersPage::reload()
{
    detachTask(loadPlayers());
}

void PlayersPage::toggleSearch()
{
    m_searchVisible = !m_searchVisible;
    m_searchButton->setVisible(!m_searchVisible);
    m_searchBox->setVisible(m_searchVisible);
    if (m_searchVisible) {
        fadeIn(m_searchBox, kPlayersSearchFadeMs);
        // The focus is set on the next turn of the event loop, once the field has been shown. By
        // then the search may have been closed again, hence the second look at m_searchVisible.
        QTimer::singleShot(0, this, [self = QPointer<PlayersPage>(this)] {
            if (self && self->m_searchVisible) {
                self->m_searchField->setFocus();
            }
        });
    } else {
        fadeIn(m_searchButton, kPlayersSearchFadeMs);
        m_searchField->clearFocus();
        m_searchField->clear(); // empties the search text through textChanged
    }
}

// A selected category that the new list lacks falls back to "Tous"; otherwise the filter would
// stay on a category without a pill. The cards are not rebuilt here: loadPlayers() does that once
// the players are read.
void PlayersPage::setCategories(QStringList categories)
{
    m_categories = std::move(categories);
    if (!m_categories.contains(m_selectedCategory)) {
        m_selectedCategory = QStringLiteral("Tous");
    }
    rebuildPills();
}

void PlayersPage::rebuildPills()
{
    qDeleteAll(m_pills);
    m_pills.clear();
    // Empties what is left in the row, such as the trailing stretch, which would otherwise pile up
    // in front of the new pills at each rebuild.
    while (m_pillRow->count() > 0) {
        delete m_pillRow->takeAt(0);
    }
    for (const QString& category : std::as_const(m_categories)) {
        auto* pill = new FilterPill(playersCategoryIcon(category), category, m_pillRow->parentWidget());
        pill->setSelected(category == m_selectedCategory);
        connect(pill, &QAbstractButton::clicked, this, [this, category] { selectCategory(category); });
        m_pillRow->addWidget(pill);
        m_pills.append(pill);
    }
    m_pillRow->addStretch(1);
}

void PlayersPage::showLoading()
{
    m_body->setCurrentIndex(0);
}

// Loading comes before failure, and failure before the list. A search typed during a load
// therefore leaves the loading view up, but its text is kept and applied when the load ends.
void PlayersPage::rebuildBody()
{
    if (m_loading) {
        showLoading();
        return;
    }
    if (m_failed) {
        m_body->setCurrentIndex(1);
        return;
    }
    labels::clearLayout(m_cardColumn);
    const QList<PlayerEntry> shown = detail::filterPlayerEntries(m_loaded, m_selectedCategory, m_searchText);
    m_empty->setVisible(shown.isEmpty());
    for (const PlayerEntry& entry : shown) {
        auto* card = new detail::PlayerCard(entry, m_listHost);
        // setWriting() reaches only the cards that exist when it is called, so a card made during
        // a write, by a search for example, has to start disabled.
        card->setEnabled(!m_writing);
        connect(card, &detail::PlayerCard::settingsRequested, this, [this](const PlayerEntry& e) {
            // An account-only entry has no record to edit, so its settings button offers only the
            // choice of a category.
            if (detail::isAccountOnlyEntry(e)) {
                openUserCategoryBottomSheet(e);
            } else {
                openEditSheet(e);
            }
        });
        connect(card, &detail::PlayerCard::deleteRequested, this, &PlayersPage::confirmDelete);
        m_cardColumn->addWidget(card);
    }
    m_body->setCurrentIndex(2);
}

void PlayersPage::resizeEvent(QResizeEvent* event)
{
    FullScreenPage::resizeEvent(event);
    placeAddButton();
}

// Keeps the button 16 pixels from the right and bottom edges: on a page of 400 by 800 it lands at
// 328, 728. raise() keeps it above the body.
void PlayersPage::placeAddButton()
{
    m_add->move(width() - m_add->width() - 16, height() - m_add->height() - 16);
    m_add->raise();
}

// Each call takes a new number from m_generation, and only the newest one may fill the list. If a
// reload makes it 2 while the first load is waiting, that load later finds 1 against 2 and leaves
// without touching the list, the flags or the signal.
QCoro::Task<> PlayersPage::loadPlayers()
{
    QPointer<PlayersPage> self(this);
    const int generation = ++m_generation;
    m_loading = true;
    m_failed = false;
    showLoading();
    // A copy in the coroutine's frame, so that the requests after a wait do not reach through a
    // page that may be gone.
    ApiService api = m_api;

    try {
        const ClubStructureService service(api);
        const ClubStructureData structure = co_await service.load();
        if (!self) {
            co_return;
        }
        self->setCategories(detail::buildPlayerCategories(structure.categories));
    } catch (...) {
        logFailure(lcUi(), "reading the club structure for the players page", std::current_exception());
        if (!self) {
            co_return;
        }
        // A list with more than one category from an earlier load is kept. Only a page that has
        // nothing beyond "Tous" gets the two fallback names, and the load goes on to the players
        // either way.
        if (self->m_categories.size() <= 1) {
            self->setCategories({QStringLiteral("Tous"), QStringLiteral("Senior")});
        }
    }

    QList<PlayerEntry> players;
    try {
        players = (co_await api.getPlayers()).players;
    } catch (...) {
        logFailure(lcUi(), "reading the players", std::current_exception());
        // A failure of an outdated load must not replace the view of the newer one with the error
        // sentence.
        if (!self || generation != self->m_generation) {
            co_return;
        }
        self->m_loading = false;
        self->m_failed = true;
        self->rebuildBody();
        Q_EMIT self->loaded();
        co_return;
    }
    if (!self) {
        co_return;
    }

    QList<UserEntry> users;
    try {
        users = (co_await api.getUsers()).users;
    } catch (...) {
        // Without the accounts the page lists the player records alone.
        logFailure(lcUi(), "reading the accounts for the players page", std::current_exception());
    }
    if (!self || generation != self->m_generation) {
        co_return;
    }
    // The overrides and the default category are read only now, after the waits, so a category
    // list renewed above already counts. After a failed read of the accounts, users is empty and
    // the merge returns the records alone.
    self->m_loaded = detail::mergePlayersWithAccounts(players, users, self->m_categoryOverrides, self->defaultCategory());
    self->m_loading = false;
    self->rebuildBody();
    // Emitted after the list is in place, and likewise after a failed read of the players. It
    // tells that a load has ended and not that it succeeded.
    Q_EMIT self->loaded();
}

void PlayersPage::openCreateSheet()
{
    // The button cannot be pressed while disabled, but this method can also be called directly, so
    // a running write is respected here too.
    if (!m_add->isEnabled()) {
        return;
    }
    detachTask(runCreate());
}

void PlayersPage::openEditSheet(const PlayerEntry& entry)
{
    detachTask(runEdit(entry));
}

void PlayersPage::openUserCategoryBottomSheet(const PlayerEntry& entry)
{
    detachTask(runUserCategory(entry));
}

void PlayersPage::confirmDelete(const PlayerEntry& entry)
{
    detachTask(runDelete(entry));
}

namespace {

// Three cases give no draft: a sheet closed without an outcome, an outcome that holds nothing, and
// one of another type. The pointer form of any_cast returns null for the last instead of throwing.
std::optional<PlayerDraft> playersDraftOf(const std::optional<std::any>& outcome)
{
    if (!outcome || !outcome->has_value()) {
        return std::nullopt;
    }
    if (const auto* draft = std::any_cast<PlayerDraft>(&*outcome)) {
        return *draft;
    }
    return std::nullopt;
}

} // namespace

// Disables the page's action buttons while one of its writes runs: one press, one request.
class PlayersPage::WriteScope {
public:
    // The constructor disables and the destructor enables again, so each way out of the coroutine,
    // an exception included, gives the buttons back.
    explicit WriteScope(PlayersPage* page)
        : m_page(page)
    {
        m_page->setWriting(true);
    }
    ~WriteScope()
    {
        // The page can be destroyed while the write is waiting for its answer; the QPointer is
        // then null and there is nothing to enable.
        if (m_page) {
            m_page->setWriting(false);
        }
    }
    // A copy would enable the buttons when the first of the two is destroyed, with the write still
    // running.
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    QPointer<PlayersPage> m_page;
};

// Sets the flag as well as the widgets: the flag stops a second write and reaches cards made
// later, the widgets show the state.
void PlayersPage::setWriting(bool writing)
{
    m_writing = writing;
    m_add->setEnabled(!writing);
    for (detail::PlayerCard* card : cards()) {
        card->setEnabled(!writing);
    }
}

// Runs one write and loads the list again on success; on failure it logs, shows a notice and
// leaves the list as it was. `send` is taken by value so that it lives in this frame: the lambda's
// captures are needed until its own coroutine has ended. `what` is only a pointer, so it must
// outlive the wait, as the string literals of the callers do.
QCoro::Task<> PlayersPage::writeThenReload(Write send, const char* what)
{
    QPointer<PlayersPage> self(this);
    // Tested before the scope is made. A second scope would enable the buttons at its end while
    // the first write was still running.
    if (m_writing) {
        co_return;
    }
    WriteScope scope(this);
    try {
        co_await send(m_api);
    } catch (...) {
        logFailure(lcUi(), what, std::current_exception());
        if (self) {
            SnackBarHost::show(QStringLiteral("Erreur API."));
        }
        co_return;
    }
    if (self) {
        self->reload();
    }
}

// Opens the form with blank names and no category, for which the form picks its own start value.
// The write begins only after the sheet has closed with a draft, so buttons stay enabled while the
// user types.
QCoro::Task<> PlayersPage::runCreate()
{
    QPointer<PlayersPage> self(this);
    auto* sheet = new PlayerFormSheet(m_defaultTeamId, QString(), QString(), QStringLiteral("Masculin"), QString(),
                                      QString(), playerCategories(), false);
    const std::optional<PlayerDraft> draft = playersDraftOf(co_await BottomSheet::show(this, sheet, playersSheetOptions()));
    if (!self || !draft) {
        co_return;
    }
    // The draft is copied into the lambda, since the request runs inside writeThenReload() and
    // must not depend on this coroutine's locals.
    PlayersPage::Write send = [d = *draft](ApiService api) -> QCoro::Task<void> {
        co_await api.createPlayer(d.teamId, d.firstName, d.lastName, d.gender, d.category, d.birthDate);
    };
    co_await self->writeThenReload(std::move(send), "creating a player from the players page");
}

// The entry is taken by value: the card that sent it is deleted by any rebuild of the list while
// the sheet is open.
QCoro::Task<> PlayersPage::runEdit(PlayerEntry entry)
{
    if (detail::isAccountOnlyEntry(entry)) {
        co_return; // no record on the backend to edit
    }
    QPointer<PlayersPage> self(this);
    auto* sheet = new PlayerFormSheet(entry.teamId, entry.firstName, entry.lastName, entry.gender, entry.category,
                                      entry.birthDate, playerCategories(), true);
    const std::optional<PlayerDraft> draft = playersDraftOf(co_await BottomSheet::show(this, sheet, playersSheetOptions()));
    if (!self || !draft) {
        co_return;
    }
    PlayersPage::Write send = [id = entry.id, d = *draft](ApiService api) -> QCoro::Task<void> {
        // The draft's team id is not sent, so an edit asks for no change of team.
        co_await api.updatePlayer(id, d.firstName, d.lastName, d.gender, d.category, d.birthDate);
    };
    co_await self->writeThenReload(std::move(send), "updating a player from the players page");
}

// Changes no record: the choice goes into m_categoryOverrides under the user id, and the next
// merge applies it. An entry whose category is blank or no longer offered starts on the default
// one.
QCoro::Task<> PlayersPage::runUserCategory(PlayerEntry entry)
{
    if (!detail::isAccountOnlyEntry(entry)) {
        co_return;
    }
    QPointer<PlayersPage> self(this);
    const QStringList choices = playerCategories();
    QString initial = entry.category.trimmed();
    if (initial.isEmpty() || !choices.contains(initial)) {
        initial = defaultCategory();
    }
    QWidget* sheet = new playersUserCategorySheet(detail::playerDisplayName(entry.firstName, entry.lastName), choices, initial);
    const std::optional<std::any> outcome = co_await BottomSheet::show(this, sheet, playersSheetOptions());
    if (!self || !outcome || !outcome->has_value()) {
        co_return;
    }
    // A sheet left without saving was sorted out above; a null pointer here means a result that is
    // not a QString.
    const auto* choice = std::any_cast<QString>(&*outcome);
    if (choice == nullptr) {
        co_return;
    }
    // Kept by this page only, for as long as it stays open.
    self->m_categoryOverrides.insert(entry.id.mid(detail::kAccountOnlyPrefix.size()), *choice);
    // Categories are given to account entries during the merge in loadPlayers(), so a rebuild of
    // the cards alone would still show the former one.
    self->reload();
}

// The link is tested before the question is asked, so a linked player gets no dialog at all. The
// entry is a copy for the same reason as in runEdit().
QCoro::Task<> PlayersPage::runDelete(PlayerEntry entry)
{
    if (detail::isLinkedPlayerEntry(entry)) {
        co_return; // linked records and account-only entries are never deleted here
    }
    QPointer<PlayersPage> self(this);
    const bool yes = co_await ConfirmDialog::ask(
        this, QStringLiteral("Supprimer"),
        QStringLiteral("Supprimer ") + detail::playerDisplayName(entry.firstName, entry.lastName) + QStringLiteral(" ?"));
    if (!self || !yes) {
        co_return;
    }
    // Only the id is captured; it is all the request needs.
    PlayersPage::Write send = [id = entry.id](ApiService api) -> QCoro::Task<void> { co_await api.deletePlayer(id); };
    co_await self->writeThenReload(std::move(send), "deleting a player from the players page");
}
