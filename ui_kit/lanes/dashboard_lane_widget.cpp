/*
 * Builds one dashboard lane as a column of section widgets and, in edit mode, adds the controls to
 * delete the lane and append a section. The child widgets are created once, in the constructor,
 * from the lane and context passed in; changes are reported through the context's callbacks and
 * not applied here. The copies of lane and context serve the later delete requests and painting.
 */
#include "ui_kit/lanes/dashboard_lane_widget.h"

#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::lanes {

namespace {

constexpr int addSectionInset = 8;

} // namespace

DashboardLaneWidget::DashboardLaneWidget(const DashboardLaneRenderable &lane,
                                         const LaneBuildContext &context,
                                         const SlotPlaceProvider &places,
                                         QWidget *parent)
    : QWidget(parent)
    , m_lane(lane)
    , m_context(context)
{
    setObjectName(QStringLiteral("lane:%1").arg(lane.laneIndex));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const bool editing = context.isEditing;
    if (editing && !context.isStacked) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(8, 8, 8, 8);
        header->addStretch(1);
        header->addWidget(makeDeleteIcon(
            QStringLiteral("Delete lane"), [this] { requestDelete(); }, this));
        outer->addLayout(header);
    }
    // The sections sit in a widget of their own so that paintEvent can take its geometry and leave
    // the header outside the dashed edges.
    m_column = new QWidget(this);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);
    if (editing && lane.sections.empty()) {
        QLabel *empty = makeSmallBodyText(QStringLiteral("Empty lane"), m_column);
        empty->setContentsMargins(24, 24, 24, 24);
        column->addWidget(empty);
    }
    // The place provider is handed on to each section during construction and is not stored, so it
    // need not outlive this constructor.
    for (const DashboardSection &section : lane.sections) {
        column->addWidget(new DashboardSectionWidgetUI(section, context, places, m_column));
        column->addSpacing(8);
    }
    if (editing) {
        // The button's handler captures the callbacks and the index by value, so it does not reach
        // back into this widget when pressed.
        const auto callbacks = context.callbacks;
        const int index = lane.laneIndex;
        auto *addSection =
            new kit::TavroloOutlinedIconButton(kit::icons::plus,
                                               {.onPressed =
                                                    [callbacks, index] {
                                                        if (callbacks->onAddEmptySection)
                                                            callbacks->onAddEmptySection(index);
                                                    },
                                                .label = QStringLiteral("Add Section")},
                                               m_column);
        addSection->setObjectName(QStringLiteral("addSection"));
        m_addSection = addSection;
        auto *padded = new QHBoxLayout;
        padded->setContentsMargins(
            addSectionInset, addSectionInset, addSectionInset, addSectionInset);
        padded->addWidget(addSection);
        column->addLayout(padded);
    }
    outer->addWidget(m_column);
    outer->addSpacing(4);
    // The stretch takes up spare height, which keeps the sections at the top of a lane that is
    // taller than its content.
    outer->addStretch(1);
}

// The plan is computed from the stored lane at the moment of the request; startDeletion then
// decides between asking, forgetting the empty lane and removing its widgets. The context's
// widgets must not be null here.
void DashboardLaneWidget::requestDelete()
{
    // Copied so that the handler below stays valid if this widget is gone by the time the dialog
    // is answered.
    const int index = m_lane.laneIndex;
    startDeletion(this,
                  planLaneDeletion(m_lane, *m_context.widgets),
                  m_context.callbacks,
                  [index](const LaneDashboardCallbacks &callbacks) {
                      if (callbacks.onRemoveEmptyLane)
                          callbacks.onRemoveEmptyLane(index);
                  });
}

// Four insets are taken off the width: the column's 8 pixel margin and the button's own inset, on
// both sides. A lane 400 wide gives a minimum of 368; one narrower than 32 gives 0. Outside edit
// mode there is no button to size.
void DashboardLaneWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // As wide as the lane: the kit sizes its buttons to their labels.
    if (m_addSection)
        m_addSection->setMinimumWidth(std::max(0, width() - 4 * addSectionInset));
}

void DashboardLaneWidget::paintEvent(QPaintEvent * /*event*/)
{
    if (m_context.isEditing)
        paintEditEdges(*this, m_column->geometry(), DashedEdges::LeftAndRight);
}

} // namespace tavrolo::lanes
