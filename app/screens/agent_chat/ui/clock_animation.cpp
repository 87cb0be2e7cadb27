/*
 * Turns the clock's monotonic time into a repeating phase and asks for a new picture while a
 * widget is shown. Show and Hide events start and stop a chain of timers, in which each callback
 * runs the frame function and books the next. The phase is worked out from the start time when it
 * is read, so late frames or a hidden spell do not shift it.
 */
#include "screens/agent_chat/ui/clock_animation.h"

#include "common/ui_util.h"

#include <QEvent>
#include <QWidget>

namespace tavrolo::agent_chat {

ClockAnimation::ClockAnimation(QWidget *widget,
                               runtime::Milliseconds period,
                               std::function<void()> onFrame)
    : QObject(widget)
    , m_widget(widget)
    , m_period(period)
    , m_onFrame(std::move(onFrame))
    , m_clock(runtime::Clock::shared())
    , m_startedAt(m_clock->monotonic())
{
    widget->installEventFilter(this);
    // A widget that is already visible sends no Show event, so its first frame is booked here.
    if (widget->isVisible())
        start();
}

ClockAnimation::~ClockAnimation()
{
    stop();
}

double ClockAnimation::value() const
{
    if (m_frozen)
        return *m_frozen;
    if (common::shouldReduceMotion() || m_period.count() <= 0)
        return 0.0;
    // With a period of 1000 ms, 2250 ms after the start leaves 250, so the value is 0.25; it stays
    // below 1.
    const auto elapsed = (m_clock->monotonic() - m_startedAt).count() % m_period.count();
    return static_cast<double>(elapsed) / static_cast<double>(m_period.count());
}

void ClockAnimation::freezeAt(double value)
{
    m_frozen = value;
    stop();
    if (m_onFrame)
        m_onFrame();
}

bool ClockAnimation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::Show)
            start();
        else if (event->type() == QEvent::Hide)
            stop();
    }
    return QObject::eventFilter(watched, event);
}

void ClockAnimation::start()
{
    // A timer id other than 0 means a frame is booked: a second chain would double the frames.
    if (m_frozen || m_frameTimer != 0 || common::shouldReduceMotion())
        return;
    scheduleFrame();
}

void ClockAnimation::stop()
{
    if (m_frameTimer != 0)
        m_clock->cancelTimer(m_frameTimer);
    m_frameTimer = 0;
}

void ClockAnimation::scheduleFrame()
{
    // The clock outlives no widget here: the animation is the widget's child and cancels its
    // timer when it goes, so the callback never sees a destroyed animation.
    m_frameTimer = m_clock->startTimer(frameInterval, [this] {
        m_frameTimer = 0;
        if (m_onFrame)
            m_onFrame();
        if (m_widget && m_widget->isVisible())
            scheduleFrame();
    });
}

} // namespace tavrolo::agent_chat
