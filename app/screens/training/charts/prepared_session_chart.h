#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/multi_value_chart_inputs.h"
#include "screens/training/charts/single_chart_model.h"

#include <QHash>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <vector>

namespace tavrolo::training_charts {

/// What a session chart draws, worked out from the samples once: built off the window thread,
/// so that the chart's widgets only pick from it.
struct PreparedSessionChart
{
    /// Sorted by time.
    std::shared_ptr<const ChartRows> rows = std::make_shared<const ChartRows>();
    /// Every row's x: the hover controller's.
    std::vector<double> xValues{};
    /// The variables some lap has samples of, in canonical order.
    QStringList available{};
    /// By variable in canonical order: its finite values as points in row order.
    std::array<std::vector<chart_core::ChartSpot>, chartVariableCount> spots{};
};

/// From rows built already (the session's chart rows).
[[nodiscard]] PreparedSessionChart prepareSessionChart(std::shared_ptr<const ChartRows> rows,
                                                       const training::TrainingSession &session);

/// From the session's samples: its rows built anew.
[[nodiscard]] PreparedSessionChart prepareSessionChart(const training::TrainingSession &session);

/// Worked out on the pool; on the caller's thread without one.
[[nodiscard]] QCoro::Task<std::shared_ptr<const PreparedSessionChart>>
prepareSessionChartOnPool(std::shared_ptr<runtime::WorkerPool> pool,
                          training::TrainingSession session);

/// One series per visible variable that has points, in the order given: what seriesConfigs
/// gives for the prepared rows.
[[nodiscard]] std::vector<SeriesConfig> seriesConfigs(const PreparedSessionChart &prepared,
                                                      const QStringList &visibleVariables,
                                                      const QHash<QString, YAxisSide> &sides);

/// The x values of a chart's hover controller: the prepared ones, else every row's.
[[nodiscard]] std::vector<double> chartXValues(const MultiValueChartInputs &inputs);

/// A chart's series of the variables: from the prepared points, else from the rows.
[[nodiscard]] std::vector<SeriesConfig> chartSeriesConfigs(const MultiValueChartInputs &inputs,
                                                           const QStringList &variables,
                                                           const QHash<QString, YAxisSide> &sides);

} // namespace tavrolo::training_charts
