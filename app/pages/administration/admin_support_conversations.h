#pragma once

#include "services/api/api_service.h"
#include "services/api/support_message_entry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QSettings;

// The support messages of the members seen as conversations, one per member: the loading with its
// fallback over several status filters, the grouping, the summary of each conversation and the
// seen time each administrator keeps per conversation in the preferences.
namespace detail {

enum class SupportConversationState { open, resolved };

// Resolved when the status, trimmed and in lower case, is "closed" or "resolved"; open otherwise.
SupportConversationState supportConversationStateOf(const SupportMessageEntry& message);

// A message time: ISO 8601 (a blank in place of the T, fraction and zone optional). A time with a
// zone is an instant; without one it is local time. `zoned` says which.
struct SupportMessageTime {
    QDateTime instant; // local time
    bool zoned = false;
};
std::optional<SupportMessageTime> parseSupportMessageTime(const QString& text);
// The seen time as stored: milliseconds, in UTC with "Z" for a zoned time, else local time.
QString formatSupportSeenStamp(const SupportMessageTime& time);

// One conversation: all messages of one member, oldest first, summed up from the newest.
struct SupportConversationSummary {
    QString key;   // "uid:...", "email:..." or "message:..."
    QString uid;   // the newest message's uid, trimmed (empty for e-mail or message keys)
    QString name;  // display name, else e-mail, else "Utilisateur inconnu"
    QString email; // may be empty
    QList<SupportMessageEntry> messages;
    SupportMessageEntry latest;
    QDateTime date; // the newest message's time in local time; the epoch when it does not parse
    SupportConversationState state = SupportConversationState::open;
    bool isRead = false;

    // The first letters of the name's first two words, in upper case.
    QString initials() const;
    // The newest message's title, else its body, else "Demande support".
    QString subject() const;
    // A copy that reads as seen.
    SupportConversationSummary copyWith() const;

    // The summary of one conversation's messages (any order) with its stored seen time.
    static SupportConversationSummary fromMessages(const QList<SupportMessageEntry>& messages, const QString& key,
                                                   const std::optional<QDateTime>& seenAt);
};

// The preference key of a conversation's seen time for the administrator signed in now.
QString supportSeenKey(const QString& conversationKey);
// The seen time stored for a conversation; nothing when none, empty or unreadable. A time kept
// under the key of earlier versions is moved to the present key.
std::optional<QDateTime> readSupportSeenAt(QSettings& settings, const QString& conversationKey);

// The conversations of `messages`, newest first (those without any readable time last), each with
// its read state for the administrator signed in now. Throws SettingsError when the preferences
// cannot be opened.
QList<SupportConversationSummary> buildSupportConversations(const QList<SupportMessageEntry>& messages);

// Asks for the messages with the status "all", then "open", then "pending", then the default one;
// the first answer that arrives is the result, even an empty one. Fails with the last failure when
// all four fail.
QCoro::Task<QList<SupportMessageEntry>> loadSupportMessagesWithFallback(ApiService api);

// Writes `stamp` under `key` in the preferences on the thread pool, after any write of the same key
// asked before (writing waits for the disk, which would hold the interface up). Throws
// SettingsError when the preferences cannot be written.
QCoro::Task<> writeSupportSeenStamp(QString key, QString stamp);

// Writes the seen time of the conversation's newest message. False (nothing written) when that
// message has no readable time. Throws SettingsError when the preferences cannot be written.
QCoro::Task<bool> markSupportConversationSeen(SupportConversationSummary summary);

// The age of a message as the support section shows it: "A l instant", "Il y a 12 min",
// "3h 05min", "Hier, 22:00" or "12/03/2026"; "-" for an unreadable time.
QString formatSupportRelativeDate(const QString& text, const QDateTime& now);

} // namespace detail
