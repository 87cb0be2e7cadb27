/*
 * Provides the bar of arrow buttons with which a card is moved or resized in edit mode. One
 * function lists the buttons for the current layout, and the bar turns each into an icon that
 * carries its kind of move. A press fetches the current subject, plans the move from it and passes
 * the result to the owner's callbacks; the bar keeps no layout state of its own.
 */
#include "ui_kit/lanes/lane_arrow_buttons.h"

#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::lanes {

namespace {

constexpr double barRadius = 8;
constexpr int barPadding = 4;
constexpr int barSpacing = 2;

} // namespace

// The mobile form has no sideways moves and offers a width toggle instead, whose glyph and text
// name the size it would change to. The wide form ignores isFull and keeps Left and Right in
// place, disabled when sideways moves are not possible, so the bar keeps its four buttons.
std::vector<ArrowButton> arrowButtonsFor(bool isEditing, bool isMobile, bool isFull)
{
    if (!isEditing)
        return {};
    const bool sideways = canMoveSideways(isEditing, isMobile);
    const double vertical = isMobile ? 16 : 14;
    if (isMobile) {
        return {
            {LaneMoveKind::Up, 0xE04A, QStringLiteral("Move up"), vertical, true},
            {LaneMoveKind::Down, 0xE042, QStringLiteral("Move down"), vertical, true},
            {LaneMoveKind::ToggleWidth,
             isFull ? char16_t(0xE098) : char16_t(0xE167),
             isFull ? QStringLiteral("Make half-width") : QStringLiteral("Make full-width"),
             16,
             true},
        };
    }
    return {
        {LaneMoveKind::Left, 0xE048, QStringLiteral("Move left"), 14, sideways},
        {LaneMoveKind::Up, 0xE04A, QStringLiteral("Move up"), vertical, true},
        {LaneMoveKind::Down, 0xE042, QStringLiteral("Move down"), vertical, true},
        {LaneMoveKind::Right, 0xE049, QStringLiteral("Move right"), 14, sideways},
    };
}

// Reports a planned move to the owner: a new empty lane first, if the plan has one, then the
// changed widgets in the plan's order. Callbacks that are not set are skipped.
void applyLaneMove(const LaneMove &move, const LaneDashboardCallbacks &callbacks)
{
    if (move.addEmptyLaneAt && callbacks.onAddEmptyLane)
        callbacks.onAddEmptyLane(move.addEmptyLaneAt);
    if (!callbacks.onUpdateWidget)
        return;
    for (const auto &widget : move.updates)
        callbacks.onUpdateWidget(widget);
}

// The subject is passed as a function and asked for at each press, so the bar works on the state
// of that moment and not on the one it was built with.
LaneArrowButtons::LaneArrowButtons(std::function<ArrowBarSubject()> subject,
                                   const std::vector<ArrowButton> &buttons,
                                   QWidget *parent)
    : QWidget(parent)
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("laneArrowButtons"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(barPadding, barPadding, barPadding, barPadding);
    row->setSpacing(barSpacing);
    for (const ArrowButton &button : buttons) {
        const LaneMoveKind kind = button.move;
        auto *icon = new kit::TavroloIconButton(kit::Icon{button.glyph},
                                                kit::IconButtonFrame::Borderless,
                                                {.onPressed = [this, kind] { press(kind); },
                                                 .tooltip = button.tooltip,
                                                 .iconSize = button.iconSize,
                                                 .color = QColor(Qt::white),
                                                 .enabled = button.enabled},
                                                this);
        icon->setObjectName(button.tooltip);
        row->addWidget(icon);
    }
    // The narrow form keeps a little space after its last button.
    if (buttons.size() == 3)
        row->addSpacing(barSpacing);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LaneArrowButtons::press(LaneMoveKind kind)
{
    // Copies: the owner's answer to the first update may rebuild the card and this bar.
    const ArrowBarSubject subject = m_subject();
    if (!subject.widgets || !subject.callbacks)
        return;
    const LaneMove move = planLaneMove(kind, {subject.spec, subject.size, *subject.widgets});
    // The local copy is what the rest of the call uses; no member may be touched after
    // applyLaneMove, since this bar may no longer exist.
    const auto callbacks = subject.callbacks;
    applyLaneMove(move, *callbacks);
}

void LaneArrowButtons::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half pixel inset centres the 1 pixel outline on whole pixels and keeps it inside the
    // widget: a bar 100 wide is outlined from 0.5 to 99.5.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), barRadius, barRadius);
    // An alpha of 153 out of 255 makes the black fill 60 % opaque, so the card still shows through
    // under the white icons.
    painter.fillPath(box, QColor(0, 0, 0, 153));
    painter.setPen(QPen(QColor(255, 255, 255, 31), 1));
    painter.drawPath(box);
}

} // namespace tavrolo::lanes
