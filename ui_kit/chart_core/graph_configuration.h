#pragma once

#include "core/widget_spec/chart_enums.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_variable.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::chart_core {

struct GraphConfigurationChange;

/// The configuration of one chart: its series, x axis, axis and legend options, filters, time
/// range and the switches of its optional features. Its map form is also its JSON form.
struct GraphConfiguration
{
    QString id{};
    /// Read from old maps, never written.
    widget_spec::BaseGraphType baseGraphType = widget_spec::BaseGraphType::Basic;
    widget_spec::CoordinatesType coordinatesType = widget_spec::CoordinatesType::Box;
    std::vector<widget_spec::TavroloVariable> metrics{};
    widget_spec::XAxisType xAxisType = widget_spec::XAxisType::Date;
    /// The row field of a category axis.
    std::optional<QString> xAxis{};
    std::optional<QString> stackedColumn{};
    bool startYAxisFromZero = true;
    int position = 0;
    bool showLegend = true;
    widget_spec::GraphLegendStyle legendStyle = widget_spec::GraphLegendStyle::Classic;
    bool showYLabels = true;
    bool showXLabels = true;
    std::vector<widget_spec::TavroloFilter> filters{};
    std::optional<widget_spec::TavroloTimeRange> timeRange{};
    bool periodOverPeriodComparison = false;
    bool fillBetweenPeriodOverPeriod = false;
    QStringList differenceSeriesKeys{};
    bool showCorrelations = false;
    widget_spec::CorrelationMode correlationMode = widget_spec::CorrelationMode::None;
    QStringList selectedCorrelationMetrics{};
    bool showTags = false;
    bool showMissingPoints = false;

    /// At most this many series are read from a map.
    static constexpr std::size_t maxSeriesCount = 64;

    /// Missing or null keys take their defaults; series come from "metrics" (older maps:
    /// "variables"), the range from "timeRange" (older maps: "datetimerange"). Fails on a value
    /// of another JSON type, on more than maxSeriesCount series or maxFilterCount filters, and
    /// with the errors of the series, filter and time range readers.
    [[nodiscard]] static widget_spec::ReadResult<GraphConfiguration>
    fromMap(const widget_spec::Json &map);
    /// Twenty-two entries; `baseGraphType` is not written.
    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toJson() const;

    /// A copy with the given fields replaced; fields not given (and those copyWith cannot
    /// change) keep their values.
    [[nodiscard]] GraphConfiguration copyWith(const GraphConfigurationChange &change) const;

    [[nodiscard]] QString toString() const;

    bool operator==(const GraphConfiguration &) const = default;
};

/// Covers the fields equality compares, the lists element by element in order.
std::size_t qHash(const GraphConfiguration &configuration, std::size_t seed = 0);

/// The fields GraphConfiguration::copyWith can replace; unset ones stay as they are.
struct GraphConfigurationChange
{
    std::optional<QString> id{};
    std::optional<std::vector<widget_spec::TavroloVariable>> metrics{};
    std::optional<widget_spec::XAxisType> xAxisType{};
    std::optional<QString> xAxis{};
    std::optional<bool> startYAxisFromZero{};
    std::optional<int> position{};
    std::optional<bool> showLegend{};
    std::optional<std::vector<widget_spec::TavroloFilter>> filters{};
    std::optional<widget_spec::TavroloTimeRange> timeRange{};
    std::optional<bool> periodOverPeriodComparison{};
    std::optional<bool> fillBetweenPeriodOverPeriod{};
    std::optional<QStringList> differenceSeriesKeys{};
    std::optional<bool> showCorrelations{};
    std::optional<widget_spec::CorrelationMode> correlationMode{};
    std::optional<QStringList> selectedCorrelationMetrics{};
    std::optional<bool> showTags{};
    std::optional<bool> showMissingPoints{};
};

} // namespace tavrolo::chart_core
