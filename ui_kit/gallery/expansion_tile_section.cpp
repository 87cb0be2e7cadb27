/*
 * Builds the section with two stacked expansion tiles, the first open from the start. tiles
 * composes each from a tileHeader and a tileBody, both plain column widgets created without a
 * parent and passed in through the tile's options. Fonts and colours come from the theme tokens
 * current while these widgets are built, and nothing here reads them again.
 */
#include "ui_kit/gallery/expansion_tile_section.h"

#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/form/tavrolo_expansion_tile.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::gallery {
namespace {

QWidget *tileHeader(const QString &title, const QString &subtitle)
{
    // One reference to the tokens serves both labels. The subtitle takes the bodySmall style with
    // only its colour replaced, so the size stays that of the theme.
    const auto &tokens = kit::ThemeService::current();
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(kit::makeStyledLabel(title, tokens.app.text.bodyMedium, header, true));
    column->addWidget(kit::makeStyledLabel(
        subtitle,
        tokens.app.text.bodySmall.withColor(tokens.app.scheme.onSurfaceVariant),
        header,
        true));
    return header;
}

QWidget *tileBody(const QStringList &lines)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    // The left margin of 40 indents the lines further than the 16 on the right, which sets them
    // off from the header.
    column->setContentsMargins(40, 4, 16, 12);
    column->setSpacing(2);
    for (const QString &line : lines)
        column->addWidget(kit::makeStyledLabel(
            line, kit::ThemeService::current().app.text.bodySmall, body, true));
    return body;
}

QWidget *tiles()
{
    // The box fixes the width at 420, and zero margins and spacing let the two tiles touch, as in
    // a list.
    auto *box = new QWidget;
    box->setFixedWidth(420);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *open = new kit::TavroloExpansionTile(
        {.header =
             tileHeader(QStringLiteral("Spring zones"), QStringLiteral("2025-03-01 – active")),
         .body = tileBody({QStringLiteral("1   Recovery   0 – 150"),
                           QStringLiteral("2   Endurance   150 – 210")}),
         .initiallyExpanded = true});
    // Only the open tile gets an object name, so findChild can tell it from the closed one, which
    // leaves initiallyExpanded at its default.
    open->setObjectName(QStringLiteral("galleryOpenExpansionTile"));
    column->addWidget(open);
    column->addWidget(new kit::TavroloExpansionTile(
        {.header =
             tileHeader(QStringLiteral("Winter zones"), QStringLiteral("2024-11-01 – 2025-03-01")),
         .body = tileBody({QStringLiteral("1   Recovery   0 – 140")})}));
    return box;
}

} // namespace

GallerySection *makeExpansionTileSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Expansion tiles"),
        QStringLiteral("A tap on the header opens or closes the body; the chevron shows which."));
    section->addRow(QStringLiteral("Tiles"), {tiles()});
    return section;
}

} // namespace tavrolo::gallery
