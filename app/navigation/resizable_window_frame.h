#pragma once

#include "navigation/window_title_bar.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QSplitter;

namespace tavrolo::navigation {

class WindowTitleBar;

/// A detail window's frame: the title bar over the content, which is the single child or
/// side-by-side panels of several. Framed, it draws border and shadow in the margin around the
/// window and lays invisible resize handles and a grip over the window's edges; unframed (a
/// page pushed on a narrow window) it has neither.
class ResizableWindowFrame final : public QWidget
{
    Q_OBJECT

public:
    /// Room around the window for the shadow.
    static constexpr int shadowMargin = 12;

    ResizableWindowFrame(std::vector<QWidget *> children,
                         QString title,
                         bool framed,
                         ResizableWindowActions actions,
                         QWidget *parent = nullptr);
    ~ResizableWindowFrame() override;

    void setTitle(const QString &title);
    void setActive(bool active);

    [[nodiscard]] bool isFramed() const { return m_framed; }

    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] bool isResizing() const { return m_resizing; }

    /// A press anywhere in the window: runs the tap action.
    void tap();

    [[nodiscard]] WindowTitleBar *titleBar() const { return m_titleBar; }

    /// The panels of several children; null for one.
    [[nodiscard]] QSplitter *panels() const { return m_panels; }

    /// The window's rectangle within this widget (inside the shadow margin).
    [[nodiscard]] QRect windowRect() const;

    /// This widget's geometry for a window rectangle.
    [[nodiscard]] QRect geometryFor(const QRectF &windowRect) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContent(std::vector<QWidget *> children);
    bool handleEvent(QWidget *handle, QEvent *event);
    void buildHandles();
    void placeHandles();
    void setResizing(bool resizing);
    /// Keeps the occluder under the window's opaque inside.
    void syncOccluder();

    ResizableWindowActions m_actions;
    bool m_framed;
    bool m_active = false;
    bool m_resizing = false;
    WindowTitleBar *m_titleBar = nullptr;
    QSplitter *m_panels = nullptr;
    std::vector<QWidget *> m_handles;
    QPointF m_lastGlobal;
    /// An empty opaque sibling right under the framed window's inside (its rounded corners
    /// left out): the pages beneath are not painted where the window covers them, which they
    /// were on every paint of the window's content, the frame's shadow letting them through.
    QPointer<QWidget> m_occluder;
};

} // namespace tavrolo::navigation
