/*
 * Builds one lane of a dashboard as a column of section widgets and, while editing, adds the
 * controls for changing it. The constructor lays everything out once from the given lane and
 * context, and no method here rebuilds it. The delete icon leads to requestDelete, which passes a
 * deletion plan to runDeletion, while the add button goes straight to a callback. The dashed edges
 * are no child widget: paintEvent draws them from the geometry of m_column, which the constructor
 * therefore has to set.
 */
#include "tavrolo_ui_library/lanes/dashboard_lane_widget.h"

#include "runtime/tasks.h"
#include "tavrolo_ui_library/kit/tavrolo_outlined_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"
#include "tavrolo_ui_library/lanes/dashed_edges.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::lanes {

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
    // A stacked lane gets no header here, so it has no delete icon of its own even while editing.
    if (editing && !context.isStacked) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(8, 8, 8, 8);
        header->addStretch(1);
        header->addWidget(makeDeleteIcon(
            QStringLiteral("Delete lane"), [this] { requestDelete(); }, this));
        outer->addLayout(header);
    }
    m_column = new QWidget(this);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(0);
    // The placeholder is for editing only; otherwise a lane without sections stays blank.
    if (editing && lane.sections.empty()) {
        QLabel *empty = makeSmallBodyText(QStringLiteral("Empty lane"), m_column);
        empty->setContentsMargins(24, 24, 24, 24);
        column->addWidget(empty);
    }
    for (const DashboardSection &section : lane.sections) {
        column->addWidget(new DashboardSectionWidgetUI(section, context, places, m_column));
        column->addSpacing(8);
    }
    if (editing) {
        // The press handler holds its own copies of callbacks and index, so it does not reach back
        // through this widget.
        const auto callbacks = context.callbacks;
        const int index = lane.laneIndex;
        auto *addSection =
            new kit::TavroloOutlinedIconButton(kit::icons::plus,
                                               {.onPressed =
                                                    [callbacks, index] {
                                                        // The callback may be unset, and a press then does
                                                        // nothing.
                                                        if (callbacks->onAddEmptySection)
                                                            callbacks->onAddEmptySection(index);
                                                    },
                                                .label = QStringLiteral("Add Section")},
                                               m_column);
        addSection->setObjectName(QStringLiteral("addSection"));
        addSection->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *padded = new QHBoxLayout;
        padded->setContentsMargins(8, 8, 8, 8);
        padded->addWidget(addSection);
        column->addLayout(padded);
    }
    outer->addWidget(m_column);
    outer->addSpacing(4);
    // Takes up the spare height, so the column stays at the top of a tall lane.
    outer->addStretch(1);
}

// Dereferences m_context.widgets to plan the deletion, so that pointer must not be null.
void DashboardLaneWidget::requestDelete()
{
    const auto callbacks = m_context.callbacks;
    const int index = m_lane.laneIndex;
    // Nothing here waits for the deletion to end, so its last step captures callbacks and index by
    // value and does not depend on members of this widget.
    runtime::fireAndForget(runDeletion(this,
                                       planLaneDeletion(m_lane, *m_context.widgets),
                                       callbacks,
                                       [callbacks, index] {
                                           if (callbacks->onRemoveEmptyLane)
                                               callbacks->onRemoveEmptyLane(index);
                                       }),
                           QStringLiteral("delete lane"));
}

void DashboardLaneWidget::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_context.isEditing)
        return;
    QPainter painter(this);
    QColor color = kit::ThemeService::current().app.scheme.outline;
    color.setAlphaF(0.3f);
    // With the origin at the column's corner the dashes run beside the sections only; the delete
    // header lies outside m_column and stays clear of them.
    painter.translate(m_column->geometry().topLeft());
    paintDashedEdges(painter, m_column->size(), color, DashedEdges::LeftAndRight);
}

} // namespace tavrolo::lanes
