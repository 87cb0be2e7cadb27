/*
 * Recolours an image by passing each pixel through a 4 x 5 matrix, for which darkTileMatrix
 * supplies ready values. The work is done on a copy, so the caller's image stays as it was.
 */
#include "ui_kit/maps/color_matrix.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace tavrolo::maps {

ColorMatrix darkTileMatrix()
{
    // The colour weights of each of the first three rows sum to -1, so a grey v becomes 255 - v:
    // white turns black and black turns white. The last row keeps alpha.
    return {{0.574,  -1.43, -0.144, 0, 255, //
             -0.426, -0.43, -0.144, 0, 255, //
             -0.426, -1.43, 0.856,  0, 255, //
             0,      0,     0,      1, 0}};
}

QImage applyColorMatrix(const QImage &image, const ColorMatrix &matrix)
{
    // The matrix needs colours not yet multiplied by alpha; the premultiplied form is restored on
    // return.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const auto &m = matrix.values;
    const auto channel = [&m](int row, double r, double g, double b, double a) {
        const auto at = [&m, row](int column) {
            return m[static_cast<std::size_t>(row * 5 + column)];
        };
        const double value = at(0) * r + at(1) * g + at(2) * b + at(3) * a + at(4);
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            const double r = qRed(pixel);
            const double g = qGreen(pixel);
            const double b = qBlue(pixel);
            const double a = qAlpha(pixel);
            line[x] = qRgba(channel(0, r, g, b, a),
                            channel(1, r, g, b, a),
                            channel(2, r, g, b, a),
                            channel(3, r, g, b, a));
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace tavrolo::maps
