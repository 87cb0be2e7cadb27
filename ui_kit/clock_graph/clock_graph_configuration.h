#pragma once

#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_filter.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::clock_graph {

using widget_spec::ClockFormat;
using widget_spec::ClockGraphDisplayMode;
using widget_spec::ClockGraphViewMode;

/// The settings of one clock graph. The widget's controller fills it from the clock graph
/// presentation of the widget's definition; the filters, numbers, ticks and labels flags keep
/// their defaults everywhere, and custom colours are always written as null.
struct ClockGraphConfiguration
{
    /// The dashboard widget the clock belongs to.
    QString id{};
    ClockFormat clockFormat = ClockFormat::Hour24;
    std::vector<widget_spec::TavroloFilter> filters{};
    bool showNumbers = true;
    bool showTicks = true;
    bool showLabels = false;
    std::optional<ClockGraphViewMode> viewMode{};
    ClockGraphDisplayMode displayMode = ClockGraphDisplayMode::Circular;
    /// The integration whose data alone is shown.
    std::optional<QString> selectedIntegration{};
    bool showAverages = true;

    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    template<typename Change>
    [[nodiscard]] ClockGraphConfiguration copyWith(Change &&change) const
    {
        ClockGraphConfiguration copy = *this;
        change(copy);
        return copy;
    }

    /// Filters compare by their text forms.
    bool operator==(const ClockGraphConfiguration &other) const;
};

std::size_t qHash(const ClockGraphConfiguration &configuration, std::size_t seed = 0);

} // namespace tavrolo::clock_graph
