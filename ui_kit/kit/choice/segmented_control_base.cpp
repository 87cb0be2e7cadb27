/*
 * Draws a row of equal segments on a rounded track and reports taps, without changing the
 * selection itself. A release is mapped to an index and handed to choose(); the selection moves
 * when setEntries() brings a new one. That call also remembers the old index and can start an
 * animation, whose progress paintEvent() turns into a lift for the old and the new segment.
 */
#include "ui_kit/kit/choice/segmented_control_base.h"

#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tavrolo::kit {

using internal::withOpacity;

namespace {
constexpr double trackPadding = 3.0;
constexpr double trackRadius = 9.0;
constexpr double segmentRadius = 7.0;
constexpr double labelSize = 13.0;
} // namespace

// With width 306 and 3 segments each share is 100: x = 3 gives 0, x = 103 gives 1, and the padding
// on either side gives none. The min() guards against a quotient that rounds up to count at the
// right end.
std::optional<int> segmentIndexAt(double x, double width, int count)
{
    const double inner = width - 2 * trackPadding;
    if (count <= 0 || inner <= 0 || x < trackPadding || x >= width - trackPadding)
        return std::nullopt;
    const int index = static_cast<int>((x - trackPadding) / (inner / count));
    return std::min(index, count - 1);
}

SegmentedControlBase::SegmentedControlBase(int height, QWidget *parent)
    : QWidget(parent)
    , m_switch(new QVariantAnimation(this))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("segmented control"));
    m_switch->setStartValue(0.0);
    m_switch->setEndValue(1.0);
    connect(m_switch, &QVariantAnimation::valueChanged, this, [this] { update(); });
    new internal::LookFollower(this, [this] { update(); });
}

QSize SegmentedControlBase::sizeHint() const
{
    return {std::max(120, 90 * static_cast<int>(m_labels.size())), height()};
}

void SegmentedControlBase::setEntries(QStringList labels, std::optional<int> selected)
{
    m_labels = std::move(labels);
    // A call with the same selection only replaces the labels and lets a running switch go on. The
    // old index must be saved before it is overwritten, as the fade-out needs it. While hidden or
    // with a zero duration nothing starts, and the new segment is drawn fully lifted at once.
    if (selected != m_selected) {
        m_previous = m_selected;
        m_selected = selected;
        const Motion motion = Motion::of(MotionKind::SegmentSwitch);
        m_switch->stop();
        m_switch->setDuration(static_cast<int>(motion.duration.count()));
        m_switch->setEasingCurve(motion.easing);
        if (motion.duration.count() > 0 && isVisible())
            m_switch->start();
    }
    update();
}

QRectF SegmentedControlBase::segmentRect(int index) const
{
    const double share = (width() - 2 * trackPadding) / std::max<qsizetype>(1, m_labels.size());
    return {trackPadding + index * share, trackPadding, share, height() - 2 * trackPadding};
}

void SegmentedControlBase::mouseReleaseEvent(QMouseEvent *event)
{
    // This also checks y, which segmentIndexAt() does not see, so a release above or below the
    // control picks nothing.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (const auto index =
            segmentIndexAt(event->position().x(), width(), static_cast<int>(m_labels.size())))
        choose(*index);
}

void SegmentedControlBase::paintSegment(QPainter &painter, int index, double lift) const
{
    const ThemeTokens &tokens = ThemeService::current();
    const QRectF box = segmentRect(index);
    if (lift > 0.0) {
        painter.setPen(Qt::NoPen);
        // One soft shadow: black at 8 %, 1 down, blurred over about 3 pixels.
        for (int ring = 3; ring >= 1; --ring) {
            // The outermost ring comes first: at full lift the alphas are 5, 6 and 10, and they
            // add up towards the segment, which gives the soft edge.
            painter.setBrush(QColor(0, 0, 0, static_cast<int>(lift * 0.08 * 255 / (ring + 1))));
            painter.drawRoundedRect(
                box.adjusted(-ring / 2.0, 1 - ring / 2.0, ring / 2.0, 1 + ring / 2.0),
                segmentRadius + ring / 2.0,
                segmentRadius + ring / 2.0);
        }
        painter.setBrush(withOpacity(tokens.app.card.background, lift));
        painter.drawRoundedRect(box, segmentRadius, segmentRadius);
    }
    const bool selected = m_selected == index;
    const QColor onSurface = tokens.app.scheme.onSurface;
    const TextStyle style = tokens.app.text.bodyMedium.withSize(labelSize)
                                .withWeight(selected ? 600 : 500)
                                .withColor(selected ? onSurface : withOpacity(onSurface, 0.75));
    painter.setFont(style.font());
    painter.setPen(style.color);
    const QRectF text = box.adjusted(6, 0, -6, 0);
    painter.drawText(
        text,
        Qt::AlignCenter,
        QFontMetricsF(style.font()).elidedText(m_labels[index], Qt::ElideRight, text.width()));
}

void SegmentedControlBase::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(ThemeService::current().app.scheme.onSurface, 0.07));
    painter.drawRoundedRect(QRectF(rect()), trackRadius, trackRadius);
    // A switch that is not running counts as finished, also one that was never started. At
    // progress 0.3 the new segment has lift 0.3 and the old one 0.7, so the card fades across in
    // place.
    const double progress = m_switch->state() == QAbstractAnimation::Running
                                ? m_switch->currentValue().toDouble()
                                : 1.0;
    for (int i = 0; i < m_labels.size(); ++i) {
        double lift = 0.0;
        if (m_selected == i)
            lift = progress;
        else if (m_previous == i)
            lift = 1.0 - progress;
        paintSegment(painter, i, lift);
    }
}

} // namespace tavrolo::kit
