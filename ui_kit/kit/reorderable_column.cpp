/*
 * Stacks widgets in a column and lets a long press on a handle drag one to another gap.
 * eventFilter starts m_longPress, whose timeout calls startDrag; the drag controller's callbacks
 * then move the marked slot and end in finishDrag. The column does not reorder its items itself:
 * it reports the old index and the slot, and its order changes through setItems. Slots are gaps,
 * from 0 above the first item to the item count below the last.
 */
#include "ui_kit/kit/reorderable_column.h"

#include "ui_kit/kit/overlay/overlay_drag_controller.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::kit {

// With middles at 20, 60 and 100, a pointer at 70 has passed two and gives slot 2. A pointer
// exactly on a middle has not passed it.
int reorderDropSlot(const std::vector<double> &itemMiddles, double pointerY)
{
    return static_cast<int>(std::count_if(itemMiddles.begin(),
                                          itemMiddles.end(),
                                          [pointerY](double middle) { return middle < pointerY; }));
}

// Slots count with the item still in place, so the gaps on both its sides leave it there: for item
// 1, slots 1 and 2 change nothing, while 0 and 3 move it.
bool reorderMovesItem(int fromIndex, int slot)
{
    return slot != fromIndex && slot != fromIndex + 1;
}

ReorderableColumn::ReorderableColumn(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("reorderableColumn"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressDelay);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // Looked up when the timer fires, since the items may have been replaced after the press.
        // The null test matters because a null pressed item would match an entry whose pointer is
        // null.
        const auto found = std::find(m_items.begin(), m_items.end(), m_pressedItem);
        if (m_pressedItem && found != m_items.end())
            startDrag(static_cast<int>(found - m_items.begin()), m_pressGlobal);
    });
}

// Deletes the widgets held so far, so the new list must not contain any of them.
void ReorderableColumn::setItems(std::vector<QWidget *> items)
{
    // Ends the drag without reporting a move, because its index refers to the list about to go.
    if (isDragging())
        finishDrag(std::nullopt);
    for (const auto &old : m_items)
        delete old.data();
    m_items.clear();
    for (QWidget *item : items) {
        m_layout->addWidget(item);
        m_items.emplace_back(item);
    }
}

QWidget *ReorderableColumn::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)].data()
                                         : nullptr;
}

void ReorderableColumn::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void ReorderableColumn::setOnReorder(std::function<void(int, int)> onReorder)
{
    m_onReorder = std::move(onReorder);
}

void ReorderableColumn::attachHandle(QWidget *handle, QWidget *item)
{
    // Names the item the handle drags and also marks the widget as a handle for eventFilter. It is
    // stored as QObject * because it is read back as that type.
    handle->setProperty("reorderItem", QVariant::fromValue(static_cast<QObject *>(item)));
    handle->installEventFilter(this);
}

void ReorderableColumn::startDrag(int index, QPointF pressGlobal)
{
    QWidget *item = itemAt(index);
    OverlayDragController *drag = item ? OverlayDragController::of(this) : nullptr;
    if (!drag)
        return;
    m_dragIndex = index;
    m_shownSlot = index;
    // The callbacks are held by the controller and may run after the column is gone, so each
    // checks this pointer first.
    QPointer<ReorderableColumn> self(this);
    drag->begin(item,
                pressGlobal,
                {.moved =
                     [self](QPointF at) {
                         if (!self)
                             return;
                         self->m_shownSlot = self->dropSlotAt(self->fromHost(at));
                         self->update();
                     },
                 .dropped =
                     [self](QPointF at) {
                         if (self)
                             self->finishDrag(at);
                     },
                 .cancelled =
                     [self] {
                         if (self)
                             self->finishDrag(std::nullopt);
                     }});
    update();
}

int ReorderableColumn::dropSlotAt(QPointF local) const
{
    std::vector<double> middles;
    // Geometry is relative to the column, like the point compared with it. A deleted item still
    // adds an entry, which keeps slots in step with the indices of m_items.
    for (const auto &item : m_items)
        middles.push_back(item ? item->geometry().center().y() : 0.0);
    return reorderDropSlot(middles, local.y());
}

QPointF ReorderableColumn::fromHost(QPointF hostPosition) const
{
    OverlayHost *host = OverlayHost::of(const_cast<ReorderableColumn *>(this));
    // Goes through global coordinates, so it holds wherever the column sits inside the host.
    return mapFromGlobal(host->mapToGlobal(hostPosition));
}

void ReorderableColumn::finishDrag(std::optional<QPointF> hostPosition)
{
    // Copied before the reset, which comes first so that the marker line also disappears when the
    // drag is cancelled or the column is disabled.
    const std::optional<int> from = m_dragIndex;
    m_dragIndex.reset();
    m_shownSlot.reset();
    update();
    if (!from || !hostPosition || !m_enabled)
        return;
    const int slot = dropSlotAt(fromHost(*hostPosition));
    // The slot still counts the dragged item: item 0 dropped at slot 2 ends at index 1 once taken
    // out of its old place. The drag state is already cleared, so the callback may replace the
    // items.
    if (reorderMovesItem(*from, slot) && m_onReorder)
        m_onReorder(*from, slot);
}

bool ReorderableColumn::eventFilter(QObject *watched, QEvent *event)
{
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse || !watched->property("reorderItem").isValid())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_pressedItem =
                qobject_cast<QWidget *>(watched->property("reorderItem").value<QObject *>());
            m_pressGlobal = mouse->globalPosition();
            m_longPress.start();
        }
        break;
    case QEvent::MouseMove:
        // Moving further than pressSlop before the delay is over makes it an ordinary drag, not a
        // long press.
        if (m_longPress.isActive()
            && QLineF(mouse->globalPosition(), m_pressGlobal).length() > pressSlop)
            m_longPress.stop();
        break;
    case QEvent::MouseButtonRelease:
        m_longPress.stop();
        break;
    default:
        break;
    }
    // Handle events are passed on rather than consumed, so the handle still gets its own presses
    // and releases.
    return QWidget::eventFilter(watched, event);
}

void ReorderableColumn::paintEvent(QPaintEvent *)
{
    if (!m_shownSlot || m_items.empty())
        return;
    // The gap the item would land in.
    const int slot = *m_shownSlot;
    const int half = m_layout->spacing() / 2;
    // Half the spacing puts the line mid-gap: with spacing 8 and an item top at 48 it lies at 44.
    // The slot after the last item has no item below it, so it is measured from the last one's
    // bottom.
    const int y = slot < count() ? m_items[static_cast<std::size_t>(slot)]->geometry().top() - half
                                 : m_items.back()->geometry().bottom() + half;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(ThemeService::current().app.scheme.primary, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, y), QPointF(width() - 8, y));
}

} // namespace tavrolo::kit
