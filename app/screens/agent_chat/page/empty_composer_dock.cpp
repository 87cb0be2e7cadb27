/*
 * Moves a linear position between 0 and 1 by the clock and hands out its eased value. forward()
 * and reverse() go through runTo(), which notes where and when the run starts; a chain of timers
 * then recomputes the position from the elapsed time, reports it and books the next frame until
 * the target is reached. m_frame holds the pending timer, 0 when there is none.
 */
#include "screens/agent_chat/page/empty_composer_dock.h"

#include "common/ui_util.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

namespace tavrolo::agent_chat {

namespace {

constexpr runtime::Milliseconds frameInterval{16};

} // namespace

EmptyComposerDock::EmptyComposerDock(std::shared_ptr<runtime::Clock> clock,
                                     std::function<void()> onChange,
                                     QObject *parent)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
    , m_onChange(std::move(onChange))
{}

EmptyComposerDock::~EmptyComposerDock()
{
    stop();
}

double EmptyComposerDock::value() const
{
    return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(m_position);
}

void EmptyComposerDock::forward()
{
    runTo(1.0);
}

void EmptyComposerDock::reverse()
{
    runTo(0.0);
}

void EmptyComposerDock::reset()
{
    stop();
    const bool moved = m_position != 0.0;
    m_position = 0.0;
    m_target = 0.0;
    if (moved && m_onChange)
        m_onChange();
}

void EmptyComposerDock::runTo(double target)
{
    m_target = target;
    if (common::shouldReduceMotion()) {
        stop();
        m_position = target;
        if (m_onChange)
            m_onChange();
        return;
    }
    // From where it stands now: a part of the way takes that part of the time.
    m_from = m_position;
    m_startedAt = m_clock->monotonic();
    // A frame already pending picks up the new start and target, so turning round midway adds no
    // second timer.
    if (m_frame == 0)
        scheduleFrame();
}

void EmptyComposerDock::step()
{
    const double elapsed =
        static_cast<double>((m_clock->monotonic() - m_startedAt).count()) / duration.count();
    // Turning back at 0.4 gives -1: after 60 ms the position is 0.4 - 0.2 = 0.2. From 120 ms the
    // clamp yields the target itself, which ends the chain.
    const double direction = m_target >= m_from ? 1.0 : -1.0;
    m_position = std::clamp(
        m_from + direction * elapsed, std::min(m_from, m_target), std::max(m_from, m_target));
    if (m_onChange)
        m_onChange();
}

void EmptyComposerDock::scheduleFrame()
{
    // Cancelled by stop(), which the destructor runs: the callback never outlives the dock.
    m_frame = m_clock->startTimer(frameInterval, [this] {
        m_frame = 0;
        step();
        if (m_position != m_target)
            scheduleFrame();
    });
}

void EmptyComposerDock::stop()
{
    if (m_frame != 0)
        m_clock->cancelTimer(m_frame);
    m_frame = 0;
}

} // namespace tavrolo::agent_chat
