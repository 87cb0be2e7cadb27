#pragma once

#include "common/date_time.h"

#include <QDate>

#include <cstdint>
#include <vector>

namespace tavrolo::load::internal {

/// Local calendar dates of instants and local midnights of dates within one span of time,
/// from the system zone's offset changes looked up once for the span. Gives what
/// DateTime::date() and DateTime::local() give, without a zone lookup per day; when the
/// zone's transition list does not match the local clock it answers through DateTime itself.
class LocalDayCalendar final
{
public:
    /// Covers the days from a little before `first` to a little after `last`.
    LocalDayCalendar(const common::DateTime &first, const common::DateTime &last);

    /// The calendar date the value's own fields name (UTC fields for a UTC value).
    [[nodiscard]] QDate dateOf(const common::DateTime &value) const;
    /// Local midnight of the date (past a DST gap when midnight falls into one).
    [[nodiscard]] common::DateTime midnightOf(const QDate &date) const;

private:
    struct Change
    {
        std::int64_t atMicros;
        std::int64_t offsetMicros;
    };

    [[nodiscard]] std::int64_t offsetAt(std::int64_t micros) const;
    [[nodiscard]] bool matchesLocalClock() const;

    std::int64_t m_firstMicros = 0;
    std::int64_t m_lastMicros = 0;
    std::int64_t m_initialOffset = 0;
    std::vector<Change> m_changes;
    bool m_usable = false;
};

} // namespace tavrolo::load::internal
