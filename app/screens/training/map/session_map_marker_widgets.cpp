/*
 * Paints the small widgets laid over a session map: the current-time marker, the lap dots, the lap
 * tooltip and the lettered selection markers. The current-time and selection markers let mouse
 * events through, while a lap dot reports hovering through its callback and passes itself along.
 * The tooltip is one reusable child that showAbove fills, sizes, places and shows, and that a
 * timer or a press hides again. Sizes and gaps come from the shared pixel constants below, so the
 * size hints and the painting agree.
 */
#include "screens/training/map/session_map_marker_widgets.h"

#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

namespace tavrolo::training_map {
namespace {

constexpr int currentMarkerWidth = 220;
constexpr int labelledMarkerHeight = 58;
constexpr int dotSide = 20;
constexpr int labelGap = 4;
constexpr int lapDotSide = 10;
constexpr int tooltipGap = 12;
constexpr int tooltipPadding = 8;
constexpr int tooltipMillis = 5000;

QFont labelFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

/// At most two centred lines, the second cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    // Each pass lays out one line; createLine returns an invalid line once the text is used up, so
    // a short text gives one line and an empty one may give none.
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        lines << part;
        // If the second line ends before the text does, it is rebuilt from everything that starts
        // there, so the ellipsis stands for the whole remainder and not just for this line's
        // share.
        if (lines.size() == 2 && line.textStart() + line.textLength() < text.size())
            lines.back() = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

} // namespace

CurrentTimeMarkerWidget::CurrentTimeMarkerWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("current-time-marker"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CurrentTimeMarkerWidget::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    // The height depends only on whether there is a label (20 or 58), so the layout is told only
    // when that flips; a change of wording needs just a repaint.
    const bool resized = label.isEmpty() != m_label.isEmpty();
    m_label = label;
    if (resized)
        updateGeometry();
    update();
}

QSize CurrentTimeMarkerWidget::sizeHint() const
{
    return {currentMarkerWidth, m_label.isEmpty() ? dotSide : labelledMarkerHeight};
}

void CurrentTimeMarkerWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int dotTop = 0;
    if (!m_label.isEmpty()) {
        const QFont font = labelFont();
        const QStringList lines = twoLines(m_label, font, width() - 2 * tooltipPadding);
        const QFontMetrics metrics(font);
        const int textHeight = metrics.height() * static_cast<int>(lines.size());
        // At the hinted height of 58 the box gets at most 58 - 20 - 4 = 34 pixels. Two lines of 13
        // pixels plus 8 of padding would just fit.
        const int boxHeight = std::min(textHeight + 8, height() - dotSide - labelGap);
        // One pixel less than the widget leaves half a pixel on each side for the one-pixel
        // border.
        const int boxWidth = width() - 1;
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const int shownWidth = std::min(boxWidth, widest + 2 * tooltipPadding);
        // Measured up from the dot, so a one-line box sits close above it and the spare room is
        // left at the top.
        const int boxTop = height() - dotSide - labelGap - boxHeight;
        const QRectF box((width() - shownWidth) / 2.0, boxTop + 0.5, shownWidth, boxHeight);
        painter.setPen(QPen(kit::withOpacity(Qt::white, 0.7), 1.0));
        painter.setBrush(kit::withOpacity(Qt::black, 0.78));
        painter.drawRoundedRect(box, 8, 8);
        painter.setPen(Qt::white);
        painter.setFont(font);
        painter.drawText(box.adjusted(tooltipPadding, 4, -tooltipPadding, -4),
                         Qt::AlignCenter,
                         lines.join(u'\n'));
        // With a label the dot moves to the bottom edge, at 58 - 20 = 38 for the hinted height;
        // without one it stays at the top.
        dotTop = height() - dotSide;
    }
    const QRectF dot((width() - dotSide) / 2.0, dotTop, dotSide, dotSide);
    painter.setPen(QPen(Qt::black, 2.0));
    painter.setBrush(Qt::white);
    // The two-pixel pen straddles the outline, so an inset of one keeps the ring inside the
    // 20-pixel square.
    painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(dot.adjusted(5, 5, -5, -5));
}

LapChangeMarkerWidget::LapChangeMarkerWidget(QString tooltip,
                                             std::function<void(LapChangeMarkerWidget *)> onHover,
                                             QWidget *parent)
    : QWidget(parent)
    , m_tooltip(std::move(tooltip))
    , m_onHover(std::move(onHover))
{
    setObjectName(QStringLiteral("lap-change-marker"));
    setFixedSize(lapDotSide, lapDotSide);
    setCursor(Qt::PointingHandCursor);
}

void LapChangeMarkerWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(kit::withOpacity(Qt::black, 0.7));
    // The inset is half the pen width, which keeps the white ring from being cut off at the
    // widget's edge.
    painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
}

void LapChangeMarkerWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // A marker made under a resting pointer gets an enter before the map places it.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    if (m_onHover)
        m_onHover(this);
}

LapTooltip::LapTooltip(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("lap-tooltip"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(tooltipMillis);
    // The timer is a child of the tooltip and is deleted with it.
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    QFont font(QString(kit::monoFamily));
    font.setPixelSize(12);
    setFont(font);
    hide();
}

QSize LapTooltip::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The roomy 1000 by 1000 rectangle lets the line breaks in the text decide its height and the
    // longest line its width.
    const QRect text = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, m_text);
    return text.size() + QSize(2 * tooltipPadding, 2 * tooltipPadding);
}

void LapTooltip::showAbove(const QString &text, const QRect &anchor)
{
    // Must come before sizeHint(), which measures m_text.
    m_text = text;
    const QSize size = sizeHint();
    QPoint topLeft(anchor.center().x() - size.width() / 2,
                   anchor.top() - tooltipGap - size.height());
    if (parentWidget()) {
        const QRect area = parentWidget()->rect();
        // The inner max keeps the upper bound from dropping below 0 when the tooltip is wider than
        // the parent, since std::clamp requires ordered bounds.
        topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, area.width() - size.width())));
        // An anchor top of 50 and a height of 60 give 50 - 12 - 60 = -22, which becomes 0; the
        // tooltip then overlaps the marker instead of leaving the parent.
        topLeft.setY(std::max(0, topLeft.y()));
    }
    setGeometry(QRect(topLeft, size));
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a new text gets its full five seconds.
    m_timer->start();
}

void LapTooltip::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::withOpacity(Qt::black, 0.8));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(
        rect().adjusted(tooltipPadding, tooltipPadding, -tooltipPadding, -tooltipPadding),
        Qt::AlignLeft | Qt::AlignTop,
        m_text);
}

// The base handler is not called, so the press stays accepted and does not go on to the parent
// widget.
void LapTooltip::mousePressEvent(QMouseEvent * /*event*/)
{
    m_timer->stop();
    hide();
}

SelectionMarkerWidget::SelectionMarkerWidget(QColor color, QString letter, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_letter(std::move(letter))
{
    // Uses the member, because the parameter was moved from above.
    setObjectName(QStringLiteral("selection-marker-") + m_letter);
    setFixedSize(dotSide, dotSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SelectionMarkerWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kit::withOpacity(m_color, 0.7), 2.0));
    painter.setBrush(m_color);
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(kit::withOpacity(Qt::black, 0.87));
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}

} // namespace tavrolo::training_map
