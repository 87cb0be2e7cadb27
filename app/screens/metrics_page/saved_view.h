#pragma once

#include "common/date_time.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "ui_kit/chart_core/graph_configuration.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::metrics_page {

/// A stored form that cannot be read as saved views (a legacy file or a table row).
class SavedViewFormatError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A named snapshot of the metrics page: its graphs, its filters and its time range.
struct SavedView
{
    QString name{};
    std::vector<chart_core::GraphConfiguration> graphs{};
    std::vector<widget_spec::TavroloFilter> filters{};
    std::optional<widget_spec::TavroloTimeRange> timeRange{};
    common::DateTime createdAt{};
    common::DateTime updatedAt{};

    /// "name", "graphs", "filters", "timeRange" (or null), "createdAt" and "updatedAt" in
    /// milliseconds since the epoch. Also the JSON form.
    [[nodiscard]] widget_spec::Json toMap() const;
    /// Missing keys take their defaults (times: the epoch); a graph, filter or range that cannot
    /// be read throws SavedViewFormatError.
    [[nodiscard]] static SavedView fromMap(const widget_spec::Json &map);

    /// The given parts replaced (none keeps the old one) and updatedAt set to now.
    [[nodiscard]] SavedView
    copyWith(std::optional<std::vector<chart_core::GraphConfiguration>> newGraphs,
             std::optional<std::vector<widget_spec::TavroloFilter>> newFilters,
             std::optional<widget_spec::TavroloTimeRange> newTimeRange) const;

    /// Views are the same view when their names are equal.
    bool operator==(const SavedView &other) const { return name == other.name; }
};

/// The JSON arrays of the table's columns, read back; a text that is not an array of maps
/// throws SavedViewFormatError.
[[nodiscard]] QString graphsToJson(const std::vector<chart_core::GraphConfiguration> &graphs);
[[nodiscard]] QString filtersToJson(const std::vector<widget_spec::TavroloFilter> &filters);
[[nodiscard]] std::vector<chart_core::GraphConfiguration> graphsFromJson(const QString &text);
[[nodiscard]] std::vector<widget_spec::TavroloFilter> filtersFromJson(const QString &text);

} // namespace tavrolo::metrics_page
