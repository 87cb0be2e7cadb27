/*
 * Wraps a child widget in a layout and stacks a second, mouse-transparent widget over it that
 * paints an animated gradient outline. Both setActive() and trigger() switch the outline on
 * through activate(), which restarts the sweep at the current clock time, and both end in
 * deactivate(). The stroke keeps no state of its own: on each paint it reads the shown flag, the
 * radius and the progress from the border. The clock supplies the sweep time and the burst
 * timeout, while the QTimer only asks for repaints.
 */
#include "screens/home/ui/ai_sweep_border.h"

#include "common/ui_util.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

constexpr double strokeWidth = 2.0;
const QColor sweepRed(0xDC, 0x26, 0x26);

// Blends each channel linearly, with share 0 giving `from` and 1 giving `to`. Alpha is not passed
// on, so the result is opaque. Green 0x18 (24) toward 0x26 (38) at 0.55 gives about 32.
QColor mixed(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(
        static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
        static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
        static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

QColor aiAccent()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark
               ? QColor(0xFE, 0xCA, 0xCA)
               : QColor(0xC2, 0x18, 0x5B);
}

} // namespace

double sweepProgress(qint64 elapsedMs, int sweepMs)
{
    if (sweepMs <= 0 || elapsedMs < 0)
        return 0;
    // The remainder wraps the time into one sweep and keeps the result below 1: 3200 ms with
    // sweeps of 1500 ms leaves 200, so about 0.13. The guard above keeps the divisor from being
    // zero.
    return static_cast<double>(elapsedMs % sweepMs) / sweepMs;
}

std::vector<std::pair<double, QColor>> sweepStops(const QColor &accent)
{
    // Both ends are fully transparent, so no seam shows where the closed outline's end meets its
    // start.
    return {{0.0, kit::withOpacity(accent, 0)},
            {0.2, kit::withOpacity(accent, 0.55)},
            {0.5, mixed(accent, sweepRed, 0.55)},
            {0.7, kit::withOpacity(accent, 0.55)},
            {1.0, kit::withOpacity(accent, 0)}};
}

/// The stroke, laid over the child so it shows on the child's edge; takes no input.
class SweepStroke final : public QWidget
{
public:
    explicit SweepStroke(AiSweepBorder *border)
        : QWidget(border)
        , m_border(border)
    {
        setObjectName(QStringLiteral("ai_sweep_stroke"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_border->m_shown)
            return;
        // The pen is centred on the path, so pulling the outline in by 1, half the stroke width,
        // keeps the outer half from being clipped.
        const QRectF bounds(rect());
        QPainterPath outline;
        outline.addRoundedRect(
            bounds.adjusted(1, 1, -1, -1), m_border->m_radius, m_border->m_radius);
        // Qt's conical gradient runs counter-clockwise: the stops are mirrored and the start
        // angle turns the other way, so the arc travels clockwise.
        QConicalGradient sweep(bounds.center(), -360.0 * m_border->progress());
        for (const auto &[stop, colour] : sweepStops(aiAccent()))
            sweep.setColorAt(1.0 - stop, colour);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QBrush(sweep), strokeWidth));
        painter.drawPath(outline);
    }

private:
    AiSweepBorder *m_border;
};

AiSweepBorder::AiSweepBorder(QWidget *child,
                             double radius,
                             int inset,
                             int sweepMs,
                             int burstMs,
                             QWidget *parent,
                             std::shared_ptr<runtime::Clock> clock)
    : QWidget(parent)
    , m_child(child)
    , m_radius(radius)
    , m_inset(inset)
    , m_sweepMs(sweepMs)
    , m_burstMs(burstMs)
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
    , m_repaint(new QTimer(this))
{
    setObjectName(QStringLiteral("ai_sweep_border"));
    // The child fills the border; the stroke lies `inset` inside, on the composer's own box,
    // which stands that far inside the composer.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    m_stroke = new SweepStroke(this);
    m_repaint->setInterval(16);
    connect(m_repaint, &QTimer::timeout, m_stroke, [this] { m_stroke->update(); });
}

AiSweepBorder::~AiSweepBorder()
{
    // The timer's callback holds a bare `this` and the clock may be shared and live longer, so a
    // pending burst has to go with the border.
    cancelBurst();
}

double AiSweepBorder::progress() const
{
    // A frozen position wins over reduced motion, which otherwise pins the arc to the start.
    if (m_frozenProgress)
        return *m_frozenProgress;
    if (common::shouldReduceMotion())
        return 0;
    return sweepProgress((m_clock->monotonic() - m_sweepStart).count(), m_sweepMs);
}

void AiSweepBorder::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        activate();
    else
        deactivate();
}

void AiSweepBorder::trigger()
{
    activate();
    // While active no timer is needed, because setActive(false) ends the show.
    if (m_active)
        return;
    // A burst ends this long after the last trigger, unless the owner works by then.
    m_burstTimer = m_clock->startTimer(std::chrono::milliseconds(m_burstMs), [this] {
        m_burstTimer = -1;
        if (!m_active)
            deactivate();
    });
}

void AiSweepBorder::activate()
{
    cancelBurst();
    m_shown = true;
    m_sweepStart = m_clock->monotonic();
    // With a fixed progress the single update below is enough.
    if (!m_frozenProgress && !common::shouldReduceMotion())
        m_repaint->start();
    m_stroke->update();
}

void AiSweepBorder::deactivate()
{
    cancelBurst();
    m_repaint->stop();
    m_shown = false;
    m_stroke->update();
}

void AiSweepBorder::cancelBurst()
{
    if (m_burstTimer >= 0)
        m_clock->cancelTimer(m_burstTimer);
    m_burstTimer = -1;
}

void AiSweepBorder::freezeAt(double angle)
{
    // An angle of 90 is held as 0.25.
    m_frozenProgress = angle / 360.0;
    m_repaint->stop();
    m_stroke->update();
}

void AiSweepBorder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The painted border stands `inset` inside the edges, round the child.
    m_stroke->setGeometry(rect().adjusted(m_inset, m_inset, -m_inset, -m_inset));
    // The stroke is outside the layout, so it is placed by hand and lifted above the child.
    m_stroke->raise();
}

} // namespace tavrolo::home
