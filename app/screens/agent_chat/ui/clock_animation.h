#pragma once

#include "runtime/clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavrolo::agent_chat {

/// A repeating animation value from 0 to 1 over one period, driven by frames on the injectable
/// clock. It runs only while its widget is shown, stands still at 0 under reduced motion and
/// can be frozen at a value for pictures. Each frame calls `onFrame`.
class ClockAnimation final : public QObject
{
    Q_OBJECT

public:
    ClockAnimation(QWidget *widget, runtime::Milliseconds period, std::function<void()> onFrame);
    ~ClockAnimation() override;

    [[nodiscard]] double value() const;

    [[nodiscard]] bool isRunning() const { return m_frameTimer != 0; }

    /// Stops the frames and shows this value from now on.
    void freezeAt(double value);

    static constexpr runtime::Milliseconds frameInterval{16};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void stop();
    void scheduleFrame();

    QPointer<QWidget> m_widget;
    runtime::Milliseconds m_period;
    std::function<void()> m_onFrame;
    std::shared_ptr<runtime::Clock> m_clock;
    runtime::Milliseconds m_startedAt{0};
    std::optional<double> m_frozen;
    int m_frameTimer = 0;
};

} // namespace tavrolo::agent_chat
