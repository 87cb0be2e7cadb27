#pragma once

#include "ui_kit/lanes/lane_moves.h"
#include "ui_kit/lanes/lane_view_inputs.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tavrolo::lanes {

/// One button of the arrow bar.
struct ArrowButton
{
    LaneMoveKind move;
    char16_t glyph;
    QString tooltip;
    double iconSize;
    bool enabled;

    bool operator==(const ArrowButton &) const = default;
};

/// The bar's buttons in order: none outside edit mode; up, down and the width toggle on narrow
/// screens; left, up, down and right otherwise.
[[nodiscard]] std::vector<ArrowButton> arrowButtonsFor(bool isEditing, bool isMobile, bool isFull);

/// What one card's bar works on, read at every press.
struct ArrowBarSubject
{
    widget_spec::TavroloWidgetSpecV2 spec{};
    LaneWidgetSize size = LaneWidgetSize::Full;
    std::shared_ptr<const Widgets> widgets{};
    std::shared_ptr<const LaneDashboardCallbacks> callbacks{};
};

/// Hands a move to the owner: the new lane first, then each changed widget in turn.
void applyLaneMove(const LaneMove &move, const LaneDashboardCallbacks &callbacks);

/// The small bar of arrow buttons in a card's top-left corner in edit mode: a dark translucent
/// box of radius 8 whose buttons move the card (Algorithms of lane_moves.h) through the owner's
/// callbacks.
class LaneArrowButtons final : public QWidget
{
    Q_OBJECT

public:
    LaneArrowButtons(std::function<ArrowBarSubject()> subject,
                     const std::vector<ArrowButton> &buttons,
                     QWidget *parent = nullptr);

    /// Runs a button's move as a press does.
    void press(LaneMoveKind kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<ArrowBarSubject()> m_subject;
};

} // namespace tavrolo::lanes
