// The baseline of bench/first_frame.sh: an empty QMainWindow, built and started as ZELK is (the
// same build, the program's heap settings, a window of the same size at the same place), that
// reports its first drawn frame with ZELK's probe line when ZELK_STARTUP_PROBE is set:
//   zelk-startup-probe first-frame monotonic_ns=<CLOCK_MONOTONIC> rss_kb=<resident set>

#include "core/heap_release.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

class Surface : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_reported && !qEnvironmentVariableIsEmpty("ZELK_STARTUP_PROBE")) {
            m_reported = true;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::fprintf(stderr, "zelk-startup-probe first-frame monotonic_ns=%lld rss_kb=%ld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                         residentKiB());
            std::fflush(stderr);
        }
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv)
{
    heap_release::tuneForLargeReads();
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Football Club Valbrune Orsimont"));
    window.setCentralWidget(new Surface);
    window.setGeometry(QRect(QPoint(10, 10), QSize(1280, 720)));
    window.show();
    return application.exec();
}
