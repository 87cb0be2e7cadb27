#pragma once

#include "navigation/window_frame_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavrolo::navigation {

/// What a detail window's frame does with its title bar and handles; an unset action has no
/// control.
struct ResizableWindowActions
{
    std::function<void()> onClose{};
    std::function<void()> onHideToTab{};
    std::function<void(SnapPosition)> onSnap{};
    std::function<void(QPointF)> onMove{};
    std::function<void(QPointF, ResizeDirection)> onResize{};
    std::function<void()> onTap{};
};

/// The 32-px bar on top of a detail window: its title, a grip while hovered or dragged, the
/// snap menu, hide-to-tab and close buttons. Dragging it moves the window; a double click
/// snaps it to the full workspace.
class WindowTitleBar final : public QWidget
{
    Q_OBJECT

public:
    WindowTitleBar(QString title, const ResizableWindowActions &actions, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    /// Rounds the top corners (framed windows).
    void setCornerRadius(double radius);

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] bool isDragging() const { return m_dragging; }

signals:
    void dragStateChanged(bool dragging);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void openSnapMenu();

    QString m_title;
    ResizableWindowActions m_actions;
    QWidget *m_snapButton = nullptr;
    QPointF m_lastGlobal;
    bool m_hovered = false;
    bool m_dragging = false;
    double m_radius = 0.0;
};

} // namespace tavrolo::navigation
