/*
 * Turns stored daily efforts into the numbers of the training-load widget. loadPmcData checks the
 * store, awaits the load model and passes it to buildPmcData, which needs no store and works only
 * from the model and the given time. The daily series cover the 28-day window, while the peak is
 * searched in the whole model. Failures come back as results with a message, so the caller has no
 * exception to handle from the read.
 */
#include "screens/home/dashboard_widget/pmc_data.h"

#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/training_load_repository.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <chrono>

namespace tavrolo::home {

namespace {

constexpr std::chrono::seconds modelSpan{31'536'000}; // 365 days
constexpr std::int64_t microsPerDay = 86'400'000'000;

/// The mean of the values at positions max(0, i − span + 1) to i.
std::vector<double> trailingMeans(const std::vector<double> &values, std::size_t span)
{
    std::vector<double> means;
    means.reserve(values.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        // Once the window is full, the value that leaves it is subtracted, so no mean sums its
        // window again. With values 7, 14, 21 and span 2 the means are 7, 10.5 and 17.5. The span
        // must be at least 1, as it can become the divisor.
        if (i >= span) {
            sum -= values[i - span];
        }
        means.push_back(sum / static_cast<double>(std::min(i + 1, span)));
    }
    return means;
}

/// The mean daily effort of the model's last seven days, 0 without days.
double recentLoad(const load::TrainingLoadData &model)
{
    if (model.tsb.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    int count = 0;
    // Walks back from the newest day. A day without an effort adds 0 but still counts, so 70 on
    // one day and six rest days give 10; a model of three days is divided by 3.
    for (auto it = model.tsb.rbegin(); it != model.tsb.rend() && count < 7; ++it, ++count) {
        const auto effort = model.dailyEfforts.find(it->first);
        sum += effort == model.dailyEfforts.end() ? 0.0 : effort->second;
    }
    return sum / count;
}

// Assumes the same load on each coming day, starting from the latest atl and ctl, and takes the
// last predicted value. An empty prediction falls back to the current tsb.
double projectedTsb(double load, int days, const load::TrainingLoadSnapshot &latest)
{
    const std::vector<double> series = load::DailyEffortAggregator::predictTSB(
        std::vector<double>(static_cast<std::size_t>(days), load), latest.atl, latest.ctl);
    return series.empty() ? latest.tsb : series.back();
}

PmcLoadResult failure(QString error)
{
    return PmcLoadResult{.data = std::nullopt, .error = std::move(error)};
}

} // namespace

std::optional<int> PmcData::daysSincePeak(const common::DateTime &now) const
{
    if (!peakDate) {
        return std::nullopt;
    }
    // Integer division drops the started day, so 36 hours after the peak give 1.
    return static_cast<int>(now.difference(*peakDate).count() / microsPerDay);
}

PmcData buildPmcData(const load::TrainingLoadData &model, const common::DateTime &now)
{
    PmcData data;
    const load::TrainingLoadSnapshot latest = model.getLatest();
    data.ctl = latest.ctl;
    data.atl = latest.atl;
    data.tsb = latest.tsb;

    const common::DateTime today = now.toLocal().startOfDay();
    // Counts back from 27 to 0, which puts the oldest day first and today last. The days serve as
    // lookup keys, so they must be local midnights like the model's; a day without an entry gets
    // 0, keeping both vectors the same length.
    for (int back = pmcWindowDays - 1; back >= 0; --back) {
        const common::DateTime day = today.addCalendarDays(-back);
        const auto effort = model.dailyEfforts.find(day);
        data.days.push_back(day);
        data.dailyLoad.push_back(effort == model.dailyEfforts.end() ? 0.0 : effort->second);
    }
    data.trend7 = trailingMeans(data.dailyLoad, 7);
    // The span equals the window length, so nothing ever drops out: each value is the mean of all
    // window days up to that one.
    data.trend28 = trailingMeans(data.dailyLoad, pmcWindowDays);

    const double load = recentLoad(model);
    data.projectedTsb7 = projectedTsb(load, 7, latest);
    data.projectedTsb14 = projectedTsb(load, 14, latest);

    for (const auto &[day, ctl] : model.ctl) {
        // The strict comparison keeps the first of equal peaks: 40, 55, 55 gives the day of the
        // first 55. Starting from 0, a model without a positive value leaves the date unset.
        if (ctl > data.peakCtl) {
            data.peakCtl = ctl;
            data.peakDate = day;
        }
    }
    return data;
}

// Both parameters are taken by value, so the coroutine keeps the store alive while it is
// suspended.
QCoro::Task<PmcLoadResult> loadPmcData(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                       common::DateTime now)
{
    if (!store) {
        co_return failure(QStringLiteral("Database not available"));
    }
    if (!store->isInitialized()) {
        co_return failure(QStringLiteral("Database not initialized"));
    }
    try {
        const samplestore::TrainingLoadRepository repository(store);
        const load::TrainingLoadData model = co_await repository.getTrainingLoadData(
            now, now.subtract(modelSpan), [](const samplestore::DailyEfforts &efforts) {
                return load::DailyEffortAggregator::calculateTrainingLoad(efforts);
            });
        if (model.dailyEfforts.empty()) {
            // Neither data nor error is set, which tells the caller that there is nothing stored
            // yet.
            co_return PmcLoadResult{};
        }
        co_return PmcLoadResult{.data = buildPmcData(model, now), .error = std::nullopt};
    } catch (...) {
        // The details go to the log only; the caller gets the fixed message below.
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        // An exception carries no stack here: its type and text go with the message.
        logging::LogManager::instance().logger().error(QStringLiteral("PMC widget failed to load"),
                                                       error.type + QStringLiteral(": ")
                                                           + error.message);
    }
    co_return failure(QStringLiteral("Failed to load training load data"));
}

} // namespace tavrolo::home
