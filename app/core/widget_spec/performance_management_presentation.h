#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>

namespace tavrolo::widget_spec {

/// The training load chart, or the power curve or rankings of a sport.
struct PerformanceManagementPresentation
{
    static constexpr WidgetView view = WidgetView::PerformanceManagement;

    PerformanceWidgetMode mode = PerformanceWidgetMode::Load;
    QString sport{};
    bool useWattsPerKg = false;
    bool showRankings = false;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<PerformanceManagementPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] PerformanceManagementPresentation copyWith(Change &&change) const
    {
        PerformanceManagementPresentation copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const PerformanceManagementPresentation &) const = default;
};

std::size_t qHash(const PerformanceManagementPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
