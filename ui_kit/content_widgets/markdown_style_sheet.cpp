/*
 * Derives the complete Markdown style sheet from an app theme. Small helpers reshape the theme's
 * text styles by weight, line height and colour, and most entries keep the theme's text sizes.
 * Several entries start as copies of the paragraph style, so the order of the assignments matters.
 */
#include "ui_kit/content_widgets/markdown_style_sheet.h"

#include "ui_kit/content_widgets/internal/tabular_text.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::content_widgets {

namespace {

// Works on its own copy, so the theme's style is unchanged and the fields not set here, such as
// the size, carry over.
kit::TextStyle shaped(kit::TextStyle style, int weight, double lineHeight, const QColor &color)
{
    style.weight = weight;
    style.lineHeight = lineHeight;
    style.color = color;
    return style;
}

MarkdownTextStyle heading(const kit::TextStyle &base, const QColor &text)
{
    return {.style = shaped(base, 600, 1.4, text)};
}

/// Fills surface-container roles a scheme may leave unset with its surface colour.
QColor orSurface(const QColor &role, const kit::AppColorScheme &scheme)
{
    // An unset QColor is invalid, which is the test used here.
    return role.isValid() ? role : scheme.surface;
}

} // namespace

TavroloMarkdownStyleSheet
createTavroloMarkdownStyleSheet(const kit::AppTheme &theme,
                                const std::optional<kit::TextStyle> &bodyLarge)
{
    const kit::AppColorScheme &scheme = theme.scheme;
    const kit::AppTextTheme &text = theme.text;
    // Dark themes use pure white instead of the scheme's onSurface. The quote and strike-through
    // colours below are faded from this same colour.
    const QColor textColor =
        scheme.brightness == kit::Brightness::Dark ? QColor(Qt::white) : scheme.onSurface;
    TavroloMarkdownStyleSheet sheet;
    sheet.paragraph = {.style = shaped(text.bodyMedium.withSize(13.5), 400, 1.55, textColor)};
    sheet.heading1 = heading(text.titleLarge, textColor);
    sheet.heading2 = heading(text.titleMedium, textColor);
    sheet.heading3 = heading(text.titleSmall, textColor);
    // Without a bodyLarge style the fourth heading sets only its colour, not the weight 600 and
    // line height 1.4 of the other headings.
    sheet.heading4 = bodyLarge ? heading(*bodyLarge, textColor)
                               : MarkdownTextStyle{.style = kit::TextStyle{.color = textColor}};
    sheet.heading5 = heading(text.bodyMedium, textColor);
    sheet.heading6 = heading(text.bodySmall, textColor);
    sheet.inlineCode = {.style = kit::TextStyle{.pixelSize = 12, .color = textColor},
                        .family = QString(kit::monoFamily)};
    sheet.inlineCodeBackground = orSurface(scheme.surfaceContainerHigh, scheme);
    sheet.codeBlock = {.background = orSurface(scheme.surfaceContainerHigh, scheme),
                       .border = withOpacity(scheme.outlineVariant, 0.6),
                       .borderWidth = 1,
                       .radius = 8,
                       .padding = QMarginsF(10, 10, 10, 10)};
    sheet.blockQuote = {.style = shaped(text.bodyMedium, 400, 1.55, withOpacity(textColor, 0.7)),
                        .italic = true};
    sheet.blockQuoteBox = {.background = orSurface(scheme.surfaceContainerLow, scheme),
                           .border = scheme.outlineVariant,
                           .borderWidth = 2.5,
                           .leftBorderOnly = true,
                           .padding = QMarginsF(12, 8, 12, 8)};
    // The copies from here on need the finished paragraph: a change to it made further down would
    // not reach them.
    sheet.listBullet = sheet.paragraph;
    sheet.emphasis = sheet.paragraph;
    sheet.emphasis.italic = true;
    // When a document is styled, runStyle takes only the weight from this entry and only the
    // colour from strikeThrough; the rest of a run's look comes from its block.
    sheet.strong = sheet.paragraph;
    sheet.strong.style.weight = 700;
    sheet.strikeThrough = sheet.paragraph;
    sheet.strikeThrough.lineThrough = true;
    sheet.strikeThrough.style.color = withOpacity(textColor, 0.6);
    sheet.link = {.style = shaped(text.bodySmall, 400, 1.6, scheme.primary), .underline = true};
    sheet.checkbox = {.style = text.bodySmall.withColor(scheme.primary)};
    sheet.imageAltText = {.style = text.bodySmall.withColor(textColor)};
    sheet.tableHead = {.style = shaped(text.bodySmall, 400, 1.4, textColor)};
    sheet.tableBody = {.style = shaped(text.bodySmall, 300, 1.6, textColor)};
    // Colour first, then width; styleTables applies both to the table's border.
    sheet.tableBorder = {withOpacity(scheme.outline, 0.15), 0.5};
    sheet.horizontalRule = {withOpacity(scheme.outline, 0.3), 0.5};
    return sheet;
}

} // namespace tavrolo::content_widgets
