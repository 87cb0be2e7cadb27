#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {

/// The gap a dragged item is dropped into, 0 (before the first item) to the item count (after
/// the last): the number of items whose vertical middle lies above the pointer. itemMiddles are
/// in list order.
[[nodiscard]] int reorderDropSlot(const std::vector<double> &itemMiddles, double pointerY);

/// Whether dropping the item at fromIndex into the gap changes the order: the two gaps beside
/// the item leave it where it is.
[[nodiscard]] bool reorderMovesItem(int fromIndex, int slot);

/// A column of items that can be put in another order by dragging. A drag starts only from a
/// handle the owner attaches, after the press has been held for longPressDelay without moving
/// away, and runs through the window's in-window drag. While reordering is disabled (outside
/// the owner's edit mode) a finished drag changes nothing.
class ReorderableColumn final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int longPressDelay = 500;
    /// A press that moves further than this before the delay is not a long press.
    static constexpr double pressSlop = 8;

    explicit ReorderableColumn(QWidget *parent = nullptr);

    /// Replaces the items (the column takes them); the old ones are deleted.
    void setItems(std::vector<QWidget *> items);

    [[nodiscard]] int count() const { return static_cast<int>(m_items.size()); }

    [[nodiscard]] QWidget *itemAt(int index) const;

    void setSpacing(int spacing);

    void setReorderEnabled(bool enabled) { m_enabled = enabled; }

    [[nodiscard]] bool isReorderEnabled() const { return m_enabled; }

    /// Called with the item's index and the gap it was dropped into (as reorderDropSlot).
    void setOnReorder(std::function<void(int oldIndex, int newIndex)> onReorder);

    /// A long press on handle starts dragging the item that holds it.
    void attachHandle(QWidget *handle, QWidget *item);

    /// Starts dragging the item at index, pressed at pressGlobal.
    void startDrag(int index, QPointF pressGlobal);

    [[nodiscard]] bool isDragging() const { return m_dragIndex.has_value(); }

    /// The gap under a point in the column's coordinates.
    [[nodiscard]] int dropSlotAt(QPointF local) const;

    /// The gap shown while dragging; none otherwise.
    [[nodiscard]] std::optional<int> shownSlot() const { return m_shownSlot; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void finishDrag(std::optional<QPointF> hostPosition);
    [[nodiscard]] QPointF fromHost(QPointF hostPosition) const;

    QVBoxLayout *m_layout;
    std::vector<QPointer<QWidget>> m_items;
    std::function<void(int, int)> m_onReorder;
    bool m_enabled = false;
    std::optional<int> m_dragIndex;
    std::optional<int> m_shownSlot;
    QTimer m_longPress;
    QPointer<QWidget> m_pressedItem;
    QPointF m_pressGlobal;
};

} // namespace tavrolo::kit
