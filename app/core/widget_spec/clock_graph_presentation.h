#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace tavrolo::widget_spec {

/// Sleep times and phases on a 12- or 24-hour clock.
struct ClockGraphPresentation
{
    static constexpr WidgetView view = WidgetView::ClockGraph;

    ClockFormat clockFormat = ClockFormat::Hour24;
    std::optional<ClockGraphViewMode> viewMode{};
    ClockGraphDisplayMode displayMode = ClockGraphDisplayMode::Circular;
    std::optional<QString> selectedIntegration{};
    bool showAverages = true;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<ClockGraphPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] ClockGraphPresentation copyWith(Change &&change) const
    {
        ClockGraphPresentation copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const ClockGraphPresentation &) const = default;
};

std::size_t qHash(const ClockGraphPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
