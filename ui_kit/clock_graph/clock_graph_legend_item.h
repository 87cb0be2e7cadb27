#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

namespace tavrolo::clock_graph {

/// One legend entry: a series, its colour and its average time of day ("06:30", or empty).
struct ClockGraphLegendItem
{
    QString variable{};
    widget_spec::ArgbColor color{};
    QString averageTime{};

    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ClockGraphLegendItem &) const = default;
};

std::size_t qHash(const ClockGraphLegendItem &item, std::size_t seed = 0);

} // namespace tavrolo::clock_graph
