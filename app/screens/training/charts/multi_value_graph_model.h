#pragma once

#include "core/widget_spec/graph_enums.h"
#include "screens/training/charts/chart_rows.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace tavrolo::training {
class TrainingSession;
}

// The multi-value graph's rules as data: its first selection, heights, selection window and
// titles.
namespace tavrolo::training_charts {

/// What a session's graph shows at first.
struct DefaultSelection
{
    /// Every available variable but "hr" and "speed", in order.
    QStringList unselected{};
    /// "speed" on the right axis when it is available.
    QHash<QString, widget_spec::YAxisSide> axisSides{};

    bool operator==(const DefaultSelection &) const = default;
};

[[nodiscard]] DefaultSelection defaultSelection(const QStringList &available);

/// The chart area's height on a scrolling page: 400 for one chart; 200 per visible variable,
/// from 200 to 800, for stacked charts.
[[nodiscard]] int mainGraphHeight(bool showMultipleGraphs, qsizetype visibleCount);

/// The rows strictly between the selection's ends (time-sorted rows); empty without a
/// selection.
[[nodiscard]] std::span<const ChartRow>
selectionWindow(const ChartRows &rows,
                const std::optional<common::DateTime> &start,
                const std::optional<common::DateTime> &end);

/// "Snapshot - 10:00:00 to 10:05:00" (Finnish "Tilannekuva - …" when `finnish`).
[[nodiscard]] QString
snapshotTitle(const common::DateTime &start, const common::DateTime &end, bool finnish = false);

/// The detail window's title: "Snapshot 09:58 - running".
[[nodiscard]] QString snapshotWindowTitle(const training::TrainingSession &session);

/// The prefix followed by the suffix ("_single", "_multi"); none without a prefix.
[[nodiscard]] std::optional<QString> graphChartId(const std::optional<QString> &prefix,
                                                  QStringView suffix);

/// The available metrics not hidden, in their order.
[[nodiscard]] QStringList visibleVariables(const QStringList &available,
                                           const QStringList &unselected);

} // namespace tavrolo::training_charts
