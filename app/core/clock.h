#pragma once

#include <QDateTime>
#include <functional>

// "Now" for every rule that depends on the time of day or on elapsed time. Tests replace it to
// make expiry, periods and calendars deterministic.
namespace Clock {
QDateTime now();
void setNowProvider(std::function<QDateTime()> provider);
void resetNowProvider();
} // namespace Clock
