/*
 * Gives the current date-time from the installed provider, or from the system clock while that
 * std::function is empty.
 */
#include "core/clock.h"

namespace {
std::function<QDateTime()>& provider()
{
    static std::function<QDateTime()> p;
    return p;
}
} // namespace

QDateTime Clock::now()
{
    const auto& p = provider();
    return p ? p() : QDateTime::currentDateTime();
}

void Clock::setNowProvider(std::function<QDateTime()> provider_)
{
    provider() = std::move(provider_);
}

void Clock::resetNowProvider()
{
    provider() = nullptr;
}
