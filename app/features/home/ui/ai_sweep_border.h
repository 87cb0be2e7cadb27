#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace tavrolo::home {

/// The sweep's angle (degrees) after `elapsedMs` of a turn lasting `turnMs`.
[[nodiscard]] double sweepAngle(qint64 elapsedMs, int turnMs);

/// How strong a burst's glow is after `elapsedMs` of `burstMs`: 1 at the start, fading to 0.
[[nodiscard]] double burstStrength(qint64 elapsedMs, int burstMs);

/// A sweeping AI-accent border around a child: while active a highlight runs round it (one
/// turn per `turnMs`); trigger() adds one brighter burst that fades over `burstMs`. Drawn
/// `inset` inside its edges, over the child.
class AiSweepBorder final : public QWidget
{
    Q_OBJECT

public:
    AiSweepBorder(QWidget *child,
                  double radius,
                  int inset,
                  int turnMs = 1500,
                  int burstMs = 2400,
                  QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] bool isActive() const { return m_active; }

    void setActive(bool active);
    void trigger();

    /// Holds the sweep at an angle (for pictures).
    void freezeAt(double angle);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SweepStroke;
    void tick();

    QPointer<QWidget> m_child;
    QWidget *m_stroke;
    double m_radius;
    int m_inset;
    int m_turnMs;
    int m_burstMs;
    bool m_active = false;
    QTimer *m_timer;
    QElapsedTimer m_turn;
    QElapsedTimer m_burst;
    double m_angle = 0;
    double m_glow = 0;
    bool m_frozen = false;
};

} // namespace tavrolo::home
