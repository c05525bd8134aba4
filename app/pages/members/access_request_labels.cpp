/*
 * Turns the raw fields of access requests into the titles, labels, colours, dates and pages that
 * are shown. Statuses are compared through normalizeStatus() and roles through roleLabel(), so
 * outer blanks and case don't change a known value's meaning. Dates are read as ISO first and
 * day-first second, and the labels and the sorting build on that reading. The functions keep no
 * state between calls apart from constant tables and patterns, and the current time is read in a
 * single overload.
 */
#include "pages/members/access_request_labels.h"

#include "core/clock.h"
#include "core/date_read.h"
#include "core/text_case.h"
#include "ui/theme.h"

#include <QRegularExpression>
#include <algorithm>

namespace detail::access {

namespace {

// Compared with the output of normalizeStatus(), so these texts have to stay lower-case and
// without outer blanks.
const QString kApproved = QStringLiteral("approved");
const QString kRejected = QStringLiteral("rejected");

QStringList words(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Empty parts are skipped, so a run of blanks separates only once and a blank text gives an
    // empty list.
    return text.split(blanks, Qt::SkipEmptyParts);
}

// An ISO 8601 date or date-time, the first blank standing for "T"; a zoned text is an instant,
// given back in UTC.
std::optional<QDateTime> readIsoAccessDate(const QString& trimmed)
{
    QString iso = trimmed;
    if (const qsizetype blank = iso.indexOf(u' '); blank >= 0) {
        iso[blank] = u'T';
    }
    dates::ReadRules rules = dates::kIsoOnly;
    rules.keepWrittenOffset = true;
    std::optional<QDateTime> read = dates::readDateTime(iso, rules);
    // An instant written as "2024-05-03T14:00+02:00" becomes 12:00 UTC, and labels made from its
    // date and time show that UTC hour.
    if (read && !dates::isLocal(*read)) {
        read = read->toUTC();
    }
    return read;
}

// Day, month and four-digit year, then (when `withTime`) an optional time; out-of-range values
// roll over into the next unit. Local time.
std::optional<QDateTime> readDayFirstAccessDate(const QString& trimmed, bool withTime)
{
    static const QRegularExpression dateOnly(QStringLiteral("^([0-9]{1,2})[/-]([0-9]{1,2})[/-]([0-9]{4})$"));
    static const QRegularExpression dateTime(QStringLiteral(
        "^([0-9]{1,2})[/-]([0-9]{1,2})[/-]([0-9]{4})(?:\\s*[.-]?\\s*([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    const QRegularExpressionMatch match = (withTime ? dateTime : dateOnly).match(trimmed);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The groups are day, month, year but the call takes year first. "31/02/2024" rolls over to 2
    // March 2024.
    const std::optional<QDate> day =
        dates::rolledDate(match.captured(3).toLongLong(), match.captured(2).toLongLong(), match.captured(1).toLongLong());
    if (!day) {
        return std::nullopt;
    }
    // A group that took no part in the match reads as 0, so a date alone means midnight. "25:10"
    // gives 90600 seconds, which normally lands at 01:10 on the next day.
    const qint64 seconds = match.captured(4).toLongLong() * 3600 + match.captured(5).toLongLong() * 60 +
                           match.captured(6).toLongLong();
    return dates::localDateTime(*day, QTime(0, 0)).addSecs(seconds);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString normalizeStatus(const QString& status)
{
    return status.trimmed().toLower();
}

bool isPending(const AccessRequestEntry& request)
{
    // Any other status, empty or unknown included, makes the request count as decided in
    // decidedRequests() and buildRecentActivity().
    return normalizeStatus(request.status) == QStringLiteral("pending");
}

QString statusLabel(const QString& status)
{
    const QString normalized = normalizeStatus(status);
    if (normalized == kApproved) {
        return QStringLiteral("Valide");
    }
    return normalized == kRejected ? QStringLiteral("Rejete") : QStringLiteral("En attente");
}

QColor statusColor(const QString& status)
{
    const QString normalized = normalizeStatus(status);
    if (normalized == kApproved) {
        return theme::successGreen;
    }
    return normalized == kRejected ? theme::accessRejected : theme::accessPending;
}

QColor statusDotColor(const QString& status)
{
    const QString normalized = normalizeStatus(status);
    if (normalized == kApproved) {
        return theme::accessApprovedDot;
    }
    return normalized == kRejected ? theme::accessRejected : theme::accessPending;
}

QString desktopRecentVerb(const QString& status)
{
    const QString normalized = normalizeStatus(status);
    if (normalized == kApproved) {
        return QStringLiteral("validee");
    }
    return normalized == kRejected ? QStringLiteral("rejetee") : QStringLiteral("en attente");
}

QString roleLabel(const QString& role)
{
    static const QList<std::pair<QString, QString>> known{
        {QStringLiteral("coach"), QStringLiteral("Coach")},     {QStringLiteral("barman"), QStringLiteral("Barman")},
        {QStringLiteral("player"), QStringLiteral("Joueur")},   {QStringLiteral("joueur"), QStringLiteral("Joueur")},
        {QStringLiteral("parent"), QStringLiteral("Parent")},   {QStringLiteral("admin"), QStringLiteral("Admin")},
        {QStringLiteral("reporter"), QStringLiteral("Reporter")}, {QStringLiteral("visitor"), QStringLiteral("Visiteur")},
    };
    const QString normalized = role.trimmed().toLower();
    for (const auto& [key, label] : known) {
        if (normalized == key) {
            return label;
        }
    }
    // An unknown role comes back exactly as received, with its case and blanks.
    return role.isEmpty() ? QStringLiteral("Non precise") : role;
}

bool isPendingPlayerRequest(const AccessRequestEntry& request)
{
    // Testing the label covers both "player" and "joueur". The label texts thus serve as keys
    // here, in the chip colours and in desktopSubtitle(), so a wording changed in the table has to
    // be changed there too.
    return isPending(request) && roleLabel(request.role) == QStringLiteral("Joueur");
}

bool isPendingParentRequest(const AccessRequestEntry& request)
{
    return isPending(request) && roleLabel(request.role) == QStringLiteral("Parent");
}

// Expects the result of roleLabel(), not the raw role: "player" would get the colour of the other
// kinds.
QColor typeChipText(const QString& label)
{
    if (label == QStringLiteral("Joueur")) {
        return theme::accessPlayerChipText;
    }
    return label == QStringLiteral("Parent") ? theme::onPrimary : theme::accessOtherChipText;
}

QColor typeChipFill(const QString& label)
{
    if (label == QStringLiteral("Joueur")) {
        return theme::accessPlayerChipFill;
    }
    return label == QStringLiteral("Parent") ? theme::accessParentChipFill : theme::accessOtherChipFill;
}

// The first word gets a capital and the others go to upper case, joined by single blanks: "jean
// dupont martin" gives "Jean DUPONT MARTIN". A blank text is returned unchanged.
QString formatAccessDisplayName(const QString& text)
{
    const QStringList parts = words(text.trimmed());
    if (parts.isEmpty()) {
        return text;
    }
    const QString first = text_case::capitalizeFirst(parts.first());
    if (parts.size() == 1) {
        return first;
    }
    return first + u' ' + parts.mid(1).join(u' ').toUpper();
}

// Takes the first field that is not blank: name, e-mail, uid, then the id. Only the name is
// reformatted.
QString displayTitle(const AccessRequestEntry& request)
{
    const QString name = request.name.trimmed();
    if (!name.isEmpty()) {
        return formatAccessDisplayName(name);
    }
    const QString email = request.email.trimmed();
    if (!email.isEmpty()) {
        return email;
    }
    const QString uid = request.firebaseUid.trimmed();
    return uid.isEmpty() ? QStringLiteral("Demande #") + request.id : uid;
}

QString desktopInitials(const AccessRequestEntry& request)
{
    const QStringList parts = words(displayTitle(request).trimmed());
    QString initials;
    if (!parts.isEmpty()) {
        // Only the first two words count, so "Jean DUPONT MARTIN" gives "JD" and a title that is
        // an e-mail gives one letter.
        initials = parts.at(0).left(1);
        if (parts.size() >= 2) {
            initials += parts.at(1).left(1);
        }
    }
    initials = initials.toUpper();
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

QString desktopSubtitle(const AccessRequestEntry& request)
{
    const QString role = roleLabel(request.role);
    if (role == QStringLiteral("Parent") && !request.children.isEmpty()) {
        QStringList names;
        for (const access_api::AccessRequestChild& child : request.children) {
            const QString name = child.playerName.trimmed();
            // Keeps the first two children that have a name: Lea, Tom and Zoe give "Parent
            // (Enfant: Lea, Tom)". When no child has one, the e-mail or the role is used instead.
            if (!name.isEmpty() && names.size() < 2) {
                names.append(name);
            }
        }
        if (!names.isEmpty()) {
            return QStringLiteral("Parent (Enfant: ") + names.join(QStringLiteral(", ")) + u')';
        }
    }
    const QString email = request.email.trimmed();
    return email.isEmpty() ? role : email;
}

std::optional<QDateTime> tryParseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (std::optional<QDateTime> iso = readIsoAccessDate(trimmed)) {
        return iso;
    }
    // No time is accepted after a day-first date here: "03/05/2024 14:20" gives nothing, while
    // parseAccessDate() reads it.
    return readDayFirstAccessDate(trimmed, false);
}

std::optional<QDateTime> parseAccessDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (std::optional<QDateTime> iso = readIsoAccessDate(trimmed)) {
        return iso;
    }
    return readDayFirstAccessDate(trimmed, true);
}

// "3/5/2024" becomes "03-05-2024 . 00:00:00". A text that can't be read is shown trimmed, and a
// blank one as "-".
QString formatAccessDateLabel(const QString& text)
{
    const std::optional<QDateTime> read = parseAccessDate(text);
    if (!read) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
    }
    const QDate day = read->date();
    const QTime time = read->time();
    return twoDigits(day.day()) + u'-' + twoDigits(day.month()) + u'-' + QString::number(day.year()) +
           QStringLiteral(" . ") + twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':' +
           twoDigits(time.second());
}

std::optional<QDateTime> requestDateTime(const AccessRequestEntry& request)
{
    // The decision date comes first; if it is empty or unreadable, the creation date stands in.
    if (std::optional<QDateTime> decided = tryParseDate(request.decidedAt.trimmed())) {
        return decided;
    }
    return tryParseDate(request.createdAt.trimmed());
}

QString desktopRecentDateLabel(const AccessRequestEntry& request, const QDateTime& now)
{
    const std::optional<QDateTime> reference = requestDateTime(request);
    if (!reference) {
        // Neither date was readable by tryParseDate(). The label function accepts more forms, so
        // it may still format the creation date, and otherwise shows it as text.
        return request.createdAt.isEmpty() ? QStringLiteral("-") : formatAccessDateLabel(request.createdAt);
    }
    // Measures between instants, so a reference in UTC and a local `now` compare correctly.
    const qint64 seconds = reference->msecsTo(now) / 1000;
    const qint64 minutes = seconds / 60;
    if (minutes < 60) {
        // The lower bound of 1 covers an age under a minute and also a date later than `now`,
        // whose negative minutes pass the test above.
        return QStringLiteral("Il y a ") + QString::number(std::max<qint64>(1, minutes)) + QStringLiteral(" min");
    }
    const qint64 hours = seconds / 3600;
    if (hours < 24) {
        return QStringLiteral("Il y a ") + QString::number(hours) + QStringLiteral(" h");
    }
    // Counts elapsed time, not calendar days: 24 hours up to just under 48 give "Hier", and from
    // 48 hours on the date is shown.
    if (seconds / 86400 == 1) {
        return QStringLiteral("Hier");
    }
    const QDate day = reference->date();
    return twoDigits(day.day()) + u'/' + twoDigits(day.month()) + u'/' + QString::number(day.year());
}

QString desktopRecentDateLabel(const AccessRequestEntry& request)
{
    return desktopRecentDateLabel(request, Clock::now());
}

// Unlike displayTitle(), this goes from the e-mail straight to the id, without trying the uid.
QString historyTitle(const AccessRequestEntry& request)
{
    const QString name = request.name.trimmed();
    if (!name.isEmpty()) {
        return formatAccessDisplayName(name);
    }
    const QString email = request.email.trimmed();
    return email.isEmpty() ? QStringLiteral("Demande #") + request.id : email;
}

QString historyStatusLabel(const QString& status)
{
    // Only two outcomes exist for the history: whatever is not approved reads as refused, and the
    // icon and colour below follow the same split.
    return normalizeStatus(status) == kApproved ? QStringLiteral("Validee") : QStringLiteral("Refusee");
}

QString historyStatusIcon(const QString& status)
{
    return normalizeStatus(status) == kApproved ? QStringLiteral("check") : QStringLiteral("cancel");
}

QColor historyStatusColor(const QString& status)
{
    return normalizeStatus(status) == kApproved ? theme::success : theme::clubRed;
}

int pageCount(int count)
{
    // Rounds up: with ten to a page, 20 requests give 29 / 10 = 2 pages and 21 give 30 / 10 = 3.
    // An empty list still has one page.
    return count <= 0 ? 1 : (count + kAccessPageSize - 1) / kAccessPageSize;
}

int safePageIndex(int page, int pages)
{
    // Brings back an index that a shorter list has left behind: index 4 of 3 pages becomes 2. The
    // test for one page or fewer also keeps std::clamp from getting an upper bound below 0.
    return pages <= 1 ? 0 : std::clamp(page, 0, pages - 1);
}

QList<AccessRequestEntry> pageItems(const QList<AccessRequestEntry>& list, int page)
{
    // Widened before the multiplication, so the product is computed in qsizetype and not in int.
    const qsizetype begin = qsizetype(page) * kAccessPageSize;
    if (page < 0 || begin >= list.size()) {
        return {};
    }
    // mid() stops at the end of the list, so the last page may be shorter.
    return list.mid(begin, kAccessPageSize);
}

QList<AccessRequestEntry> pendingRequests(const QList<AccessRequestEntry>& requests)
{
    QList<AccessRequestEntry> pending;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(pending), isPending);
    return pending;
}

QList<AccessRequestEntry> decidedRequests(const QList<AccessRequestEntry>& requests)
{
    QList<AccessRequestEntry> decided;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(decided),
                 [](const AccessRequestEntry& request) { return !isPending(request); });
    return decided;
}

// Sorts light entries holding pointers into `requests`, which has to stay unchanged until the
// items are built. The same `now` serves every label, so their ages agree with each other.
QList<RecentItem> buildRecentActivity(const QList<AccessRequestEntry>& requests, const QDateTime& now)
{
    struct Dated {
        qint64 msecs;
        const AccessRequestEntry* request;
    };
    QList<Dated> decided;
    for (const AccessRequestEntry& request : requests) {
        if (!isPending(request)) {
            const std::optional<QDateTime> at = requestDateTime(request);
            // Without a readable date the value is 0, the start of 1970, which puts the request
            // behind those with a later date.
            decided.append({at ? at->toMSecsSinceEpoch() : 0, &request});
        }
    }
    // Newest first; the stable sort keeps the list order for requests with equal times.
    std::stable_sort(decided.begin(), decided.end(), [](const Dated& a, const Dated& b) { return a.msecs > b.msecs; });
    QList<RecentItem> items;
    // Cut after sorting, so these are the three newest; a shorter list simply gives fewer items.
    for (const Dated& entry : decided.mid(0, 3)) {
        const AccessRequestEntry& request = *entry.request;
        items.append({statusDotColor(request.status),
                      displayTitle(request) + u' ' + desktopRecentVerb(request.status),
                      desktopRecentDateLabel(request, now)});
    }
    return items;
}

} // namespace detail::access
