/*
 * Pure calculations for the tab bar, free of widget state: the look, tooltip and width of a tab,
 * the height of the bar, and the tab under a point.
 */
#include "navigation/window_tab_bar_rules.h"

#include "common/ui_util.h"

#include <algorithm>

namespace tavrolo::navigation::window_tab_bar {

TabLook tabLook(const WindowTab &tab, const std::optional<QString> &activeWindowId)
{
    if (tab.type == WindowTabType::active)
        return tab.isActive ? TabLook::active : TabLook::visible;
    return activeWindowId == tab.id ? TabLook::hiddenLastActive : TabLook::hidden;
}

QString tabTooltip(TabLook look)
{
    switch (look) {
    case TabLook::active:
        return QStringLiteral("Visible (active)");
    case TabLook::visible:
        return QStringLiteral("Visible");
    case TabLook::hiddenLastActive:
    case TabLook::hidden:
        return QStringLiteral("Hidden");
    }
    return {};
}

double barHeightFor(double windowWidth, bool hasTabs)
{
    if (common::isMobileSize(windowWidth) || !hasTabs)
        return 0.0;
    return barHeight;
}

double tabWidth(double titleWidth)
{
    // A title of 60 gives 84 and is raised to 100; 150 gives 174; 300 gives 324 and is cut to 220.
    return std::clamp(titleWidth + 2 * tabTextPadding, minimumTabWidth, maximumTabWidth);
}

// The left edge belongs to a tab, the right edge to the next. Widths 100 and 120 scrolled by 30
// cover -30 to 70 and 70 to 190, so x = 70 gives 1.
std::optional<int> tabAt(const std::vector<double> &widths, double x, double scroll)
{
    double left = -scroll;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (x >= left && x < left + widths[i])
            return static_cast<int>(i);
        left += widths[i];
    }
    return std::nullopt;
}

} // namespace tavrolo::navigation::window_tab_bar
