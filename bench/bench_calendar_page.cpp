// Switching month on the administration calendar holding a season of 2,000 entries: the month's
// entries filtered, the grid, the mini calendar and the day's agenda rebuilt and the page painted.
// Goal: at most 16 ms per switch.

#include "core/calendar_dates.h"
#include "support/bench_main.h"
#include "pages/calendar/admin_calendar_desktop_page.h"
#include "pages/calendar/calendar_views.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// Times a month change on the calendar page, including drawing it into a picture. season builds
// entries directly as CalendarEvent values, sorted by start, and the page receives them once
// before the loop. Each iteration then changes the month and grabs the page.
QList<calendar::CalendarEvent> season(int count)
{
    std::mt19937 random(5);
    const calendar::EventKind kinds[] = {calendar::EventKind::training, calendar::EventKind::training,
                                         calendar::EventKind::match, calendar::EventKind::repas,
                                         calendar::EventKind::reunion};
    QList<calendar::CalendarEvent> events;
    for (int i = 0; i < count; ++i) {
        calendar::CalendarEvent e;
        e.id = QStringLiteral("bdd_%1_%2").arg(i).arg(i % 20);
        e.start = QDateTime(QDate(2025, 8, 25).addDays(static_cast<int>(random() % 300)),
                            QTime(8 + static_cast<int>(random() % 12), 30));
        // Two of the five slots are training, so it is drawn about twice as often as each other
        // kind.
        e.kind = kinds[random() % 5];
        e.badge = QStringLiteral("ENTRAINEMENT");
        e.title = QStringLiteral("Seance U%1").arg(7 + i % 12);
        e.venue = QStringLiteral("Stade de Orsimont");
        e.timeLabel = e.start.toString(QStringLiteral("HH:mm"));
        e.chipLabel = QStringLiteral("Entrainement\nU%1").arg(7 + i % 12);
        e.category = QStringLiteral("U%1").arg(7 + i % 12);
        e.source = EventEntry{QString::number(i), QString::number(i % 20), QStringLiteral("training")};
        events.append(std::move(e));
    }
    // The days are drawn at random, so the entries are only in time order after this.
    std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return events;
}

void BM_SwitchMonth(benchmark::State& state)
{
    AdminCalendarDesktopPage page({});
    page.resize(1280, 720);
    page.show();
    page.showLoadedEvents(season(2000));
    // Handles the events left by showing and filling the page, so the first iteration does not pay
    // for them.
    QCoreApplication::processEvents();
    int step = 1;
    int moved = 0;
    for (auto _ : state) {
        page.changeMonth(step);
        // Eight steps forward, then eight back to the starting month, and so on.
        if (++moved == 8) { // back and forth over the season
            moved = 0;
            step = -step;
        }
        // Grabbing renders the widget at once, without waiting for a paint event.
        QPixmap picture = page.grab();
        benchmark::DoNotOptimize(picture);
    }
    state.counters["entries"] = 2000;
}
BENCHMARK(BM_SwitchMonth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, BenchApplication::Widgets);
}
