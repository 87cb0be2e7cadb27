/*
 * Builds the looks of two borderless buttons, with or without a required icon, on top of
 * TextButtonBase. Both start from ghostLook, which takes its sizes from the form factor and its
 * colours from the theme, and then derive the label style from the metrics and foreground stored
 * in that look. Only TavroloTextButton lets its caller change the padding and the width behaviour.
 */
#include "ui_kit/kit/tavrolo_text_button.h"

#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::kit {

namespace {
TextButtonLook ghostLook(const ThemeTokens &tokens, FormFactor formFactor)
{
    const auto metrics = TavroloButtonMetrics::forFormFactor(formFactor);
    // Fill and border width keep their defaults, transparent and 0, so paintEvent draws no outline
    // and the hover overlay is the only background.
    TextButtonLook look;
    look.metrics = metrics;
    look.padding = metrics.padding;
    look.hoverOverlay = tokens.kit.colors.accent;
    look.radius = tokens.kit.radius;
    look.foreground = tokens.app.text.labelSmall.color;
    return look;
}
} // namespace

TavroloTextButton::TavroloTextButton(const QString &label,
                                     TavroloTextButtonOptions options,
                                     QWidget *parent)
    : TextButtonBase(Content{label, options.leading, QString(), std::move(options.onPressed)},
                     parent)
    , m_padding(options.padding)
    , m_shrinkWrap(options.shrinkWrap)
{
    setRequestedEnabled(true);
    sync();
}

TextButtonLook TavroloTextButton::buildLook(const ThemeTokens &tokens, FormFactor formFactor) const
{
    TextButtonLook look = ghostLook(tokens, formFactor);
    // An empty optional keeps the metrics' padding. Zero margins passed by the caller count as a
    // value and replace it.
    look.padding = m_padding.value_or(look.padding);
    look.label = labelStyle(tokens, look.metrics, look.foreground);
    look.fillsWidth = !m_shrinkWrap;
    return look;
}

TavroloTextIconButton::TavroloTextIconButton(Icon icon,
                                             const QString &label,
                                             std::function<void()> onPressed,
                                             QWidget *parent)
    : TextButtonBase(Content{label, icon, QString(), std::move(onPressed)}, parent)
{
    setRequestedEnabled(true);
    sync();
}

TextButtonLook TavroloTextIconButton::buildLook(const ThemeTokens &tokens,
                                                FormFactor formFactor) const
{
    TextButtonLook look = ghostLook(tokens, formFactor);
    look.label = labelStyle(tokens, look.metrics, look.foreground);
    return look;
}

} // namespace tavrolo::kit
