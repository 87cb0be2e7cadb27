#include "features/sleep/sleep_nights_access.h"

#include "features/sleep/sleep_queries.h"

#include <QDate>

namespace tavrolo::sleep {

SleepNightsAccess::SleepNightsAccess(SleepServices services)
    : m_services(std::move(services))
{}

QCoro::Task<std::vector<health_services::SleepNight>> SleepNightsAccess::getSleepForRange(
    common::DateTime start, common::DateTime end, bool longSleepOnly)
{
    // Copied before the first suspension: the access may be gone when the query resumes.
    const SleepServices services = m_services;
    // Arguments are named before the suspension: g++ 12 destroys temporaries of a co_await
    // expression twice.
    const SleepRangeOptions options{.longSleepOnly = longSleepOnly};
    // The providers' rows are read by different times (a Polar night by its start, the evening
    // before its date; the others by their end): a day around the range is read, and the nights
    // whose date lies in its days are kept.
    const QDate first = start.date();
    const QDate last = end.date();
    const std::vector<Sleep> nights = co_await sleep::getSleepForRange(
        services, start.addCalendarDays(-1), end.addCalendarDays(1), options);
    std::vector<health_services::SleepNight> listed;
    listed.reserve(nights.size());
    for (const Sleep &night : nights) {
        const QDate day = night->date.date();
        if (day < first || day > last)
            continue;
        listed.push_back({.providerLabel = night.providerLabel(),
                          .date = night->date,
                          .id = night->id,
                          .integration = night->integration});
    }
    co_return listed;
}

} // namespace tavrolo::sleep
