#pragma once

#include "navigation/window_manager_controller.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::navigation::window_tab_bar {

inline constexpr double barHeight = 28.0;
inline constexpr double minimumTabWidth = 100.0;
inline constexpr double maximumTabWidth = 220.0;
inline constexpr double tabTextPadding = 12.0;

/// How a tab is drawn.
enum class TabLook { active, visible, hiddenLastActive, hidden };

[[nodiscard]] TabLook tabLook(const WindowTab &tab, const std::optional<QString> &activeWindowId);

[[nodiscard]] QString tabTooltip(TabLook look);

/// The bar's height: none on a mobile-size window or without windows.
[[nodiscard]] double barHeightFor(double windowWidth, bool hasTabs);

/// A tab's width for its title's natural width: padded, between 100 and 220.
[[nodiscard]] double tabWidth(double titleWidth);

/// The tab under x of the row scrolled by `scroll`, given the tabs' widths; none past the end.
[[nodiscard]] std::optional<int> tabAt(const std::vector<double> &widths, double x, double scroll);

} // namespace tavrolo::navigation::window_tab_bar
