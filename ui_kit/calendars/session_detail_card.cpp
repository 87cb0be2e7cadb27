/*
 * Paints a session as a title, a line with time and duration, and a divider, with a tint that
 * fades in under the pointer. Enter and leave events drive both the tint and, for planned
 * sessions, a floating hover card opened on the overlay host. The tint animation runs from 0 to 1
 * and is mapped to a value between the tint at the last change and the current target. The hover
 * card lives outside this widget, so it has to be closed on leave and on destruction.
 */
#include "ui_kit/calendars/session_detail_card.h"

#include "ui_kit/calendars/planned_session_hover_card.h"
#include "ui_kit/calendars/session_card_rules.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::calendars {

namespace {

constexpr double padding = 8.0;
constexpr double radius = 8.0;
constexpr double titleGap = 4.0;
constexpr double dividerGapAbove = 8.0;
constexpr double dividerGapBelow = 6.0;
constexpr double separatorSpace = 6.0;
constexpr double hoveredTint = 0.05;
constexpr int timePixelSize = 12; // 11.5 on the pixel grid

QFont titleFont()
{
    return kit::ThemeService::current().app.text.labelMedium.withWeight(600).font();
}

QFont timeFont()
{
    return kit::monoFont(timePixelSize);
}

} // namespace

SessionDetailCard::SessionDetailCard(CalendarSession session,
                                     SessionDetailLevel /*level*/,
                                     std::function<void()> onTap,
                                     QWidget *parent)
    : kit::TapArea(std::move(onTap), parent)
    , m_session(std::move(session))
{
    setObjectName(QStringLiteral("sessionDetailCard"));
    // The fixed vertical policy holds the card at the height computed by sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::Emphasis);
    m_tintRun = new QVariantAnimation(this);
    m_tintRun->setStartValue(0.0);
    m_tintRun->setEndValue(1.0);
    m_tintRun->setDuration(static_cast<int>(motion.duration.count()));
    m_tintRun->setEasingCurve(motion.easing);
    // Blends from the tint held when the hover last changed, so a reversal midway does not jump.
    // If the pointer leaves at 0.03, the tint is 0.015 when the run is at one half.
    connect(m_tintRun, &QVariantAnimation::valueChanged, this, [this](const QVariant &run) {
        const double target = m_hovered ? hoveredTint : 0.0;
        m_tint = m_tintFrom + (target - m_tintFrom) * run.toDouble();
        update();
    });
}

// Takes the hover card down as well; otherwise it could stay on screen after its session card is
// gone.
SessionDetailCard::~SessionDetailCard()
{
    closeHoverCard();
}

// Adds up the same fonts and gaps that paintEvent steps through, so a change to one has to be made
// in the other. The 1 is the divider line.
QSize SessionDetailCard::sizeHint() const
{
    const double height = padding + QFontMetricsF(titleFont()).height() + titleGap
                          + QFontMetricsF(timeFont()).height() + dividerGapAbove + 1
                          + dividerGapBelow + padding;
    return {240, static_cast<int>(std::ceil(height))};
}

// The width may shrink to the two side paddings; the title is elided to whatever room is left.
QSize SessionDetailCard::minimumSizeHint() const
{
    return {2 * static_cast<int>(padding), sizeHint().height()};
}

// Starts a fade towards the new state. Repeated calls with the same state return early and do not
// restart it.
void SessionDetailCard::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_tintFrom = m_tint;
    // start() does nothing on a running animation, so without the stop a reversal would carry on
    // from the old progress instead of from 0.
    m_tintRun->stop();
    // With a duration of zero there is nothing to fade, so the final tint is set at once.
    if (m_tintRun->duration() == 0) {
        m_tint = hovered ? hoveredTint : 0.0;
        update();
        return;
    }
    m_tintRun->start();
}

void SessionDetailCard::enterEvent(QEnterEvent * /*event*/)
{
    setHovered(true);
    // Only planned sessions have a hover card, and the check on m_hoverCard keeps a second one
    // from opening on top of the first.
    if (m_session.sessionType() == CalendarSessionType::Planned && !m_hoverCard)
        openHoverCard();
}

void SessionDetailCard::leaveEvent(QEvent * /*event*/)
{
    setHovered(false);
    closeHoverCard();
}

void SessionDetailCard::openHoverCard()
{
    // Not laid out in a shown window yet: there is nowhere to put it.
    if (!isVisible() || width() <= 0 || window() == this)
        return;
    // Remembered so that closeHoverCard dismisses the card from the very host it was opened on.
    m_host = kit::OverlayHost::of(this);
    auto *card = new PlannedSessionHoverCard(
        {.title = m_session.title.isEmpty() ? QStringLiteral("Planned Session") : m_session.title,
         .sportType = m_session.sportType,
         .startTime = m_session.startTime,
         .duration = m_session.duration,
         .statusLabel = QStringLiteral("Planned")});
    card->setObjectName(QStringLiteral("plannedSessionHoverCard"));
    m_hoverCard = card;
    kit::SurfaceOptions options;
    options.anchor = this;
    options.passThrough = true;
    // Captures nothing and works from the input alone, so it does not depend on this widget's
    // members. The position follows the assumed card size of hoverCardPosition, the size comes
    // from the surface hint.
    options.place = [](const kit::PlacementInput &input) {
        return QRect(hoverCardPosition(QRectF(*input.anchor), QSizeF(input.area)).toPoint(),
                     input.surfaceHint);
    };
    m_host->open(card, std::move(options));
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    new kit::SurfaceShadow(card, kit::raisedCardShadow(dark), radius);
}

void SessionDetailCard::closeHoverCard()
{
    // The member is cleared before the dismissal, so anything that comes back here meanwhile finds
    // no card to close. Calling this with no card open does nothing.
    const QPointer<QWidget> card = m_hoverCard;
    m_hoverCard = nullptr;
    if (card && m_host)
        m_host->dismiss(card);
}

void SessionDetailCard::paintEvent(QPaintEvent * /*event*/)
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At rest the tint is 0 and the box is skipped, leaving the background as it is.
    if (m_tint > 0) {
        QColor fill = theme.kit.colors.primary;
        fill.setAlphaF(static_cast<float>(m_tint));
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(box, fill);
    }
    const double contentWidth = width() - 2 * padding;
    const QFont title = titleFont();
    const QFontMetricsF titleMetrics(title);
    painter.setFont(title);
    painter.setPen(scheme.onSurface);
    painter.drawText(QRectF(padding, padding, contentWidth, titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_session.title, Qt::ElideRight, contentWidth));

    const QFont time = timeFont();
    const QFontMetricsF timeMetrics(time);
    const double timeTop = padding + titleMetrics.height() + titleGap;
    painter.setFont(time);
    painter.setPen(scheme.onSurfaceVariant);
    double x = padding;
    // Draws a text at x and moves x past it, so the calls below must stay in reading order.
    const auto piece = [&](const QString &text) {
        painter.drawText(QRectF(x, timeTop, contentWidth, timeMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         text);
        x += timeMetrics.horizontalAdvance(text);
    };
    piece(localTimeOfDayText(m_session.startTime));
    // The dot belongs to the duration: a session without one shows just its time. 90 minutes read
    // "90m" here, not "1h 30m".
    if (m_session.duration) {
        x += separatorSpace;
        piece(QStringLiteral("·"));
        x += separatorSpace;
        piece(detailCardDurationText(*m_session.duration));
    }

    QColor divider = scheme.outlineVariant;
    divider.setAlphaF(0.5F);
    // Measured from the top, like the rows above it; the gap below and the bottom padding exist
    // only in sizeHint.
    const double dividerTop = timeTop + timeMetrics.height() + dividerGapAbove;
    painter.fillRect(QRectF(padding, dividerTop, contentWidth, 1), divider);
}

} // namespace tavrolo::calendars
