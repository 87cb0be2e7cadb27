#pragma once

#include "common/date_time.h"
#include "features/training/load/training_load_data.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::home {

/// What the training-load widget shows: the model's last day, the 28 days ending today with
/// their trends, the projected form and the peak fitness.
struct PmcData
{
    double ctl = 0.0;
    double atl = 0.0;
    double tsb = 0.0;
    /// Local midnights, oldest first; the last one is today.
    std::vector<common::DateTime> days;
    std::vector<double> dailyLoad;
    std::vector<double> trend7;
    std::vector<double> trend28;
    double projectedTsb7 = 0.0;
    double projectedTsb14 = 0.0;
    /// 0 when no day has a positive fitness.
    double peakCtl = 0.0;
    std::optional<common::DateTime> peakDate;

    /// Whole days from the peak to now; none without a peak.
    [[nodiscard]] std::optional<int> daysSincePeak(const common::DateTime &now) const;

    bool operator==(const PmcData &) const = default;
};

/// One load: data to show, nothing (no effort stored) or an error.
struct PmcLoadResult
{
    std::optional<PmcData> data;
    std::optional<QString> error;
};

/// The days of the window.
inline constexpr int pmcWindowDays = 28;

/// The shown numbers of a load model at `now`. The window steps calendar days in local time,
/// so a day across a daylight-saving change still finds its effort.
[[nodiscard]] PmcData buildPmcData(const load::TrainingLoadData &model,
                                   const common::DateTime &now);

/// Reads a year of daily efforts (with the store's warm-up before it) and builds the data.
/// Errors are results: no store, a store not initialised, or a failed read (logged).
[[nodiscard]] QCoro::Task<PmcLoadResult>
loadPmcData(std::shared_ptr<samplestore::AbstractDuckDbService> store, common::DateTime now);

} // namespace tavrolo::home
