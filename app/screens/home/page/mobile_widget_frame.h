#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

#include <optional>

namespace tavrolo::home {

/// The three heights a resizable widget takes in the phone list.
enum class MobileResizePreset { Compact, Normal, Tall };

/// 2 or less is compact, 5 or more tall, anything else (and none) normal.
[[nodiscard]] MobileResizePreset mobilePresetFromHeight(std::optional<int> smallScreenHeight);
/// The small-screen height a preset stores: 2, 4 or 6.
[[nodiscard]] int smallScreenHeightOf(MobileResizePreset preset);
[[nodiscard]] QString mobilePresetLabel(MobileResizePreset preset);

/// The views whose height the phone list lets the user choose.
[[nodiscard]] bool supportsMobileResize(widget_spec::WidgetView view);

/// The height range of an item's card at a list width: equal ends for the views with presets,
/// the content's range for the others.
struct MobileFrameHeight
{
    double min = 0;
    double max = 0;
};

[[nodiscard]] MobileFrameHeight mobileFrameHeight(const widget_spec::TavroloWidgetSpecV2 &widget,
                                                  double width);

} // namespace tavrolo::home
