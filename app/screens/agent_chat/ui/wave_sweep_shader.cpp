/*
 * Makes a line of text shimmer by replacing its pen with a gradient that a clock moves. The clock
 * only asks the line to repaint; the paint itself reads the clock and works out where the band is,
 * so the sweep keeps no other state. The indicator puts such a line between small vertical
 * margins.
 */
#include "screens/agent_chat/ui/wave_sweep_shader.h"

#include "screens/agent_chat/ui/clock_animation.h"
#include "screens/agent_chat/ui/message_part_rules.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QLinearGradient>
#include <QPen>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {

WaveSweepShader::WaveSweepShader(PlainTextLine *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Made before the pen override below, which copies this pointer. The tick updates the child,
    // because the child draws the text.
    m_animation =
        new ClockAnimation(this, runtime::Milliseconds(1500), [child] { child->update(); });
    child->setPenOverride([animation = m_animation](const QRectF &box) {
        const QColor onSurface = kit::ThemeService::current().app.scheme.onSurface;
        const WaveBand band = waveBandAt(animation->value());
        const double middle = box.center().y();
        QLinearGradient gradient(QPointF(box.left() + band.start * box.width(), middle),
                                 QPointF(box.left() + band.end * box.width(), middle));
        // Padding extends the dim end colours over text outside the band. With a band from 0 to 1
        // on a box 200 wide, text is dim up to 70, brightest at 100 and dim again from 130.
        gradient.setSpread(QGradient::PadSpread);
        gradient.setColorAt(0.35, kit::withOpacityScaled(onSurface, baseOpacity));
        gradient.setColorAt(0.5, kit::withOpacityScaled(onSurface, highlightOpacity));
        gradient.setColorAt(0.65, kit::withOpacityScaled(onSurface, baseOpacity));
        return QPen(QBrush(gradient), 1);
    });
}

ToolInterpretingIndicator::ToolInterpretingIndicator(const QString &label, QWidget *parent)
    : QWidget(parent)
{
    auto *line = new PlainTextLine(
        label,
        [](const kit::ThemeTokens &tokens) { return tokens.app.text.bodyMedium.withWeight(500); },
        [](const kit::ThemeTokens &tokens) { return tokens.app.scheme.onSurface; });
    m_band = new WaveSweepShader(line);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(m_band);
}

} // namespace tavrolo::agent_chat
