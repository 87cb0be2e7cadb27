#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::notifications {

class NotificationController;

/// Shows the child and, over it, the controller's notifications as a stack of cards in its
/// bottom-right corner. The stack lies above the window's pages, detail windows and dialogs
/// and below the kit's toasts.
class FloatingNotifications final : public QWidget
{
    Q_OBJECT

public:
    /// Takes the child. A null controller: the child alone.
    FloatingNotifications(QWidget *child,
                          std::shared_ptr<NotificationController> controller,
                          QWidget *parent = nullptr);
    /// Builds the child inside this widget, where it stays.
    FloatingNotifications(const std::function<QWidget *(QWidget *parent)> &buildChild,
                          std::shared_ptr<NotificationController> controller,
                          QWidget *parent = nullptr);
    ~FloatingNotifications() override;

    /// The cards' container, made when the widget is first shown; null before.
    [[nodiscard]] QWidget *stack() const { return m_stack; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void ensureStack();
    void rebuild();
    void place();
    void raiseStack();

    std::shared_ptr<NotificationController> m_controller;
    QPointer<QWidget> m_stack;
    QPointer<QWidget> m_stackWindow;
};

} // namespace tavrolo::notifications
