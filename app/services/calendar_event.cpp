/*
 * Builds calendar entries, with their French texts ready to show, from club events and from JSON
 * match records. Both factories read the start first and give nothing without one, then fill blank
 * texts with defaults. An event's audience travels inside its title as a [[roles:...]] marker:
 * encodeAudienceRoles writes it, decodeAudienceRoles reads it and visibleEventTitle removes it for
 * display. The two factories use different id prefixes, so entries from both sources can share a
 * list.
 */
#include "services/calendar_event.h"

#include "core/date_read.h"
#include "services/match_data.h"

#include <QRegularExpression>

namespace calendar {

namespace {

// The expression in decodeAudienceRoles spells this opening out again; the two must change
// together.
const QString kRolesMarkerStart = QStringLiteral("[[roles:");

// Blank characters count as text here, so callers trim first where that matters.
QString orFallback(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

QString venueOrDefault(const QString& venue)
{
    return orFallback(venue, QStringLiteral("Lieu \u00e0 confirmer"));
}

QString matchChipLabel(const QString& title)
{
    return QStringLiteral("Match\nvs ") + title;
}

// The team is part of the id, so one event id under two teams gives two entries: event 12 of team
// 5 is "bdd_12_5".
QString clubEventId(const EventEntry& event)
{
    return QStringLiteral("bdd_") + event.id + QLatin1Char('_') + event.teamId;
}

} // namespace

QString kindLabel(EventKind kind)
{
    switch (kind) {
    case EventKind::training:
        return QStringLiteral("Entrainement");
    case EventKind::match:
        return QStringLiteral("Match");
    case EventKind::repas:
        return QStringLiteral("Repas");
    case EventKind::reunion:
        return QStringLiteral("Reunion");
    case EventKind::medical:
        return QStringLiteral("Medical");
    }
    // The switch has no default, which lets compilers warn about a kind without a label; this
    // covers values outside the enumeration.
    return {};
}

// Decides whether the match fields or the training fields of an event are read. It is independent
// of eventKind, which may call the same event medical.
bool isMatchEvent(const EventEntry& event)
{
    return event.type.trimmed().toLower() == QLatin1String("match");
}

std::optional<QDateTime> parseEventDateTime(const EventEntry& event)
{
    QString date = event.date.trimmed();
    if (date.isEmpty()) {
        return std::nullopt;
    }
    QString time = (isMatchEvent(event) ? event.matchTime : event.trainingTime).trimmed();
    // The reader below is asked for ISO forms only, so slashes become hyphens.
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    // An event without a time is placed at midnight of its day, while shortTime shows that the
    // hour is still to be confirmed.
    if (time.isEmpty()) {
        time = QStringLiteral("00:00");
    } else if (time.size() > 4) {
        // Seconds are cut off: "18:30:00" becomes "18:30". A four-character "9:30" is kept whole,
        // and a bare "18" becomes "18:00" below.
        time.truncate(5);
    }
    if (!time.contains(QLatin1Char(':'))) {
        time += QStringLiteral(":00");
    }
    return dates::readDateTime(date + QLatin1Char(' ') + time, dates::kIsoOnly);
}

EventKind eventKind(const EventEntry& event)
{
    const QString type = normalizeText(event.type);
    // Tested before the type, because a medical event is recognised by its title whatever its type
    // says. Types that match nothing below count as training.
    if (normalizeText(event.competitionTitle).contains(QLatin1String("medical"))) {
        return EventKind::medical;
    }
    if (type == QLatin1String("match")) {
        return EventKind::match;
    }
    if (type.contains(QLatin1String("reunion"))) {
        return EventKind::reunion;
    }
    if (type.contains(QLatin1String("repas"))) {
        return EventKind::repas;
    }
    return EventKind::training;
}

QString shortTime(const QString& time)
{
    const QString trimmed = time.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("Heure \u00e0 confirmer");
    }
    // Keeps the first five characters without checking that they form a time, so "18:30:00" shows
    // as "18:30".
    return trimmed.left(5);
}

QString prettyType(const QString& type)
{
    // Works on a copy, as replace changes the string in place. A type "team_meeting" ends up as
    // "Team meeting".
    const QString words = QString(type).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    if (words.isEmpty()) {
        return QStringLiteral("Evenement");
    }
    if (words.toLower() == QLatin1String("training")) {
        return QStringLiteral("Entrainement");
    }
    return words.left(1).toUpper() + words.mid(1).toLower();
}

// Besides trimming, simplified reduces inner runs of blanks to one space. Accents are kept, so
// comparisons on the result need the exact accented or plain spelling.
QString normalizeText(const QString& text)
{
    return text.toLower().simplified();
}

QString shortLabel(const QString& teamName)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = teamName.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return {};
    }
    // A last word of up to three characters is taken as the distinguishing part: "Club U13" gives
    // "U13". Otherwise the first word serves: "Seniors Masculins" gives "Seniors". A single word
    // is returned whatever its length.
    return words.last().size() > 3 ? words.first() : words.last();
}

// For a training the title is ignored and the category goes on the second line, with the shortened
// team name only when the category is blank.
QString calendarLabel(const QString& title, const QString& teamName, const QString& category, EventKind kind)
{
    if (kind != EventKind::training) {
        return title;
    }
    const QString trimmedCategory = category.trimmed();
    return QStringLiteral("Entrainement\n") + (trimmedCategory.isEmpty() ? shortLabel(teamName) : trimmedCategory);
}

QString visibleEventTitle(const QString& competitionTitle)
{
    const qsizetype marker = competitionTitle.indexOf(kRolesMarkerStart);
    // Everything from the marker on is dropped, including any text after its closing brackets.
    return (marker < 0 ? competitionTitle : competitionTitle.left(marker)).trimmed();
}

QString encodeAudienceRoles(const QString& title, const QStringList& roles)
{
    QStringList trimmed;
    trimmed.reserve(roles.size());
    for (const QString& role : roles) {
        trimmed.append(role.trimmed());
    }
    // The old marker is stripped first, so encoding again replaces the roles: "Repas
    // [[roles:coach]]" with parent and player becomes "Repas [[roles:parent,player]]". Nothing is
    // escaped, so a role must not contain a comma or "]]". An empty list still writes a marker,
    // which decodes to no roles.
    return visibleEventTitle(title) + QLatin1Char(' ') + kRolesMarkerStart + trimmed.join(QLatin1Char(',')) +
           QStringLiteral("]]");
}

QStringList decodeAudienceRoles(const QString& competitionTitle)
{
    // The lazy capture stops at the first "]]", and the excluded line breaks keep the marker on
    // one line.
    static const QRegularExpression marker(
        QStringLiteral("\\[\\[roles:([^\\n\\r\\x{2028}\\x{2029}]*?)\\]\\]"));
    const QRegularExpressionMatch match = marker.match(competitionTitle);
    if (!match.hasMatch()) {
        return {};
    }
    QStringList roles;
    for (const QString& part : match.captured(1).trimmed().split(QLatin1Char(','))) {
        if (const QString role = part.trimmed(); !role.isEmpty()) {
            roles.append(role);
        }
    }
    return roles;
}

std::optional<CalendarEvent> CalendarEvent::fromEvent(const EventEntry& event,
                                                      const QHash<QString, QString>& categoryByTeamId,
                                                      const QHash<QString, QString>& teamNameById)
{
    std::optional<QDateTime> start = parseEventDateTime(event);
    if (!start) {
        return std::nullopt;
    }
    // Trimmed for the two lookups only; clubEventId uses the team id as stored.
    const QString teamId = event.teamId.trimmed();
    CalendarEvent entry;
    entry.id = clubEventId(event);
    entry.start = std::move(*start);
    entry.kind = eventKind(event);
    entry.category = categoryByTeamId.value(teamId);
    // Branches on the type rather than on entry.kind, so a match whose title mentions "medical"
    // keeps its match texts and has the medical kind.
    if (isMatchEvent(event)) {
        entry.title = orFallback(event.matchOpponent.trimmed(), QStringLiteral("Adversaire"));
        entry.badge = orFallback(event.competitionTitle.trimmed().toUpper(), QStringLiteral("MATCH"));
        entry.venue = venueOrDefault(event.matchLocation.trimmed());
        entry.timeLabel = shortTime(event.matchTime);
        entry.chipLabel = matchChipLabel(entry.title);
        entry.logoUrl = event.matchOpponentLogoUrl.trimmed();
    } else {
        const QString teamName = teamNameById.value(teamId, QStringLiteral("ZELK"));
        const QString competitionTitle = event.competitionTitle.trimmed();
        if (!competitionTitle.isEmpty()) {
            entry.title = visibleEventTitle(competitionTitle);
        } else {
            // Without a title of its own, a "training" event of category "U13" is called
            // "Entrainement U13"; the team name stands in for a missing category.
            entry.title = (prettyType(event.type) + QLatin1Char(' ') +
                           (entry.category.isEmpty() ? teamName : entry.category))
                              .trimmed();
        }
        if (entry.kind == EventKind::medical) {
            entry.badge = QStringLiteral("M\u00c9DICAL");
        } else if (normalizeText(event.type).contains(QLatin1String("reunion"))) {
            // Set explicitly, because prettyType would give the unaccented word and keep the rest
            // of a longer type.
            entry.badge = QStringLiteral("R\u00c9UNION");
        } else {
            entry.badge = prettyType(event.type).toUpper();
        }
        entry.venue = venueOrDefault(event.trainingLocation.trimmed());
        entry.timeLabel = shortTime(event.trainingTime);
        entry.chipLabel = calendarLabel(entry.title, teamName, entry.category, entry.kind);
    }
    // The untouched event is kept because the visible title has lost the audience marker, which
    // can still be decoded from here.
    entry.source = event;
    return entry;
}

std::optional<CalendarEvent> CalendarEvent::fromScorenco(const Json& match, const QString& category,
                                                         const QString& scorencoTeamId, const QString& teamName)
{
    std::optional<QDateTime> start = matchdata::parseScorencoDate(match);
    if (!start) {
        return std::nullopt;
    }
    QString matchId = matchdata::matchId(match);
    if (matchId.isEmpty()) {
        // Without an id, the start in milliseconds stands in, so reading the same match again
        // gives the same entry id as long as its start does not move.
        matchId = QString::number(start->toMSecsSinceEpoch());
    }
    CalendarEvent entry;
    entry.id = QStringLiteral("scorenco_") + scorencoTeamId.trimmed() + QLatin1Char('_') + matchId;
    // Moved only after the fallback id has used it; from here on the start is read from the entry.
    entry.start = std::move(*start);
    entry.badge = orFallback(matchdata::competitionText(match).toUpper(), QStringLiteral("MATCH"));
    entry.title = orFallback(matchdata::opponentName(match, teamName), QStringLiteral("Adversaire"));
    entry.venue = venueOrDefault(matchdata::venueText(match));
    entry.timeLabel = matchdata::formatTime(entry.start);
    entry.chipLabel = matchChipLabel(entry.title);
    entry.kind = EventKind::match;
    entry.category = category;
    entry.logoUrl = matchdata::opponentLogo(match);
    return entry;
}

} // namespace calendar
