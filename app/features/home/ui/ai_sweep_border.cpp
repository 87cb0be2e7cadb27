/*
 * Draws an animated highlight around a child widget, on a transparent overlay stacked above it.
 * setActive, trigger and the timer all go through tick(), which works out the angle and glow from
 * two elapsed clocks, starts or stops the timer, and repaints. The overlay keeps no animation
 * state of its own and reads the border's fields when it paints.
 */
#include "features/home/ui/ai_sweep_border.h"

#include "common/ui_util.h"
#include "tavrolo_ui_library/kit/theme_accessors.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

// Wraps after each turn: 2000 ms with a 1500 ms turn leaves 500 ms, so 120 degrees. A turn of zero
// or less gives 0 and avoids dividing by zero.
double sweepAngle(qint64 elapsedMs, int turnMs)
{
    if (turnMs <= 0)
        return 0;
    return 360.0 * static_cast<double>(elapsedMs % turnMs) / turnMs;
}

double burstStrength(qint64 elapsedMs, int burstMs)
{
    if (burstMs <= 0 || elapsedMs < 0 || elapsedMs >= burstMs)
        return 0;
    // Squaring makes the glow drop fast and then trail off: 600 ms into 2400 leaves 0.75, giving
    // about 0.56; halfway gives 0.25.
    const double left = 1.0 - static_cast<double>(elapsedMs) / burstMs;
    return left * left;
}

/// The stroke, laid over the child so it shows on the child's edge; takes no input.
class SweepStroke final : public QWidget
{
public:
    explicit SweepStroke(AiSweepBorder *border)
        : QWidget(border)
        , m_border(border)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_border->m_active && m_border->m_glow <= 0)
            return;
        const auto &tokens = kit::ThemeService::current();
        const QColor accent = kit::getTavroloAiRed(tokens.brightness());
        // Half the 1.5 pen width is added, so the stroke's outer edge lies on the child's edge.
        const double inset = m_border->m_inset + 0.75;
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                               m_border->m_radius,
                               m_border->m_radius);
        // Qt measures conical angles counter-clockwise; the minus sign makes the highlight run
        // clockwise.
        QConicalGradient sweep(QRectF(rect()).center(), -m_border->m_angle);
        QColor faint = accent;
        // When only a burst is running the faint part is fully transparent, so just the fading
        // highlight and glow remain.
        faint.setAlphaF(m_border->m_active ? 0.25f : 0.0f);
        QColor bright = accent;
        bright.setAlphaF(
            static_cast<float>(std::max(m_border->m_active ? 1.0 : 0.0, m_border->m_glow)));
        // Positions 0 and 1 meet at the same angle, so both must be bright or a hard seam would
        // show.
        sweep.setColorAt(0.0, bright);
        sweep.setColorAt(0.25, faint);
        sweep.setColorAt(0.75, faint);
        sweep.setColorAt(1.0, bright);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The wide glow goes first so that the thin stroke stays crisp on top.
        if (m_border->m_glow > 0) {
            QColor glow = accent;
            glow.setAlphaF(static_cast<float>(0.35 * m_border->m_glow));
            painter.setPen(QPen(glow, 4));
            painter.drawPath(outline);
        }
        painter.setPen(QPen(QBrush(sweep), 1.5));
        painter.drawPath(outline);
    }

private:
    AiSweepBorder *m_border;
};

AiSweepBorder::AiSweepBorder(
    QWidget *child, double radius, int inset, int turnMs, int burstMs, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_radius(radius)
    , m_inset(inset)
    , m_turnMs(turnMs)
    , m_burstMs(burstMs)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ai_sweep_border"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->addWidget(child);
    // Created after the child so it stacks above it, and left out of the layout; resizeEvent sizes
    // it.
    m_stroke = new SweepStroke(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void AiSweepBorder::setActive(bool active)
{
    // Repeating the current state must not restart the turn, or the highlight would jump back to
    // its start.
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        m_turn.start();
    tick();
}

void AiSweepBorder::trigger()
{
    // Triggering during a burst restarts it at full strength.
    m_burst.start();
    tick();
}

// Later ticks return early, so the angle and glow stay as they are from here on.
void AiSweepBorder::freezeAt(double angle)
{
    m_frozen = true;
    m_timer->stop();
    m_angle = angle;
    m_stroke->update();
}

void AiSweepBorder::tick()
{
    if (m_frozen)
        return;
    // With reduced motion an active border still shows its highlight, fixed at angle 0, and bursts
    // are not shown.
    const bool still = common::shouldReduceMotion();
    m_angle = m_active && !still && m_turn.isValid() ? sweepAngle(m_turn.elapsed(), m_turnMs) : 0;
    m_glow = m_burst.isValid() && !still ? burstStrength(m_burst.elapsed(), m_burstMs) : 0;
    // A finished burst has glow 0, so the timer stops by itself once the border is also inactive;
    // the update below then paints that last state.
    const bool moving = !still && (m_active || m_glow > 0);
    if (moving && !m_timer->isActive())
        m_timer->start();
    else if (!moving)
        m_timer->stop();
    m_stroke->update();
}

void AiSweepBorder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_stroke->setGeometry(rect());
    m_stroke->raise();
}

} // namespace tavrolo::home
