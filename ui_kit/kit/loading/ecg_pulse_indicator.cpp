/*
 * Draws a heart trace that runs from left to right over and over. Each tick goes through
 * advanceTo, which generates another trace when the progress wraps, stores the progress and
 * requests a repaint. The paint then draws the stored trace in layers: the faint whole line, the
 * blurred glow, the gradient stroke and the head.
 */
#include "ui_kit/kit/loading/ecg_pulse_indicator.h"

#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <random>

namespace tavrolo::kit {

namespace {
constexpr double kStroke = 1.5;
constexpr double kGlowStroke = 2.7;
constexpr double kBlurSigma = 1.875;

/// The polyline from the start to `share` of its length, and where it ends.
QPainterPath partialPolyline(const std::vector<QPointF> &vertices, double share, QPointF &head)
{
    // The share is taken of the path's length, not of its width, so equal progress covers equal
    // distance on steep and flat parts. With segments of 3 and 4 and a share of 0.5, left is 3.5:
    // the first segment uses 3 and the head stops 0.5 / 4 of the way along the second.
    double total = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i)
        total += QLineF(vertices[i - 1], vertices[i]).length();
    double left = total * share;
    // front() needs at least one vertex; paintEcgFrame returns before this call when there are
    // none.
    QPainterPath path(vertices.front());
    head = vertices.front();
    for (std::size_t i = 1; i < vertices.size() && left > 0; ++i) {
        const QLineF segment(vertices[i - 1], vertices[i]);
        const double length = segment.length();
        // The division happens only when length exceeds left, which is above 0 here, so a
        // zero-length segment never divides by zero.
        head = length > left ? segment.pointAt(left / length) : vertices[i];
        path.lineTo(head);
        left -= length;
    }
    return path;
}

QPen roundPen(const QBrush &brush, double width)
{
    return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

UniformDraw ownRandomSource()
{
    // std::function needs a callable that can be copied. Through the shared pointer, copies of the
    // draw continue one sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}
} // namespace

void paintEcgFrame(
    QPainter &painter, QSizeF box, const EcgTrace &trace, const QColor &color, double progress)
{
    const auto vertices = ecgVertices(trace, box.width(), box.height());
    if (vertices.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double fade = ecgFade(progress);
    QPainterPath whole(vertices.front());
    for (std::size_t i = 1; i < vertices.size(); ++i)
        whole.lineTo(vertices[i]);
    painter.setPen(roundPen(withOpacity(color, 0.1), kStroke));
    painter.drawPath(whole);
    if (progress > 0) {
        QPointF head;
        const QPainterPath drawn = partialPolyline(vertices, progress, head);
        // The glows of the trace and of its head share one colour: their coverage is blurred
        // alone, then tinted. Blurred, the glow has no detail a finer pixel grid would keep.
        QImage glow(box.toSize(), QImage::Format_Alpha8);
        glow.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the blur works on the image it was
            // painting.
            QPainter glowPainter(&glow);
            glowPainter.setRenderHint(QPainter::Antialiasing);
            glowPainter.setPen(roundPen(withOpacity(Qt::black, 0.28 * fade), kGlowStroke));
            glowPainter.drawPath(drawn);
            glowPainter.setPen(Qt::NoPen);
            glowPainter.setBrush(withOpacity(Qt::black, 0.34 * fade));
            glowPainter.drawEllipse(head, 2.4, 2.4);
        }
        gaussianBlur(glow, kBlurSigma);
        QImage tinted(glow.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(withOpacity(color, 1.0));
        {
            QPainter tint(&tinted);
            // DestinationIn multiplies the solid colour by the glow's alpha, so a pixel with
            // coverage 0.28 keeps 28 % of the colour.
            tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tint.drawImage(QPointF(), glow);
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), box), tinted);
        painter.restore();
        // The gradient spans the whole box rather than the drawn part, so a point keeps its shade
        // while the head moves on and just the fade changes it.
        QLinearGradient shade(0, 0, box.width(), 0);
        shade.setColorAt(0, withOpacity(color, 0.18 * fade));
        shade.setColorAt(1, withOpacity(color, 0.92 * fade));
        painter.setPen(roundPen(shade, kStroke));
        painter.drawPath(drawn);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color, 0.92 * fade));
        painter.drawEllipse(head, 1.5, 1.5);
    }
    painter.restore();
}

// The first trace is generated from m_draw in the initializer list, so m_draw must stay declared
// before m_trace in the class.
EcgPulseIndicator::EcgPulseIndicator(QColor color, UniformDraw draw, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_draw(draw ? std::move(draw) : ownRandomSource())
    , m_trace(generateEcgTrace(m_draw))
    , m_beat(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("ecg-pulse-indicator"));
    setFixedSize(28, 14);
    m_beat->setStartValue(0.0);
    m_beat->setEndValue(1.0);
    m_beat->setDuration(static_cast<int>(Motion::of(MotionKind::EcgBeat).duration.count()));
    m_beat->setLoopCount(-1);
    connect(m_beat, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        advanceTo(value.toDouble());
    });
    // With a zero duration the progress stays at 0, which paints the faint line alone.
    if (m_beat->duration() > 0)
        m_beat->start();
}

void EcgPulseIndicator::advanceTo(double progress)
{
    // The test compares against the previous progress, so it must run before m_progress is
    // overwritten.
    if (ecgBeatWrapped(m_progress, progress))
        m_trace = generateEcgTrace(m_draw);
    m_progress = progress;
    update();
}

// This bypasses advanceTo, so going from 0.9 back to 0.1 keeps the trace instead of counting as a
// wrap.
void EcgPulseIndicator::freezeAt(double progress)
{
    m_beat->stop();
    m_progress = progress;
    update();
}

void EcgPulseIndicator::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    paintEcgFrame(painter, size(), m_trace, m_color, m_progress);
}

} // namespace tavrolo::kit
