/*
 * Builds the looks of two bordered buttons from the theme tokens and the form factor; measuring
 * and painting stay in TextButtonBase. Both go through outlinedLook for frame and colours, then
 * add the label style, which needs the foreground chosen there. The icon variant also applies its
 * own border colour, tooltip and width options, kept as members because the look is rebuilt from
 * them.
 */
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::kit {

namespace {
TextButtonLook outlinedLook(const ThemeTokens &tokens,
                            const TavroloButtonMetrics &metrics,
                            std::optional<QColor> borderColor)
{
    const QColor onSurface = tokens.app.scheme.onSurface;
    TextButtonLook look;
    look.metrics = metrics;
    look.padding = metrics.padding;
    // With no borderColor given, the border is the text colour at 80 %, while the text itself
    // stays at full strength.
    look.border = borderColor.value_or(internal::withOpacity(onSurface, 0.80));
    look.borderWidth = 1.0;
    look.radius = 8.0;
    look.hoverOverlay = tokens.app.hoverColor;
    look.foreground = onSurface;
    return look;
}
} // namespace

TavroloOutlinedButton::TavroloOutlinedButton(const QString &label,
                                             std::function<void()> onPressed,
                                             QWidget *parent)
    : TextButtonBase(Content{label, Icon{}, QString(), std::move(onPressed)}, parent)
{
    setRequestedEnabled(true);
    sync();
}

TextButtonLook TavroloOutlinedButton::buildLook(const ThemeTokens &tokens,
                                                FormFactor formFactor) const
{
    const auto metrics =
        TavroloButtonMetrics::forFormFactor(formFactor, TavroloButtonMetricsVariant::Outlined);
    TextButtonLook look = outlinedLook(tokens, metrics, std::nullopt);
    look.label = labelStyle(tokens, metrics, look.foreground);
    return look;
}

// Only onPressed is moved out of options. The label and tooltip are copied into Content, so the
// tooltip can still be tested for m_hasTooltip after the base has been built.
TavroloOutlinedIconButton::TavroloOutlinedIconButton(Icon icon,
                                                     TavroloOutlinedIconButtonOptions options,
                                                     QWidget *parent)
    : TextButtonBase(Content{options.label, icon, options.tooltip, std::move(options.onPressed)},
                     parent)
    , m_borderColor(options.borderColor)
    , m_hasTooltip(!options.tooltip.isEmpty())
    , m_shrinkWrap(options.shrinkWrap)
{
    setRequestedEnabled(true);
    sync();
}

TextButtonLook TavroloOutlinedIconButton::buildLook(const ThemeTokens &tokens,
                                                    FormFactor formFactor) const
{
    const auto metrics = TavroloButtonMetrics::forFormFactor(
        formFactor, TavroloButtonMetricsVariant::OutlinedWithIcon);
    TextButtonLook look = outlinedLook(tokens, metrics, m_borderColor);
    look.label = labelStyle(tokens, metrics, look.foreground);
    // Both must hold: a tooltip was given, and the metrics of this form factor allow one.
    look.showTooltip = m_hasTooltip && metrics.showTooltip;
    look.fillsWidth = !m_shrinkWrap;
    return look;
}

} // namespace tavrolo::kit
