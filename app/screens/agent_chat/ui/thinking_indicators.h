#pragma once

#include "features/agent_chat/chat_message.h"

#include <QWidget>

#include <optional>

namespace tavrolo::kit {
class EcgPulseIndicator;
}

namespace tavrolo::agent_chat {

class ClockAnimation;
class WaveSweepShader;

/// Three dots rising and falling one after another (every 1200 ms), the three of them drawn
/// as one painted row after the label.
class ThinkingDotsIndicator final : public QWidget
{
    Q_OBJECT

public:
    explicit ThinkingDotsIndicator(const QString &label, QWidget *parent = nullptr);

    /// How high dot i stands now: 0 at rest, 1 at its top.
    [[nodiscard]] double dotPulse(int index) const;

    [[nodiscard]] ClockAnimation *animation() const { return m_animation; }

private:
    class Dots;
    Dots *m_dots;
    ClockAnimation *m_animation;
};

/// The card of one reasoning step: the ECG pulse while it is the active step, a static mark
/// otherwise, its title and up to three lines of its content. A step without a title shows
/// nothing.
class ThinkingStepDisplay final : public QWidget
{
    Q_OBJECT

public:
    ThinkingStepDisplay(const ThinkingStep &step, bool isActive, QWidget *parent = nullptr);

    [[nodiscard]] bool showsCard() const { return !m_title.isEmpty(); }

    [[nodiscard]] const QString &title() const { return m_title; }

    /// The pulse of an active step; null for an inactive one.
    [[nodiscard]] kit::EcgPulseIndicator *pulse() const { return m_pulse; }

private:
    QString m_title;
    kit::EcgPulseIndicator *m_pulse = nullptr;
};

/// The line of a tool that runs for a while: a mark, its name under a moving light band and
/// its message below.
class ToolProgressIndicator final : public QWidget
{
    Q_OBJECT

public:
    ToolProgressIndicator(const std::optional<QString> &toolName,
                          const std::optional<QString> &toolMessage,
                          QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    /// The second line; empty when none is shown.
    [[nodiscard]] QString message() const;

    [[nodiscard]] WaveSweepShader *band() const { return m_band; }

private:
    WaveSweepShader *m_band;
    QString m_message;
};

} // namespace tavrolo::agent_chat
