/*
 * Keeps the laid-out sketch between paints: a resize computes it from the trail and the widget's
 * new size, and painting only draws what is stored.
 */
#include "ui_kit/content_widgets/crumb_trail_map.h"

#include <QPainter>

namespace tavrolo::content_widgets {

CrumbTrailMap::CrumbTrailMap(std::vector<CrumbTrailLocation> trail,
                             QColor color,
                             double strokeWidth,
                             QWidget *parent)
    : QWidget(parent)
    , m_trail(std::move(trail))
    , m_color(color)
    , m_strokeWidth(strokeWidth)
{
    setObjectName(QStringLiteral("crumbTrailMap"));
}

void CrumbTrailMap::resizeEvent(QResizeEvent * /*event*/)
{
    m_sketch = crumbTrailSketch(m_trail, size());
}

void CrumbTrailMap::paintEvent(QPaintEvent * /*event*/)
{
    // Before the first resize the sketch is default-constructed, has no start point and so counts
    // as empty.
    if (m_sketch.isEmpty())
        return;
    QPainter painter(this);
    paintCrumbTrailSketch(painter, m_sketch, QPointF(0, 0), m_color, m_strokeWidth);
}

} // namespace tavrolo::content_widgets
