#pragma once

#include "ui_kit/kit/text_style.h"

#include <QSizeF>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace tavrolo::kit {

/// Text laid out with the style's line height, which QLabel cannot give: every line is that
/// many times the font size high, with the extra space split above and below the glyphs. Text
/// beyond the last allowed line ends in an ellipsis.
class TextBlock final
{
public:
    struct Options
    {
        int maxLines = 0; ///< 0: as many as the text needs
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    TextBlock(QString text, TextStyle style);
    TextBlock(QString text, TextStyle style, Options options);

    /// Lays the text out within the width and returns the size it takes.
    QSizeF layout(double width);

    /// Height of one line: the style's line height times its size, else the font's spacing.
    [[nodiscard]] double lineHeight() const;

    [[nodiscard]] int lineCount() const { return m_layout.lineCount(); }

    /// The size the last layout took.
    [[nodiscard]] QSizeF size() const { return m_size; }

    /// The text as laid out, with its ellipsis.
    [[nodiscard]] QString shownText() const { return m_layout.text(); }

    /// The width of the text on one line, without wrapping.
    [[nodiscard]] double naturalWidth() const;

    void paint(QPainter &painter, const QPointF &topLeft) const;

private:
    void layoutText(const QString &text, double width);

    QString m_text;
    TextStyle m_style;
    Options m_options;
    QFont m_font;
    QTextLayout m_layout;
    QSizeF m_size;
};

} // namespace tavrolo::kit
