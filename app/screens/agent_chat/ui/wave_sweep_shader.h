#pragma once

#include <QWidget>

namespace tavrolo::agent_chat {

class ClockAnimation;
class PlainTextLine;

/// Paints its text line with a moving light band: a horizontal gradient of the on-surface
/// colour, dim at `baseOpacity` and bright at `highlightOpacity`, crossing once per period.
class WaveSweepShader final : public QWidget
{
    Q_OBJECT

public:
    explicit WaveSweepShader(PlainTextLine *child, QWidget *parent = nullptr);

    static constexpr double baseOpacity = 0.4;
    static constexpr double highlightOpacity = 0.95;

    [[nodiscard]] PlainTextLine *child() const { return m_child; }

    [[nodiscard]] ClockAnimation *animation() const { return m_animation; }

private:
    PlainTextLine *m_child;
    ClockAnimation *m_animation;
};

/// The one-line shimmering label shown while the assistant reads its tools' results.
class ToolInterpretingIndicator final : public QWidget
{
    Q_OBJECT

public:
    explicit ToolInterpretingIndicator(const QString &label, QWidget *parent = nullptr);

    [[nodiscard]] WaveSweepShader *band() const { return m_band; }

private:
    WaveSweepShader *m_band;
};

} // namespace tavrolo::agent_chat
