#include "ui_kit/content_widgets/internal/cell_grid_lines.h"
#include "ui_kit/content_widgets/internal/cell_text_layouts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::content_widgets::internal {
namespace {

/// An image of the size filled with the colour, painted by `paint` with antialiasing on, as the
/// table's delegate paints.
QImage painted(QSize size, const QColor &ground, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

struct Stripes
{
    QColor ground;
    QColor stripe;
    QColor line;
};

/// Rows of cells of unequal widths, every other row striped, each cell with its grid lines but
/// the last row's and column's, painted row by row as the table's view paints them.
void paintGrid(QPainter &painter, const Stripes &look, bool filled)
{
    const int widths[] = {40, 88, 1, 120, 57};
    constexpr int rows = 4;
    constexpr int height = 34;
    for (int row = 0; row < rows; ++row) {
        int x = 3;
        for (std::size_t column = 0; column < std::size(widths); ++column) {
            const QRect cell(x, 2 + row * height, widths[column], height);
            if (row % 2 == 1)
                painter.fillRect(cell, look.stripe);
            const bool below = row + 1 < rows;
            const bool right = column + 1 < std::size(widths);
            if (filled)
                paintCellGridLines(painter, cell, look.line, below, right);
            else
                strokeCellGridLines(painter, cell, look.line, below, right);
            x += widths[column];
        }
    }
}

QColor translucent(QColor color, float alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Filled as pixel runs, the lines leave the pixels their strokes leave: on light and dark rows,
// on translucent stripes, moved by whole pixels, and (drawn as lines then) on a scaled or
// half-pixel-moved painter.
TEST(DataTableCellsTest, GridLinesLeaveThePixelsTheirStrokesLeave)
{
    const Stripes looks[] = {
        {Qt::white, QColor(0xEE, 0xEE, 0xEE), translucent(QColor(0xCA, 0xC4, 0xD0), 0.5F)},
        {QColor(0x14, 0x12, 0x18),
         QColor(0x21, 0x21, 0x21),
         translucent(QColor(0x49, 0x45, 0x4F), 0.5F)},
        {Qt::white, translucent(QColor(0x67, 0x50, 0xA4), 0.12F), translucent(Qt::black, 0.5F)},
        {Qt::transparent, Qt::transparent, Qt::red},
    };
    const std::function<void(QPainter &)> moves[] = {
        [](QPainter &) {},
        [](QPainter &painter) { painter.translate(5, 7); },
        [](QPainter &painter) { painter.translate(0.5, 0.25); },
        [](QPainter &painter) { painter.scale(1.5, 1.5); },
    };
    const QSize size(420, 220);
    for (std::size_t look = 0; look < std::size(looks); ++look) {
        for (std::size_t move = 0; move < std::size(moves); ++move) {
            const auto shot = [&](bool filled) {
                return painted(size, looks[look].ground, [&](QPainter &painter) {
                    moves[move](painter);
                    paintGrid(painter, looks[look], filled);
                });
            };
            const QImage stroked = shot(false);
            EXPECT_NE(stroked, painted(size, looks[look].ground, [](QPainter &) {}));
            EXPECT_EQ(shot(true), stroked) << "look " << look << ", move " << move;
        }
    }
}

// A cell's text drawn from its kept layout is the painter's own left-aligned, centred line:
// short and long texts, right-to-left and mixed scripts, a text wider than its box (cut at the
// box), a shrunk font, and texts the painter lays out itself (line breaks, tabs).
TEST(DataTableCellsTest, CellTextIsThePaintersOwnLine)
{
    QFont font;
    font.setPixelSize(14);
    QFont shrunk = font;
    shrunk.setPixelSize(9);
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    const QString texts[] = {
        QStringLiteral("12.34 km"),
        QStringLiteral("1:02:03"),
        QStringLiteral("Morning run with the club, five laps of the park and home again"),
        QStringLiteral("ריצת בוקר"),
        QStringLiteral("Tempo – 5×1 km, ä ö ü ß"),
        QStringLiteral("two\nlines"),
        QStringLiteral("a\ttab"),
        QStringLiteral(" "),
        QString(),
    };
    const QRectF boxes[] = {
        QRectF(8, 0, 120, 34), QRectF(10.5, 40.25, 64, 34), QRectF(8, 80, 20, 10)};
    CellTextLayouts layouts;
    for (const QFont &used : {font, shrunk, bold}) {
        for (const QString &text : texts) {
            for (const QRectF &box : boxes) {
                const auto shot = [&](bool kept) {
                    return painted(QSize(200, 100), Qt::white, [&](QPainter &painter) {
                        painter.setFont(used);
                        painter.setPen(QColor(0x1D, 0x1B, 0x20));
                        if (kept)
                            layouts.draw(painter, box, text);
                        else
                            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
                    });
                };
                const QImage drawn = shot(false);
                EXPECT_EQ(shot(true), drawn) << text.toStdString() << " in " << box.x();
                // Drawn again from the layout kept the first time.
                EXPECT_EQ(shot(true), drawn) << text.toStdString() << " again";
            }
        }
    }
}

// A layout is kept per font and text: painting the same cells again lays out nothing anew.
TEST(DataTableCellsTest, CellTextIsLaidOutOncePerFontAndText)
{
    QFont font;
    font.setPixelSize(14);
    QFont shrunk = font;
    shrunk.setPixelSize(11);
    CellTextLayouts layouts;
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const auto paintCells = [&] {
        for (const QFont &used : {font, shrunk}) {
            painter.setFont(used);
            for (const QString &text : {QStringLiteral("5.0 km"), QStringLiteral("42:17")})
                layouts.draw(painter, QRectF(0, 0, 200, 40), text);
        }
        // Laid out by the painter, never kept.
        layouts.draw(painter, QRectF(0, 0, 200, 40), QStringLiteral("two\nlines"));
    };
    paintCells();
    EXPECT_EQ(layouts.size(), 4);
    paintCells();
    EXPECT_EQ(layouts.size(), 4);

    // A cell's text is measured (to shrink it to its box) from the layout it is drawn from.
    for (const QFont &used : {font, shrunk}) {
        painter.setFont(used);
        for (const QString &text : {QStringLiteral("5.0 km"), QStringLiteral("two\nlines")}) {
            EXPECT_NEAR(layouts.width(painter, text),
                        QFontMetricsF(painter.font()).horizontalAdvance(text),
                        0.01)
                << text.toStdString();
        }
    }
    EXPECT_EQ(layouts.size(), 4) << "measured from the layouts kept";
    EXPECT_EQ(layouts.width(painter, QString()), 0.0);
}

} // namespace
} // namespace tavrolo::content_widgets::internal
