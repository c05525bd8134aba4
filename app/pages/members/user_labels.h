#pragma once

#include "services/api/user_entry.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The rules that turn a member account into what the users screens show and find: search
// normalisation and matching, role filters, names, initials, role and status labels, the last
// presence, the role chips and the role statistics.
namespace detail {

// ---- search ----

// Lower-cased, trimmed, with the French accented letters replaced by their base letter
// (é è ê ë -> e, à â ä -> a, î ï -> i, ô ö -> o, ù û ü -> u, ç -> c); nothing else changes.
QString normalizeSearch(const QString& text);
// True when the normalised query is empty or is contained in the normalised form of the trimmed
// display name, its formatted form, the e-mail or the authentication uid. The identifier, the
// roles and the labels derived from the e-mail are not searched.
bool matchesSearch(const UserEntry& user, const QString& query);

// The searchable texts of many accounts, normalised once, for searching at every keystroke.
class UserSearchIndex {
public:
    UserSearchIndex() = default;
    explicit UserSearchIndex(const QList<UserEntry>& users);

    int size() const { return static_cast<int>(m_candidates.size()); }
    // Same answer as matchesSearch(users[index], query) for a query already normalised.
    bool matches(int index, const QString& normalizedQuery) const;

private:
    QList<QStringList> m_candidates;
};

// ---- role filters ----

// The filter keys in the order the full page shows them: "all", "admin", "coach", "player",
// "parent", "reporter", "barman", "visitor", "banned".
const QStringList& roleFilterKeys();
// The pill's text ("Tous", "Admin", ..., "Bannis"; any other key through roleLabel).
QString roleFilterLabel(const QString& key);
// The pill's icon, a ligature of the icon font; every key has its own.
QString roleFilterIcon(const QString& key);
// True when `filters` is empty or holds "all", or when one selected key matches: "banned" a
// banned account, any other key a role of the account lower-cased (not trimmed).
bool matchesRoleFilter(const UserEntry& user, const QStringList& filters);
// "all" selects only itself; another key is switched on or off, "all" is dropped, and an empty
// selection becomes {"all"} again.
QStringList toggleRoleFilter(QStringList filters, const QString& key);

// ---- names ----

// Empty stays empty; otherwise lower-cased with its first character upper-cased.
QString capitalizeName(const QString& word);
// A blank name is returned unchanged; one word capitalised; several words: the first
// capitalised, the others upper-cased, joined by single blanks ("bleu  vert" -> "Bleu VERT").
QString formatDisplayName(const QString& name);
// The part before "@" cut at runs of ".", "_" and "-": one piece capitalised; several: the last
// capitalised, a blank, the first upper-cased. No "@" or no piece gives the empty text.
QString displayNameFromEmail(const QString& email);
// The formatted display name, else the name from the e-mail, else "Utilisateur inconnu".
QString userIdentityLabel(const UserEntry& user);
// The first letters of the first two words, upper-cased; "?" for a blank label.
QString displayInitials(const QString& label);

// ---- roles and status ----

// "visitor" -> "Visiteur", "coach" -> "Coach", "admin" -> "Admin", "barman" -> "Barman",
// "parent" -> "Parent", "reporter" -> "Reporter", "player" -> "Joueur" (exact names only); any
// other text unchanged.
QString roleLabel(const QString& role);
// Every role through roleLabel joined with ", "; "Visiteur" without roles.
QString rolesLabel(const UserEntry& user);
// "Inactif" for a banned account, else "Actif".
QString userStatusLabel(const UserEntry& user);

// ---- last presence ----

// An ISO 8601 date-time (a blank may stand for the "T"; without an offset it is local time), or
// nothing for a blank or unreadable text.
std::optional<QDateTime> parseUserDateTime(const QString& text);
// "Jamais connecte" without a readable last presence; "En ligne" within 5 minutes of `now` (also
// for a time in the future); otherwise formatOfflineDuration.
QString lastConnectionLabel(const UserEntry& user, const QDateTime& now);
// Like the above, at Clock::now().
QString lastConnectionLabel(const UserEntry& user);
// "Il y a N min", "N h", "N j", "N mois" (30 days each), "N an" / "N ans" (365 days each).
QString formatOfflineDuration(qint64 elapsedSeconds);

// ---- role chips and statistics of the desktop section ----

// The roles to show as chips: trimmed, lower-cased, blanks and repeats dropped, at most 3;
// ["visitor"] when none is left.
QStringList visibleRoleLabels(const UserEntry& user);
// True when the account lists more roles (as received) than chips are shown.
bool hasRoleOverflow(const UserEntry& user);
// The chip's text (roleLabel) and colours for one name of visibleRoleLabels.
QString roleChipLabel(const QString& role);
QColor roleChipBackground(const QString& role);
QColor roleChipTextColor(const QString& role);

struct DesktopRoleStat {
    QString label;
    int count = 0;
    friend bool operator==(const DesktopRoleStat&, const DesktopRoleStat&) = default;
};
// The three most frequent of the seven known roles over every account (each role entry counts,
// lower-cased, not trimmed), highest count first, ties in the order admin, coach, parent, player,
// reporter, barman, visitor; roles without any account left out.
QList<DesktopRoleStat> buildRoleStats(const QList<UserEntry>& users);

} // namespace detail
