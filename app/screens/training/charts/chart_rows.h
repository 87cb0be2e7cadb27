#pragma once

#include "common/date_time.h"
#include "screens/training/charts/chart_variables.h"

#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_charts {

/// One sample instant of one lap with the value of every chart variable there.
struct ChartRow
{
    common::DateTime timestamp{};
    /// By variable in canonical order; speed in km/h, none where the lap has no sample.
    std::array<std::optional<double>, chartVariableCount> values{};
    /// The lap's position over all sub-sessions' laps in order.
    int lapIndex = 0;

    /// The row's x on every session chart: epoch milliseconds.
    [[nodiscard]] double x() const
    {
        return static_cast<double>(timestamp.microsecondsSinceEpoch()) / 1000.0;
    }

    [[nodiscard]] const std::optional<double> &value(ChartVariable variable) const
    {
        return values[static_cast<std::size_t>(variable)];
    }

    bool operator==(const ChartRow &) const = default;
};

using ChartRows = std::vector<ChartRow>;

/// The session's chart rows sorted by time, built anew.
[[nodiscard]] ChartRows buildChartRows(const training::TrainingSession &session);

/// The session's chart rows, built once per session: calls with the same session (or a copy
/// sharing its samples) get the same rows.
[[nodiscard]] std::shared_ptr<const ChartRows>
prepareChartData(const training::TrainingSession &session);

/// Takes rows built elsewhere (off the window thread) as the session's: prepareChartData gives
/// them to later calls with the session. On the window thread.
void rememberChartData(const training::TrainingSession &session,
                       std::shared_ptr<const ChartRows> rows);

/// The identity of a session's samples: the storage of every charted series of every lap, so
/// equal while the samples are shared. Meaningful while a session holding them is alive.
[[nodiscard]] std::vector<const void *>
chartSamplesIdentity(const training::TrainingSession &session);

/// The keys of the variables some lap has samples of, in canonical order.
[[nodiscard]] QStringList availableVariables(const training::TrainingSession &session);

} // namespace tavrolo::training_charts
