#include "ui_kit/content_widgets/internal/cell_grid_lines.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRgba64>

#include <array>
#include <cmath>
#include <optional>

namespace tavrolo::content_widgets::internal {

namespace {

constexpr double lineWidth = 0.8;
constexpr double lineOffset = 0.6;

/// The coverage (0–255) the rasterizer gives the pixels of a line below a cell: on the row just
/// under the cell and the one after it, its run along the cell and one more pixel, and one pixel
/// past each end. A line along the right edge is the same turned.
struct LineCoverage
{
    std::array<int, 2> run{};
    std::array<int, 2> ends{};
};

/// The coverage of a line drawn below a cell (`across`) or along its right edge, measured on an
/// image; none when the line covers any pixel outside those runs.
std::optional<LineCoverage> measureCoverage(bool across)
{
    constexpr int margin = 4;
    constexpr int length = 6;
    constexpr int breadth = 3;
    const QRect cell(margin, margin, across ? length : breadth, across ? breadth : length);
    QImage image(cell.width() + 2 * margin + 2,
                 cell.height() + 2 * margin + 2,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        strokeCellGridLines(painter, cell, Qt::black, across, !across);
    }
    // Along the line (a) and across it (b), from the cell's corner the line starts at.
    const int a0 = across ? cell.left() : cell.top();
    const int b0 = across ? cell.top() + cell.height() : cell.left() + cell.width();
    const auto alphaAt = [&](int a, int b) {
        return qAlpha(across ? image.pixel(a, b) : image.pixel(b, a));
    };
    LineCoverage coverage;
    for (int k = 0; k < 2; ++k) {
        coverage.run[static_cast<std::size_t>(k)] = alphaAt(a0, b0 + k);
        coverage.ends[static_cast<std::size_t>(k)] = alphaAt(a0 - 1, b0 + k);
    }
    const int along = across ? image.width() : image.height();
    const int wide = across ? image.height() : image.width();
    for (int b = 0; b < wide; ++b) {
        for (int a = 0; a < along; ++a) {
            const int k = b - b0;
            int expected = 0;
            if (k == 0 || k == 1) {
                const auto index = static_cast<std::size_t>(k);
                if (a >= a0 && a <= a0 + length)
                    expected = coverage.run[index];
                else if (a == a0 - 1 || a == a0 + length + 1)
                    expected = coverage.ends[index];
            }
            if (alphaAt(a, b) != expected)
                return std::nullopt;
        }
    }
    return coverage;
}

/// The coverage of both lines, when the rasterizer gives them the same turned.
std::optional<LineCoverage> measureCoverage()
{
    const auto below = measureCoverage(true);
    const auto right = measureCoverage(false);
    if (!below || !right || below->run != right->run || below->ends != right->ends)
        return std::nullopt;
    return below;
}

const std::optional<LineCoverage> &lineCoverage()
{
    static const std::optional<LineCoverage> coverage = measureCoverage();
    return coverage;
}

/// Whether the painter puts each of its pixels on one device pixel, moved by whole pixels.
bool mapsOneToOne(const QPainter &painter)
{
    const QTransform &transform = painter.deviceTransform();
    const QPaintDevice *device = painter.device();
    return device && device->devicePixelRatioF() == 1.0
           && transform.type() <= QTransform::TxTranslate
           && transform.dx() == std::round(transform.dx())
           && transform.dy() == std::round(transform.dy());
}

/// The colour the rasterizer blends onto a pixel it covers by `coverage` (0–255): the
/// premultiplied colour's channels each scaled by it, rounded as the raster engine rounds.
QColor atCoverage(const QColor &color, int coverage)
{
    const uint premultiplied = qPremultiply(color.rgba64()).toArgb32();
    uint scaled = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint product = ((premultiplied >> shift) & 0xFFU) * static_cast<uint>(coverage);
        scaled |= (((product + (product >> 8) + 0x80U) >> 8) & 0xFFU) << shift;
    }
    return QColor::fromRgba64(qUnpremultiply(QRgba64::fromArgb32(scaled)));
}

/// The line's pixels from its run (one pixel across), the one after it and their ends.
void fillLine(QPainter &painter,
              const QRect &run,
              bool across,
              const QColor &line,
              const LineCoverage &coverage)
{
    for (int k = 0; k < 2; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const QRect band = across ? run.translated(0, k) : run.translated(k, 0);
        const QRect first = across ? QRect(band.left() - 1, band.top(), 1, 1)
                                   : QRect(band.left(), band.top() - 1, 1, 1);
        const QRect last = across ? QRect(band.right() + 1, band.top(), 1, 1)
                                  : QRect(band.left(), band.bottom() + 1, 1, 1);
        if (coverage.run[index] > 0)
            painter.fillRect(band, atCoverage(line, coverage.run[index]));
        if (coverage.ends[index] > 0) {
            const QColor end = atCoverage(line, coverage.ends[index]);
            painter.fillRect(first, end);
            painter.fillRect(last, end);
        }
    }
}

} // namespace

void strokeCellGridLines(
    QPainter &painter, const QRect &cell, const QColor &line, bool below, bool right)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, lineWidth));
    const QRectF rect = cell;
    if (below)
        painter.drawLine(rect.bottomLeft() + QPointF(0, lineOffset),
                         rect.bottomRight() + QPointF(1, lineOffset));
    if (right)
        painter.drawLine(rect.topRight() + QPointF(lineOffset, 0),
                         rect.bottomRight() + QPointF(lineOffset, 1));
    painter.restore();
}

void paintCellGridLines(
    QPainter &painter, const QRect &cell, const QColor &line, bool below, bool right)
{
    const auto &coverage = lineCoverage();
    if (!coverage || !mapsOneToOne(painter) || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        strokeCellGridLines(painter, cell, line, below, right);
        return;
    }
    const int x = cell.x();
    const int y = cell.y();
    const int w = cell.width();
    const int h = cell.height();
    if (below)
        fillLine(painter, QRect(x, y + h, w + 1, 1), true, line, *coverage);
    if (right)
        fillLine(painter, QRect(x + w, y, 1, h + 1), false, line, *coverage);
}

} // namespace tavrolo::content_widgets::internal
