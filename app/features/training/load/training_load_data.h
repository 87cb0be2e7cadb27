#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <map>

namespace tavrolo::load {

/// Date → value, ordered by instant.
using DatedValues = std::map<common::DateTime, double>;

/// The load numbers of one day.
struct TrainingLoadSnapshot
{
    /// Local midnight of the day.
    common::DateTime date;
    double dailyEffort = 0.0;
    double atl = 0.0;
    double ctl = 0.0;
    double tsb = 0.0;
    double acwr = 0.0;

    /// "date" (local ISO text with milliseconds, no zone), "dailyEffort", "atl", "ctl", "tsb",
    /// "acwr", in this order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// "TrainingLoadSnapshot(date: …, ATL: …, CTL: …, TSB: …)", numbers with one decimal.
    [[nodiscard]] QString toString() const;

    bool operator==(const TrainingLoadSnapshot &) const = default;
};

/// The result of the load calculation: the efforts as given and the four derived series.
struct TrainingLoadData
{
    DatedValues dailyEfforts;
    DatedValues atl;
    DatedValues ctl;
    DatedValues tsb;
    DatedValues acwr;

    /// The latest day of `ctl`; on data without days, "now" with all values 0.
    [[nodiscard]] TrainingLoadSnapshot getLatest() const;

    bool operator==(const TrainingLoadData &) const = default;
};

} // namespace tavrolo::load
