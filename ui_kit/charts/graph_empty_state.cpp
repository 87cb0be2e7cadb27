/*
 * Fills an empty chart with an icon and a centred message of at most three lines. The icon is a
 * child widget that paints itself, so painting here covers only the text, which hangs below the
 * icon's geometry. That geometry depends on the number of wrapped lines, so a new message and a
 * resize both place the icon again. The wrapped lines are cached because placing and painting both
 * need them.
 */
#include "ui_kit/charts/graph_empty_state.h"

#include "ui_kit/chart_core/chart_frame_layout.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavrolo::charts {

namespace {

constexpr double emptyMargin = 8.0;
constexpr double emptyGap = 8.0;
constexpr int emptyMaxLines = 3;

const kit::TextStyle &messageStyle()
{
    return kit::ThemeService::current().app.text.titleSmall;
}

// Greedy word wrap; the last allowed line takes the rest, elided.
QStringList wrapWords(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    QString line;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString candidate = line.isEmpty() ? words[i] : line + u' ' + words[i];
        // A line accepts its first word whatever its width, so a word that is too wide gets a line
        // and the loop moves on.
        if (line.isEmpty() || metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        lines.push_back(line);
        // With two lines done, all remaining words go into the third. If two words fit per line,
        // "a b c d e f g" gives "a b", "c d" and then "e f g", which the elision below shortens. A
        // text without words gives no lines.
        if (lines.size() == emptyMaxLines - 1) {
            line = QStringList(words.mid(i)).join(u' ');
            break;
        }
        line = words[i];
    }
    if (!line.isEmpty())
        lines.push_back(metrics.elidedText(line, Qt::ElideRight, width));
    return lines;
}

} // namespace

GraphEmptyState::GraphEmptyState(QWidget *parent)
    : QWidget(parent)
    , m_icon(new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike, this))
{
    setObjectName(QStringLiteral("graphEmptyState"));
}

void GraphEmptyState::setMessage(const QString &message)
{
    m_message = message;
    // Placed before the repaint, since another line count moves the icon and the text follows the
    // icon.
    place();
    update();
}

QStringList GraphEmptyState::messageLines() const
{
    const QFont font = messageStyle().font();
    const double lineWidth = std::max(1.0, width() - 2 * emptyMargin);
    // The cache is keyed by all the wrapping depends on: message, font and width. A changed theme
    // font therefore wraps anew at the next call. The width is kept at 1 or more for a widget
    // narrower than its margins.
    if (m_wrapped.width != lineWidth || m_wrapped.message != m_message || m_wrapped.font != font)
        m_wrapped = {
            m_message, font, lineWidth, wrapWords(m_message, QFontMetricsF(font), lineWidth)};
    return m_wrapped.lines;
}

int GraphEmptyState::iconSide() const
{
    return static_cast<int>(chart_core::graphEmptyIconSide(height() - 2 * emptyMargin));
}

double GraphEmptyState::contentHeight() const
{
    const QFontMetricsF metrics(messageStyle().font());
    // The message's line count goes in here, so a longer message raises the icon in place().
    return iconSide() + emptyGap + static_cast<double>(messageLines().size()) * metrics.height();
}

void GraphEmptyState::place()
{
    const int side = iconSide();
    // Centres icon and text together but keeps the top margin. At height 200, content of 120
    // starts at 40, while content of 196 would start at 2 and is held at 8.
    const double top = std::max(emptyMargin, (height() - contentHeight()) / 2);
    m_icon->setGeometry((width() - side) / 2, static_cast<int>(top), side, side);
}

void GraphEmptyState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void GraphEmptyState::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const kit::TextStyle &style = messageStyle();
    painter.setFont(style.font());
    painter.setPen(style.color);
    const QFontMetricsF metrics(painter.font());
    // QRect::bottom() is the last row inside the rectangle, hence the 1. An icon at 40 with side
    // 64 has bottom 103, so the text starts at 112.
    double top = m_icon->geometry().bottom() + 1 + emptyGap;
    for (const QString &line : messageLines()) {
        painter.drawText(QRectF(emptyMargin, top, width() - 2 * emptyMargin, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         line);
        top += metrics.height();
    }
}

} // namespace tavrolo::charts
