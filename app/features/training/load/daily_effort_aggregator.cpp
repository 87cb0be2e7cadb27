#include "features/training/load/daily_effort_aggregator.h"

#include "features/training/load/internal/local_day_calendar.h"

#include <QDate>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace tavrolo::load {

namespace {

/// Every calendar day from the first to the last effort with that day's summed effort.
struct EffortDays
{
    std::vector<common::DateTime> days;
    std::vector<double> efforts;
};

// Each entry belongs to the calendar day its own fields name (a UTC date-time to its UTC
// date), which then becomes that day's local midnight.
EffortDays normalise(const DatedValues &dailyEfforts)
{
    EffortDays result;
    if (dailyEfforts.empty()) {
        return result;
    }
    const internal::LocalDayCalendar calendar(dailyEfforts.begin()->first,
                                              dailyEfforts.rbegin()->first);
    std::vector<std::pair<qint64, double>> entries;
    entries.reserve(dailyEfforts.size());
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (const auto &[date, effort] : dailyEfforts) {
        const qint64 day = calendar.dateOf(date).toJulianDay();
        first = std::min(first, day);
        last = std::max(last, day);
        entries.emplace_back(day, effort);
    }
    const auto count = static_cast<std::size_t>(last - first + 1);
    result.efforts.assign(count, 0.0);
    for (const auto &[day, effort] : entries) {
        result.efforts[static_cast<std::size_t>(day - first)] += effort;
    }
    // Stepping calendar dates (not 24-hour steps) keeps one entry per day across DST changes.
    result.days.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        result.days.push_back(
            calendar.midnightOf(QDate::fromJulianDay(first + static_cast<qint64>(i))));
    }
    return result;
}

DatedValues movingAverage(const EffortDays &input, int days)
{
    DatedValues result;
    const double weight = 2.0 / (days + 1.0);
    double average = 0.0;
    for (std::size_t i = 0; i < input.days.size(); ++i) {
        const double effort = input.efforts[i];
        average = i == 0 ? effort : effort * weight + average * (1.0 - weight);
        result.emplace_hint(result.end(), input.days[i], average);
    }
    return result;
}

/// Walks one series in date order and answers the value of each later-or-equal date asked
/// for: both series are sorted, so a merge walk replaces a lookup per day.
class SortedLookup
{
public:
    explicit SortedLookup(const DatedValues &values)
        : m_position(values.begin())
        , m_end(values.end())
    {}

    /// The value on `date`, 0 when the series has none; dates must be asked in order.
    double valueOn(const common::DateTime &date)
    {
        while (m_position != m_end && m_position->first < date) {
            ++m_position;
        }
        return m_position != m_end && !(date < m_position->first) ? m_position->second : 0.0;
    }

private:
    DatedValues::const_iterator m_position;
    DatedValues::const_iterator m_end;
};

} // namespace

TrainingLoadData DailyEffortAggregator::calculateTrainingLoad(const DatedValues &dailyEfforts)
{
    const EffortDays days = normalise(dailyEfforts);
    TrainingLoadData data;
    data.dailyEfforts = dailyEfforts;
    data.atl = movingAverage(days, atlDays);
    data.ctl = movingAverage(days, ctlDays);
    data.tsb = calculateTSB(data.atl, data.ctl);
    data.acwr = calculateACWR(data.atl, data.ctl);
    return data;
}

DatedValues DailyEffortAggregator::calculateEMA(const DatedValues &dailyEfforts, int days)
{
    return movingAverage(normalise(dailyEfforts), days);
}

DatedValues DailyEffortAggregator::calculateATL(const DatedValues &dailyEfforts)
{
    return calculateEMA(dailyEfforts, atlDays);
}

DatedValues DailyEffortAggregator::calculateCTL(const DatedValues &dailyEfforts)
{
    return calculateEMA(dailyEfforts, ctlDays);
}

DatedValues DailyEffortAggregator::calculateTSB(const DatedValues &atl, const DatedValues &ctl)
{
    DatedValues result;
    SortedLookup fatigue(atl);
    for (const auto &[date, fitness] : ctl) {
        result.emplace_hint(result.end(), date, fitness - fatigue.valueOn(date));
    }
    return result;
}

DatedValues DailyEffortAggregator::calculateACWR(const DatedValues &atl, const DatedValues &ctl)
{
    DatedValues result;
    SortedLookup fitnessOn(ctl);
    for (const auto &[date, fatigue] : atl) {
        const double fitness = fitnessOn.valueOn(date);
        result.emplace_hint(result.end(), date, fitness > 0.0 ? fatigue / fitness : 0.0);
    }
    return result;
}

std::vector<double> DailyEffortAggregator::predictTSB(const std::vector<double> &plannedEfforts,
                                                      double currentAtl,
                                                      double currentCtl)
{
    const double atlWeight = 2.0 / (atlDays + 1.0);
    const double ctlWeight = 2.0 / (ctlDays + 1.0);
    std::vector<double> result;
    result.reserve(plannedEfforts.size());
    double atl = currentAtl;
    double ctl = currentCtl;
    for (const double effort : plannedEfforts) {
        ctl = effort * ctlWeight + ctl * (1.0 - ctlWeight);
        atl = effort * atlWeight + atl * (1.0 - atlWeight);
        result.push_back(ctl - atl);
    }
    return result;
}

} // namespace tavrolo::load
