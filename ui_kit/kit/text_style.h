#pragma once

#include <QColor>
#include <QFont>

#include <optional>

namespace tavrolo::kit {

/// A text style in logical pixels: size, weight (100..900), line height as a multiple of the
/// size (none: the font's own line spacing), letter spacing and colour. The family is Inter.
struct TextStyle
{
    double pixelSize = 13.0;
    int weight = 400;
    std::optional<double> lineHeight{};
    double letterSpacing = 0.0;
    QColor color{};

    [[nodiscard]] TextStyle withSize(double size) const;
    [[nodiscard]] TextStyle withWeight(int newWeight) const;
    [[nodiscard]] TextStyle withColor(QColor newColor) const;

    /// The Inter font of this style, sized with setPixelSize.
    [[nodiscard]] QFont font() const;

    bool operator==(const TextStyle &) const = default;
};

} // namespace tavrolo::kit
