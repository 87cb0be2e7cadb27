/*
 * Measures, wraps, elides and paints one piece of text in one style. layout picks the text to
 * show, and layoutText places its lines and records the size that size() reports. paint draws the
 * result of the last layout, so layout has to run first and again for each new width; naturalWidth
 * needs no layout.
 */
#include "ui_kit/kit/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace tavrolo::kit {

TextBlock::TextBlock(QString text, TextStyle style)
    : TextBlock(std::move(text), std::move(style), Options{})
{}

// m_font is made from m_style, not from the moved-from parameter, so m_style must stay declared
// before m_font.
TextBlock::TextBlock(QString text, TextStyle style, Options options)
    : m_text(std::move(text))
    , m_style(std::move(style))
    , m_options(options)
    , m_font(m_style.font())
{}

double TextBlock::lineHeight() const
{
    if (m_style.lineHeight)
        return *m_style.lineHeight * m_style.pixelSize;
    return QFontMetricsF(m_font).lineSpacing();
}

double TextBlock::naturalWidth() const
{
    return QFontMetricsF(m_font).horizontalAdvance(m_text);
}

QSizeF TextBlock::layout(double width)
{
    if (m_options.maxLines == 1) {
        // One line does not wrap: it ends in an ellipsis where it runs past the width.
        layoutText(QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width), width);
        return m_size;
    }
    layoutText(m_text, width);
    const int maxLines = m_options.maxLines;
    // The first pass only finds where the last allowed line starts. With maxLines 2 and a second
    // line starting at character 20, the first 20 characters stay as wrapped and everything after
    // them is elided to one line's width. simplified() turns line separators in that tail into
    // spaces, so they cannot open a further line.
    if (maxLines > 0 && m_layout.lineCount() > maxLines) {
        // Keep the allowed lines whole and end the last one in an ellipsis.
        const int lastStart = m_layout.lineAt(maxLines - 1).textStart();
        const QString rest = QFontMetricsF(m_font).elidedText(
            m_text.mid(lastStart).simplified(), Qt::ElideRight, width);
        layoutText(m_text.left(lastStart) + rest, width);
    }
    return m_size;
}

void TextBlock::layoutText(const QString &text, double width)
{
    m_layout.clearLayout();
    m_layout.setText(text);
    m_layout.setFont(m_font);
    QTextOption option(m_options.alignment);
    option.setWrapMode(m_options.maxLines == 1 ? QTextOption::NoWrap
                                               : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    const double step = lineHeight();
    double top = 0.0;
    double widest = 0.0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        // Half the spare height goes above the glyphs. With a step of 21 and ascent plus descent
        // of 17, the first line sits at 2 and the second at 23. The value turns negative when the
        // line height is tighter than the font.
        const double halfLeading = (step - (line.ascent() + line.descent())) / 2.0;
        line.setPosition(QPointF(0.0, top + halfLeading));
        widest = std::max(widest, line.naturalTextWidth());
        top += step;
    }
    m_layout.endLayout();
    m_size = QSizeF(std::min(widest, width), top);
}

void TextBlock::paint(QPainter &painter, const QPointF &topLeft) const
{
    painter.save();
    painter.setPen(m_style.color);
    m_layout.draw(&painter, topLeft);
    painter.restore();
}

} // namespace tavrolo::kit
