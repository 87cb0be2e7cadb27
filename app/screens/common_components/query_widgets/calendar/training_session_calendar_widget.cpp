/*
 * Paints one session's block and calls onTap for a left click on it. The inputs are stored at
 * construction and do not change afterwards. Painting and the accessible name both go through
 * blockInputs() and trainingBlockTexts(), so they draw on the same wording. paintEvent() works out
 * texts, accent colour and theme anew each time, and the widget's current height decides between
 * the one-line and the full form.
 */
#include "screens/common_components/query_widgets/calendar/training_session_calendar_widget.h"

#include "screens/common_components/query_widgets/calendar/training_session_block_layout.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::query_widgets {

namespace {

// In logical pixels. Text starts barWidth + padding = 9 to the right of the card's left edge.
constexpr double barWidth = 3.0;
constexpr double radius = 6.0;
constexpr double padding = 6.0;
const QColor raceAmber = QColor::fromRgba(0xFFF59E0B);

TrainingBlockInputs blockInputs(const TrainingSessionCalendarInputs &inputs)
{
    return {.sportType = inputs.session.type(),
            .startTime = inputs.session.startTime(),
            .duration = inputs.session.duration(),
            .heartRate = inputs.heartRate,
            .metricValue = inputs.metricValue,
            .metricUnit = inputs.metricUnit};
}

/// A small pennant before the sport; returns the x after it.
double paintRaceMarker(QPainter &painter, double x, double centerY)
{
    QPainterPath flag;
    flag.moveTo(x + 1, centerY - 5);
    flag.lineTo(x + 9, centerY - 2.5);
    flag.lineTo(x + 1, centerY);
    flag.closeSubpath();
    painter.fillPath(flag, raceAmber);
    // The pen stays amber after the return; drawLine() sets its own, so the text that follows is
    // not tinted.
    painter.setPen(QPen(raceAmber, 1.2));
    painter.drawLine(QPointF(x + 1, centerY - 5), QPointF(x + 1, centerY + 5));
    // The pennant's tip lies at x + 9, which leaves a gap of 4 before the text.
    return x + 13;
}

// Cuts the text to the box with an ellipsis. The metrics must come from the same font that paints,
// or the cut would not fit the drawn width. Font and pen stay changed on the painter, which is why
// each call passes both.
void drawLine(QPainter &painter,
              const QRectF &box,
              const QString &text,
              const QFont &font,
              const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    painter.drawText(box,
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace

TrainingSessionCalendarWidget::TrainingSessionCalendarWidget(TrainingSessionCalendarInputs inputs,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    // Looks pressable only when a press opens something.
    if (m_inputs.onTap)
        setCursor(Qt::PointingHandCursor);
    // The compact line serves as the name in either form, because it holds sport, start, duration
    // and metrics in a single text. It is built from m_inputs, since the parameter has been moved
    // from.
    setAccessibleName(trainingBlockTexts(blockInputs(m_inputs)).compact);
}

bool TrainingSessionCalendarWidget::isCompact() const
{
    // Measures the whole widget, with the card's padding included. The hinted height of 60 is
    // above the limit of 42 and gives the full form.
    return trainingBlockIsCompact(height());
}

QSize TrainingSessionCalendarWidget::sizeHint() const
{
    return {180, 60};
}

void TrainingSessionCalendarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The position test lets the user drop a press by dragging off the block before letting go.
    // onTap is checked because calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_inputs.onTap)
        m_inputs.onTap();
}

void TrainingSessionCalendarWidget::paintEvent(QPaintEvent *)
{
    const auto &theme = kit::ThemeService::current().app;
    const TrainingBlockTexts texts = trainingBlockTexts(blockInputs(m_inputs));
    const QColor accent = trainingBlockIntensityColor(m_inputs.heartRate, m_inputs.session.type());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is 1.0 wide and centred on its path. Without this inset of half a pixel its
    // outer half would fall outside the widget and be cut off.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, theme.scheme.surfaceContainerLow);
    // The clip gives the square bar the card's rounded corners. It has to be lifted again before
    // the outline is drawn, or the outer half of that line would be lost.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(card.left(), card.top(), barWidth, card.height()), accent);
    painter.restore();
    painter.setPen(QPen(theme.scheme.outlineVariant, 1.0));
    painter.drawPath(shape);

    QFont titleFont = theme.text.labelMedium.font();
    titleFont.setBold(true);
    const QFont smallFont = theme.text.labelSmall.font();
    const QColor primaryText = theme.scheme.onSurface;
    const QColor secondaryText = theme.scheme.onSurfaceVariant;
    const double left = card.left() + barWidth + padding;
    const double right = card.right() - padding;

    if (isCompact()) {
        const double centerY = card.center().y();
        double x = left;
        if (m_inputs.isRace)
            x = paintRaceMarker(painter, x, centerY);
        drawLine(painter,
                 QRectF(x, card.top(), right - x, card.height()),
                 texts.compact,
                 smallFont,
                 primaryText);
        return;
    }

    // Line positions follow the theme's font heights, so larger fonts push the later lines down.
    const double lineHeight = QFontMetricsF(titleFont).height();
    const double smallHeight = QFontMetricsF(smallFont).height();
    double y = card.top() + padding;
    double x = left;
    // Only the title line moves right for the marker; the lines below start at left again.
    if (m_inputs.isRace)
        x = paintRaceMarker(painter, x, y + lineHeight / 2);
    drawLine(painter, QRectF(x, y, right - x, lineHeight), texts.title, titleFont, primaryText);
    y += lineHeight + 1;
    drawLine(painter,
             QRectF(left, y, right - left, smallHeight),
             texts.details,
             smallFont,
             secondaryText);
    y += smallHeight + 1;
    if (texts.heartRate.isEmpty())
        return;
    QFont heartFont = smallFont;
    heartFont.setBold(true);
    // The heart repeats the side bar's colour. It gets 12 of the width, and the text beside it
    // starts at 13 and is narrowed by the same 13, so both forms end at the same right edge.
    drawLine(painter, QRectF(left, y, 12, smallHeight), QStringLiteral("♥"), heartFont, accent);
    drawLine(painter,
             QRectF(left + 13, y, right - left - 13, smallHeight),
             texts.heartRate,
             smallFont,
             secondaryText);
}

} // namespace tavrolo::query_widgets
