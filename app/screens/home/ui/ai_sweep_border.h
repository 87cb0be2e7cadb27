#pragma once

#include "runtime/clock.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTimer;

namespace tavrolo::home {

/// The sweep's progress (0 to 1) after `elapsedMs` of sweeps lasting `sweepMs` each.
[[nodiscard]] double sweepProgress(qint64 elapsedMs, int sweepMs);

/// The border's colours at the stops 0, 0.2, 0.5, 0.7 and 1 along the sweep: the accent
/// fading in, at its brightest mixed toward red in the middle, fading out.
[[nodiscard]] std::vector<std::pair<double, QColor>> sweepStops(const QColor &accent);

/// An animated AI-accent border around a child: hidden until activated, a bright arc runs once
/// round it per sweep while the owner works (`setActive`), and `trigger()` shows it for at least
/// `burstMs` after the last call, so a request that ends quickly still shows a burst. The child
/// fills it; the border is drawn `inset` inside its edges, over the child, taking no input.
class AiSweepBorder final : public QWidget
{
    Q_OBJECT

public:
    AiSweepBorder(QWidget *child,
                  double radius,
                  int inset,
                  int sweepMs = 1500,
                  int burstMs = 2400,
                  QWidget *parent = nullptr,
                  std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());
    ~AiSweepBorder() override;

    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] bool isActive() const { return m_active; }

    /// The border is drawn now.
    [[nodiscard]] bool isShown() const { return m_shown; }

    /// The arc's progress round the border now (0 to 1).
    [[nodiscard]] double progress() const;

    void setActive(bool active);
    void trigger();

    /// Holds the sweep at an angle in degrees (for pictures).
    void freezeAt(double angle);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SweepStroke;
    void activate();
    void deactivate();
    void cancelBurst();

    QPointer<QWidget> m_child;
    QWidget *m_stroke;
    double m_radius;
    int m_inset;
    int m_sweepMs;
    int m_burstMs;
    std::shared_ptr<runtime::Clock> m_clock;
    QTimer *m_repaint;
    runtime::Milliseconds m_sweepStart{0};
    int m_burstTimer = -1;
    bool m_active = false;
    bool m_shown = false;
    std::optional<double> m_frozenProgress;
};

} // namespace tavrolo::home
