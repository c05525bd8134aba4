// Building the calendar's entries from a season of club events and match-data fixtures: 2,000 club
// events (trainings, matches, meals, meetings of 20 teams) and 500 fixtures of 10 linked teams, read
// from their documents as the calendar receives them. Goal: at most 50 ms for the lot.

#include "services/api/event_entry.h"
#include "services/calendar_event.h"
#include "services/match_data.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

namespace {

// Generates a season of club events and fixtures, then times how long it takes to turn them into
// calendar entries. The events are parsed into EventEntry values before the clock starts, while
// the fixtures stay whole documents, so extracting their matches is part of the measured work.
// Both generators use fixed seeds, which gives every run the same mix of regular and irregular
// values. main settles the time zone before any date is converted.
QString twoDigits(int value)
{
    // Width 2 with a "0" fill: 8 gives "08" and 19 stays "19".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QList<EventEntry> makeEvents(int count)
{
    // One stream feeds every field, so adding or removing a draw shifts all the values after it.
    std::mt19937 random(7);
    // The modulo below must match this table's eight slots; three are "training", and "Match "
    // keeps its capital and trailing space.
    const char* types[] = {"training", "training", "training", "match", "repas", "reunion", "Match ", "stage_ete"};
    const char* titles[] = {"", "", "Coupe de Vendee", "Visite medicale", "Bureau [[roles:coach,admin]]", ""};
    Json body = Json::object();
    Json events = Json::array();
    for (int i = 0; i < count; ++i) {
        // Offsets 0 to 299 cover 25 August 2025 to 20 June 2026.
        const QDate day = QDate(2025, 8, 25).addDays(static_cast<int>(random() % 300));
        Json e = Json::object();
        e["id"] = 1000 + i;
        e["team_id"] = std::to_string(1 + random() % 20);
        e["type"] = types[random() % 8];
        e["training_location"] = random() % 4 ? "Stade de Orsimont" : "";
        // About one date in ten is written with slashes, such as 2025/08/25, instead of the ISO
        // form.
        e["training_date"] = (random() % 10 ? day.toString(Qt::ISODate) : day.toString(QStringLiteral("yyyy/MM/dd")))
                                 .toStdString();
        e["training_time"] = (twoDigits(8 + static_cast<int>(random() % 12)) + QStringLiteral(":30")).toStdString();
        e["match_opponent"] = "Stade Club " + std::to_string(random() % 40);
        e["match_location"] = "Parc des sports";
        e["match_time"] = "15:00:00";
        e["match_opponent_logo_url"] = "https://club.example.org/logos/" + std::to_string(i) + ".png";
        e["competition_title"] = titles[random() % 6];
        events.push_back(std::move(e));
    }
    body["events"] = std::move(events);
    return EventsResponse::fromJson(body).events;
}

Json makeFixtures(int count)
{
    // The seed is set on each call, so two calls with the same count return equal documents.
    std::mt19937 random(11);
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const QDateTime kickOff(QDate(2025, 9, 6).addDays(static_cast<int>(random() % 250)),
                                QTime(13 + static_cast<int>(random() % 7), 0), Qt::UTC);
        Json match = Json::object();
        // About one fixture in ten has no "id" at all.
        if (random() % 10) {
            match["id"] = 50000 + i;
        }
        match["date"] = (kickOff.toString(Qt::ISODate)).toStdString(); // with "Z"
        match["level_name"] = "Departemental " + std::to_string(1 + random() % 3);
        match["place"] = {{"name", random() % 3 ? "Stade municipal" : " "}};
        match["venue"] = "Complexe sportif";
        // Drawn once and used for both roles and for the order of the two teams, so the home side
        // always comes first.
        const bool home = random() % 2;
        Json own = {{"role", home ? "home" : "away"}, {"is_team_of_club", 1},
                    {"name_in_competition", "ZELK U" + std::to_string(11 + random() % 8) + " A"},
                    {"logo", "https://scorenco.example/club.png"}, {"score", random() % 5}};
        // The opponent's score is text while the club's own is a number, so both forms are read.
        Json other = {{"role", home ? "away" : "home"}, {"is_team_of_club", 0},
                      {"name", "Adversaire " + std::to_string(random() % 60)},
                      {"logo", "https://scorenco.example/opp-" + std::to_string(i) + ".png"},
                      {"score", std::to_string(random() % 5)}};
        match["teams"] = Json::array({home ? own : other, home ? other : own});
        list.push_back(std::move(match));
    }
    return Json{{"data", std::move(list)}};
}

void BM_BuildCalendarEntries(benchmark::State& state)
{
    const QList<EventEntry> events = makeEvents(2000);
    // 10 linked teams, 50 fixtures each, in their documents.
    QList<Json> documents;
    for (int team = 0; team < 10; ++team) {
        documents.append(makeFixtures(50));
    }
    QHash<QString, QString> categories;
    QHash<QString, QString> names;
    for (int team = 1; team <= 20; ++team) {
        // Keys "1" to "20" are the team ids makeEvents draws; team 12 gets U7 and team 20 gets
        // U15.
        categories.insert(QString::number(team), QStringLiteral("U") + QString::number(7 + team % 12));
        names.insert(QString::number(team), QStringLiteral("ZELK U") + QString::number(7 + team % 12));
    }
    qsizetype built = 0;
    for (auto _ : state) {
        QList<calendar::CalendarEvent> entries;
        // 2,000 events plus 10 times 50 fixtures, so the list need not grow while it is timed.
        entries.reserve(2500);
        for (const EventEntry& event : events) {
            // An event that yields no entry is left out.
            if (auto entry = calendar::CalendarEvent::fromEvent(event, categories, names)) {
                entries.append(std::move(*entry));
            }
        }
        for (int team = 0; team < documents.size(); ++team) {
            const QString id = QString::number(9000 + team);
            for (const Json& match : matchdata::extractScorencoMatches(documents.at(team))) {
                if (auto entry = calendar::CalendarEvent::fromScorenco(match, QStringLiteral("U13"), id,
                                                                        QStringLiteral("U13 A"))) {
                    entries.append(std::move(*entry));
                }
            }
        }
        // Overwritten at each iteration; the counter reports the last one.
        built = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(built);
}
BENCHMARK(BM_BuildCalendarEntries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As the program does at start on Linux: the time zone is read once, not at every conversion.
    if (std::getenv("TZ") == nullptr) {
        ::setenv("TZ", ":/etc/localtime", 0);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
