#include "ui_kit/content_widgets/internal/cell_text_layouts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace tavrolo::content_widgets::internal {

namespace {

/// Enough for every distinct text of the cells in view and a few pages around them.
constexpr qsizetype keptLayouts = 4096;

/// Whether the painter would lay the text out as one plain line of the same characters: no
/// line breaks, tabs or other control characters, which it turns into spaces or new lines.
bool isPlainLine(const QString &text)
{
    return std::ranges::none_of(text, [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x9c || c == QChar::LineSeparator
               || c == QChar::ParagraphSeparator;
    });
}

} // namespace

const QTextLayout &CellTextLayouts::layoutFor(const QPainter &painter, const QString &text)
{
    // The painter's own font: the one set, resolved for its device.
    const QFont font = painter.font();
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    Key key{.font = font, .dpi = dpi, .text = text};
    auto found = m_layouts.constFind(key);
    if (found == m_layouts.constEnd()) {
        if (m_layouts.size() >= keptLayouts)
            m_layouts.clear();
        auto layout = std::make_shared<QTextLayout>(text, font);
        QTextOption option;
        option.setTextDirection(painter.layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        found = m_layouts.insert(std::move(key), std::move(layout));
    }
    return **found;
}

double CellTextLayouts::width(const QPainter &painter, const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (!isPlainLine(text))
        return QFontMetricsF(painter.font()).horizontalAdvance(text);
    return layoutFor(painter, text).lineAt(0).naturalTextWidth();
}

void CellTextLayouts::draw(QPainter &painter, const QRectF &box, const QString &text)
{
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    if (!isPlainLine(text)) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    const QTextLayout &layout = layoutFor(painter, text);
    const QTextLine line = layout.lineAt(0);
    // The line's own height, not rounded up to a pixel, as the painter centres it.
    const double height = line.ascent() + line.descent();
    const QRectF bounds(
        box.x(), box.y() + (box.height() - height) / 2, line.naturalTextWidth(), height);
    // As the painter does, a line that does not fit its box is cut at the box.
    const bool clip = !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, bounds.topLeft());
    if (clip)
        painter.restore();
}

} // namespace tavrolo::content_widgets::internal
