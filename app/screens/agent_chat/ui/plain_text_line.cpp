/*
 * Draws single lines of text that shorten to the width they get, and builds wrapping labels in
 * theme colours. A line stores functions for style and colour rather than their results, and calls
 * them for each measurement and paint. A theme change therefore only has to ask for a new layout
 * and a repaint. Both functions must be callable, since nothing checks them before the call.
 */
#include "screens/agent_chat/ui/plain_text_line.h"

#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace tavrolo::agent_chat {

const kit::ThemeTokens &currentTheme()
{
    return kit::ThemeService::current();
}

// The label has no parent, so the caller owns it until a layout or parent takes it.
QLabel *makePlainLabel(const QString &text, const kit::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel *makeSurfaceLabel(const QString &text, const kit::TextStyle &style, double opacity)
{
    QLabel *label = makePlainLabel(
        text, style, kit::withOpacityScaled(currentTheme().app.scheme.onSurface, opacity));
    // The label's palette holds a fixed colour, so the same formula is registered to compute it
    // again for later themes.
    kit::followThemeTextColor(label, [opacity](const kit::ThemeTokens &tokens) {
        return kit::withOpacityScaled(tokens.app.scheme.onSurface, opacity);
    });
    return label;
}

PlainTextLine::PlainTextLine(QString text, Style style, Color color, QWidget *parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_style(std::move(style))
    , m_color(std::move(color))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_text);
    // Without a registered theme service there is no signal to follow, and the line still works.
    if (auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            updateGeometry();
            update();
        });
}

void PlainTextLine::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void PlainTextLine::setColor(Color color)
{
    // Colour does not affect the size, so a repaint is enough; text and italics need a new layout
    // as well.
    m_color = std::move(color);
    update();
}

void PlainTextLine::setPenOverride(std::function<QPen(const QRectF &)> pen)
{
    m_pen = std::move(pen);
    update();
}

void PlainTextLine::setItalic(bool italic)
{
    m_italic = italic;
    updateGeometry();
    update();
}

QFont PlainTextLine::textFont() const
{
    QFont font = m_style(kit::ThemeService::current()).font();
    font.setItalic(m_italic);
    return font;
}

QColor PlainTextLine::color() const
{
    return m_color(kit::ThemeService::current());
}

QString PlainTextLine::shownText() const
{
    return QFontMetricsF(textFont()).elidedText(m_text, Qt::ElideRight, width());
}

QSize PlainTextLine::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    // Rounding up and adding one pixel keeps a line at its preferred width from being cut: an
    // advance of 99.2 asks for 101.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))) + 1,
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize PlainTextLine::minimumSizeHint() const
{
    // A minimum width of 0 lets a layout squeeze the line, which then shows an ellipsis instead of
    // widening its parent.
    return {0, sizeHint().height()};
}

void PlainTextLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(textFont());
    const QString shown = shownText();
    // The box spans the shown text, not the widget, so a gradient pen runs over the letters and
    // not the empty space after them.
    const QRectF box(0, 0, QFontMetricsF(textFont()).horizontalAdvance(shown), height());
    painter.setPen(m_pen ? m_pen(box) : QPen(color()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace tavrolo::agent_chat
