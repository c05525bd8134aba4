// The live match state over any document: the backend's live row, the report kept on this machine
// (read from its file) and every value the live page reads of them. A kept report is written back
// as a text that reads as the same report, and a live row to a row that reads as the same entry.

#include "fuzz_input.h"
#include "services/live_match_model.h"
#include "services/live_match_sync.h"
#include "services/net/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

using namespace live_match;

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Every value the live page and its notices read of an entry.
void readEntry(const HomeLiveResultEntry& entry)
{
    const Json& raw = entry.raw;
    (void)formatDate(raw);
    const MatchStatus status = matchStatusFromRaw(raw);
    const bool clubIsHome = isClubHome(raw, entry.teamId);
    const qint64 club = clubScoreFromRaw(raw, clubIsHome);
    const qint64 opponent = opponentScoreFromRaw(raw, clubIsHome);
    (void)teamNameByData(clubTeam(raw), entry.clubName, true);
    (void)teamLogoByData(opponentTeam(raw));
    const LiveMatchContext context = LiveMatchContext::fromMap(raw, entry.teamId, entry.teamLabel);
    (void)buildLiveRaw(context.clubIsHome, entry.clubScore, entry.opponentScore, raw, status);
    const QList<LiveEvent> events = eventsFromMaps(entry.events);
    for (const LiveEvent& event : events) {
        check(eventFromMap(eventToMap(event)) == event);
        (void)goalScorerName(event);
        (void)goalAssisterName(event);
    }
    (void)matchStatsGoals(events, clubIsHome ? EventSide::home : EventSide::away);
    (void)countGoals(events, EventSide::home);
    const int elapsed = entry.effectiveElapsedSeconds();
    (void)clockText(elapsed);
    (void)clockMinute(elapsed);
    (void)minuteTextFromValue(clockMinute(elapsed));
    (void)statusNoticeBody(entry.clubName, int(club), int(opponent), entry.opponentName, elapsed);
}

QString liveDirectory()
{
    static const QString directory = [] {
        const QString path = QDir::temp().filePath(QStringLiteral("zelk-fuzz-live-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(path);
        return path;
    }();
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const std::optional<Json> object = json::tryParse(std::string_view(bytes.constData(), size));
    if (object && object->is_object()) {
        // The backend's live row: read, written as a row, read back the same.
        const HomeLiveResultEntry entry = HomeLiveResultEntry::fromMap(*object);
        readEntry(entry);
        const QList<HomeLiveResultEntry> rows = HomeLiveResultEntry::fromSlides({entry.toHomeSlideEntry()});
        check(rows.size() == 1 && json::dump(rows[0].toJson()) == json::dump(entry.toJson()));
    }

    // The report kept on this machine, read from its file as the page reads it.
    live_local_store::directoryOverride() = liveDirectory();
    const std::optional<LocalLiveState> parsed = object ? LocalLiveState::fromJson(*object) : std::nullopt;
    const QString teamId = parsed ? parsed->entry.teamId : QStringLiteral("t");
    const QString matchId = parsed ? parsed->entry.matchId : QStringLiteral("m");
    {
        // A new file each time: rewriting one in place makes some file systems write it out.
        QFile file(live_local_store::filePath(teamId, matchId));
        file.remove();
        check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const std::optional<LocalLiveState> kept = live_local_store::read(teamId, matchId);
    check(kept.has_value() == parsed.has_value());
    if (kept) {
        readEntry(kept->entry);
        // What is written (the file's whole text) reads back as the same report.
        const QByteArray written = json::dump(kept->toJson());
        const std::optional<Json> reread = json::tryParse(std::string_view(written.constData(), size_t(written.size())));
        const std::optional<LocalLiveState> again = reread ? LocalLiveState::fromJson(*reread) : std::nullopt;
        check(again.has_value() && json::dump(again->toJson()) == written);
    }
    return 0;
}
