#pragma once

#include "services/api/access_request_record.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What every view of the access requests shows of a request: title, role and status labels with
// their colours, initials, subtitle, dates; and the paging and figures the views share.
namespace detail::access {

using access_api::AccessRequestEntry;

// Requests per page in every view.
inline constexpr int kAccessPageSize = 10;

// The status trimmed and lower-cased; a request is pending exactly when this is "pending".
QString normalizeStatus(const QString& status);
bool isPending(const AccessRequestEntry& request);

// "Valide", "Rejete" or "En attente".
QString statusLabel(const QString& status);
QColor statusColor(const QString& status);
QColor statusDotColor(const QString& status);
// "validee", "rejetee" or "en attente".
QString desktopRecentVerb(const QString& status);

// "Joueur", "Parent", "Coach", ...; an unknown role as stored; "Non precise" when empty.
QString roleLabel(const QString& role);
bool isPendingPlayerRequest(const AccessRequestEntry& request);
bool isPendingParentRequest(const AccessRequestEntry& request);
// Chip colours of a role label: text, then background.
QColor typeChipText(const QString& roleLabel);
QColor typeChipFill(const QString& roleLabel);

// The formatted name, else the e-mail, else the uid, else "Demande #" + id.
QString displayTitle(const AccessRequestEntry& request);
// First word capitalised, the other words in capitals, one blank between words.
QString formatAccessDisplayName(const QString& text);
QString desktopInitials(const AccessRequestEntry& request);
// "Parent (Enfant: A, B)" for a parent naming children, else the e-mail, else the role label.
QString desktopSubtitle(const AccessRequestEntry& request);

// A date written as ISO 8601 (a blank may stand for "T"; zoned texts are UTC instants) or as
// day/month/year; nothing otherwise.
std::optional<QDateTime> tryParseDate(const QString& text);
// The same, the day/month/year form may carry a time ("15/01/2025 10:30", "15/01/2025 . 10:30:00").
std::optional<QDateTime> parseAccessDate(const QString& text);
// "02-03-2025 . 14:05:00", else the trimmed text, else "-".
QString formatAccessDateLabel(const QString& text);
// The decision date, else the creation date (short form).
std::optional<QDateTime> requestDateTime(const AccessRequestEntry& request);
// "Il y a 5 min", "Il y a 3 h", "Hier", else "02/03/2025".
QString desktopRecentDateLabel(const AccessRequestEntry& request, const QDateTime& now);
QString desktopRecentDateLabel(const AccessRequestEntry& request);

// The decided requests' page: title without the uid, "Validee" / "Refusee", check or cancel icon,
// green or club red.
QString historyTitle(const AccessRequestEntry& request);
QString historyStatusLabel(const QString& status);
QString historyStatusIcon(const QString& status);
QColor historyStatusColor(const QString& status);

// Paging of a list by kAccessPageSize: at least one page; the shown page is `page` limited to
// the pages there are.
int pageCount(int count);
int safePageIndex(int page, int pageCount);
QList<AccessRequestEntry> pageItems(const QList<AccessRequestEntry>& list, int page);
QList<AccessRequestEntry> pendingRequests(const QList<AccessRequestEntry>& requests);
QList<AccessRequestEntry> decidedRequests(const QList<AccessRequestEntry>& requests);

struct RecentItem {
    QColor dot;
    QString text;
    QString dateLabel;
};
// The three latest decisions, newest first (a request without a date counts as 1970).
QList<RecentItem> buildRecentActivity(const QList<AccessRequestEntry>& requests, const QDateTime& now);

} // namespace detail::access
