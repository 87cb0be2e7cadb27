#pragma once

#include "common/date_time.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <memory>
#include <type_traits>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// Local calendar day (local midnight) → that day's total effort. Days without effort scores
/// have no entry.
using DailyEfforts = std::map<common::DateTime, double>;

/// Daily efforts for the training-load model, computed inside the sample store from the
/// stored effort scores.
class TrainingLoadRepository final
{
public:
    /// The days read before the first day of interest, so the load model is warmed up.
    static constexpr std::chrono::seconds warmUp{5'184'000}; // 60 days

    explicit TrainingLoadRepository(std::shared_ptr<AbstractDuckDbService> service)
        : m_service(std::move(service))
    {}

    /// Per local day (split at each day's own local midnight) the sum over sessions of the
    /// effort each made that day: what its cumulative effort series rose (the series restarts
    /// at each lap). A lap across midnight splits its effort between the days, and a session's
    /// days add up to its total. Both bounds are inclusive.
    /// Throws SampleStoreStateError "DuckDB is not initialized" or the query's failure.
    QCoro::Task<DailyEfforts> getDailyEfforts(common::DateTime startDate,
                                              common::DateTime endDate) const;

    /// The daily efforts from warmUp before start up to end, handed to the training-load
    /// calculation (calculate(const DailyEfforts &) → the load data).
    template<typename Calculate>
    auto
    getTrainingLoadData(common::DateTime end, common::DateTime start, Calculate calculate) const
        -> QCoro::Task<std::invoke_result_t<Calculate &, const DailyEfforts &>>
    {
        const DailyEfforts efforts = co_await getDailyEfforts(start.subtract(warmUp), end);
        co_return calculate(efforts);
    }

private:
    std::shared_ptr<AbstractDuckDbService> m_service;
};

} // namespace tavrolo::samplestore
