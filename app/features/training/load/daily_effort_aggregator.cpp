#include "features/training/load/daily_effort_aggregator.h"

#include <QDate>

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
    std::map<QDate, double> sums;
    for (const auto &[date, effort] : dailyEfforts) {
        sums[date.date()] += effort;
    }
    EffortDays result;
    if (sums.empty()) {
        return result;
    }
    const QDate first = sums.begin()->first;
    const qint64 count = first.daysTo(sums.rbegin()->first) + 1;
    result.days.reserve(static_cast<std::size_t>(count));
    result.efforts.reserve(static_cast<std::size_t>(count));
    auto next = sums.begin();
    // Stepping calendar dates (not 24-hour steps) keeps one entry per day across DST changes.
    for (QDate day = first; result.days.size() < static_cast<std::size_t>(count);
         day = day.addDays(1)) {
        result.days.push_back(common::DateTime::local(day.year(), day.month(), day.day()));
        double effort = 0.0;
        if (next != sums.end() && next->first == day) {
            effort = next->second;
            ++next;
        }
        result.efforts.push_back(effort);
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

double valueOn(const DatedValues &values, const common::DateTime &date)
{
    const auto found = values.find(date);
    return found == values.end() ? 0.0 : found->second;
}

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
    for (const auto &[date, fitness] : ctl) {
        result.emplace_hint(result.end(), date, fitness - valueOn(atl, date));
    }
    return result;
}

DatedValues DailyEffortAggregator::calculateACWR(const DatedValues &atl, const DatedValues &ctl)
{
    DatedValues result;
    for (const auto &[date, fatigue] : atl) {
        const double fitness = valueOn(ctl, date);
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
