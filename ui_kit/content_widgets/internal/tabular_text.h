#pragma once

#include "ui_kit/kit/painting.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace tavrolo::content_widgets {

/// An Inter font of the size and weight; sizes below 1 pixel are held at 1.
[[nodiscard]] QFont sizedFont(double pixelSize, int weight);

/// The width of the text with tabular digits.
[[nodiscard]] double tabularWidth(const QFont &font, const QString &text);

/// The font shrunk so the text fits the width and the height (a line of the font); never grown.
[[nodiscard]] QFont fittedFont(const QFont &font, const QString &text, double width, double height);

/// Draws the text with tabular digits from its baseline start.
void paintTabular(QPainter &painter,
                  const QFont &font,
                  const QColor &color,
                  QPointF baselineStart,
                  const QString &text);

/// Draws one line of plain text in the box, cut with an ellipsis when too long.
void paintElided(QPainter &painter,
                 const QFont &font,
                 const QColor &color,
                 const QRectF &box,
                 Qt::Alignment alignment,
                 const QString &text);

/// The kit's opacity step, which the content widgets name as theirs.
using kit::withOpacity;

} // namespace tavrolo::content_widgets
