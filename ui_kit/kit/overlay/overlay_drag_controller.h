#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace tavrolo::kit {

class OverlayHost;

/// What a drag reports, with the pointer in the coordinates of the overlay host.
struct DragHandlers
{
    std::function<void(QPointF hostPosition)> moved{};
    std::function<void(QPointF hostPosition)> dropped{};
    std::function<void()> cancelled{};
};

struct DragOptions
{
    /// A picture of the source follows the pointer above everything in the window.
    bool showPicture = true;
    double pictureOpacity = 0.85;
    /// Shown in place of the source's own picture (a larger card dragged by its small handle).
    QPixmap picture{};
    /// The point of the picture held under the pointer; by default the press point within the
    /// source.
    std::optional<QPointF> hotSpot{};
};

/// The window's one in-window drag, kept by its overlay host. It follows the mouse that pressed
/// the source (which keeps receiving the moves while the button is held) until the release, or
/// Escape cancels it; no nested event loop runs, unlike a system drag.
class OverlayDragController final : public QObject
{
    Q_OBJECT

public:
    explicit OverlayDragController(OverlayHost *host);
    ~OverlayDragController() override;

    /// The drag controller of the widget's window.
    [[nodiscard]] static OverlayDragController *of(QWidget *widget);

    /// Starts dragging source, pressed at pressGlobal; an earlier drag is cancelled first.
    void
    begin(QWidget *source, QPointF pressGlobal, DragHandlers handlers, DragOptions options = {});
    void moveTo(QPointF global);
    void drop(QPointF global);
    void cancel();

    [[nodiscard]] bool isDragging() const { return m_source != nullptr; }

    /// The picture following the pointer; none without one.
    [[nodiscard]] QWidget *picture() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QPointF toHost(QPointF global) const;
    void end();

    QPointer<OverlayHost> m_host;
    QPointer<QWidget> m_source;
    DragHandlers m_handlers;
    QPointer<QLabel> m_picture;
    QPointF m_grabOffset;
};

} // namespace tavrolo::kit
