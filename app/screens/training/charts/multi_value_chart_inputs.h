#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/graph_enums.h"
#include "features/training/model/training_session.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/multi_value_graph_x_range.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_charts {

class SessionDetailsSource;
struct PreparedSessionChart;

using widget_spec::ArgbColor;
using widget_spec::YAxisSide;

/// What a multi-value chart (one chart or the stacked charts) shows; fixed for its lifetime.
struct MultiValueChartInputs
{
    std::shared_ptr<const ChartRows> rows{};
    /// The rows' x values and series worked out already; taken from the rows when none.
    std::shared_ptr<const PreparedSessionChart> prepared{};
    /// The first row's time: the zero of every elapsed text.
    common::DateTime startTime{};
    training::TrainingSession session;
    std::vector<ArgbColor> lapColors{};
    QStringList visibleVariables{};
    /// Left where a variable has no entry.
    QHash<QString, YAxisSide> variableAxisSides{};
    std::optional<common::DateTime> selectionStart{};
    std::optional<common::DateTime> selectionEnd{};
    std::optional<common::DateTime> trimStart{};
    std::optional<common::DateTime> trimEnd{};
    std::function<void(const common::DateTime &)> onCurrentTimeChanged{};
    std::shared_ptr<const SessionDetailsSource> details{};
    /// The graph's zoom; the points' span when none.
    std::shared_ptr<const MultiValueGraphXRange> xRange{};
    bool isMobile = false;
    std::shared_ptr<training_providers::TrainingChartsSyncService> chartsSyncService{};
    /// The chart's id on the hover bus; hovers are shared only with a sync service and an id.
    std::optional<QString> syncChartId{};
};

} // namespace tavrolo::training_charts
