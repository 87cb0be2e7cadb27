#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/kit/blocks/data_table_markers.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::session_routes {
struct TagModel;
}

// The pure rules of the dashboard tile and its content views.
namespace tavrolo::home {

/// The tag a tile or content view finds its controller under: the given tag, else the id.
[[nodiscard]] QString widgetControllerTag(const QString &widgetId,
                                          const std::optional<QString> &controllerTag);

/// The definition as the views that look their controller up by the widget's id must see it:
/// with the controller's tag as its id. A preview's own tag thus never reaches the dashboard's
/// controller of the same id.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
specUnderTag(const widget_spec::TavroloWidgetSpecV2 &spec,
             const std::optional<QString> &controllerTag);

/// How the tile frames its content.
struct TileChrome
{
    bool card = false;
    bool header = false;
    /// The mouse wheel over the content hands over to the page at the content's edges.
    bool wheelHandoff = false;
};

/// hasController: the view has a query controller; hideHeader: the controller's definition
/// hides it.
[[nodiscard]] TileChrome
tileChrome(const widget_spec::TavroloWidgetSpecV2 &spec, bool hasController, bool hideHeader);

/// What an empty dashboard widget says while no training session is stored at all.
[[nodiscard]] QString noTrainingSessionsStoredText();

/// Whether every metric the widget's query reads is a training session's ("training.…", or
/// with its source first, "garmin.training.…"): custom, sleep and other metrics are not.
[[nodiscard]] bool readsTrainingSessionsOnly(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The text of a table without rows; `sessionsStored` false: no training session is stored at
/// all, so no range, filter or column would show one.
[[nodiscard]] QString emptyTableText(metric_query::DomainType domain, bool sessionsStored = true);

/// The table's columns, "tags" added at the end when the tags are on and it is missing.
[[nodiscard]] QStringList tableColumns(const std::vector<QString> &columns, bool showTags);

/// The tags as the table shows them: the custom name unless empty, else the type code; grey
/// for a colour that does not parse.
[[nodiscard]] std::vector<kit::TavroloDataTableTag>
tableTags(const std::vector<session_routes::TagModel> &tags);

/// The chart a training table's column opens.
struct ColumnChart
{
    /// "domain.column".
    QString variable;
    /// The part after the last ".".
    QString fieldName;
    /// "Graph: " and the field name.
    QString title;
};

/// None for the columns without a chart ("tags", "position_samples").
[[nodiscard]] std::optional<ColumnChart> columnChartOf(const QString &column);

} // namespace tavrolo::home
