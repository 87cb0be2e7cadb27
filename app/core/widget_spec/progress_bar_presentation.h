#pragma once

#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace tavrolo::widget_spec {

/// Progress towards a target as a bar or a circular gauge.
struct ProgressBarPresentation
{
    static constexpr WidgetView view = WidgetView::ProgressBar;

    double target = 0.0;
    std::optional<LimitType> limitType{};
    CalculationType calculationType = CalculationType::Sum;
    /// Drawn as a circular gauge instead of a bar; older documents say "style": "circular" or
    /// "gauge".
    bool circular = false;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<ProgressBarPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] ProgressBarPresentation copyWith(Change &&change) const
    {
        ProgressBarPresentation copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const ProgressBarPresentation &) const = default;
};

std::size_t qHash(const ProgressBarPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
