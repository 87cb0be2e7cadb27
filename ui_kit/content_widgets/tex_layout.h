#pragma once

#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace tavrolo::content_widgets {

/// Text style: fractions and scripts shrink, limits go beside large operators. Display style:
/// full-size fractions, larger operators with their limits above and below.
enum class MathStyle { Text, Display };

/// One run of text, placed by its baseline origin.
struct TexGlyph
{
    QPointF origin;
    QString text;
    QFont font;
};

/// A stroked line: a radical sign.
struct TexStroke
{
    QPolygonF points;
    double width = 1.0;
};

/// A laid-out formula in its own coordinates: the baseline at y 0, x from 0 to `width`.
struct TexBox
{
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    std::vector<TexGlyph> glyphs{};
    std::vector<QRectF> rules{}; ///< filled: fraction bars, overlines
    std::vector<TexStroke> strokes{};

    [[nodiscard]] double height() const { return ascent + descent; }

    /// Adds `other` with its baseline origin at (x, y).
    void place(const TexBox &other, double x, double y);
};

/// Longer input or deeper nesting than this is not laid out but shown as its source.
inline constexpr int maxTexLength = 4000;
inline constexpr int maxTexDepth = 48;

/// Lays out a formula of the supported TeX subset in the font (its pixel size is the text
/// size); none when it does not parse or exceeds the caps.
[[nodiscard]] std::optional<TexBox>
layoutTex(const QString &tex, MathStyle style, const QFont &font);

/// The text shown instead of a formula that does not lay out: its source between its dollars.
[[nodiscard]] QString texFallbackText(const QString &tex, MathStyle style);

/// Paints the box with its baseline origin at `origin`.
void paintTex(QPainter &painter, const TexBox &box, QPointF origin, const QColor &color);

} // namespace tavrolo::content_widgets
