#pragma once

#include "navigation/window_frame_rules.h"

#include <QObject>
#include <QPointer>

#include <map>

class QVariantAnimation;
class QWidget;

namespace tavrolo::navigation {

class ResizableWindowFrame;
class TavroloWindowManagerController;

/// The detail windows of a main window, drawn over its pages: one frame per record of the
/// controller, raised in list order and placed at its rectangle (animated when the record
/// asks). A hidden window's frame is hidden, not rebuilt, so its content keeps its state.
/// Frames are children of the host, which lies under the window's overlay host.
class WindowLayer final : public QObject
{
    Q_OBJECT

public:
    WindowLayer(TavroloWindowManagerController &controller, QWidget *host);
    ~WindowLayer() override;

    [[nodiscard]] ResizableWindowFrame *frameOf(const QString &id) const;

    void drag(const QString &id, QPointF delta);
    void resize(const QString &id, QPointF delta, ResizeDirection direction);
    void snap(const QString &id, SnapPosition position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    ResizableWindowFrame *makeFrame(const QString &id, QWidget *content);
    void place(const QString &id, ResizableWindowFrame *frame, const QRectF &rect, bool animate);
    [[nodiscard]] QSizeF area() const;

    TavroloWindowManagerController &m_controller;
    QPointer<QWidget> m_host;
    std::map<QString, QPointer<ResizableWindowFrame>> m_frames;
    std::map<QString, QPointer<QVariantAnimation>> m_animations;
};

} // namespace tavrolo::navigation
