/*
 * Finds the player record and the user account that go with an access request, working only on the
 * lists passed in and keeping no state. Names on both sides go through the same key function, so
 * they compare equal whatever their case, spacing or punctuation. The account found by
 * findMatchingUser() is what isLinkedToOtherAccount() needs to recognise a player that already
 * belongs to the requester.
 */
#include "pages/members/access_player_linking.h"

#include <QRegularExpression>

namespace detail::access {

QString normalizePlayerMatchKey(const QString& text)
{
    const QString lower = text.trimmed().toLower();
    QString key;
    key.reserve(lower.size());
    for (const QChar c : lower) {
        // An accented letter is dropped, not turned into its base letter: "Hélène" gives "hlne"
        // while "Helene" gives "helene".
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            key.append(c);
        }
    }
    return key;
}

QString playerMatchKey(const QString& firstName, const QString& lastName)
{
    // The blank disappears in the key, so the split between the names does not matter: "Jean Luc"
    // + "Arc" and "Jean" + "Luc Arc" both give "jeanlucarc".
    return normalizePlayerMatchKey(firstName + u' ' + lastName);
}

std::optional<PlayerEntry> findMatchingPlayer(const QList<PlayerEntry>& players, const AccessRequestEntry& request)
{
    const QString key = normalizePlayerMatchKey(displayTitle(request));
    // Without this return, an empty key would equal the key of a record whose names hold no ASCII
    // letter or digit either.
    if (key.isEmpty()) {
        return std::nullopt;
    }
    for (const PlayerEntry& player : players) {
        if (playerMatchKey(player.firstName, player.lastName) == key) {
            return player;
        }
    }
    return std::nullopt;
}

std::optional<UserEntry> findMatchingUser(const QList<UserEntry>& users, const AccessRequestEntry& request)
{
    const QString uid = request.firebaseUid.trimmed();
    const QString email = request.email.trimmed().toLower();
    for (const UserEntry& user : users) {
        // The emptiness tests keep two blank uids or two blank e-mails from counting as a match.
        if ((!uid.isEmpty() && uid == user.firebaseUid.trimmed()) ||
            (!email.isEmpty() && email == user.email.trimmed().toLower())) {
            return user;
        }
    }
    return std::nullopt;
}

bool isLinkedToOtherAccount(const std::optional<PlayerEntry>& player, const AccessRequestEntry& request,
                            const std::optional<UserEntry>& user)
{
    if (!player) {
        return false;
    }
    const QString linkedUid = player->linkedFirebaseUid.trimmed();
    if (!linkedUid.isEmpty() && linkedUid != request.firebaseUid.trimmed()) {
        return true;
    }
    const QString linkedUserId = player->linkedUserId.trimmed();
    if (linkedUserId.isEmpty() || linkedUserId == QStringLiteral("0")) {
        return false;
    }
    // A linked id is present here, so with no account found it is compared with an empty text and
    // the player counts as someone else's.
    return linkedUserId != (user ? user->id.trimmed() : QString());
}

std::optional<PlayerEntry> findCreatedPlayer(const QList<PlayerEntry>& players, const AdminPlayerDraft& draft)
{
    const QString key = playerMatchKey(draft.firstName, draft.lastName);
    const QString birthDate = draft.birthDate.trimmed();
    for (auto it = players.crbegin(); it != players.crend(); ++it) {
        if (playerMatchKey(it->firstName, it->lastName) == key && it->birthDate.trimmed() == birthDate) {
            return *it;
        }
    }
    // This second pass starts only after the whole list failed on the birth date, so an exact
    // match near the front beats a later namesake.
    for (auto it = players.crbegin(); it != players.crend(); ++it) {
        if (playerMatchKey(it->firstName, it->lastName) == key) {
            return *it;
        }
    }
    return std::nullopt;
}

AdminPlayerProfileData buildRequestInitialPlayer(const AccessRequestEntry& request)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = displayTitle(request).trimmed().split(blanks, Qt::SkipEmptyParts);
    const QString firstName = parts.isEmpty() ? QString() : parts.first();
    const QString lastName = parts.size() >= 2 ? parts.mid(1).join(u' ') : QString();
    return AdminPlayerProfileData(QString(), firstName, lastName, QString(), QString(), QString(), QString(),
                                  QString(), request.firebaseUid.trimmed(), QString(), QString(), QString(),
                                  QString(), QString(), request.email.trimmed(), QString(), QString(), QString(),
                                  QString(), QString(), QString());
}

} // namespace detail::access
