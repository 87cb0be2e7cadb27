/*
 * Reserves a height, lets the first paint queue the build, and then puts the built widget into its
 * layout.
 */
#include "screens/settings/ui/internal/after_first_frame.h"

#include <QVBoxLayout>

namespace tavrolo::settings_ui::internal {

AfterFirstFrame::AfterFirstFrame(std::function<QWidget *()> build,
                                 int reservedHeight,
                                 QWidget *parent)
    : QWidget(parent)
    , m_build(std::move(build))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setMinimumHeight(reservedHeight);
}

void AfterFirstFrame::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_queued)
        return;
    // Set before queuing, so further paints ahead of the build don't queue it again.
    m_queued = true;
    // Queued: delivered in the event loop's next pass, after this frame.
    QMetaObject::invokeMethod(this, &AfterFirstFrame::buildNow, Qt::QueuedConnection);
}

void AfterFirstFrame::buildNow()
{
    if (m_block || !m_build)
        return;
    m_block = m_build();
    // A null result leaves the reserved height in place, and no later paint tries again.
    if (!m_block)
        return;
    layout()->addWidget(m_block);
    // From here the block's own size decides the height.
    setMinimumHeight(0);
}

} // namespace tavrolo::settings_ui::internal
