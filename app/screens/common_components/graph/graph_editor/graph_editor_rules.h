#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/chart_core/graph_configuration.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::graph {

/// Which columns of the graph editor are shown.
enum class GraphEditorSection { All, Display, Metrics };

/// The small-screen height choices, in this order.
enum class MobileWidgetHeight { Compact, Normal, Tall };

/// The small-screen rows a height choice writes: 2, 4 or 6.
[[nodiscard]] int mobileHeightRows(MobileWidgetHeight height);
/// A missing height reads Normal; up to 2 Compact, 3 and 4 Normal, from 5 Tall.
[[nodiscard]] MobileWidgetHeight mobileHeightFromRows(std::optional<int> rows);
/// The widget definition with only its layout's small-screen height set to the choice.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
withMobileHeight(const widget_spec::TavroloWidgetSpecV2 &spec, MobileWidgetHeight height);

/// Date, week and month.
[[nodiscard]] bool isCalendarAxis(widget_spec::XAxisType axis);

/// The mobile x-axis control: "Other" is shown for a non-calendar axis or while the flag is set;
/// the dropdown then holds the stored axis only when that is not a calendar axis.
struct MobileXAxisChoice
{
    std::optional<widget_spec::XAxisType> segment; // none means "Other"
    std::optional<widget_spec::XAxisType> otherDropdownValue;
};

[[nodiscard]] MobileXAxisChoice mobileXAxisChoice(widget_spec::XAxisType stored, bool otherFlag);

/// Whether a change keeps the inline dataset: with no query metrics exactly when the dataset
/// has no value field, else when every query metric's key and metric name a value field.
[[nodiscard]] bool preservesInlineChartData(const widget_spec::InlineDatasetData &data,
                                            const std::vector<widget_spec::QueryMetric> &metrics);

/// The widget definition the configuration gives: a basic chart presentation of its series and
/// switches, and a metrics query (on the former query's template) unless the inline data is kept.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
specFromGraphConfig(const widget_spec::TavroloWidgetSpecV2 &spec,
                    const chart_core::GraphConfiguration &config);

/// Line, smooth line, area and point series can be compared.
[[nodiscard]] bool isComparableSeriesType(widget_spec::GraphType type);
[[nodiscard]] QStringList
comparableSeriesKeys(const std::vector<widget_spec::TavroloVariable> &series);
/// The configuration with the difference display switched; turning it on with fewer than two
/// keys stores the first comparable key and the first other one (or the second comparable).
[[nodiscard]] chart_core::GraphConfiguration
withDifferenceShown(const chart_core::GraphConfiguration &config, bool shown);
/// The stored pair of a choice: A if set, then B if set and different from A.
[[nodiscard]] QStringList differencePair(const std::optional<QString> &a,
                                         const std::optional<QString> &b);

/// Turning correlations on picks the heatmap mode, off the mode none.
[[nodiscard]] chart_core::GraphConfiguration
withCorrelationsShown(const chart_core::GraphConfiguration &config, bool shown);
/// The series name, else its metric in words; empty when it has neither (no checkbox).
[[nodiscard]] QString seriesDisplayLabel(const widget_spec::TavroloVariable &series);
[[nodiscard]] QStringList
toggledCorrelationMetric(const QStringList &selected, const QString &label, bool checked);

/// A blank line series at the given position under the key and colour.
[[nodiscard]] widget_spec::TavroloVariable
blankSeries(QString key, widget_spec::ArgbColor color, int position);
/// The series with the key swapped (place and position) with its neighbour above (-1) or
/// below (+1); unchanged at the ends or for an unknown key.
[[nodiscard]] std::vector<widget_spec::TavroloVariable>
movedSeries(std::vector<widget_spec::TavroloVariable> series, const QString &key, int direction);
/// The series with a copy of the keyed one appended (fresh keys, a new colour, position the
/// former count); none for an unknown key.
[[nodiscard]] std::optional<std::vector<widget_spec::TavroloVariable>>
withSeriesCopy(const std::vector<widget_spec::TavroloVariable> &series, const QString &key);
/// Every series with the key loses its own time range.
[[nodiscard]] std::vector<widget_spec::TavroloVariable>
seriesWithoutTimeRange(std::vector<widget_spec::TavroloVariable> series, const QString &key);

/// The comparable keys a difference dropdown offers: all but the other dropdown's key.
[[nodiscard]] QStringList differenceChoices(const std::vector<widget_spec::TavroloVariable> &series,
                                            const std::optional<QString> &otherKey);
/// A key's label in the difference dropdowns: its series' name or metric; a key of no
/// comparable series takes the first comparable series' label.
[[nodiscard]] QString differenceKeyLabel(const std::vector<widget_spec::TavroloVariable> &series,
                                         const QString &key);

/// The graph's own range, else a custom range of the 30 days before now (shown, not stored).
[[nodiscard]] widget_spec::TavroloTimeRange
shownGraphTimeRange(const std::optional<widget_spec::TavroloTimeRange> &range,
                    common::DateTime now);

/// The x-axis labels: the wide dropdown's ("IntraDay"), the narrow ones' ("Intraday" / "Päivän
/// sisällä"), which the interactive card uses too.
[[nodiscard]] QString xAxisDesktopLabel(widget_spec::XAxisType axis);
[[nodiscard]] QString xAxisMobileLabel(widget_spec::XAxisType axis, bool finnish);
/// Every x axis, in order.
[[nodiscard]] std::vector<widget_spec::XAxisType> allXAxisTypes();
/// The non-calendar axes of the narrow "Other" dropdown.
[[nodiscard]] std::vector<widget_spec::XAxisType> otherXAxisTypes();

/// Side by side (display 11 : metrics 9) for all sections when split is asked or from 980 px.
[[nodiscard]] bool editorColumnsSideBySide(GraphEditorSection section, bool split, int width);

} // namespace tavrolo::graph
