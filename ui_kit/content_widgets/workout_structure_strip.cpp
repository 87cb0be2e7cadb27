/*
 * Paints a workout's steps as a row of bars in one colour. The widget stores only the steps and
 * the colour; each paint works out the bars again from the current size, so there is no cached
 * layout to refresh after a resize. Each bar is then filled as a path with a rounded top and a
 * square base.
 */
#include "ui_kit/content_widgets/workout_structure_strip.h"

#include "ui_kit/content_widgets/workout_structure.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrolo::content_widgets {

namespace {

/// A bar with its top corners rounded by 2.
QPainterPath topRoundedBar(const QRectF &rect)
{
    // Small bars get a smaller radius so that the two corner curves do not overlap: a bar 1 wide
    // and 10 high gets 0.5.
    const double radius = std::min({2.0, rect.width() / 2, rect.height()});
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + radius);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + radius, rect.top()));
    path.lineTo(rect.right() - radius, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + radius));
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

WorkoutStructureStrip::WorkoutStructureStrip(std::vector<WorkoutStepData> steps,
                                             QColor color,
                                             QWidget *parent)
    : QWidget(parent)
    , m_steps(std::move(steps))
    , m_color(color)
{
    setObjectName(QStringLiteral("workoutStructureStrip"));
}

void WorkoutStructureStrip::paintEvent(QPaintEvent * /*event*/)
{
    const auto bars = workoutStripBars(m_steps, size());
    if (bars.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const WorkoutStripBar &bar : bars) {
        QColor fill = m_color;
        // This replaces the colour's own alpha instead of scaling it, so a translucent m_color is
        // still painted at the bar's opacity.
        fill.setAlphaF(static_cast<float>(bar.opacity));
        painter.setBrush(fill);
        painter.drawPath(topRoundedBar(bar.rect));
    }
}

} // namespace tavrolo::content_widgets
