#pragma once

#include "runtime/clock.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tavrolo::agent_chat {

/// How far the composer of an empty chat on a narrow window has slid from the middle of the
/// page to its bottom: runs forward while the composer has focus and back when it loses it,
/// 300 ms for the whole way on an ease-in-out cubic curve, in frames on the injectable clock.
/// Reduced motion jumps to the end.
class EmptyComposerDock final : public QObject
{
    Q_OBJECT

public:
    static constexpr runtime::Milliseconds duration{300};

    EmptyComposerDock(std::shared_ptr<runtime::Clock> clock,
                      std::function<void()> onChange,
                      QObject *parent = nullptr);
    ~EmptyComposerDock() override;

    /// The curved progress t: 0 in the middle, 1 docked at the bottom.
    [[nodiscard]] double value() const;

    [[nodiscard]] bool isRunning() const { return m_frame != 0; }

    void forward();
    void reverse();
    /// Back to 0 at once, without frames.
    void reset();

private:
    void runTo(double target);
    void step();
    void scheduleFrame();
    void stop();

    std::shared_ptr<runtime::Clock> m_clock;
    std::function<void()> m_onChange;
    /// The uncurved position, linear in time.
    double m_position = 0;
    double m_from = 0;
    double m_target = 0;
    runtime::Milliseconds m_startedAt{0};
    int m_frame = 0;
};

} // namespace tavrolo::agent_chat
