#pragma once

#include "common/date_time.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::graph {

enum class GraphMenuKind { TrainingSession, DateMenu, None };

/// "GraphMenuKind.trainingSession", "GraphMenuKind.dateMenu" or "GraphMenuKind.none".
[[nodiscard]] QString toString(GraphMenuKind kind);

/// Which context menu a click on a chart opens: the training session of a row, the day of a
/// date, or none.
struct GraphMenuResolution
{
    GraphMenuKind kind = GraphMenuKind::None;
    std::optional<widget_spec::Json> row{};
    std::optional<common::DateTime> date{};

    bool operator==(const GraphMenuResolution &) const = default;
};

/// On a record axis the first row that names a session ("id", or a key ending ".training.id")
/// and holds a training metric gives its session's menu; on a date axis an x that is a
/// date-time gives the date menu; everything else none.
[[nodiscard]] GraphMenuResolution
resolveGraphMenuFromData(const std::vector<widget_spec::Json> &rows,
                         widget_spec::XAxisType xAxisType,
                         const widget_spec::Json &x);

} // namespace tavrolo::graph
