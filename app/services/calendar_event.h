#pragma once

#include "services/api/event_entry.h"
#include "services/api/json_read.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <set>

// What the administration calendar shows, whatever its origin: a club event of the backend (a
// training, a match, a meal or a meeting of one team) or a match of a linked team at the match-data
// service. Pure functions of the data, shared by the calendar page, its views and its dialogs.
namespace calendar {

// The kinds of entries. Their order is fixed: the palettes and the filter's labels follow it.
enum class EventKind {
    training,
    match,
    repas,   // a meal
    reunion, // a meeting
    medical, // no backend type: a title naming "medical"
};
inline constexpr std::array<EventKind, 5> kEventKinds{EventKind::training, EventKind::match, EventKind::repas,
                                                      EventKind::reunion, EventKind::medical};
using EventKindSet = std::set<EventKind>;

// The label of a kind in the calendar's filter: "Entrainement", "Match", "Repas", "Reunion",
// "Medical".
QString kindLabel(EventKind kind);

// One entry of the calendar; a value. Its colours are those of its kind (ui/calendar_palette.h).
class CalendarEvent {
public:
    QString id;        // "bdd_" + event id + "_" + team id, or "scorenco_" + team id + "_" + match id
    QDateTime start;   // local; the calendar places the entry on its local day
    QString badge;     // upper-case label at the top of an agenda card
    QString title;     // main line of an agenda card
    QString venue;     // place line of an agenda card
    QString timeLabel; // time shown on an agenda card
    QString chipLabel; // text of the entry's chip in the month grid, up to two lines
    EventKind kind = EventKind::training;
    QString category; // category of the entry's team, empty when not found
    QString logoUrl;  // the opponent's logo; always empty for a club event that is not a match
    // The club event the entry was built from; nothing for a match of the match-data service, which
    // is read-only (neither edited nor deleted).
    std::optional<EventEntry> source;

    bool isReadOnly() const { return !source.has_value(); }

    // The entry of a club event, or nothing when its start cannot be read. Both maps are keyed by
    // trimmed team id (club id and match-data id) with trimmed values.
    static std::optional<CalendarEvent> fromEvent(const EventEntry& event,
                                                  const QHash<QString, QString>& categoryByTeamId,
                                                  const QHash<QString, QString>& teamNameById);
    // The entry of a match of a linked team (the match-data team id and name of that team, and its
    // category, empty when not found), or nothing when the match has no start.
    static std::optional<CalendarEvent> fromScorenco(const Json& match, const QString& category,
                                                     const QString& scorencoTeamId, const QString& teamName);
};

// Start of a club event: its date (trimmed, every "/" made "-"), a blank and its time (the match
// time of a match, else the training time; empty is "00:00", longer than four characters cut to
// five, without ":" given ":00"), read as ISO 8601 local date and time. A day/month/year date is not
// read: such an event has no start.
std::optional<QDateTime> parseEventDateTime(const EventEntry& event);
// Whether the event's type, trimmed and lower-cased, is "match".
bool isMatchEvent(const EventEntry& event);
// Kind of a club event: "medical" in its competition title (normalised) makes it medical; else the
// type "match" a match; a type containing "reunion" a meeting, "repas" a meal; anything else a
// training.
EventKind eventKind(const EventEntry& event);

// Time label of an agenda card: the trimmed text cut to five characters; "Heure à confirmer" when
// empty.
QString shortTime(const QString& time);
// Display word of a backend type: "_" made blanks, trimmed; "Evenement" when empty, "Entrainement"
// for training, else capitalised (stage_ete gives "Stage ete").
QString prettyType(const QString& type);
// Lower case, every run of white space made one blank, trimmed.
QString normalizeText(const QString& text);
// Chip label of a club event other than a match: "Entrainement" and, on a second line, the category
// (or one word of the team name) for a training; the title for every other kind.
QString calendarLabel(const QString& title, const QString& teamName, const QString& category, EventKind kind);
// One word of a team name: the last when it has at most three characters, else the first
// ("Seniors A" gives "A", "Equipe Feminine" gives "Equipe").
QString shortLabel(const QString& teamName);

// The audience roles marker: the member roles a meeting is meant for, kept at the end of its
// competition title as " [[roles:coach,parent]]".
// The title up to its first "[[roles:", trimmed.
QString visibleEventTitle(const QString& competitionTitle);
// The visible part of `title` (a typed title cannot carry a marker of its own), then the marker of
// `roles`, each trimmed, in order, joined by ",".
QString encodeAudienceRoles(const QString& title, const QStringList& roles);
// The roles of the first marker (trimmed, empty ones dropped, in order, repetitions kept); none
// without a marker.
QStringList decodeAudienceRoles(const QString& competitionTitle);

} // namespace calendar
