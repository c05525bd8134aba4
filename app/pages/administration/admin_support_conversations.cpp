/*
 * Turns a flat list of support messages into conversations for an administrator, and remembers in
 * the local settings how far each one was read. Messages are grouped by conversation key, sorted
 * by time inside each group and summed up from their latest message, then the conversations
 * themselves are sorted. The read mark is the latest message's own time, written as text and
 * parsed again by the same reader at the next build. Its settings key depends on who is signed in,
 * so two administrators on one machine keep separate marks.
 */
#include "pages/administration/admin_support_conversations.h"

#include "core/date_read.h"
#include "core/off_thread.h"
#include "pages/desktop/admin_desktop_notifications.h"
#include "services/auth_service.h"
#include "services/net/app_error.h"

#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <exception>

namespace detail {

// Trimming and lowering make " Closed " count as resolved. Every other status, an empty one or
// "pending" included, leaves the conversation open.
SupportConversationState supportConversationStateOf(const SupportMessageEntry& message)
{
    const QString status = message.status.trimmed().toLower();
    return status == QLatin1String("closed") || status == QLatin1String("resolved")
               ? SupportConversationState::resolved
               : SupportConversationState::open;
}

// Besides the instant, the result records whether the text named a zone, which decides how
// formatSupportSeenStamp writes it back. The pattern wants a time of day before the offset, so the
// "-04" ending "2025-03-04" is not taken for a zone.
std::optional<SupportMessageTime> parseSupportMessageTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const std::optional<QDateTime> parsed = dates::readDateTime(trimmed, dates::kStrictIso);
    if (!parsed) {
        return std::nullopt;
    }
    // A zone follows the time of day: "Z" or an offset, possibly after a blank.
    static const QRegularExpression zone(
        QStringLiteral(R"([T ]\d\d(?::?\d\d(?::?\d\d(?:[.,]\d+)?)?)? ?([zZ]|[-+]\d\d(?::?\d\d)?)$)"));
    return SupportMessageTime{*parsed, zone.match(trimmed).hasMatch()};
}

// Keeps the zone flag through a round trip: a zoned time is written in UTC with "Z", an unzoned
// one as local time without suffix, and parseSupportMessageTime reads each back as the same kind.
QString formatSupportSeenStamp(const SupportMessageTime& time)
{
    static const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    if (time.zoned) {
        return time.instant.toUTC().toString(format) + QLatin1Char('Z');
    }
    return dates::toLocal(time.instant).toString(format);
}

QString SupportConversationSummary::initials() const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.split(blanks, Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        // SkipEmptyParts leaves no empty word, so at(0) always has a character; a blank name gives
        // no initials. "jean paul marie" gives "JP".
        out.append(words.at(i).at(0));
    }
    return out.toUpper();
}

QString SupportConversationSummary::subject() const
{
    const QString title = latest.title.trimmed();
    if (!title.isEmpty()) {
        return title;
    }
    const QString body = latest.body.trimmed();
    return body.isEmpty() ? QStringLiteral("Demande support") : body;
}

// Only the returned copy is marked read; the stored stamp changes through
// markSupportConversationSeen.
SupportConversationSummary SupportConversationSummary::copyWith() const
{
    SupportConversationSummary copy = *this;
    copy.isRead = true;
    return copy;
}

// An empty list is accepted: the summary then has a default latest message, the epoch as date, and
// is unread.
SupportConversationSummary SupportConversationSummary::fromMessages(const QList<SupportMessageEntry>& messages,
                                                                    const QString& key,
                                                                    const std::optional<QDateTime>& seenAt)
{
    // Oldest first; a message without a readable time comes before every dated one.
    QList<std::pair<std::optional<QDateTime>, SupportMessageEntry>> dated;
    dated.reserve(messages.size());
    for (const SupportMessageEntry& message : messages) {
        const auto time = parseSupportMessageTime(message.createdAt);
        dated.append({time ? std::optional<QDateTime>(time->instant) : std::nullopt, message});
    }
    // Two undated messages compare as equal, which keeps the ordering valid for the sort. Being
    // stable, it leaves messages of equal time in the order received, so the last received of them
    // becomes the latest.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        if (!a.first || !b.first) {
            return !a.first && b.first.has_value();
        }
        return *a.first < *b.first;
    });

    SupportConversationSummary summary;
    summary.key = key;
    for (const auto& [time, message] : dated) {
        summary.messages.append(message);
    }
    if (!summary.messages.isEmpty()) {
        summary.latest = summary.messages.last();
    }
    const SupportMessageEntry& latest = summary.latest;
    summary.uid = latest.firebaseUid.trimmed();
    summary.email = latest.email.trimmed();
    summary.name = latest.displayName.trimmed();
    if (summary.name.isEmpty()) {
        summary.name = summary.email.isEmpty() ? QStringLiteral("Utilisateur inconnu") : summary.email;
    }
    const std::optional<QDateTime> latestTime = dated.isEmpty() ? std::nullopt : dated.last().first;
    summary.date = dates::toLocal(latestTime ? *latestTime : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    summary.state = supportConversationStateOf(latest);
    // The comparison includes equality because the stamp is the time of the latest message at the
    // moment it was seen. A conversation whose messages all lack a readable time stays unread.
    summary.isRead = seenAt.has_value() && latestTime.has_value() && *latestTime <= *seenAt;
    return summary;
}

namespace {

// The uid of the administrator signed in now, trimmed; empty when nobody is.
QString signedInUid()
{
    const std::optional<AuthUser>& user = FirebaseAuth::instance().currentUser();
    return user ? user->uid.trimmed() : QString();
}

} // namespace

QString supportSeenKey(const QString& conversationKey)
{
    return supportSeenStampKey(signedInUid(), conversationKey);
}

// A missing, blank or unreadable stamp gives nothing, which fromMessages treats as never seen.
std::optional<QDateTime> readSupportSeenAt(QSettings& settings, const QString& conversationKey)
{
    const QString stored = readSupportSeenStamp(settings, signedInUid(), conversationKey);
    if (stored.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const auto time = parseSupportMessageTime(stored);
    return time ? std::optional<QDateTime>(time->instant) : std::nullopt;
}

QList<SupportConversationSummary> buildSupportConversations(const QList<SupportMessageEntry>& messages)
{
    // The hash has no order of its own; this list keeps the keys by first appearance, which also
    // settles ties in the final stable sort.
    QStringList order;
    QHash<QString, QList<SupportMessageEntry>> groups;
    for (const SupportMessageEntry& message : messages) {
        const QString key = supportConversationKey(message);
        auto found = groups.find(key);
        if (found == groups.end()) {
            order.append(key);
            found = groups.insert(key, {});
        }
        found->append(message);
    }

    QSettings settings;
    if (settings.status() != QSettings::NoError) {
        throw SettingsError(QStringLiteral("Les preferences ne peuvent pas etre lues."));
    }
    QList<SupportConversationSummary> summaries;
    summaries.reserve(order.size());
    for (const QString& key : std::as_const(order)) {
        summaries.append(SupportConversationSummary::fromMessages(groups.value(key), key, readSupportSeenAt(settings, key)));
    }
    // Newest first; conversations without any readable time (the epoch) come last.
    std::stable_sort(summaries.begin(), summaries.end(),
                     [](const auto& a, const auto& b) { return a.date > b.date; });
    return summaries;
}

// Tries each filter in turn and returns the first answer, even an empty list. A failure only moves
// on to the next filter; when all four fail, the caller gets the last exception.
QCoro::Task<QList<SupportMessageEntry>> loadSupportMessagesWithFallback(ApiService api)
{
    std::exception_ptr last;
    // The empty entry stands for the call without a status argument.
    const QStringList statuses = {QStringLiteral("all"), QStringLiteral("open"), QStringLiteral("pending"), QString()};
    for (const QString& status : statuses) {
        try {
            if (status.isEmpty()) {
                co_return co_await api.getSupportMessages();
            }
            co_return co_await api.getSupportMessages(status);
        } catch (...) {
            last = std::current_exception();
        }
    }
    std::rethrow_exception(last);
}

QCoro::Task<> writeSupportSeenStamp(QString key, QString stamp)
{
    static WriteTurns turns;
    // The key is copied, not moved, since the call below still needs it. The settings object is
    // created inside the lambda, so it belongs to the thread that runs it.
    auto write = [key, stamp = std::move(stamp)] {
        QSettings settings;
        settings.setValue(key, stamp);
        // Forces the value out now, so that the status checked next reflects the actual write.
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            throw SettingsError(QStringLiteral("Les preferences ne peuvent pas etre ecrites."));
        }
        return true;
    };
    co_await runOffThreadInTurn(turns, key, std::move(write));
}

// Returns false and writes nothing when the latest message has no readable time; a failed write
// reaches the caller as an exception.
QCoro::Task<bool> markSupportConversationSeen(SupportConversationSummary summary)
{
    const auto time = parseSupportMessageTime(summary.latest.createdAt);
    if (!time) {
        co_return false;
    }
    // The key names the administrator signed in now: made here, on the interface's thread.
    co_await writeSupportSeenStamp(supportSeenKey(summary.key), formatSupportSeenStamp(*time));
    co_return true;
}

QString formatSupportRelativeDate(const QString& text, const QDateTime& now)
{
    const auto parsed = parseSupportMessageTime(text);
    if (!parsed) {
        return QStringLiteral("-");
    }
    const QDateTime time = dates::toLocal(parsed->instant);
    const QDateTime current = dates::toLocal(now);
    const qint64 minutes = time.msecsTo(current) / 60000; // toward zero
    // A time ahead of the clock gives negative minutes and also lands here.
    if (minutes < 1) {
        return QStringLiteral("A l instant");
    }
    if (minutes < 60) {
        return QStringLiteral("Il y a %1 min").arg(minutes);
    }
    const qint64 hours = minutes / 60;
    // Under 24 hours apart, equal days of the month mean the same date. At 01:00, a message from
    // 23:00 is 2 hours old but falls through to "Hier, 23:00"; one 61 minutes old on the same day
    // gives "1h 01min".
    if (hours < 24 && time.date().day() == current.date().day()) {
        return QStringLiteral("%1h %2min").arg(hours).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    if (time.date() == current.addSecs(-86400).date()) {
        return QStringLiteral("Hier, ") + time.toString(QStringLiteral("HH:mm"));
    }
    return time.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace detail
