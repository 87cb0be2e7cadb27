/*
 * A small badge that shows an icon when compact and a word otherwise, on a faint fill of the
 * theme's primary colour. The mode is fixed at construction and decides both the content's size
 * and the side padding. sizeHint() adds the paddings to the content and paintEvent() takes the
 * same ones off again, so the two must change together.
 */
#include "screens/common_components/display_blocks/produced_badge.h"

#include "l10n/l10n.h"
#include "screens/common_components/display_blocks/internal/painted_text.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>

#include <cmath>

namespace tavrolo::display_blocks {
namespace {

constexpr kit::Icon producedIcon{0xE1BC};
constexpr double producedIconSize = 12;
constexpr double badgeRadius = 6;
constexpr double badgePaddingY = 2;

double badgePaddingX(bool compact)
{
    return compact ? 4 : 6;
}

PaintedText badgeWord()
{
    // Used for measuring as well as painting, so the weight of 600 counts in the badge's width.
    return {QStringLiteral("Tavrolo"),
            kit::ThemeService::current().app.text.labelSmall.withWeight(600)};
}

} // namespace

QString producedBadgeTooltip()
{
    return l10n::L10n::pick(u"Calculated by Tavrolo", u"Tavrolon laskema");
}

TavroloProducedBadge::TavroloProducedBadge(bool compact, QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The language is picked once, when the badge is built.
    setToolTip(producedBadgeTooltip());
}

QSize TavroloProducedBadge::sizeHint() const
{
    const QSizeF content =
        m_compact ? QSizeF(producedIconSize, producedIconSize) : badgeWord().size();
    // A compact badge is 12 + 2 * 4 = 20 wide and 12 + 2 * 2 = 16 high.
    return {int(std::ceil(content.width() + 2 * badgePaddingX(m_compact))),
            int(std::ceil(content.height() + 2 * badgePaddingY))};
}

void TavroloProducedBadge::paintEvent(QPaintEvent *)
{
    const QColor primary = kit::ThemeService::current().app.scheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A copy, because the icon or word is drawn below in the primary colour at its own alpha.
    QColor fill = primary;
    fill.setAlphaF(0.1F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), badgeRadius, badgeRadius);
    const double padX = badgePaddingX(m_compact);
    const QRectF content = QRectF(rect()).adjusted(padX, badgePaddingY, -padX, -badgePaddingY);
    if (m_compact)
        kit::paintIcon(painter, producedIcon, content, producedIconSize, primary);
    else
        badgeWord().paint(painter, content.topLeft(), primary, content.width());
}

} // namespace tavrolo::display_blocks
