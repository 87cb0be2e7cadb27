/*
 * Builds the three signs that an assistant is at work: a label with moving dots, a card for a
 * thinking step and a line for a running tool. The wording and the dots' motion come from the
 * shared rule functions, and the widgets here only arrange and paint them. The dots hold no
 * animation state: a clock animation asks for repaints, and each paint reads its value back
 * through a callback. The card and the tool line take their content once, in the constructor, so
 * different content needs a new widget.
 */
#include "screens/agent_chat/ui/thinking_indicators.h"

#include "common/ui_util.h"
#include "screens/agent_chat/ui/clock_animation.h"
#include "screens/agent_chat/ui/message_part_rules.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/agent_chat/ui/wave_sweep_shader.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/loading/ecg_pulse_indicator.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::agent_chat {
namespace {

// Sizes in pixels. A dot's centre lies 9.5 below the top at rest and 6.5 at its highest, which is
// dotRise less.
constexpr double dotSize = 6.0;
constexpr double dotGap = 4.0;
constexpr double dotDrop = 3.5;
constexpr double dotRise = 3.0;

QLabel *plainLabel(const QString &text, const kit::TextStyle &style, double opacity, int maxLines)
{
    QLabel *label = makeSurfaceLabel(text, style, opacity);
    // The limit works by height: lines past maxLines are clipped without an ellipsis. With 0 there
    // is no limit.
    if (maxLines > 0)
        label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * maxLines);
    return label;
}

} // namespace

class ThinkingDotsIndicator::Dots final : public QWidget
{
public:
    // Supplies the animation value, 0 to 1; while it is empty the dots are painted for value 0.
    std::function<double()> value;

    [[nodiscard]] QSize sizeHint() const override
    {
        // This comes to 28 by 15. The two spare pixels leave room for the largest dots: centres at
        // x = 4, 14 and 24 with a radius of 3.3 reach from 0.7 to 27.3.
        return {static_cast<int>(3 * dotSize + 2 * dotGap) + 2,
                static_cast<int>(dotSize * 1.1 + dotRise + dotDrop) + 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor onSurface = kit::ThemeService::current().app.scheme.onSurface;
        const double v = value ? value() : 0.0;
        const double restTop = dotRise + dotDrop;
        for (int i = 0; i < 3; ++i) {
            const double p = thinkingDotPulse(i, v);
            const QPointF centre(1 + dotSize / 2 + i * (dotSize + dotGap),
                                 restTop + dotSize / 2 - dotRise * p);
            // The radius grows from 2.1 at rest to 3.3 at the top, while the opacity rises from
            // 0.3 to 1.
            const double radius = dotSize / 2 * (0.7 + 0.4 * p);
            painter.setBrush(kit::withOpacityScaled(onSurface, 0.3 + 0.7 * p));
            painter.drawEllipse(centre, radius, radius);
        }
    }
};

ThinkingDotsIndicator::ThinkingDotsIndicator(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_dots(new Dots)
{
    auto *text = new PlainTextLine(
        label,
        [](const kit::ThemeTokens &tokens) { return tokens.app.text.bodyMedium.withWeight(500); },
        [](const kit::ThemeTokens &tokens) {
            return kit::withOpacityScaled(tokens.app.scheme.onSurface, 0.7);
        });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);
    row->addWidget(text);
    row->addWidget(m_dots, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_animation =
        new ClockAnimation(this, runtime::Milliseconds(1200), [dots = m_dots] { dots->update(); });
    // Set after construction because the two need each other: the animation repaints the dots, and
    // the dots read the animation.
    m_dots->value = [animation = m_animation] { return animation->value(); };
}

double ThinkingDotsIndicator::dotPulse(int index) const
{
    // The same function and value as the painting uses, so the result matches what a repaint now
    // would draw.
    return thinkingDotPulse(index, m_animation->value());
}

ThinkingStepDisplay::ThinkingStepDisplay(const ThinkingStep &step, bool isActive, QWidget *parent)
    : QWidget(parent)
    , m_title(thinkingStepTitle(step))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Without a title no card is built at all, and the widget hides itself with an empty layout.
    if (m_title.isEmpty()) {
        setVisible(false);
        return;
    }
    const auto &tokens = kit::ThemeService::current();
    const QColor accent = kit::getTavroloAiRed(tokens.brightness());

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *markBox = new QWidget;
    // The fixed box makes the text start at the same place whether it holds the pulse or the
    // smaller icon.
    markBox->setFixedSize(28, 20);
    auto *markLayout = new QHBoxLayout(markBox);
    markLayout->setContentsMargins(0, 0, 0, 0);
    if (isActive) {
        m_pulse = new kit::EcgPulseIndicator(accent);
        // With reduced motion the pulse stands still at its midpoint but still marks the step as
        // active.
        if (common::shouldReduceMotion())
            m_pulse->freezeAt(0.5);
        markLayout->addWidget(m_pulse, 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        markLayout->addWidget(new kit::IconGlyph(kit::icons::sparkles, accent, 16),
                              0,
                              Qt::AlignLeft | Qt::AlignVCenter);
    }
    row->addWidget(markBox, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainLabel(m_title, tokens.app.text.bodyMedium, 0.9, 0));
    // A missing content and an empty one are treated alike: the card then has its title only.
    // Otherwise the body is held to three lines, while the title may wrap freely.
    const QString body = step.content.value_or(QString());
    if (!body.isEmpty())
        texts->addWidget(plainLabel(body, tokens.app.text.bodySmall, 0.6, 3));
    row->addLayout(texts, 1);
    outer->addWidget(
        new display_blocks::TavroloAdaptiveCard(content, {.padding = 12, .margin = 0}));
}

ToolProgressIndicator::ToolProgressIndicator(const std::optional<QString> &toolName,
                                             const std::optional<QString> &toolMessage,
                                             QWidget *parent)
    : QWidget(parent)
{
    const ToolProgressText words = toolProgressText(toolName, toolMessage);
    // While waiting for a response any message is dropped, so neither the second line nor
    // message() shows it.
    m_message = words.waitingForResponse ? QString() : words.message;
    const auto &tokens = kit::ThemeService::current();
    const QColor muted = kit::withOpacityScaled(tokens.app.scheme.onSurface, 0.55);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    row->addWidget(
        new kit::IconGlyph(
            words.waitingForResponse ? kit::icons::sparkles : kit::icons::settings, muted, 16),
        0,
        Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The first line sits inside the sweep widget, and text() reads it back from there instead of
    // keeping a copy.
    m_band = new WaveSweepShader(new PlainTextLine(
        words.text,
        [](const kit::ThemeTokens &theme) { return theme.app.text.bodySmall.withWeight(500); },
        [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; }));
    texts->addWidget(m_band);
    if (!m_message.isEmpty()) {
        auto *second = new PlainTextLine(
            m_message,
            [](const kit::ThemeTokens &theme) { return theme.app.text.bodySmall; },
            [](const kit::ThemeTokens &theme) {
                return kit::withOpacityScaled(theme.app.scheme.onSurface, 0.55);
            });
        second->setItalic(true);
        texts->addWidget(second);
    }
    row->addLayout(texts, 1);
}

QString ToolProgressIndicator::text() const
{
    return m_band->child()->text();
}

QString ToolProgressIndicator::message() const
{
    // Returns what the second line shows, which can be empty even when the constructor was given a
    // message.
    return m_message;
}

} // namespace tavrolo::agent_chat
