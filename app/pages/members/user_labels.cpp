/*
 * Derives what the users screens show and match from a member account, as functions without side
 * effects. Search goes through one pipeline: texts are normalised into candidates, and a query
 * normalised the same way is looked for inside them, either account by account or through an index
 * prepared in advance. Labels fall back step by step, from display name to e-mail to a fixed text,
 * and from known role names to the stored text. Chips and statistics read the same role list but
 * treat blanks and repeats differently, so their counts need not agree.
 */
#include "pages/members/user_labels.h"

#include "core/clock.h"
#include "core/date_read.h"
#include "ui/theme.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace detail {

namespace {

// Compiled on first use and shared by the name functions below. They split with SkipEmptyParts
// after trimming, so a run of several blanks yields no empty word.
const QRegularExpression& whitespaceRuns()
{
    static const QRegularExpression pattern(QStringLiteral("\\s+"));
    return pattern;
}

const QString kVisitor = QStringLiteral("visitor");
const QString kUnknownUser = QStringLiteral("Utilisateur inconnu");

// Knows lower-case letters only, which is why normalizeSearch lower-cases first: "É" becomes "é"
// there and "e" here. Any other character passes through as it is.
QChar baseLetter(QChar c)
{
    switch (c.unicode()) {
    case u'é':
    case u'è':
    case u'ê':
    case u'ë':
        return u'e';
    case u'à':
    case u'â':
    case u'ä':
        return u'a';
    case u'î':
    case u'ï':
        return u'i';
    case u'ô':
    case u'ö':
        return u'o';
    case u'ù':
    case u'û':
    case u'ü':
        return u'u';
    case u'ç':
        return u'c';
    default:
        return c;
    }
}

// Collects the normalised texts an account can be found by. The formatted name matters when the
// stored one has irregular spacing: "Zoé  martin" gives "zoe  martin" and, once formatted, "zoe
// martin", so a query typed with a single blank matches too. Repeats are dropped after
// normalising, which saves comparisons. A missing text leaves an empty candidate, which no
// non-empty query can match.
QStringList searchCandidates(const UserEntry& user)
{
    const QString name = user.displayName.trimmed();
    QStringList candidates;
    for (const QString& text :
         {name, name.isEmpty() ? QString() : formatDisplayName(name), user.email, user.firebaseUid}) {
        const QString normalized = normalizeSearch(text);
        if (!candidates.contains(normalized)) {
            candidates.append(normalized);
        }
    }
    return candidates;
}

struct RoleChipColors {
    QColor text;
    QColor background;
};

// Compares exact lower-case names, the form visibleRoleLabels returns. A name stored as "Coach"
// and passed directly would get the colours for other roles.
RoleChipColors roleChipColors(const QString& role)
{
    if (role == QLatin1String("admin")) {
        return {theme::roleAdminText, theme::roleAdminBackground};
    }
    if (role == QLatin1String("coach")) {
        return {theme::roleCoachText, theme::roleCoachBackground};
    }
    if (role == QLatin1String("parent")) {
        return {theme::roleParentText, theme::roleParentBackground};
    }
    if (role == QLatin1String("player")) {
        return {theme::rolePlayerText, theme::rolePlayerBackground};
    }
    if (role == QLatin1String("barman")) {
        return {theme::roleBarmanText, theme::roleBarmanBackground};
    }
    if (role == QLatin1String("reporter")) {
        return {theme::roleReporterText, theme::roleReporterBackground};
    }
    if (role == kVisitor) {
        return {theme::roleVisitorText, theme::roleVisitorBackground};
    }
    return {theme::roleOtherText, theme::roleOtherBackground};
}

} // namespace

// ---- search ----

QString normalizeSearch(const QString& text)
{
    QString result = text.toLower().trimmed();
    // One character replaces one character, so the text can be changed in place and keeps its
    // length.
    for (QChar& c : result) {
        c = baseLetter(c);
    }
    return result;
}

bool matchesSearch(const UserEntry& user, const QString& query)
{
    const QString q = normalizeSearch(query);
    if (q.isEmpty()) {
        return true;
    }
    const QStringList candidates = searchCandidates(user);
    return std::any_of(candidates.begin(), candidates.end(),
                       [&q](const QString& candidate) { return candidate.contains(q); });
}

// Entry i of the index belongs to users[i]. The texts are a snapshot: after the list is changed,
// reordered or filtered, a new index has to be built or positions and accounts no longer
// correspond.
UserSearchIndex::UserSearchIndex(const QList<UserEntry>& users)
{
    m_candidates.reserve(users.size());
    for (const UserEntry& user : users) {
        m_candidates.append(searchCandidates(user));
    }
}

// The index must lie within 0 to size() - 1, since at() does not accept a position outside the
// list. With an empty query it is not looked at.
bool UserSearchIndex::matches(int index, const QString& normalizedQuery) const
{
    if (normalizedQuery.isEmpty()) {
        return true;
    }
    const QStringList& candidates = m_candidates.at(index);
    return std::any_of(candidates.begin(), candidates.end(), [&normalizedQuery](const QString& candidate) {
        return candidate.contains(normalizedQuery);
    });
}

// ---- role filters ----

const QStringList& roleFilterKeys()
{
    static const QStringList keys{
        QStringLiteral("all"),    QStringLiteral("admin"),   QStringLiteral("coach"),
        QStringLiteral("player"), QStringLiteral("parent"),  QStringLiteral("reporter"),
        QStringLiteral("barman"), QStringLiteral("visitor"), QStringLiteral("banned"),
    };
    return keys;
}

QString roleFilterLabel(const QString& key)
{
    // "all" and "banned" are filters and not roles, so roleLabel has no entry for them and this
    // table cannot be replaced by it.
    static const QHash<QString, QString> labels{
        {QStringLiteral("all"), QStringLiteral("Tous")},
        {QStringLiteral("admin"), QStringLiteral("Admin")},
        {QStringLiteral("coach"), QStringLiteral("Coach")},
        {QStringLiteral("player"), QStringLiteral("Joueur")},
        {QStringLiteral("parent"), QStringLiteral("Parent")},
        {QStringLiteral("reporter"), QStringLiteral("Reporter")},
        {QStringLiteral("barman"), QStringLiteral("Barman")},
        {QStringLiteral("visitor"), QStringLiteral("Visiteur")},
        {QStringLiteral("banned"), QStringLiteral("Bannis")},
    };
    const auto it = labels.constFind(key);
    return it != labels.constEnd() ? *it : roleLabel(key);
}

QString roleFilterIcon(const QString& key)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("all"), QStringLiteral("dashboard_customize")},
        {QStringLiteral("admin"), QStringLiteral("admin_panel_settings")},
        {QStringLiteral("coach"), QStringLiteral("sports")},
        {QStringLiteral("player"), QStringLiteral("person")},
        {QStringLiteral("parent"), QStringLiteral("family_restroom")},
        {QStringLiteral("reporter"), QStringLiteral("mic")},
        {QStringLiteral("barman"), QStringLiteral("local_bar")},
        {QStringLiteral("visitor"), QStringLiteral("visibility")},
        {QStringLiteral("banned"), QStringLiteral("block")},
    };
    // The values are glyph names that turn into pictures only when drawn with the icon font. An
    // unknown key gets the generic "label" glyph.
    const auto it = icons.constFind(key);
    return it != icons.constEnd() ? *it : QStringLiteral("label");
}

bool matchesRoleFilter(const UserEntry& user, const QStringList& filters)
{
    if (filters.isEmpty() || filters.contains(QLatin1String("all"))) {
        return true;
    }
    // The selected keys are alternatives: one match is enough, so adding a key can only widen the
    // result.
    for (const QString& key : filters) {
        if (key == QLatin1String("banned")) {
            if (user.isBanned()) {
                return true;
            }
            // Skips the role comparison, so "banned" depends on the account's status alone and
            // never on a role of that name.
            continue;
        }
        for (const QString& role : user.roles) {
            // Only the role is lower-cased here. The keys must already be lower case, as those of
            // roleFilterKeys are.
            if (role.toLower() == key) {
                return true;
            }
        }
    }
    return false;
}

QStringList toggleRoleFilter(QStringList filters, const QString& key)
{
    const QString all = QStringLiteral("all");
    if (key == all) {
        return {all};
    }
    // Dropped before the key is switched, so that {"all"} with "coach" gives {"coach"}. Switching
    // "coach" again empties the list, and the last step restores {"all"}.
    filters.removeAll(all);
    if (filters.contains(key)) {
        filters.removeAll(key);
    } else {
        filters.append(key);
    }
    if (filters.isEmpty()) {
        filters.append(all);
    }
    return filters;
}

// ---- names ----

QString capitalizeName(const QString& word)
{
    if (word.isEmpty()) {
        return word;
    }
    // The whole word is lowered first, so "mARTIN" becomes "Martin". Only the very first character
    // is raised again: "jean-paul" becomes "Jean-paul".
    QString lower = word.toLower();
    return lower.left(1).toUpper() + lower.mid(1);
}

QString formatDisplayName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        // Gives back the untrimmed original, so a caller that needs visible text has to test for
        // blanks itself, as userIdentityLabel does.
        return name;
    }
    // The trimmed text is not empty, so there is at least one word and first() has something to
    // return.
    const QStringList words = trimmed.split(whitespaceRuns(), Qt::SkipEmptyParts);
    if (words.size() == 1) {
        return capitalizeName(words.first());
    }
    return capitalizeName(words.first()) + QLatin1Char(' ') + words.mid(1).join(QLatin1Char(' ')).toUpper();
}

QString displayNameFromEmail(const QString& email)
{
    const QString value = email.trimmed().toLower();
    const qsizetype at = value.indexOf(QLatin1Char('@'));
    if (value.isEmpty() || at < 0) {
        return {};
    }
    // Unlike in names, punctuation separates the words here. A local part made of separators only,
    // such as "._", leaves no piece and ends in the empty result below.
    static const QRegularExpression separators(QStringLiteral("[._-]+"));
    QStringList pieces;
    for (const QString& piece : value.left(at).split(separators)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            pieces.append(trimmed);
        }
    }
    if (pieces.isEmpty()) {
        return {};
    }
    if (pieces.size() == 1) {
        return capitalizeName(pieces.first());
    }
    // Reads the local part as surname first: "martin.jean" becomes "Jean MARTIN". Pieces in
    // between are left out, so "martin.paul.jean" gives the same label.
    return capitalizeName(pieces.last()) + QLatin1Char(' ') + pieces.first().toUpper();
}

QString userIdentityLabel(const UserEntry& user)
{
    if (!user.displayName.trimmed().isEmpty()) {
        return formatDisplayName(user.displayName);
    }
    const QString fromEmail = displayNameFromEmail(user.email);
    return fromEmail.isEmpty() ? kUnknownUser : fromEmail;
}

QString displayInitials(const QString& label)
{
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    // Only white space separates words: "Jean-Paul DE LA TOUR" gives "JD", with the hyphenated
    // name counted as one word.
    const QStringList words = trimmed.split(whitespaceRuns(), Qt::SkipEmptyParts);
    QString initials;
    if (!words.isEmpty()) {
        initials += words.at(0).left(1);
    }
    if (words.size() >= 2) {
        initials += words.at(1).left(1);
    }
    initials = initials.toUpper();
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

// ---- roles and status ----

QString roleLabel(const QString& role)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("visitor"), QStringLiteral("Visiteur")},
        {QStringLiteral("coach"), QStringLiteral("Coach")},
        {QStringLiteral("admin"), QStringLiteral("Admin")},
        {QStringLiteral("barman"), QStringLiteral("Barman")},
        {QStringLiteral("parent"), QStringLiteral("Parent")},
        {QStringLiteral("reporter"), QStringLiteral("Reporter")},
        {QStringLiteral("player"), QStringLiteral("Joueur")},
    };
    const auto it = labels.constFind(role);
    // A role without an entry is shown as stored, so a new role appears as its raw name until it
    // is added to the table.
    return it != labels.constEnd() ? *it : role;
}

QString rolesLabel(const UserEntry& user)
{
    if (user.roles.isEmpty()) {
        return QStringLiteral("Visiteur");
    }
    QStringList labels;
    labels.reserve(user.roles.size());
    for (const QString& role : user.roles) {
        labels.append(roleLabel(role));
    }
    return labels.join(QStringLiteral(", "));
}

QString userStatusLabel(const UserEntry& user)
{
    return user.isBanned() ? QStringLiteral("Inactif") : QStringLiteral("Actif");
}

// ---- last presence ----

std::optional<QDateTime> parseUserDateTime(const QString& text)
{
    QString value = text.trimmed();
    if (value.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        // Only the first blank is replaced, the one between date and time. Trimming beforehand
        // ensures that it is not a leading one.
        value[blank] = QLatin1Char('T');
    }
    return dates::readDateTime(value, dates::kIsoOnly);
}

QString lastConnectionLabel(const UserEntry& user, const QDateTime& now)
{
    const std::optional<QDateTime> seen = parseUserDateTime(user.lastSeenAt);
    if (!seen) {
        return QStringLiteral("Jamais connecte");
    }
    const qint64 elapsedMs = seen->msecsTo(now);
    // The limit is inclusive: 300000 ms still counts as online, while 300001 ms is passed on as
    // 300 s and reads "Il y a 5 min". A last presence later than `now` gives a negative span and
    // passes this test as well.
    if (elapsedMs <= 5 * 60 * 1000) {
        return QStringLiteral("En ligne");
    }
    return formatOfflineDuration(elapsedMs / 1000);
}

QString lastConnectionLabel(const UserEntry& user)
{
    return lastConnectionLabel(user, Clock::now());
}

QString formatOfflineDuration(qint64 elapsedSeconds)
{
    // Each unit is computed from the seconds by integer division, which rounds down: 3599 s is "59
    // min", 3600 s is "1 h" and 86399 s is "23 h".
    const qint64 minutes = elapsedSeconds / 60;
    if (minutes < 60) {
        return QStringLiteral("Il y a %1 min").arg(minutes);
    }
    const qint64 hours = elapsedSeconds / 3600;
    if (hours < 24) {
        return QStringLiteral("Il y a %1 h").arg(hours);
    }
    const qint64 days = elapsedSeconds / 86400;
    if (days < 30) {
        return QStringLiteral("Il y a %1 j").arg(days);
    }
    // Tested before the months, because 365 days would otherwise read as 12 months. 364 days gives
    // "12 mois", 365 to 729 days "1 an", and 730 days "2 ans".
    if (days >= 365) {
        const qint64 years = std::max<qint64>(1, days / 365);
        return QStringLiteral("Il y a %1 an%2").arg(years).arg(years >= 2 ? QStringLiteral("s") : QString());
    }
    return QStringLiteral("Il y a %1 mois").arg(std::max<qint64>(1, days / 30));
}

// ---- role chips and statistics ----

QStringList visibleRoleLabels(const UserEntry& user)
{
    // Despite the name these are role keys, to be passed to roleChipLabel and the colour
    // functions. Repeats are dropped before the cut to three, so they take no place from other
    // roles: "Coach", " coach", "admin" gives "coach", "admin".
    QStringList roles;
    for (const QString& role : user.roles) {
        const QString name = role.trimmed().toLower();
        if (!name.isEmpty() && !roles.contains(name)) {
            roles.append(name);
        }
    }
    if (roles.isEmpty()) {
        return {kVisitor};
    }
    return roles.mid(0, 3);
}

bool hasRoleOverflow(const UserEntry& user)
{
    // An account without roles compares 0 with the single "visitor" chip and so reports no
    // overflow.
    return user.roles.size() > visibleRoleLabels(user).size();
}

QString roleChipLabel(const QString& role)
{
    return roleLabel(role);
}

QColor roleChipBackground(const QString& role)
{
    return roleChipColors(role).background;
}

QColor roleChipTextColor(const QString& role)
{
    return roleChipColors(role).text;
}

QList<DesktopRoleStat> buildRoleStats(const QList<UserEntry>& users)
{
    // The order of this table decides ties, because the sort below is stable. counts[i] always
    // belongs to kRoles[i].
    static const std::array<std::pair<const char*, const char*>, 7> kRoles{{
        {"admin", "Administrateurs"},
        {"coach", "Coachs"},
        {"parent", "Parents"},
        {"player", "Joueurs"},
        {"reporter", "Reporters"},
        {"barman", "Barmans"},
        {"visitor", "Visiteurs"},
    }};
    std::array<int, kRoles.size()> counts{};
    for (const UserEntry& user : users) {
        for (const QString& role : user.roles) {
            const QString name = role.toLower();
            for (size_t i = 0; i < kRoles.size(); ++i) {
                if (name == QLatin1String(kRoles[i].first)) {
                    ++counts[i];
                    break;
                }
            }
        }
    }
    QList<DesktopRoleStat> stats;
    for (size_t i = 0; i < kRoles.size(); ++i) {
        if (counts[i] > 0) {
            stats.append({QString::fromLatin1(kRoles[i].second), counts[i]});
        }
    }
    std::stable_sort(stats.begin(), stats.end(),
                     [](const DesktopRoleStat& a, const DesktopRoleStat& b) { return a.count > b.count; });
    // With coach 5, admin 2, parent 2 and player 1, the result is coach, admin, parent. Fewer than
    // three entries are returned as they are.
    return stats.mid(0, 3);
}

} // namespace detail
