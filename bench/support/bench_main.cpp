#include "bench_main.h"

#include "core/heap_release.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

int runBenchmarks(int argc, char** argv, BenchApplication application)
{
    // The program's heap settings, so that allocation-heavy work costs here what it costs there.
    heap_release::tuneForLargeReads();
    // ZELK_BENCH_NO_TZ=1 measures what a machine without the variable gets (Windows).
    if (std::getenv("ZELK_BENCH_NO_TZ") != nullptr) {
        ::unsetenv("TZ");
    } else if (std::getenv("TZ") == nullptr) {
        ::setenv("TZ", ":/etc/localtime", 0);
    }
    std::unique_ptr<QCoreApplication> app;
    if (application == BenchApplication::Widgets) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        }
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Screens that keep preferences (seen stamps, chosen filters) write them here, not in the
    // user's own store.
    QTemporaryDir settingsDir;
    QCoreApplication::setOrganizationName(QStringLiteral("zelk-bench"));
    QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
