#pragma once

#include "core/widget_spec/model_read_error.h"

#include <cstddef>
#include <optional>

namespace tavrolo::widget_spec {

/// Where a widget sits. In a grid dashboard x and y are the column and row of its top-left cell
/// and width and height its size in cells; in a lane dashboard x is the lane, y the section and
/// z the order within the section (these may be negative and need not be contiguous).
struct WidgetLayout
{
    /// Layout numbers read from outside lie within ±this, so placement loops stay bounded.
    static constexpr int maxMagnitude = 10'000;

    int x = 0;
    int y = 0;
    int z = 0;
    int width = 1;
    int height = 1;
    /// Position and size in the small-screen layout; absent until that layout assigns them.
    std::optional<int> smallScreenX{};
    std::optional<int> smallScreenY{};
    std::optional<int> smallScreenWidth{};
    std::optional<int> smallScreenHeight{};
    /// Draws the widget without its header.
    bool hideHeader = false;

    /// Integer keys take JSON integers only (4.0 is a type error); numbers beyond ±maxMagnitude
    /// fail naming their key.
    [[nodiscard]] static ReadResult<WidgetLayout> fromMap(const Json &map);
    /// Small-screen keys only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] WidgetLayout copyWith(Change &&change) const
    {
        WidgetLayout copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const WidgetLayout &) const = default;
};

std::size_t qHash(const WidgetLayout &layout, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
