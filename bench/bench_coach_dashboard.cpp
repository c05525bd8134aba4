// Computing the coach space's data for a club of 300 players, 40 users, 20 teams (8 linked to the
// match-data service, 20 fixtures in each of their documents) and 2,000 events, once the reads have
// answered: the dashboard's scope, markers, week cards, convocation cards and season figures, and
// the roster's rows and figures. Goal: at most 50 ms for the dashboard.

#include "pages/coaching/coach_dashboard_data.h"
#include "pages/coaching/coach_roster_data.h"
#include "support/bench_main.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// Builds a whole club in memory and times two computations on it: the coach dashboard and the
// roster. For the dashboard, planDashboard decides the scope, and the lists in its plan drive the
// later steps: markers, week cards, convocation cards and the season overview. For the roster, the
// scope and the attendance answers are prepared first, then the filtering and the building of rows
// are timed. The fixed moment kNow and the fixed seed keep the amount of work the same whatever
// day it runs.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

QList<CustomTeamEntry> makeTeams()
{
    QList<CustomTeamEntry> teams;
    const char* categories[] = {"U7", "U9", "U11", "U13", "U15", "U18", "Seniors", "Veterans", "Feminines", "U11"};
    for (int i = 1; i <= 20; ++i) {
        CustomTeamEntry team;
        team.id = QString::number(i);
        // Teams ten apart share a slot and a parity, hence a name: 1 and 11 are both "U9 A". U11
        // fills two slots, so it has four teams: 2, 9, 12 and 19.
        team.category = QLatin1String(categories[i % 10]);
        team.name = team.category + (i % 2 ? QStringLiteral(" A") : QStringLiteral(" B"));
        // Teams 1 to 8 get the ids 41001 to 41008; the others stay unlinked, with an empty id.
        team.scorencoTeamId = i <= 8 ? QString::number(41000 + i) : QString();
        teams.append(team);
    }
    return teams;
}

QList<UserEntry> makeUsers()
{
    QList<UserEntry> users;
    for (int i = 0; i < 40; ++i) {
        UserEntry user;
        user.firebaseUid = QStringLiteral("uid-%1").arg(i);
        // Every third user has one team and every second one a category, so uid-0 has both (team
        // "1") and uid-1 has neither.
        user.coachTeamIds = i % 3 == 0 ? QStringList{QString::number(1 + i % 20)} : QStringList{};
        // Written with an accent, unlike the teams' "Seniors".
        user.coachCategories = i % 2 == 0 ? QStringList{QStringLiteral("S\u00e9niors")} : QStringList{};
        users.append(user);
    }
    return users;
}

QList<EventEntry> makeEvents(int count)
{
    std::mt19937 random(5);
    const char* types[] = {"training", "training", "match", "repas", "reunion", "Match"};
    QList<EventEntry> events;
    for (int i = 0; i < count; ++i) {
        EventEntry e;
        e.id = QString::number(1000 + i);
        // About one event in ten names its team by the linked id, 41001 to 41008, instead of the
        // club's own id.
        e.teamId = random() % 10 ? QString::number(1 + random() % 20) : QString::number(41001 + random() % 8);
        e.type = QLatin1String(types[random() % 6]);
        // The range runs from 25 August 2026 to 20 June 2027, so kNow falls inside it, with events
        // on both sides.
        const QDate day = QDate(2026, 8, 25).addDays(static_cast<int>(random() % 300));
        // About one date in twenty is written day first, such as 15/12/2026.
        e.date = random() % 20 ? day.toString(Qt::ISODate) : day.toString(QStringLiteral("dd/MM/yyyy"));
        e.trainingTime = QStringLiteral("18:30");
        e.matchTime = QStringLiteral("15:00:00");
        e.trainingLocation = QStringLiteral("Stade de Valbrune");
        e.matchLocation = random() % 2 ? QStringLiteral("Stade Municipal de Valbrune") : QStringLiteral("Parc des sports");
        e.matchOpponent = QStringLiteral("Adversaire %1").arg(random() % 40);
        events.append(e);
    }
    return events;
}

// A direction of -1 puts the fixtures before 15 December 2026 and 1 puts them after. They are a
// week apart, starting three days away: 12 December going back, 18 December going forward, and
// with 20 fixtures the farthest is 136 days off.
Json makeDocument(int scorencoId, int count, int direction)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const QDate day = QDate(2026, 12, 15).addDays(direction * (7 * i + 3));
        // Multiplying by 100 keeps the ids of different teams apart as long as count stays at 100
        // or less; the past and coming documents of one team repeat the same ids.
        list.push_back(Json{{"id", scorencoId * 100 + i},
                            {"date", day.toString(Qt::ISODate).toStdString() + "T15:00:00+01:00"},
                            {"teams", Json::array({Json{{"team_id", scorencoId}, {"name", "ZELK"}, {"score", i % 4}},
                                                   Json{{"team_id", 52000 + i}, {"name", "Adversaire"},
                                                        {"score", std::to_string(i % 3)},
                                                        {"logo", "https://x.fr/logo.png"}}})}});
    }
    return Json{{"competitions_event_detail_by_team_id", std::move(list)}};
}

Json makeRanking(int scorencoId)
{
    Json rows = Json::array();
    for (int i = 0; i < 12; ++i) {
        // The requested team takes the sixth row (i is 5, rank 6); the other ids follow the
        // numbering of the opponents in makeDocument.
        rows.push_back(Json{{"team_id", i == 5 ? scorencoId : 52000 + i}, {"name", "Equipe"}, {"win", 5},
                            {"draw", 2}, {"loss", 3}, {"goals_for", 20}, {"goals_against", 12}, {"pts", 17},
                            {"rank", i + 1}});
    }
    return Json{{"season", {{"last_competition_with_ranking", Json::array({Json{{"rankings", rows}}})}}}};
}

void BM_CoachDashboardData(benchmark::State& state)
{
    const QList<CustomTeamEntry> teams = makeTeams();
    const QList<UserEntry> users = makeUsers();
    const QList<EventEntry> events = makeEvents(2000);
    QHash<QString, coach::ScorencoBundle> documents;
    for (int i = 1; i <= 8; ++i) {
        const QString id = QString::number(41000 + i);
        // One document of past fixtures and one of coming fixtures per linked team, built before
        // the loop so that only the computation is timed.
        documents.insert(id, coach::ScorencoBundle{id, makeDocument(41000 + i, 20, -1), makeDocument(41000 + i, 20, 1)});
    }
    // Its only row for a linked team is that of 41007, and the same ranking is handed over for
    // every candidate below.
    const Json ranking = makeRanking(41007);
    // A user without a record sees every event: the largest scope.
    const QString uid = static_cast<int>(state.range(0)) == 0 ? QStringLiteral("uid-nobody") : QStringLiteral("uid-0");
    qsizetype markers = 0;
    for (auto _ : state) {
        const coach::DashboardPlan plan = coach::planDashboard(users, events, teams, uid, kNow);
        // The plan is const, so its markers are copied before the fixtures' markers are added.
        coach::MarkersByDay byDay = plan.markers;
        QList<coach::ScorencoBundle> bundles;
        for (const QString& id : plan.scorencoIds) {
            // Returns a copy, or an empty bundle for an unknown id; the copying is part of the
            // measured time.
            bundles.append(documents.value(id));
        }
        coach::addScorencoMarkers(byDay, bundles, teams);
        QList<coach::EventCardData> cards;
        for (const EventEntry& event : plan.weekEvents) {
            cards.append(coach::EventCardData::fromEvent(event, 12, coach::findTeamForEvent(event, teams)));
        }
        QList<coach::ConvocationCardData> convocations;
        for (const EventEntry& match : plan.convocationTargets) {
            convocations.append(
                coach::ConvocationCardData::fromEvent(nullptr, match, coach::findTeamForEvent(match, teams)));
        }
        coach::sortConvocationCards(convocations);
        std::optional<coach::OverviewData> overview;
        // Without a main team there is no overview. Otherwise the candidates are tried in order
        // and the first that gives one ends the search.
        if (plan.mainTeam != nullptr) {
            for (const QString& id : plan.overviewCandidates) {
                const coach::ScorencoBundle bundle = documents.value(id);
                overview = coach::overviewFromPayloads(coach::mainTeamLabel(*plan.mainTeam), plan.mainTeam->name, id,
                                                       &ranking, &bundle.previous);
                if (overview) {
                    break;
                }
            }
        }
        markers = byDay.size();
        benchmark::DoNotOptimize(overview);
        benchmark::DoNotOptimize(cards.data());
        benchmark::DoNotOptimize(convocations.data());
    }
    state.counters["days"] = static_cast<double>(markers);
}
// Argument 0 runs as a user without a record, 1 as uid-0.
BENCHMARK(BM_CoachDashboardData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CoachRosterData(benchmark::State& state)
{
    const QList<CustomTeamEntry> teams = makeTeams();
    const QList<EventEntry> events = makeEvents(2000);
    QList<PlayerEntry> players;
    for (int i = 0; i < 300; ++i) {
        PlayerEntry p;
        p.id = QString::number(i);
        p.firstName = QStringLiteral("Prenom%1").arg(i);
        p.lastName = QStringLiteral("Nom%1").arg(i % 97);
        p.teamId = QString::number(1 + i % 20);
        // Index i % 20 is the team whose id is 1 + i % 20, so category and team agree: player 6 is
        // in team 7, a Veterans team.
        p.category = teams[i % 20].category;
        p.medicalCertificateDate = i % 3 ? QStringLiteral("2026-09-01") : QString();
        players.append(p);
    }
    UserEntry coach;
    coach.coachTeamIds = {QStringLiteral("7")};
    coach.coachCategories = {QStringLiteral("U11")};
    const QStringList categories = coach_roster::resolveScopedCategories(coach, teams);
    const QStringList teamIds = coach_roster::resolveScopedTeamIds(coach, teams);
    // Needed here to know which events get an attendance answer; the timed loop filters them
    // again.
    const QList<EventEntry> scoped = coach_roster::scopedEvents(events, teams, categories, teamIds);
    // Every scoped event answered by 14 players, 11 present.
    coach_roster::AttendanceIndex attendance;
    for (const EventEntry& event : scoped) {
        AttendanceResponse answer;
        for (int k = 0; k < 14; ++k) {
            AttendanceEntry entry;
            // Steps of 20 modulo 300 give 14 different players of one team: event 1006 starts at
            // player 106, then 126, and ends at 66, all of team 7.
            entry.playerId = QString::number((event.id.toInt() + k * 20) % 300);
            entry.playerName = QStringLiteral("Prenom%1 Nom%2").arg(entry.playerId).arg(entry.playerId.toInt() % 97);
            (k < 11 ? answer.present : answer.absent).append(entry);
        }
        attendance.insert(coach_roster::attendanceKey(event), answer);
    }
    MatchStatsResponse stats;
    for (int i = 0; i < 40; ++i) {
        StatsLeaderEntry leader;
        // Same numbers as a player's name but with NOM in capitals: for i = 14, "Prenom98 NOM1"
        // stands for player 98, "Prenom98 Nom1".
        leader.name = QStringLiteral("Prenom%1 NOM%2").arg(i * 7).arg((i * 7) % 97);
        leader.total = i % 6;
        stats.scorers.append(leader);
        stats.passers.append(leader);
    }
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<AdminPlayerProfileData> roster = coach_roster::rosterPlayers(players, categories, teamIds);
        const QList<EventEntry> events2 = coach_roster::scopedEvents(events, teams, categories, teamIds);
        const coach_roster::RosterResult result =
            coach_roster::buildRoster(roster, events2, attendance, stats, coach_roster::categorySource(categories, coach));
        rows = result.rows.size();
        benchmark::DoNotOptimize(result.stats.totalGoals);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["events"] = static_cast<double>(scoped.size());
}
BENCHMARK(BM_CoachRosterData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, BenchApplication::Core);
}
