/*
 * Builds the looks of two text buttons on a shared base. Both constructors hand their content to
 * TextButtonBase, request the enabled state and call sync last, while buildLook turns theme tokens
 * and a form factor into metrics, colours and label style. The primary button lets its options
 * override padding and colours; the destructive one takes everything from the theme and its own
 * metrics variant, with white on top.
 */
#include "ui_kit/kit/tavrolo_button.h"

#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::kit {

using internal::withOpacity;

TavroloButton::TavroloButton(const QString &label, TavroloButtonOptions options, QWidget *parent)
    : TextButtonBase(Content{label, options.icon, options.tooltip, options.onPressed}, parent)
    , m_options(std::move(options))
{
    setRequestedEnabled(m_options.enabled);
    // Called from this body, where m_options is filled and this class's buildLook is in force;
    // during the base constructor neither holds.
    sync();
}

TextButtonLook TavroloButton::buildLook(const ThemeTokens &tokens, FormFactor formFactor) const
{
    const auto metrics = TavroloButtonMetrics::forFormFactor(formFactor);
    const bool dark = tokens.brightness() == Brightness::Dark;
    TextButtonLook look;
    look.metrics = metrics;
    look.padding = m_options.padding.value_or(metrics.padding);
    look.fill = m_options.backgroundColor.value_or(tokens.kit.colors.primary);
    // Follows the theme's brightness, not the fill: a custom background without a custom
    // foreground still gets black on dark and white on light.
    look.foreground = m_options.foregroundColor.value_or(dark ? Qt::black : Qt::white);
    look.hoverOverlay = withOpacity(look.foreground, 0.10);
    look.radius = tokens.kit.radius;
    // Needs look.foreground, so the colour has to be settled above.
    look.label = labelStyle(tokens, metrics, look.foreground);
    look.fillsWidth = !m_options.shrinkWrap;
    // Hangs on `enabled` alone: a button without a press action still explains itself.
    look.showTooltip = m_options.enabled && metrics.showTooltip;
    return look;
}

TavroloButtonDestructive::TavroloButtonDestructive(const QString &label,
                                                   std::function<void()> onPressed,
                                                   Icon icon,
                                                   QWidget *parent)
    : TextButtonBase(Content{label, icon, QString(), std::move(onPressed)}, parent)
{
    setRequestedEnabled(true);
    sync();
}

TextButtonLook TavroloButtonDestructive::buildLook(const ThemeTokens &tokens,
                                                   FormFactor formFactor) const
{
    const auto metrics =
        TavroloButtonMetrics::forFormFactor(formFactor, TavroloButtonMetricsVariant::Destructive);
    TextButtonLook look;
    look.metrics = metrics;
    look.padding = metrics.padding;
    look.fill = tokens.kit.colors.destructive;
    look.foreground = Qt::white;
    look.hoverOverlay = withOpacity(Qt::white, 0.10);
    look.radius = tokens.kit.radius;
    look.label = labelStyle(tokens, metrics, look.foreground);
    look.fillsWidth = true;
    return look;
}

} // namespace tavrolo::kit
