#pragma once

#include "common/date_time.h"
#include "runtime/clock.h"

#include <QByteArray>

#include <chrono>
#include <ctime>
#include <memory>

namespace tavrolo::testing {

/// Shows a fixed "now" on the shared clock for the lifetime of the object.
class ScopedNow final
{
public:
    explicit ScopedNow(const common::DateTime &now)
        : m_clock(std::make_shared<runtime::ManualClock>(now.toQDateTime()))
    {
        runtime::Clock::setShared(m_clock);
    }

    ~ScopedNow() { runtime::Clock::setShared(nullptr); }

    ScopedNow(const ScopedNow &) = delete;
    ScopedNow &operator=(const ScopedNow &) = delete;

    void advance(std::chrono::milliseconds by) { m_clock->advance(by); }

private:
    std::shared_ptr<runtime::ManualClock> m_clock;
};

/// Runs the process in another time zone for the lifetime of the object, then restores the
/// previous one, so no other test sees the change.
class ScopedTimeZone final
{
public:
    explicit ScopedTimeZone(const char *zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }

    ~ScopedTimeZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_previous;
};

} // namespace tavrolo::testing
