/*
 * Translates the theme tokens into the two forms Qt widgets understand, a QPalette and a style
 * sheet. cssColor and cssFont write single values, the rule builders place them in selectors, and
 * buildStyleSheet joins the tooltip, input and button rules. Push buttons get their rules through
 * a dynamic property named variant, so one without a matching value gets none of them.
 */
#include "ui_kit/kit/theme_style.h"

#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_tokens.h"

#include <array>

namespace tavrolo::kit {

QString cssColor(const QColor &color)
{
    // Alpha is written on QColor's 0 to 255 scale, not as a fraction: half-transparent black
    // becomes rgba(0, 0, 0, 128).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString cssFont(const TextStyle &style)
{
    return QStringLiteral("font-family: \"%1\"; font-size: %2px; font-weight: %3; color: %4;")
        .arg(QString(interFamily))
        .arg(style.pixelSize)
        .arg(style.weight)
        .arg(cssColor(style.color));
}

namespace {

QString buttonRules(const QString &variant, const AppButtonTheme &button, const AppTheme &app)
{
    // Qt matches property selectors when a widget is polished, so a button whose variant changes
    // later needs repolishing to take up the new rules.
    const QString selector = QStringLiteral("QPushButton[variant=\"%1\"]").arg(variant);
    const QString border =
        button.borderWidth > 0.0
            ? QStringLiteral("%1px solid %2").arg(button.borderWidth).arg(cssColor(button.border))
            : QStringLiteral("none");
    // min-height applies to the contents without the border, so a 1 px border makes the button at
    // least 32 px high. The arguments go in through one multi-argument call, which does not scan
    // inserted text for further place markers; their order must follow the numbers, and %1 is used
    // three times.
    return QStringLiteral("%1 { %2 background-color: %3; border: %4; border-radius: %5px; "
                          "padding: 0px 12px; min-height: 30px; }\n"
                          "%1:hover { background-color: %6; }\n"
                          "%1:disabled { color: %7; }\n")
        .arg(selector,
             cssFont(button.label),
             cssColor(button.background),
             border,
             QString::number(button.radius),
             cssColor(button.background.alpha() == 0 ? app.hoverColor
                                                     : button.background.lighter(115)),
             cssColor(internal::withOpacity(app.scheme.onSurface, 0.38)));
}

QString inputRules(const AppTheme &app)
{
    const AppInputTheme &input = app.input;
    // The padding shorthand takes the vertical value first, then the horizontal one. All three
    // editor types share the body font and the selection colour that buildPalette uses for
    // Highlight.
    return QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit { %1 background: transparent; "
                          "border: %2px solid %3; border-radius: %4px; padding: %5px %6px; "
                          "selection-background-color: %7; }\n")
        .arg(cssFont(app.text.bodyMedium),
             QString::number(input.borderWidth),
             cssColor(input.border),
             QString::number(input.radius),
             QString::number(input.paddingVertical),
             QString::number(input.paddingHorizontal),
             cssColor(app.textSelection));
}

QString tooltipRules(const AppTooltipTheme &tooltip)
{
    return QStringLiteral("QToolTip { %1 background-color: %2; border: none; border-radius: %3px; "
                          "padding: %4px %5px; }\n")
        .arg(cssFont(tooltip.text),
             cssColor(tooltip.background),
             QString::number(tooltip.radius),
             QString::number(tooltip.paddingVertical),
             QString::number(tooltip.paddingHorizontal));
}

} // namespace

QPalette buildPalette(const ThemeTokens &tokens)
{
    const AppTheme &app = tokens.app;
    const AppColorScheme &s = app.scheme;
    QPalette palette;
    // The array type is deduced from its elements, so each entry has to be a pair of a colour role
    // and a QColor; another colour type in one of them would not compile.
    const std::array roles{
        std::pair{QPalette::Window, app.pageBackground},
        std::pair{QPalette::WindowText, s.onSurface},
        std::pair{QPalette::Base, s.surface},
        std::pair{QPalette::AlternateBase, s.surfaceContainerLow},
        std::pair{QPalette::Text, s.onSurface},
        std::pair{QPalette::Button, s.surfaceContainer},
        std::pair{QPalette::ButtonText, s.onSurface},
        std::pair{QPalette::BrightText, s.error},
        std::pair{QPalette::Highlight, app.textSelection},
        std::pair{QPalette::HighlightedText, s.onSurface},
        std::pair{QPalette::ToolTipBase, app.tooltip.background},
        std::pair{QPalette::ToolTipText, app.tooltip.text.color},
        std::pair{QPalette::PlaceholderText, app.input.hint.color},
        std::pair{QPalette::Link, s.primary},
        std::pair{QPalette::Light, s.surfaceContainerHighest},
        std::pair{QPalette::Mid, s.outlineVariant},
        std::pair{QPalette::Dark, s.outline},
    };
    // setColor without a group writes the active, inactive and disabled groups alike. The disabled
    // text colours below must therefore come after this loop, or it would overwrite them.
    for (const auto &[role, color] : roles)
        palette.setColor(role, color);
    // The same 38 % as the disabled rule in buttonRules, so disabled text fades equally whether a
    // widget is coloured by the palette or by the style sheet.
    const QColor disabledText = internal::withOpacity(s.onSurface, 0.38);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

QString buildStyleSheet(const ThemeTokens &tokens)
{
    const AppTheme &app = tokens.app;
    // The variant names here are the values a button's property must hold, letter for letter. A
    // new variant needs its own buttonRules call.
    return tooltipRules(app.tooltip) + inputRules(app)
           + buttonRules(QStringLiteral("text"), app.textButton, app)
           + buttonRules(QStringLiteral("filled"), app.filledButton, app)
           + buttonRules(QStringLiteral("elevated"), app.elevatedButton, app)
           + buttonRules(QStringLiteral("outlined"), app.outlinedButton, app);
}

} // namespace tavrolo::kit
