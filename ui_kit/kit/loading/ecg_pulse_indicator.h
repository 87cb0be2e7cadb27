#pragma once

#include "ui_kit/kit/loading/ecg_trace.h"

#include <QColor>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace tavrolo::kit {

/// Paints the trace at progress p: the faint full beat, then the part drawn so far with its
/// glow and a glowing head, faded in and out at the beat's ends.
void paintEcgFrame(
    QPainter &painter, QSizeF box, const EcgTrace &trace, const QColor &color, double progress);

/// A small heart trace, 28 by 14, drawing itself once every 1.4 s with a new random beat each
/// time.
class EcgPulseIndicator final : public QWidget
{
    Q_OBJECT

public:
    /// Without a draw the indicator uses its own unseeded random source.
    explicit EcgPulseIndicator(QColor color, UniformDraw draw = {}, QWidget *parent = nullptr);

    /// Moves to progress p (what every animation tick does); a wrap starts a new beat.
    void advanceTo(double progress);

    /// Stops the animation and shows progress p of the current beat.
    void freezeAt(double progress);

    [[nodiscard]] const EcgTrace &trace() const { return m_trace; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    UniformDraw m_draw;
    EcgTrace m_trace;
    double m_progress = 0;
    QVariantAnimation *m_beat;
};

} // namespace tavrolo::kit
