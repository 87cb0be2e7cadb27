#pragma once

#include "core/widget_spec/graph_enums.h"
#include "ui_kit/kit/menu/tavrolo_menubar.h"

#include <QPointer>

#include <functional>

namespace tavrolo::training_charts {

class GraphSettingsNotifier;

/// Glyphs of the graph's header, menus and sheets (the kit's icon font).
namespace graph_icons {
inline constexpr kit::Icon variables{0xE473};
inline constexpr kit::Icon zones{0xE038};
inline constexpr kit::Icon thresholds{0xE14B};
inline constexpr kit::Icon list{0xE106};
inline constexpr kit::Icon zoomIn{0xE1B6};
inline constexpr kit::Icon zoomOut{0xE1B7};
inline constexpr kit::Icon resetZoom{0xE148};
inline constexpr kit::Icon fullScreen{0xE112};
inline constexpr kit::Icon more{0xE0B6};
inline constexpr kit::Icon metrics{0xE29A};
} // namespace graph_icons

/// Which form the graph's header takes.
enum class GraphHeaderForm {
    SheetButton, ///< a phone-size window: one button that opens the metric sheet
    Menubar,     ///< a header area of at least 760: the five menus in a row
    MoreButton,  ///< a narrower header area: "More" opens the five menus as a popup
};

/// The header's form for a window of phone size or not, and the width of the header area.
[[nodiscard]] GraphHeaderForm graphHeaderForm(bool mobileSize, int headerWidth);

/// The time axis as the "View" menu sees it.
struct GraphZoomState
{
    bool isZoomed = false;
    double level = 1.0;
};

/// What the menus do beyond the settings notifier: the graph's axis sides, its zoom and the
/// threshold dialogs. An empty fullScreen leaves its entry out.
struct GraphMenuActions
{
    std::function<widget_spec::YAxisSide(const QString &key)> sideOf{};
    /// Writes the key's side and rebuilds the graph.
    std::function<void(const QString &key, widget_spec::YAxisSide side)> setSide{};
    std::function<void()> zoomIn{};
    std::function<void()> zoomOut{};
    std::function<void()> resetZoom{};
    std::function<void()> addThreshold{};
    std::function<void()> manageThresholds{};
    std::function<void()> clearAllThresholds{};
    std::function<void()> fullScreen{};
};

/// "hr" shows as "Hr", "POWER" as "Power"; an empty key stays empty.
[[nodiscard]] QString capitalizedMetricKey(const QString &key);

/// The five menus "Variables", "Zones", "Thresholds", "Options" and "View" for the settings as
/// they are now. The overflow form puts a divider before "Clear all". The entries' actions work
/// on the notifier while it lives.
[[nodiscard]] std::vector<kit::TavroloMenubarMenu> buildGraphMenus(GraphSettingsNotifier &settings,
                                                                   GraphZoomState zoom,
                                                                   const GraphMenuActions &actions,
                                                                   bool overflow = false);

/// The popup of the "More" button: one entry per menu, with its icon, opening that menu's
/// entries.
[[nodiscard]] std::vector<kit::TavroloMenuItem>
graphOverflowEntries(std::vector<kit::TavroloMenubarMenu> menus);

} // namespace tavrolo::training_charts
