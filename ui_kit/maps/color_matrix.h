#pragma once

#include <QImage>

#include <array>

namespace tavrolo::maps {

/// A 4 x 5 colour matrix over 0..255 channels: row i gives channel i (red, green, blue, alpha)
/// as the weighted sum of r, g, b, a plus the fifth entry.
struct ColorMatrix
{
    std::array<double, 20> values{};

    bool operator==(const ColorMatrix &) const = default;
};

/// The matrix that turns light street tiles dark.
[[nodiscard]] ColorMatrix darkTileMatrix();

/// The image with every pixel passed through the matrix, clamped to 0..255.
[[nodiscard]] QImage applyColorMatrix(const QImage &image, const ColorMatrix &matrix);

} // namespace tavrolo::maps
