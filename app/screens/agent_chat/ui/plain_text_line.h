#pragma once

#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace tavrolo::agent_chat {

/// One line of plain text cut with an ellipsis, in a style and colour asked of the current
/// theme at each paint. Texts from outside (tool names, errors, titles) stay plain text here.
class PlainTextLine final : public QWidget
{
    Q_OBJECT

public:
    using Style = std::function<kit::TextStyle(const kit::ThemeTokens &)>;
    using Color = std::function<QColor(const kit::ThemeTokens &)>;

    PlainTextLine(QString text, Style style, Color color, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(Color color);
    void setItalic(bool italic);

    [[nodiscard]] const QString &text() const { return m_text; }

    /// The text as painted at the current width, cut when it does not fit.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QColor color() const;
    [[nodiscard]] QFont textFont() const;

    /// Paints the line with this pen instead of its colour (the light band's gradient).
    void setPenOverride(std::function<QPen(const QRectF &textBox)> pen);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Style m_style;
    Color m_color;
    std::function<QPen(const QRectF &)> m_pen;
    bool m_italic = false;
};

/// The tokens of the theme on now.
[[nodiscard]] const kit::ThemeTokens &currentTheme();

/// A wrapping label of plain text in a style and colour.
[[nodiscard]] QLabel *
makePlainLabel(const QString &text, const kit::TextStyle &style, const QColor &color);
/// The same in the on-surface colour at an opacity, following the theme as it changes.
[[nodiscard]] QLabel *
makeSurfaceLabel(const QString &text, const kit::TextStyle &style, double opacity);

} // namespace tavrolo::agent_chat
