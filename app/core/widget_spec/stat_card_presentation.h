#pragma once

#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>

namespace tavrolo::widget_spec {

/// A single number: one calculation of the data over a period.
struct StatCardPresentation
{
    static constexpr WidgetView view = WidgetView::StatCard;

    CalculationType calculationType = CalculationType::Sum;
    CalculationTimeType timeType = CalculationTimeType::Daily;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<StatCardPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] StatCardPresentation copyWith(Change &&change) const
    {
        StatCardPresentation copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const StatCardPresentation &) const = default;
};

std::size_t qHash(const StatCardPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
