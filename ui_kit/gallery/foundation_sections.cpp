/*
 * Paints the theme's text styles, icons and colour roles straight onto canvases instead of
 * building a widget for each sample. Three constexpr tables name the entries, and a paint function
 * for each table walks it from top to bottom or left to right. GalleryCanvas calls that function
 * with the painter, its area and the current tokens, so the tables hold no theme values of their
 * own. The canvas heights are fixed in the make functions and have to fit what the paint functions
 * draw.
 */
#include "ui_kit/gallery/foundation_sections.h"

#include "ui_kit/gallery/gallery_canvas.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/text_block.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QPainter>

#include <array>

namespace tavrolo::gallery {

namespace {

// Pairs a caption with a pointer to a member of AppTextTheme, not with a style. The style is
// looked up in the tokens at paint time, so one table serves whichever theme is current.
struct NamedTextStyle
{
    const char *name;
    kit::TextStyle kit::AppTextTheme::*style;
};

constexpr std::array textStyles{
    NamedTextStyle{"titleLarge", &kit::AppTextTheme::titleLarge},
    NamedTextStyle{"titleMedium", &kit::AppTextTheme::titleMedium},
    NamedTextStyle{"titleSmall", &kit::AppTextTheme::titleSmall},
    NamedTextStyle{"bodyMedium", &kit::AppTextTheme::bodyMedium},
    NamedTextStyle{"bodySmall", &kit::AppTextTheme::bodySmall},
    NamedTextStyle{"labelLarge", &kit::AppTextTheme::labelLarge},
    NamedTextStyle{"labelMedium", &kit::AppTextTheme::labelMedium},
    NamedTextStyle{"labelSmall", &kit::AppTextTheme::labelSmall},
};

// Draws one row per style, with its name on the left and a sample in that style on the right, then
// a line in the monospaced font below them.
void paintTextStyles(QPainter &painter, const QRectF &area, const kit::ThemeTokens &tokens)
{
    double top = area.top();
    for (const NamedTextStyle &entry : textStyles) {
        const kit::TextStyle &style = tokens.app.text.*entry.style;
        kit::TextBlock name(
            QString::fromLatin1(entry.name),
            tokens.app.text.labelMedium.withColor(tokens.kit.colors.mutedForeground));
        // The layout call has to come before paint, as it sets the width for the text. The name
        // gets 150, and the sample starts at 162, which leaves a gap of 12.
        name.layout(150);
        name.paint(painter, QPointF(area.left(), top));
        kit::TextBlock sample(QStringLiteral("Threshold pace 4:05 /km, %1 px").arg(style.pixelSize),
                              style);
        const QSizeF size = sample.layout(area.width() - 162);
        sample.paint(painter, QPointF(area.left() + 162, top));
        // A row is as tall as its sample but at least 18, so small styles do not crowd the names.
        // A sample 24 high moves top by 28, and one 14 high moves it by 22.
        top += std::max(size.height(), 18.0) + 4;
    }
    painter.setFont(kit::monoFont(12));
    painter.setPen(tokens.kit.colors.foreground);
    // drawText with a point places the baseline, not the top edge, so 14 is added to bring the 12
    // pixel text below the last row.
    painter.drawText(QPointF(area.left() + 162, top + 14),
                     QStringLiteral("JetBrains Mono 12: 0123456789 {x => x * 2}"));
}

struct NamedIcon
{
    const char *name;
    kit::Icon icon;
};

constexpr std::array galleryIcons{
    NamedIcon{"check", kit::icons::check},
    NamedIcon{"chevron-down", kit::icons::chevronDown},
    NamedIcon{"x", kit::icons::close},
    NamedIcon{"pencil", kit::icons::pencil},
    NamedIcon{"plus", kit::icons::plus},
    NamedIcon{"trash-2", kit::icons::trash},
    NamedIcon{"search", kit::icons::search},
    NamedIcon{"settings", kit::icons::settings},
    NamedIcon{"tag", kit::icons::tag},
    NamedIcon{"download", kit::icons::download},
    NamedIcon{"info", kit::icons::info},
    NamedIcon{"sun", kit::icons::sun},
    NamedIcon{"moon", kit::icons::moon},
};

// Draws one cell of 72 per icon in a single row without wrapping. The thirteen entries need 936 in
// width, and each new one adds 72.
void paintIcons(QPainter &painter, const QRectF &area, const kit::ThemeTokens &tokens)
{
    constexpr double cell = 72.0;
    double left = area.left();
    for (const NamedIcon &entry : galleryIcons) {
        kit::paintIcon(painter,
                       entry.icon,
                       QRectF(left, area.top(), cell, 28),
                       20,
                       tokens.kit.colors.foreground);
        kit::TextBlock name(QString::fromLatin1(entry.name),
                            tokens.app.text.bodySmall.withColor(tokens.kit.colors.mutedForeground),
                            kit::TextBlock::Options{2, Qt::AlignHCenter});
        // Two lines, so a long icon name breaks at its hyphen instead of being cut.
        name.layout(cell);
        // The icon takes the top 28 of the cell and the name starts at 32, which leaves a gap of
        // 4.
        name.paint(painter, QPointF(left, area.top() + 32));
        left += cell;
    }
}

// Like NamedTextStyle, this keeps a member pointer, so the swatch takes its colour from the tokens
// passed to each paint.
struct NamedColor
{
    const char *name;
    QColor kit::KitColors::*role;
};

constexpr std::array kitColorRoles{
    NamedColor{"background", &kit::KitColors::background},
    NamedColor{"foreground", &kit::KitColors::foreground},
    NamedColor{"primary", &kit::KitColors::primary},
    NamedColor{"primary fg", &kit::KitColors::primaryForeground},
    NamedColor{"secondary", &kit::KitColors::secondary},
    NamedColor{"muted fg", &kit::KitColors::mutedForeground},
    NamedColor{"accent", &kit::KitColors::accent},
    NamedColor{"destructive", &kit::KitColors::destructive},
    NamedColor{"border", &kit::KitColors::border},
    NamedColor{"ring", &kit::KitColors::ring},
    NamedColor{"selection", &kit::KitColors::selection},
};

// Draws the swatches in one row without wrapping: eleven cells of 84 take 924. Each swatch is 74
// wide, and the other 10 are the gap to the next.
void paintColors(QPainter &painter, const QRectF &area, const kit::ThemeTokens &tokens)
{
    constexpr double cell = 84.0;
    double left = area.left();
    for (const NamedColor &entry : kitColorRoles) {
        const QRectF swatch(left, area.top(), cell - 10, 36);
        painter.setPen(QPen(tokens.kit.colors.border, 1));
        painter.setBrush(tokens.kit.colors.*entry.role);
        // A pen 1 wide is centred on its path. Moving the path in by half a pixel puts the outline
        // on whole pixels and keeps it inside the swatch.
        painter.drawRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        kit::TextBlock name(QString::fromLatin1(entry.name),
                            tokens.app.text.bodySmall.withColor(tokens.kit.colors.mutedForeground),
                            kit::TextBlock::Options{1, Qt::AlignLeft});
        name.layout(cell);
        name.paint(painter, QPointF(left, area.top() + 40));
        left += cell;
    }
}

} // namespace

GallerySection *makeTypographySection()
{
    auto *section = new GallerySection(
        QStringLiteral("Typography"),
        QStringLiteral("Inter in the text styles of the application theme, with their line "
                       "heights; JetBrains Mono for code."));
    // Eight rows take at least 22 each, so 176, and the monospaced line comes below them. A
    // further style or a taller one needs a larger height here, because the canvas does not grow
    // with its content.
    section->addWide(new GalleryCanvas(220, paintTextStyles));
    return section;
}

GallerySection *makeIconsSection()
{
    auto *section = new GallerySection(QStringLiteral("Icons"),
                                       QStringLiteral("Glyphs of the embedded Lucide icon font."));
    // Names start at 32, so a height of 70 leaves 38 for their two lines.
    section->addWide(new GalleryCanvas(70, paintIcons));
    return section;
}

GallerySection *makeColorsSection()
{
    auto *section = new GallerySection(QStringLiteral("Colours"),
                                       QStringLiteral("Colour roles of the kit theme."));
    // The names start at 40, which leaves 20 for their single line.
    section->addWide(new GalleryCanvas(60, paintColors));
    return section;
}

} // namespace tavrolo::gallery
