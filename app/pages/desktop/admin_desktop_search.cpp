/*
 * Proposes the players and users whose text contains what is typed in a line edit, in a popup
 * below it, then opens the chosen player or hands the text to the user list. The lists are
 * deduplicated (players only), sorted and given lower-cased keys beforehand, so a keystroke costs
 * only substring tests. Each text change goes from AdminDesktopSearch to AdminSearchIndex::options
 * and on to AdminSearchPopup, which refills rows it keeps. Enter is taken by the event filter when
 * a row is highlighted; otherwise it reaches returnPressed and AdminSearchIndex::submit. In the
 * index, lists and keys share positions, as do the popup's shown rows, their options and the
 * highlight.
 */
#include "pages/desktop/admin_desktop_search.h"

#include "core/log.h"
#include "core/off_thread.h"
#include "core/text_trim.h"
#include "services/club_branding_service.h"
#include "services/net/app_error.h"
#include "ui/assets.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kNotFound = QStringLiteral("Aucun joueur ou utilisateur trouve.");
constexpr int kAvatarSize = 36; // the style sheet rounds it with a radius of half

// Players' photos already fetched, by address (a null image: the fetch failed).
QHash<QString, QImage>& photoCache()
{
    // One cache for all rows, living as long as the process. Neither it nor the pending set has a
    // lock, so both must be used from a single thread.
    static QHash<QString, QImage> cache;
    return cache;
}

// Addresses being downloaded now. setOption consults it so that typing several letters does not
// start the same download several times; fetchPhoto must remove the address on success and on
// failure, or that photo would never be requested again.
QSet<QString>& photosInFlight()
{
    static QSet<QString> pending;
    return pending;
}

QPixmap circularPixmap(const QImage& image, int size)
{
    QPixmap out(size, size);
    // A new pixmap has undefined contents; the corners outside the clip are never painted, so they
    // must be made transparent first.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(0, 0, size, size);
    painter.setClipPath(clip);
    painter.drawImage(QRect(0, 0, size, size),
                      image.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    return out;
}

// A round avatar: the initials on dark blue, replaced by the photo once it has arrived. A row
// reused for another proposal shows that proposal's initials again.
class SearchAvatar : public QLabel {
public:
    explicit SearchAvatar(QWidget* parent)
        : QLabel(parent)
    {
        setProperty("variant", "initialsAvatar");
        setFixedSize(kAvatarSize, kAvatarSize);
        setAlignment(Qt::AlignCenter);
    }

    // The initials, and the photo address whose image may replace them (empty: none).
    void showInitials(const QString& initials, const QString& photoAddress)
    {
        // Recorded even when the visible text stays the same: showPhoto compares against it to
        // reject a photo that arrives after the row has moved on to another proposal.
        m_photoAddress = photoAddress;
        // The style is reset only when a photo was really shown, which spares a restyle on most
        // keystrokes. clear() also leaves the text empty, so the test below sets the initials
        // again even if they equal the earlier ones.
        if (m_showsPhoto) {
            m_showsPhoto = false;
            clear();
            theme::setStyleProperty(this, "variant", QStringLiteral("initialsAvatar"));
        }
        if (text() != initials) {
            setText(initials);
        }
    }

    // The photo fetched from `address`, if this avatar still stands for it.
    void showPhoto(const QString& address, const QImage& image)
    {
        // A slow download can end after the row was given to someone else. If the row asked for
        // photo A and now stands for B, the image of A is ignored here but is still in the cache
        // for later.
        if (image.isNull() || address != m_photoAddress) {
            return;
        }
        theme::setStyleProperty(this, "variant", QVariant());
        setText(QString());
        setPixmap(circularPixmap(image, kAvatarSize));
        m_showsPhoto = true;
    }

private:
    QString m_photoAddress;
    bool m_showsPhoto = false;
};

// Started without being awaited, so both arguments are taken by value and live in the coroutine's
// frame. The label is held through a QPointer because it can be destroyed during the download; it
// must be a SearchAvatar, since the cast below is unchecked.
QCoro::Task<> fetchPhoto(QPointer<QLabel> target, QString address)
{
    try {
        // Runs before the first suspension, so the address is already marked when the caller's
        // setOption continues with the next row.
        photosInFlight().insert(address);
        const QByteArray bytes = co_await ClubBrandingService::downloadLogoBytes(HttpClient(), address);
        photosInFlight().remove(address);
        const QImage image = assets::decodeData(bytes);
        auto& cache = photoCache();
        // A plain bound on memory: the 502nd photo finds 501 entries, empties the cache and
        // becomes its only one, so it never holds more than 501.
        if (cache.size() > 500) {
            cache.clear();
        }
        // A null image is stored too, and then counts as known: setOption finds it, shows the
        // initials and does not download again. An exception skips this line, so such an address
        // is tried again the next time a row needs it.
        cache.insert(address, image);
        if (auto* avatar = static_cast<SearchAvatar*>(target.data())) {
            avatar->showPhoto(address, image);
        }
    } catch (...) {
        logFailure(lcUi(), "showing a search photo", std::current_exception());
        photosInFlight().remove(address);
    }
}

// One proposal row: avatar, title and subtitle; a click chooses it. The popup keeps its rows and
// hands them the proposals of each keystroke.
class SearchOptionRow : public QWidget {
public:
    explicit SearchOptionRow(QWidget* parent)
        : QWidget(parent)
    {
        // The row must not take the focus when clicked: losing it makes the field's event filter
        // hide the popup, before the release that would choose the row.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(12);
        m_avatar = new SearchAvatar(this);
        row->addWidget(m_avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        m_title = new TextLabel(this);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setProperty("textStyle", "itemTitle");
        m_subtitle = new TextLabel(this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setProperty("textStyle", "detail");
        texts->addWidget(m_title);
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
    }

    void setOption(const AdminDesktopSearchOption& option)
    {
        // Rows are refilled in place, so initials come first to wipe the former proposal, then the
        // cached photo if there is one. Both happen in one call, before any repaint, so a known
        // photo does not flicker through its initials.
        const bool photo = option.hasPhoto && !option.imageUrl.isEmpty();
        m_avatar->showInitials(option.initials, photo ? option.imageUrl : QString());
        if (photo) {
            const auto cached = photoCache().constFind(option.imageUrl);
            if (cached != photoCache().constEnd()) {
                m_avatar->showPhoto(option.imageUrl, *cached);
            } else if (!photosInFlight().contains(option.imageUrl)) {
                fetchPhoto(QPointer<QLabel>(m_avatar), option.imageUrl);
            }
        }
        // Unchanged texts are left alone, which avoids a new layout and repaint when the next
        // keystroke keeps the same proposal in this row.
        if (m_title->text() != option.title) {
            m_title->setText(option.title);
        }
        if (m_subtitle->text() != option.subtitle) {
            m_subtitle->setText(option.subtitle);
        }
    }

    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

    QString title() const { return m_title->text(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release and only inside the row, so a press dragged off the row before letting
        // go chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick) {
            // The handler may hide this row.
            auto onClick = m_onClick;
            onClick();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (underMouse()) {
            QPainter painter(this);
            painter.fillRect(rect(), theme::hoverGrey);
        }
    }

    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    std::function<void()> m_onClick;
    SearchAvatar* m_avatar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};

QLabel* makeCaption(const QString& text, QWidget* parent)
{
    auto* caption = new TextLabel(text, parent);
    caption->setObjectName(QStringLiteral("searchCaption"));
    return caption;
}

AdminDesktopSearchOption playerOption(const AdminPlayerProfileData& player)
{
    AdminDesktopSearchOption option;
    option.player = player;
    option.title = player.displayName();
    option.subtitle = player.category().isEmpty() ? QStringLiteral("Non renseignee") : player.category();
    option.initials = player.initials();
    option.imageUrl = player.imageUrl();
    option.hasPhoto = player.hasPhoto();
    option.kind = AdminSearchResultKind::player;
    return option;
}

// Leaves the photo fields as they are by default, so setOption receives no address from here and a
// user row shows initials.
AdminDesktopSearchOption userOption(const UserEntry& user)
{
    AdminDesktopSearchOption option;
    option.user = user;
    option.title = detail::userSearchLabel(user);
    option.subtitle = detail::userSearchSubtitle(user);
    option.initials = detail::userInitials(user);
    option.kind = AdminSearchResultKind::user;
    return option;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Index helpers

namespace detail {

namespace {

// What a lower-cased accented letter folds to, "" for a character that is dropped.
QLatin1StringView foldedAccent(char16_t u)
{
    switch (u) {
    case u'à':
    case u'á':
    case u'â':
    case u'ä':
    case u'ã':
    case u'å':
        return QLatin1StringView("a");
    case u'ç':
        return QLatin1StringView("c");
    case u'è':
    case u'é':
    case u'ê':
    case u'ë':
        return QLatin1StringView("e");
    case u'ì':
    case u'í':
    case u'î':
    case u'ï':
        return QLatin1StringView("i");
    case u'ñ':
        return QLatin1StringView("n");
    case u'ò':
    case u'ó':
    case u'ô':
    case u'ö':
    case u'õ':
        return QLatin1StringView("o");
    case u'ù':
    case u'ú':
    case u'û':
    case u'ü':
        return QLatin1StringView("u");
    case u'ý':
    case u'ÿ':
        return QLatin1StringView("y");
    case u'œ':
        return QLatin1StringView("oe");
    case u'æ':
        return QLatin1StringView("ae");
    default:
        return {}; // anything else disappears
    }
}

// Lower case of a Latin-1 character (no Latin-1 character lowers outside the range).
char16_t latin1Lower(char16_t u)
{
    // Capitals and their small letters lie 0x20 apart in Latin-1: 0xC9 (É) gives 0xE9 (é). 0xD7 is
    // the multiplication sign, the one character of that range that is not a letter.
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
        return static_cast<char16_t>(u + 0x20);
    }
    return u;
}

// Appends a lower-cased character reduced to a-z and 0-9.
void appendFolded(QString& out, char16_t u)
{
    if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
        out.append(QChar(u));
    } else if (const QLatin1StringView folded = foldedAccent(u); !folded.isEmpty()) {
        out.append(folded);
    }
}

} // namespace

// Reduces a name to a-z and 0-9, so that spellings differing in case, accents, spaces or hyphens
// become equal: "Éloïse-Anne" and "eloise anne" both give "eloiseanne". The result can be empty.
// It serves for comparing and sorting names, while the typed search uses lower-cased text that
// keeps its accents.
QString normalizePlayerToken(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Names are nearly always Latin-1, lowered character by character without the intermediate
    // copies; blanks at either end are dropped like any other character that is not kept.
    bool latin1 = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // "Lœtitia" stops here at its second letter, since œ lies outside Latin-1, and is redone
        // by the general path below, giving "loetitia".
        if (u > 0xFF) {
            latin1 = false;
            break;
        }
        appendFolded(out, latin1Lower(u));
    }
    if (latin1) {
        return out;
    }
    // The first loop may already have appended the letters before the wide character; without this
    // they would appear twice.
    out.clear();
    const QString lower = text.trimmed().toLower();
    // An accent stored as a separate combining character is dropped by appendFolded while its base
    // letter stays, so the decomposed form of "é" also gives "e".
    for (const QChar c : lower) {
        appendFolded(out, c.unicode());
    }
    return out;
}

// Decides when two records are the same person: by linked user id, else by linked Firebase uid,
// else by normalised names. An id of "0" counts as no link. Two unlinked records "Éric Dupont" and
// "eric dupont" both give "identity:eric|dupont". buildPlayerIndex applies the same order through
// DedupKey, so the two must change together.
QString playerDedupKey(const AdminPlayerProfileData& player)
{
    const QString userId = player.linkedUserId().trimmed();
    if (!userId.isEmpty() && userId != QLatin1String("0")) {
        return QStringLiteral("user:") + userId;
    }
    const QString uid = player.linkedFirebaseUid().trimmed();
    if (!uid.isEmpty()) {
        return QStringLiteral("firebase:") + uid;
    }
    return QStringLiteral("identity:") + normalizePlayerToken(player.firstName()) + QLatin1Char('|') +
           normalizePlayerToken(player.lastName());
}

// Weighs how much of a profile is filled in, from 0 to 13, so that buildPlayerIndex can keep the
// richest of several duplicates. A birth date and a category (3 + 2 = 5) beat an address, a city,
// a phone and an email (4).
int playerCompletenessScore(const AdminPlayerProfileData& player)
{
    // Not blank; the common already-trimmed text is answered without a copy.
    auto present = [](const QString& text) { return !text_trim::trimmedShared(text).isEmpty(); };
    int score = 0;
    score += present(player.birthDate()) ? 3 : 0;
    score += present(player.category()) ? 2 : 0;
    score += present(player.gender()) ? 1 : 0;
    score += present(player.address()) ? 1 : 0;
    score += present(player.city()) ? 1 : 0;
    score += present(player.phone()) ? 1 : 0;
    score += present(player.email()) ? 1 : 0;
    score += present(player.imageUrl()) ? 1 : 0;
    score += player.hasLinkedAccount() ? 2 : 0;
    return score;
}

// A strict order by normalised last name, then first name, then id. Comparing the raw text would
// put "Élan" after "Zola", because É has a higher code than Z. buildPlayerIndex sorts by the same
// three criteria, using ranks in place of the texts.
bool comparePlayersByLastName(const AdminPlayerProfileData& a, const AdminPlayerProfileData& b)
{
    const QString lastA = normalizePlayerToken(a.lastName());
    const QString lastB = normalizePlayerToken(b.lastName());
    if (lastA != lastB) {
        return lastA < lastB;
    }
    const QString firstA = normalizePlayerToken(a.firstName());
    const QString firstB = normalizePlayerToken(b.firstName());
    if (firstA != firstB) {
        return firstA < firstB;
    }
    return a.id() < b.id();
}

namespace {

// A dedup key as its parts: "user:" + id, "firebase:" + uid or "identity:" + first + "|" + last
// (the normalised names hold no "|"), without building the text.
struct DedupKey {
    // Part of the equality and of the hash, so a user id "12" and a Firebase uid "12" remain
    // different keys.
    enum class Kind { user, firebase, identity } kind;
    // The user id, the uid or the normalised first name, depending on the kind; the second string
    // is the last name for an identity and empty otherwise.
    QString a;
    QString b;

    friend bool operator==(const DedupKey&, const DedupKey&) = default;
};

// Found by QHash through the key's namespace. It must use no field that the equality ignores, or
// equal keys could land in different buckets and duplicates would survive.
size_t qHash(const DedupKey& key, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(key.kind), key.a, key.b);
}

} // namespace

// Keeps one record for each key of playerDedupKey, the most complete one, and returns them sorted
// by last name, first name and id. It works on pointers and precomputed names, and copies only the
// records that are kept.
QList<AdminPlayerProfileData> buildPlayerIndex(const QList<AdminPlayerProfileData>& players)
{
    // The normalised names are computed once per row: they make the identity key and the sort keys.
    struct Kept {
        // Points into the caller's list, which is not modified and outlives this call; only the
        // final loop copies the record.
        const AdminPlayerProfileData* player;
        int score;
        QString first;
        QString last;
        int firstRank = 0;
        int lastRank = 0;
    };
    std::vector<Kept> kept;
    QHash<DedupKey, size_t> positions;
    kept.reserve(static_cast<size_t>(players.size()));
    positions.reserve(players.size());
    for (const auto& player : players) {
        QString first = normalizePlayerToken(player.firstName());
        QString last = normalizePlayerToken(player.lastName());
        DedupKey key;
        QString userId = text_trim::trimmedShared(player.linkedUserId());
        if (!userId.isEmpty() && userId != QLatin1String("0")) {
            key = {DedupKey::Kind::user, std::move(userId), QString()};
        } else if (QString uid = text_trim::trimmedShared(player.linkedFirebaseUid()); !uid.isEmpty()) {
            key = {DedupKey::Kind::firebase, std::move(uid), QString()};
        } else {
            key = {DedupKey::Kind::identity, first, last};
        }
        const int score = playerCompletenessScore(player);
        const auto found = positions.constFind(key);
        if (found == positions.constEnd()) {
            // The size before the push is the index the new entry is about to take. Indices rather
            // than pointers are stored, so they stay right as the vector is filled.
            positions.insert(std::move(key), kept.size());
            kept.push_back({&player, score, std::move(first), std::move(last)});
        } else if (kept[*found].score < score) {
            kept[*found] = {&player, score, std::move(first),
                            std::move(last)}; // keeps the key's first position
        }
    }

    // Each distinct name is compared once, then the rows by the ranks of their names.
    const auto rankNames = [&kept](QString Kept::*name, int Kept::*rank) {
        QHash<QString, int> ranks;
        ranks.reserve(static_cast<qsizetype>(kept.size()));
        for (const Kept& entry : kept) {
            ranks.insert(entry.*name, 0);
        }
        QList<QString> distinct = ranks.keys();
        // A hash gives its keys in no particular order; the positions become meaningful ranks only
        // after this sort.
        std::sort(distinct.begin(), distinct.end());
        for (qsizetype i = 0; i < distinct.size(); ++i) {
            ranks[distinct.at(i)] = static_cast<int>(i);
        }
        for (Kept& entry : kept) {
            entry.*rank = ranks.value(entry.*name);
        }
    };
    rankNames(&Kept::last, &Kept::lastRank);
    rankNames(&Kept::first, &Kept::firstRank);
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        if (a.lastRank != b.lastRank) {
            return a.lastRank < b.lastRank;
        }
        if (a.firstRank != b.firstRank) {
            return a.firstRank < b.firstRank;
        }
        return a.player->id() < b.player->id();
    });
    QList<AdminPlayerProfileData> out;
    out.reserve(static_cast<qsizetype>(kept.size()));
    for (const auto& entry : kept) {
        out.append(*entry.player);
    }
    return out;
}

QList<AdminPlayerProfileData> buildPlayerIndex(const QList<PlayerEntry>& entries)
{
    return buildPlayerIndex(AdminPlayerProfileData::fromPlayerEntries(entries));
}

std::optional<AdminPlayerProfileData> findPlayerById(const QList<AdminPlayerProfileData>& players,
                                                     const QString& id)
{
    for (const auto& player : players) {
        if (player.id() == id) {
            return player;
        }
    }
    return std::nullopt;
}

// The text a user is listed, sorted and searched under: the display name, else the part of the
// email before "@", else a fixed label. It is therefore never empty. An email that starts with "@"
// is kept whole, since the part before it would be empty.
QString userSearchLabel(const UserEntry& user)
{
    const QString name = user.displayName.trimmed();
    if (!name.isEmpty()) {
        return name;
    }
    const QString email = user.email.trimmed();
    if (email.isEmpty()) {
        return QStringLiteral("Utilisateur inconnu");
    }
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    return at > 0 ? email.left(at) : email;
}

// At most two non-blank roles, in their given order, else the email, else a fixed word. Roles "
// admin ", "", "coach", "parent" give "admin, coach".
QString userSearchSubtitle(const UserEntry& user)
{
    QStringList roles;
    for (const QString& role : user.roles) {
        const QString trimmed = role.trimmed();
        if (!trimmed.isEmpty()) {
            roles.append(trimmed);
        }
    }
    if (!roles.isEmpty()) {
        return roles.mid(0, 2).join(QStringLiteral(", "));
    }
    const QString email = user.email.trimmed();
    return email.isEmpty() ? QStringLiteral("Utilisateur") : email;
}

QString userInitials(const UserEntry& user)
{
    const QStringList words =
        userSearchLabel(user).trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return QStringLiteral("U");
    }
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        // A character outside the basic plane takes two UTF-16 units; taking only the first would
        // leave half a character. Ordinary words give one unit each, so "jean paul martin" becomes
        // "JP" after the upper-casing.
        initials += words.at(i).left(words.at(i).at(0).isHighSurrogate() ? 2 : 1);
    }
    return initials.toUpper();
}

// Tests one user against the text by label, email or Firebase uid, ignoring case. Blank text
// matches everyone here, whereas AdminSearchIndex::options answers blank text with no proposals.
bool matchesUserSearch(const UserEntry& user, const QString& text)
{
    const QString q = text.toLower().trimmed();
    if (q.isEmpty()) {
        return true;
    }
    return userSearchLabel(user).toLower().contains(q) || user.email.trimmed().toLower().contains(q) ||
           user.firebaseUid.trimmed().toLower().contains(q);
}

// Sorts users by label in plain QString order, which is case-sensitive; equal labels keep the
// order they came in. Each label is built once and sorted with its index, so the larger user
// records are not moved about during the sort.
QList<UserEntry> buildUserIndex(QList<UserEntry> users)
{
    std::vector<std::pair<QString, qsizetype>> keyed;
    keyed.reserve(static_cast<size_t>(users.size()));
    for (qsizetype i = 0; i < users.size(); ++i) {
        keyed.emplace_back(userSearchLabel(users.at(i)), i);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<UserEntry> out;
    out.reserve(users.size());
    for (const auto& [label, index] : keyed) {
        out.append(users.at(index));
    }
    return out;
}

QCoro::Task<QList<AdminPlayerProfileData>> readPlayerIndex(ApiService api)
{
    co_return (co_await readKeyedPlayerIndex(std::move(api))).players;
}

QCoro::Task<QList<UserEntry>> readUserIndex(ApiService api)
{
    co_return (co_await readKeyedUserIndex(std::move(api))).users;
}

// Loads the players, then deduplicates, sorts and keys them in one task given to runOffThread. The
// service is taken by value so that it lives in the coroutine's frame across the awaits.
QCoro::Task<AdminSearchIndex::KeyedPlayers> readKeyedPlayerIndex(ApiService api)
{
    PlayersResponse response = co_await api.getPlayers();
    // The lambda owns the list, so the work refers to nothing belonging to this coroutine.
    auto work = [players = std::move(response.players)] {
        return AdminSearchIndex::keyPlayers(buildPlayerIndex(players));
    };
    co_return co_await runOffThread(std::move(work));
}

QCoro::Task<AdminSearchIndex::KeyedUsers> readKeyedUserIndex(ApiService api)
{
    UsersResponse response = co_await api.getUsers();
    // Mutable so that the captured list can really be moved into buildUserIndex; in a const lambda
    // the move would silently become a copy.
    auto work = [users = std::move(response.users)]() mutable {
        return AdminSearchIndex::keyUsers(buildUserIndex(std::move(users)));
    };
    co_return co_await runOffThread(std::move(work));
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// AdminSearchIndex

namespace {

// Appends the lower case of a Latin-1 name with neither "µ" nor "ß" (the two whose upper case
// lowers to something else); false, with `out` left partly filled, for any other name.
bool appendLatin1Lower(QString& out, const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // "weiß" shows why: upper-cased as a last name it becomes "WEISS" and lowers to "weiss",
        // which a letter-by-letter lowering would miss. Such names go through displayName()
        // instead.
        if (u > 0xFF || u == 0xB5 || u == 0xDF) {
            return false;
        }
        out.append(QChar(detail::latin1Lower(u)));
    }
    return true;
}

// displayName().toLower(): for the usual names, lowering the capitalised first name and the
// upper-cased last name gives the names lowered as they stand, built here in one pass.
QString loweredDisplayName(const AdminPlayerProfileData& player)
{
    const QString& first = player.firstName();
    const QString& last = player.lastName();
    if (first.isEmpty() && last.isEmpty()) {
        return player.displayName().toLower();
    }
    QString out;
    out.reserve(first.size() + last.size() + 1);
    // The partly filled text is discarded and the whole name is taken from displayName(), so both
    // routes must give the same result; submit compares these keys for equality with what was
    // typed.
    if (!appendLatin1Lower(out, first)) {
        return player.displayName().toLower();
    }
    // The space belongs only between two present names. "Anne" and "Dupont" give "anne dupont",
    // while a lone last name gives "dupont" with no leading blank that would defeat an exact
    // match.
    if (!first.isEmpty() && !last.isEmpty()) {
        out.append(QLatin1Char(' '));
    }
    if (!appendLatin1Lower(out, last)) {
        return player.displayName().toLower();
    }
    return out;
}

} // namespace

// Builds one lower-cased name per player, at the same position as the player. It neither sorts nor
// deduplicates: proposals later appear in the order of the list passed in. The list is moved only
// after the loop has read it.
AdminSearchIndex::KeyedPlayers AdminSearchIndex::keyPlayers(QList<AdminPlayerProfileData> players)
{
    KeyedPlayers keyed;
    keyed.names.reserve(players.size());
    for (const auto& player : players) {
        keyed.names.append(loweredDisplayName(player));
    }
    keyed.players = std::move(players);
    return keyed;
}

AdminSearchIndex::KeyedUsers AdminSearchIndex::keyUsers(QList<UserEntry> users)
{
    KeyedUsers keyed;
    keyed.keys.reserve(users.size());
    for (const auto& user : users) {
        // The order of the three values is that of the UserKeys members: label, email, uid. They
        // get the same lower-casing as the typed text, so plain comparisons are enough later.
        keyed.keys.append({detail::userSearchLabel(user).toLower(), user.email.trimmed().toLower(),
                           user.firebaseUid.trimmed().toLower()});
    }
    keyed.users = std::move(users);
    return keyed;
}

void AdminSearchIndex::setPlayers(QList<AdminPlayerProfileData> players)
{
    // The frame hands the same loaded list again at every redraw: the keys are kept until a list
    // with other contents arrives.
    if (players.isSharedWith(m_players) && players.size() == m_players.size()) {
        return;
    }
    setPlayers(keyPlayers(std::move(players)));
}

void AdminSearchIndex::setUsers(QList<UserEntry> users)
{
    if (users.isSharedWith(m_users) && users.size() == m_users.size()) {
        return;
    }
    setUsers(keyUsers(std::move(users)));
}

// Takes the list and its names together. They must have the same length and order, because the
// searches walk the players and read the names at the same index.
void AdminSearchIndex::setPlayers(KeyedPlayers players)
{
    m_players = std::move(players.players);
    m_playerNames = std::move(players.names);
}

void AdminSearchIndex::setUsers(KeyedUsers users)
{
    m_users = std::move(users.users);
    m_userKeys = std::move(users.keys);
}

bool AdminSearchIndex::userMatches(qsizetype index, const QString& lowered) const
{
    const UserKeys& keys = m_userKeys.at(index);
    return keys.label.contains(lowered) || keys.email.contains(lowered) || keys.uid.contains(lowered);
}

// Returns the proposals for the typed text, players first, then users, each in index order. Blank
// text gives none.
QList<AdminDesktopSearchOption> AdminSearchIndex::options(const QString& text) const
{
    const QString q = text.trimmed().toLower();
    QList<AdminDesktopSearchOption> out;
    if (q.isEmpty()) {
        return out;
    }
    int players = 0;
    // The limit is counted separately for each kind, so many matching players cannot push the
    // users out. The scan stops as soon as the limit is reached.
    for (qsizetype i = 0; i < m_players.size() && players < kMaxProposalsPerKind; ++i) {
        if (m_playerNames.at(i).contains(q)) {
            out.append(playerOption(m_players.at(i)));
            ++players;
        }
    }
    int users = 0;
    for (qsizetype i = 0; i < m_users.size() && users < kMaxProposalsPerKind; ++i) {
        if (userMatches(i, q)) {
            out.append(userOption(m_users.at(i)));
            ++users;
        }
    }
    return out;
}

// Settles what Enter means without a highlighted row, in four passes: exact player name, exact
// user key, partial player name, partial user key. If "martin" is typed, with a player "martin
// dupont" and a user labelled "martin", the exact user match wins. Within a pass the first in list
// order is taken. A user outcome names no user, since the caller opens the user list with the
// text.
AdminSearchIndex::SubmitOutcome AdminSearchIndex::submit(const QString& text) const
{
    const QString q = text.trimmed().toLower();
    SubmitOutcome outcome;
    if (q.isEmpty()) {
        return outcome;
    }
    for (qsizetype i = 0; i < m_players.size(); ++i) {
        if (m_playerNames.at(i) == q) {
            outcome.kind = SubmitOutcome::Kind::player;
            outcome.player = m_players.at(i);
            return outcome;
        }
    }
    for (const UserKeys& keys : m_userKeys) {
        if (keys.label == q || keys.email == q || keys.uid == q) {
            outcome.kind = SubmitOutcome::Kind::users;
            return outcome;
        }
    }
    for (qsizetype i = 0; i < m_players.size(); ++i) {
        if (m_playerNames.at(i).contains(q)) {
            outcome.kind = SubmitOutcome::Kind::player;
            outcome.player = m_players.at(i);
            return outcome;
        }
    }
    for (qsizetype i = 0; i < m_users.size(); ++i) {
        if (userMatches(i, q)) {
            outcome.kind = SubmitOutcome::Kind::users;
            return outcome;
        }
    }
    return outcome;
}

// ---------------------------------------------------------------------------------------------
// AdminSearchPopup

AdminSearchPopup::AdminSearchPopup(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("adminSearchPopup"));
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 6, 1, 6);
    m_scroll = new QScrollArea(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(m_scroll);
    // An explicit hide, so that showing the parent window does not show the empty popup along with
    // it.
    hide();
}

// Builds the contents on first use and does nothing afterwards. The field's focus-in calls it
// early; setOptions calls it too, so the popup works even if it was never prepared.
void AdminSearchPopup::prepare()
{
    if (m_content != nullptr) {
        return;
    }
    // Captions, divider and rows are made once; a keystroke refills and shows or hides them.
    m_content = new QWidget;
    m_content->setFocusPolicy(Qt::NoFocus);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_playerCaption = makeCaption(QStringLiteral("JOUEURS"), m_content);
    m_divider = new QFrame(m_content);
    m_divider->setObjectName(QStringLiteral("searchDivider"));
    m_divider->setFixedHeight(1);
    m_userCaption = makeCaption(QStringLiteral("UTILISATEURS"), m_content);
    m_layout->addWidget(m_playerCaption);
    m_layout->addWidget(m_divider);
    m_layout->addWidget(m_userCaption);
    // Takes up the spare height so the rows stay packed at the top. addRow relies on it being the
    // last item of the layout.
    m_layout->addStretch(1);
    // Every row a list can show, players then users.
    for (int i = 0; i < AdminSearchIndex::kMaxProposalsPerKind; ++i) {
        addRow(AdminSearchResultKind::player);
        addRow(AdminSearchResultKind::user);
    }
    m_scroll->setWidget(m_content);
    // Styled (polishing reaches every child) and measured now rather than at the first keystroke:
    // the first measure of a text loads its font.
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>()) {
        child->sizeHint();
    }
}

QWidget* AdminSearchPopup::addRow(AdminSearchResultKind kind)
{
    auto* row = new SearchOptionRow(m_content);
    row->setOnClick([this, row] {
        // Looked up at the time of the click, because a kept row stands for a different option
        // after each setOptions. A row that is not shown is not in the list and gives -1.
        const qsizetype shown = m_rows.indexOf(row);
        if (shown >= 0) {
            // A copy, since a receiver that calls setOptions would clear the stored options while
            // the signal is still running.
            const AdminDesktopSearchOption chosen = m_rowOptions.at(shown);
            Q_EMIT optionChosen(chosen);
        }
    });
    row->hide();
    // Players before the divider; users last, before the closing stretch.
    const bool player = kind == AdminSearchResultKind::player;
    // With only the captions, divider and stretch present, a player row goes in at index 1 and
    // pushes the divider to 2. A user row then goes in at count - 1 = 4, just before the stretch.
    // Rows of each kind thus keep the order in which they were added.
    m_layout->insertWidget(player ? m_layout->indexOf(m_divider) : m_layout->count() - 1, row);
    (player ? m_playerRows : m_userRows).append(row);
    return row;
}

// Shows these options in the kept rows, clears the highlight and scrolls back to the top.
// Afterwards m_rows and m_rowOptions match index by index in display order, which clicks and the
// highlight depend on.
void AdminSearchPopup::setOptions(const QList<AdminDesktopSearchOption>& options)
{
    prepare();
    // Must come before m_rows is cleared: the row will be reused and would otherwise carry the
    // highlight over to another proposal.
    if (m_highlighted >= 0 && m_highlighted < m_rows.size()) {
        m_rows.at(m_highlighted)->setProperty("highlighted", false);
        m_rows.at(m_highlighted)->update();
    }
    m_highlighted = -1;
    m_options = options;
    m_rows.clear();
    m_rowOptions.clear();

    // Rows of one kind, in order: players, then users.
    auto fill = [&](AdminSearchResultKind kind, const QList<QWidget*>& pool) {
        qsizetype used = 0;
        for (const auto& option : options) {
            if (option.kind != kind) {
                continue;
            }
            // When the list is longer than the kept rows, addRow makes another and appends it to
            // the same list that `pool` refers to, so the loop below shows it as well.
            auto* row = static_cast<SearchOptionRow*>(used < pool.size() ? pool.at(used) : addRow(kind));
            ++used;
            row->setOption(option);
            m_rows.append(row);
            m_rowOptions.append(option);
        }
        // Rows left over from a longer list are hidden, not deleted, and wait for a later
        // keystroke.
        for (qsizetype i = 0; i < pool.size(); ++i) {
            pool.at(i)->setVisible(i < used);
        }
        return used > 0;
    };
    const bool hasPlayers = fill(AdminSearchResultKind::player, m_playerRows);
    const bool hasUsers = fill(AdminSearchResultKind::user, m_userRows);
    m_playerCaption->setVisible(hasPlayers);
    m_divider->setVisible(hasPlayers && hasUsers);
    m_userCaption->setVisible(hasUsers);
    m_scroll->verticalScrollBar()->setValue(0);

    // Hidden rows do not count in the layout's size hint, so the height follows what is shown, up
    // to kMaxHeight; beyond that the scroll area scrolls.
    const int contentHeight = m_content->sizeHint().height() + 14;
    setFixedHeight(std::min(kMaxHeight, contentHeight));
}

void AdminSearchPopup::moveHighlight(int step)
{
    if (m_rows.isEmpty()) {
        return;
    }
    // -1 means no row, with Enter going back to the typed text. With three rows, Down from -1
    // gives 0, Down from 2 stays at 2 and Up from 0 gives -1; the highlight does not wrap around.
    const int next = std::clamp(m_highlighted + step, -1, static_cast<int>(m_rows.size()) - 1);
    setHighlighted(next);
}

// Accepts -1 or an index of a shown row; moveHighlight clamps to that range before calling.
void AdminSearchPopup::setHighlighted(int row)
{
    if (row == m_highlighted) {
        return;
    }
    if (m_highlighted >= 0 && m_highlighted < m_rows.size()) {
        m_rows.at(m_highlighted)->setProperty("highlighted", false);
        m_rows.at(m_highlighted)->update();
    }
    m_highlighted = row;
    if (row >= 0) {
        QWidget* widget = m_rows.at(row);
        widget->setProperty("highlighted", true);
        widget->update();
        m_scroll->ensureWidgetVisible(widget, 0, 0);
    } else {
        // With no row highlighted the list returns to its start, so the first caption is visible
        // again.
        m_scroll->verticalScrollBar()->setValue(0);
    }
}

std::optional<AdminDesktopSearchOption> AdminSearchPopup::highlightedOption() const
{
    if (m_highlighted < 0 || m_highlighted >= m_rowOptions.size()) {
        return std::nullopt;
    }
    return m_rowOptions.at(m_highlighted);
}

QStringList AdminSearchPopup::captions() const
{
    QStringList out;
    if (m_content == nullptr) {
        return out;
    }
    for (auto* label : m_content->findChildren<QLabel*>(QStringLiteral("searchCaption"))) {
        // isHidden() looks at the label's own flag, so the answer is right even while the popup
        // itself is not on screen, where isVisible() would be false for every label.
        if (!label->isHidden()) {
            out.append(label->text());
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// AdminDesktopSearch

AdminDesktopSearch::AdminDesktopSearch(QLineEdit* field, QObject* parent)
    : QObject(parent)
    , m_field(field)
{
    // Without a field the object stays inert: nothing is connected, no filter is installed and the
    // other methods find m_field null.
    if (field == nullptr) {
        return;
    }
    m_watchedField = field;
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, [this] { refreshPopup(); });
    connect(field, &QLineEdit::returnPressed, this, [this] {
        if (m_field) {
            submitAdminSearch(m_field->text());
        }
    });
}

AdminDesktopSearch::~AdminDesktopSearch()
{
    // The popup is a child of the field's window, not of this object, so it must be deleted here.
    // If the window went first it took the popup with it, the guarded pointer is null and the
    // delete does nothing.
    delete m_popup.data();
}

QLineEdit* AdminDesktopSearch::field() const
{
    return m_field.data();
}

bool AdminDesktopSearch::isPopupVisible() const
{
    return m_popup && m_popup->isVisible();
}

// Carries out what AdminSearchIndex::submit decides. Blank text is ignored silently; other text
// without a match shows a message and leaves the field and popup as they are.
void AdminDesktopSearch::submitAdminSearch(const QString& text)
{
    const auto outcome = m_index.submit(text);
    switch (outcome.kind) {
    case AdminSearchIndex::SubmitOutcome::Kind::nothing:
        if (!text.trimmed().isEmpty()) {
            SnackBarHost::show(kNotFound);
        }
        return;
    case AdminSearchIndex::SubmitOutcome::Kind::player:
        hidePopup();
        if (m_openPlayer) {
            m_openPlayer(*outcome.player);
        }
        return;
    case AdminSearchIndex::SubmitOutcome::Kind::users:
        openUserSearchResult(text);
        return;
    }
}

void AdminDesktopSearch::chooseOption(const AdminDesktopSearchOption& option)
{
    if (m_field) {
        // Without the blocker, setting the title would emit textChanged, and refreshPopup would
        // open the list again for the option just chosen.
        const QSignalBlocker blocker(m_field.data());
        m_field->setText(option.title);
    }
    hidePopup();
    if (option.kind == AdminSearchResultKind::player && option.player) {
        if (m_openPlayer) {
            m_openPlayer(*option.player);
        }
    } else {
        openUserSearchResult(option.title);
    }
}

void AdminDesktopSearch::openUserSearchResult(const QString& text)
{
    // Taken before the field is cleared below. The field is tested only after the callback, which
    // may have destroyed it.
    const QString query = text.trimmed();
    if (m_showUsers) {
        m_showUsers(query);
    }
    if (m_field) {
        // Clearing emits textChanged, and refreshPopup then hides the list because blank text has
        // no proposals.
        m_field->clear();
        m_field->clearFocus();
    }
    hidePopup();
}

bool AdminDesktopSearch::eventFilter(QObject* watched, QEvent* event)
{
    // The guarded pointers below become null once their objects are gone, so a null `watched`
    // would compare equal to them.
    if (watched == nullptr) {
        return false;
    }
    if (watched == m_watchedField.data()) {
        if (event->type() == QEvent::FocusOut) {
            hidePopup();
        } else if (event->type() == QEvent::FocusIn) {
            // The list is made when the field is entered, ahead of the first key.
            ensurePopup();
            m_popup->prepare();
            // Text still in the field from earlier gets its proposals again as soon as the field
            // is entered.
            refreshPopup();
        } else if (event->type() == QEvent::KeyPress) {
            return handleKey(static_cast<QKeyEvent*>(event));
        }
    } else if (watched == m_watchedHost.data() &&
               (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // The popup is a plain child placed by hand, so no layout moves it when the window changes
        // size or the field shifts.
        placePopup();
    }
    return QObject::eventFilter(watched, event);
}

// Returns true when the key has been used, which keeps it from the line edit. The keypad modifier
// is masked out because the keypad's Enter carries it; with Shift, Ctrl or Alt the key keeps its
// usual editing meaning.
bool AdminDesktopSearch::handleKey(QKeyEvent* key)
{
    // The list follows the keyboard as a desktop list does; without a highlighted row, Enter keeps
    // the search's own rules (the field's returnPressed).
    if (!isPopupVisible() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    switch (key->key()) {
    case Qt::Key_Down:
        m_popup->moveHighlight(1);
        return true;
    case Qt::Key_Up:
        m_popup->moveHighlight(-1);
        return true;
    case Qt::Key_Escape:
        hidePopup();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const auto option = m_popup->highlightedOption()) {
            chooseOption(*option);
            // Stops the field from also emitting returnPressed, which would run submitAdminSearch
            // on top of the choice.
            return true;
        }
        return false;
    default:
        return false;
    }
}

void AdminDesktopSearch::refreshPopup()
{
    if (!m_field) {
        return;
    }
    const auto options = m_index.options(m_field->text());
    // The focus test keeps the list closed when code changes the text while the user is elsewhere.
    if (options.isEmpty() || !m_field->hasFocus()) {
        hidePopup();
        return;
    }
    ensurePopup();
    // Filled and placed before it is shown, so it does not appear for a moment with old rows or in
    // an old position; raise() then puts it above its sibling widgets.
    m_popup->setOptions(options);
    placePopup();
    m_popup->show();
    m_popup->raise();
}

// Makes the popup as a child of the field's window, so that it can extend over the page below the
// field. Callers must have checked that m_field is set. If the window was destroyed, m_popup is
// null and a new one is made.
void AdminDesktopSearch::ensurePopup()
{
    QWidget* window = m_field->window();
    if (!m_popup) {
        m_popup = new AdminSearchPopup(window);
        connect(m_popup.data(), &AdminSearchPopup::optionChosen, this,
                [this](const AdminDesktopSearchOption& option) { chooseOption(option); });
        window->installEventFilter(this);
        m_watchedHost = window;
    } else if (m_popup->parentWidget() != window) {
        if (m_watchedHost) {
            m_watchedHost->removeEventFilter(this);
        }
        m_popup->setParent(window);
        window->installEventFilter(this);
        m_watchedHost = window;
    }
}

void AdminDesktopSearch::hidePopup()
{
    if (m_popup) {
        m_popup->hide();
    }
}

void AdminDesktopSearch::placePopup()
{
    if (!m_popup || !m_field || m_popup->parentWidget() == nullptr) {
        return;
    }
    // The point 6 pixels below the field's bottom left corner, in the parent's coordinates: a
    // field 40 pixels high puts the popup 46 below the field's top. mapTo needs the parent to be
    // an ancestor of the field, which ensurePopup arranges.
    const QPoint anchor = m_field->mapTo(m_popup->parentWidget(), QPoint(0, m_field->height() + 6));
    m_popup->move(anchor);
}
