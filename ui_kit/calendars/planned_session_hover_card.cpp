/*
 * Paints a small read-only card for one planned session and works out its own size. The content is
 * stored once in the constructor, which then resizes the widget to sizeHint(). sizeHint() and
 * paintEvent() each walk the same vertical stack of sport line, title, pills and time row, and
 * both take the pill lines from pillBoxes(), so a changed gap, font or row must be changed in both
 * or the card is cut off or left with a blank strip. Colours and fonts are read from the current
 * theme on each call.
 */
#include "ui_kit/calendars/planned_session_hover_card.h"

#include "ui_kit/calendars/session_card_rules.h"
#include "ui_kit/kit/flow_positions.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/sport_utils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::calendars {

namespace {

constexpr double cardWidth = 220.0;
constexpr double cardPadding = 12.0;
constexpr double cardRadius = 8.0;
constexpr double sportIconSize = 18.0;
constexpr double sectionGap = 10.0;
constexpr double pillIconSize = 12.0;
constexpr double pillPaddingX = 8.0;
constexpr double pillPaddingY = 6.0;
// Private-use code points with no meaning in a text font, so they have to be drawn with
// kit::iconFont(). Each fits one UTF-16 unit, which lets a single QChar hold it.
constexpr char16_t durationGlyph = u'\ue1e0';
constexpr char16_t distanceGlyph = u'\ue53e';
constexpr char16_t splitsGlyph = u'\ue106';
constexpr char16_t clockGlyph = u'\ue087';

// One pill before layout: the glyph goes to the icon font, the text to the label font, and
// pillSize() measures only the text.
struct InfoPill
{
    char16_t glyph;
    QString text;
};

QFont styled(const kit::TextStyle &style, int weight)
{
    // The theme's font is copied, so the new weight stays local to the caller.
    QFont font = style.font();
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QColor orSurface(const QColor &color)
{
    // An unset theme colour arrives as an invalid QColor; the replacement has to happen before an
    // alpha is applied to it.
    return color.isValid() ? color : kit::ThemeService::current().app.scheme.surface;
}

std::vector<InfoPill> infoPills(const PlannedSessionCardContent &content)
{
    // The push order is the order on the card and in pillTexts(). Presence of the optional
    // decides, not its value: a split count of 0 still gives "Splits: 0".
    std::vector<InfoPill> pills;
    if (content.duration)
        pills.push_back({durationGlyph, hoverCardDurationText(*content.duration)});
    if (content.distanceText)
        pills.push_back({distanceGlyph, *content.distanceText});
    if (content.splitCount)
        pills.push_back({splitsGlyph, QStringLiteral("Splits: %1").arg(*content.splitCount)});
    return pills;
}

QSizeF pillSize(const InfoPill &pill)
{
    // Must use the weight the text is painted with, or the text outgrows its pill. With a text 50
    // wide and 14 high the pill is 16 + 12 + 4 + 50 = 82 wide and 12 + 14 = 26 high.
    const QFontMetricsF metrics(styled(kit::ThemeService::current().app.text.labelSmall, 600));
    return {pillPaddingX * 2 + pillIconSize + 4 + metrics.horizontalAdvance(pill.text),
            pillPaddingY * 2 + std::max(pillIconSize, metrics.height())};
}

/// The pills wrapped into lines of the content width.
std::vector<QRectF> pillBoxes(const std::vector<InfoPill> &pills, double width)
{
    std::vector<QSizeF> sizes;
    for (const InfoPill &pill : pills)
        sizes.push_back(pillSize(pill));
    return kit::flowBoxes(sizes, width, {.spacing = 10, .runSpacing = 8});
}

} // namespace

PlannedSessionHoverCard::PlannedSessionHoverCard(PlannedSessionCardContent content, QWidget *parent)
    : QWidget(parent)
    , m_content(std::move(content))
{
    // The card lets mouse events through to what lies beneath; otherwise a card shown under the
    // pointer would take the hover from the widget that it describes.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Measuring reads m_content, so this has to follow its initialisation. The content has no
    // setter, so nothing here measures again later.
    resize(sizeHint());
}

QStringList PlannedSessionHoverCard::pillTexts() const
{
    QStringList texts;
    for (const InfoPill &pill : infoPills(m_content))
        texts.append(pill.text);
    return texts;
}

QSize PlannedSessionHoverCard::sizeHint() const
{
    const auto &text = kit::ThemeService::current().app.text;
    const QFontMetricsF medium(styled(text.labelMedium, 600));
    // One sport line, 2 pixels and two title lines, all in the height of the semi-bold label font.
    // The two title lines are reserved even for a short or empty title, so cards do not differ in
    // height because of it.
    double height = cardPadding + medium.height() + 2 + 2 * medium.height() + sectionGap;
    const auto boxes = pillBoxes(infoPills(m_content), cardWidth - 2 * cardPadding);
    // Without pills their gap goes too, just as in paintEvent().
    if (!boxes.empty())
        height += kit::flowBottom(boxes) + sectionGap;
    height += QFontMetricsF(text.labelSmall.font()).height() + 4 + cardPadding;
    // Rounded up, since cutting off the fraction could clip the last row.
    return {static_cast<int>(cardWidth), static_cast<int>(std::ceil(height))};
}

void PlannedSessionHoverCard::paintEvent(QPaintEvent * /*event*/)
{
    const auto &theme = kit::ThemeService::current().app;
    const auto &scheme = theme.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // A 1-pixel pen is centred on its path, so the half-pixel inset puts the border on whole
    // pixels inside the widget.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    painter.fillPath(frame,
                     theme.card.background.isValid() ? theme.card.background : scheme.surface);
    QColor border = scheme.outlineVariant;
    border.setAlphaF(0.6F);
    painter.strokePath(frame, QPen(border, 1));

    // Equals the width sizeHint() wraps the pills at, 220 - 24 = 196, as long as the widget keeps
    // its 220 width. At another width the pills may wrap into a different number of lines than the
    // height allows for.
    const double contentWidth = width() - 2 * cardPadding;
    painter.setFont(kit::iconFont(static_cast<int>(sportIconSize)));
    painter.setPen(scheme.onSurface);
    painter.drawText(QRectF(cardPadding, cardPadding + 2, sportIconSize, sportIconSize),
                     Qt::AlignCenter,
                     QString(QChar(kit_core::getSportIcon(m_content.sportType).codePoint)));
    // The text column starts at 12 + 18 + 8 = 38 and is 196 - 26 = 170 wide.
    const double textLeft = cardPadding + sportIconSize + 8;
    const double textWidth = contentWidth - sportIconSize - 8;
    const QFont sportFont = styled(theme.text.labelMedium, 600);
    const QFontMetricsF sportMetrics(sportFont);
    painter.setFont(sportFont);
    painter.drawText(
        QRectF(textLeft, cardPadding, textWidth, sportMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        sportMetrics.elidedText(toTitleCase(m_content.sportType), Qt::ElideRight, textWidth));
    painter.setFont(styled(theme.text.labelMedium, 500));
    painter.setPen(scheme.onSurfaceVariant);
    // Exactly the two lines that sizeHint() reserves. The title wraps but is not elided, so
    // further lines are clipped at the box and cannot run into the pills.
    const QRectF titleBox(
        textLeft, cardPadding + sportMetrics.height() + 2, textWidth, 2 * sportMetrics.height());
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_content.title);
    double y = titleBox.bottom() + sectionGap;

    const auto pills = infoPills(m_content);
    if (!pills.empty()) {
        const auto boxes = pillBoxes(pills, contentWidth);
        QColor pillFill = orSurface(scheme.surfaceContainerHighest);
        pillFill.setAlphaF(0.35F);
        for (std::size_t i = 0; i < pills.size(); ++i) {
            // pillBoxes() works from the origin of the content area and yields its boxes in pill
            // order, so index i fits both lists and each box is shifted to the padding and the
            // current y.
            const QRectF box = boxes[i].translated(cardPadding, y);
            QPainterPath shape;
            shape.addRoundedRect(box, 6, 6);
            painter.fillPath(shape, pillFill);
            // Glyph and text differ in pen and font, so both are set again for every pill.
            painter.setPen(scheme.onSurfaceVariant);
            painter.setFont(kit::iconFont(static_cast<int>(pillIconSize)));
            painter.drawText(
                QRectF(box.left() + pillPaddingX, box.top(), pillIconSize, box.height()),
                Qt::AlignCenter,
                QString(QChar(pills[i].glyph)));
            painter.setFont(styled(theme.text.labelSmall, 600));
            painter.setPen(scheme.onSurface);
            // The rectangle runs to the pill's right edge; the right padding is what pillSize()
            // added beyond the text width.
            painter.drawText(box.adjusted(pillPaddingX + pillIconSize + 4, 0, 0, 0),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             pills[i].text);
        }
        y += kit::flowBottom(boxes) + sectionGap;
    }

    const QFont timeFont = theme.text.labelSmall.font();
    const QFontMetricsF timeMetrics(timeFont);
    // The same label height plus 4 that sizeHint() adds for the last row.
    const double rowHeight = timeMetrics.height() + 4;
    painter.setFont(kit::iconFont(static_cast<int>(pillIconSize)));
    painter.setPen(scheme.onSurfaceVariant);
    painter.drawText(QRectF(cardPadding, y, pillIconSize, rowHeight),
                     Qt::AlignCenter,
                     QString(QChar(clockGlyph)));
    const QString time = localTimeOfDayText(m_content.startTime);
    painter.setFont(timeFont);
    const double timeLeft = cardPadding + pillIconSize + 4;
    painter.drawText(
        QRectF(timeLeft, y, contentWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, time);
    const QFont statusFont = styled(theme.text.labelSmall, 600);
    const QFontMetricsF statusMetrics(statusFont);
    // Placed 10 pixels after the measured end of the time, so it moves with the time's length. The
    // extra 16 leaves 8 pixels on either side of the label.
    const QRectF status(timeLeft + timeMetrics.horizontalAdvance(time) + 10,
                        y,
                        statusMetrics.horizontalAdvance(m_content.statusLabel) + 16,
                        statusMetrics.height() + 4);
    QPainterPath statusShape;
    // A radius of half the height makes the ends full semicircles.
    statusShape.addRoundedRect(status, status.height() / 2, status.height() / 2);
    painter.fillPath(statusShape, orSurface(scheme.surfaceContainerHigh));
    painter.setFont(statusFont);
    // Still uses the onSurfaceVariant pen set for the clock glyph; filling a path does not change
    // the pen.
    painter.drawText(status, Qt::AlignCenter, m_content.statusLabel);
}

} // namespace tavrolo::calendars
