#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/lanes/lane_model.h"

#include <optional>
#include <vector>

namespace tavrolo::lanes {

enum class LaneMoveKind { Left, Up, Down, ToggleWidth, Right };

/// What one arrow press changes: a lane to add first (a sideways move on a one-lane dashboard),
/// then the changed widgets to hand over one at a time, in order. Empty: nothing happens.
struct LaneMove
{
    std::optional<int> addEmptyLaneAt{};
    std::vector<widget_spec::TavroloWidgetSpecV2> updates{};

    [[nodiscard]] bool isEmpty() const { return !addEmptyLaneAt && updates.empty(); }
};

/// The card being moved among all the dashboard's widgets; its lane, section and order are its
/// layout's x, y and z, and `size` is its slot's.
struct LaneMoveSubject
{
    const widget_spec::TavroloWidgetSpecV2 &widget;
    LaneWidgetSize size;
    const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets;
};

/// With two or more lanes always; with one, not from the top of the first section.
[[nodiscard]] bool canMoveUp(const LaneMoveSubject &subject);
/// With two or more lanes always; with one, not from the bottom of the last section.
[[nodiscard]] bool canMoveDown(const LaneMoveSubject &subject);

/// Sideways moves exist on wide screens in edit mode only.
[[nodiscard]] constexpr bool canMoveSideways(bool isEditing, bool isMobile)
{
    return isEditing && !isMobile;
}

/// The changes of a move computed from the widgets as they are before it. Up and down swap with
/// the neighbour in the section, else go to the end of the section above (top of the one below),
/// else to the previous (next) lane, wrapping; left and right keep the section and find the order
/// that keeps half cards paired; the toggle flips between full (4) and half (2). Numbers saturate
/// instead of overflowing.
[[nodiscard]] LaneMove planLaneMove(LaneMoveKind kind, const LaneMoveSubject &subject);

} // namespace tavrolo::lanes
