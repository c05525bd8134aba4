#pragma once

#include "core/date_read.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Sets the process's time zone while it lives (the TZ variable, then the C library's tzset, then the
// zone the date reader keeps), and puts the previous one back. Local-time conversions follow at once,
// so one test run can check the same cases in several zones:
//
//   const TimeZoneScope zone("UTC");
class TimeZoneScope {
public:
    explicit TimeZoneScope(const QByteArray& zone)
        : m_previous(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
        dates::resetLocalZone();
    }
    ~TimeZoneScope()
    {
        if (m_wasSet) {
            qputenv("TZ", m_previous);
        } else {
            qunsetenv("TZ");
        }
        tzset();
        dates::resetLocalZone();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray m_previous;
    bool m_wasSet;
};

// The two zones the date tests run in: one with changes of the clocks, one without.
inline constexpr const char* kParisZone = "Europe/Paris";
inline constexpr const char* kUtcZone = "UTC";
