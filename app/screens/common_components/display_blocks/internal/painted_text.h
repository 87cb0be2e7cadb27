#pragma once

#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tavrolo::display_blocks {

/// One line of text in a theme style, measured and drawn by the small painted blocks.
class PaintedText final
{
public:
    PaintedText(QString text, const kit::TextStyle &style);

    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] const QFont &font() const { return m_font; }

    /// Natural width, and the style's line height (the font's spacing when it has none).
    [[nodiscard]] QSizeF size() const { return m_size; }

    /// From the top of the line box to the baseline.
    [[nodiscard]] double baseline() const { return m_baseline; }

    enum class Overflow { Clip, Ellipsis };

    /// Draws the line in its box at `topLeft`, at most `maxWidth` wide.
    void paint(QPainter &painter,
               const QPointF &topLeft,
               const QColor &color,
               double maxWidth,
               Overflow overflow = Overflow::Ellipsis) const;

private:
    QString m_text;
    QFont m_font;
    QSizeF m_size;
    double m_baseline = 0;
};

/// The style's own colour, else `fallback`.
[[nodiscard]] QColor colorOf(const kit::TextStyle &style, const QColor &fallback);

} // namespace tavrolo::display_blocks
