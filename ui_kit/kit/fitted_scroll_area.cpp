/*
 * Sizes a scroll area after its content and decides when the vertical bar may show. A layout
 * request from the content makes the parent layout ask for the hints again, and both that and a
 * resize recheck the bar.
 */
#include "ui_kit/kit/fitted_scroll_area.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace tavrolo::kit {

FittedScrollArea::FittedScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWidget(content);
    // Has to follow setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content->installEventFilter(this);
}

QSize FittedScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize content = widget()->sizeHint();
    const int height = std::min(content.height(), maximumHeight());
    // Cut short, the scroll bar takes its width beside the content.
    const int bar = content.height() > height ? verticalScrollBar()->sizeHint().width() : 0;
    return {content.width() + bar, height};
}

QSize FittedScrollArea::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // The height may shrink to 120 but never asks for more than the hint: 300 gives 120, 80 stays
    // 80.
    return {widget() ? widget()->minimumSizeHint().width() : hint.width(),
            std::min(hint.height(), 120)};
}

bool FittedScrollArea::hasHeightForWidth() const
{
    return widget() && widget()->hasHeightForWidth();
}

int FittedScrollArea::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return QScrollArea::heightForWidth(width);
    const int frame = 2 * frameWidth();
    return std::min(widget()->heightForWidth(width - frame) + frame, maximumHeight());
}

bool FittedScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        fitScrollBar();
    }
    return QScrollArea::eventFilter(watched, event);
}

void FittedScrollArea::resizeEvent(QResizeEvent *event)
{
    fitScrollBar();
    QScrollArea::resizeEvent(event);
}

void FittedScrollArea::fitScrollBar()
{
    // Content whose height does not depend on its width keeps the policy it has.
    if (!hasHeightForWidth())
        return;
    const int frame = 2 * frameWidth();
    // Measured at the area's full width, not the viewport's, which a visible bar would already
    // have narrowed.
    const bool fits = widget()->heightForWidth(width() - frame) <= height() - frame;
    const Qt::ScrollBarPolicy policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    // Changing the policy can lay the area out again, so an unchanged one is left alone.
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

} // namespace tavrolo::kit
