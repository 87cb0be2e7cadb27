/*
 * Sizes and paints two small toolbar chips, one that is pressed to attach data and one that only
 * informs. Both take the narrow flag at construction and derive their measurements from it, so a
 * switch between narrow and wide needs a new chip. Size hint and painting share the same helpers
 * but repeat some numbers, such as icon sizes and gaps, which must change together or the content
 * no longer fits. Colours are looked up at every paint.
 */
#include "screens/agent_chat/ui/composer_toolbar_chips.h"

#include "l10n/l10n.h"
#include "screens/agent_chat/ui/internal/composer_colors.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrolo::agent_chat {

namespace {

constexpr kit::Icon autoApprovalIcon{0xE1FF};

QSize chipPadding(bool narrow)
{
    return narrow ? QSize(8, 4) : QSize(6, 2);
}

// The half-pixel inset keeps a 1-wide outline inside the widget; drawn along the rect's own edge,
// half of the stroke would be clipped.
QPainterPath chipPath(const QWidget *chip)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(chip->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    return path;
}

} // namespace

ComposerAttachChip::ComposerAttachChip(bool narrow,
                                       std::function<void()> onPressed,
                                       QWidget *parent)
    : kit::TapArea(std::move(onPressed), parent)
    , m_narrow(narrow)
{
    setObjectName(QStringLiteral("agent_chat_attach"));
    setToolTip(l10n::L10n::pick(u"Attach data to message", u"Liitä tietoja viestiin"));
    // Reads the tooltip back, so it must come after setToolTip.
    setAccessibleName(toolTip());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ComposerAttachChip::sizeHint() const
{
    // Only the box's size is used, and that comes from constants, not from the chip's current
    // geometry. Narrow gives 18 + 2 * 8 = 34 by 18 + 2 * 4 = 26; wide gives 28 by 20, which 8 of
    // padding per side makes 44 by 36.
    return chipBox().size() + QSize(2 * popupButtonPadding(), 2 * popupButtonPadding());
}

int ComposerAttachChip::popupButtonPadding() const
{
    // On wide windows the chip is the face of a popup button, which pads it by 8.
    return m_narrow ? 0 : 8;
}

QRect ComposerAttachChip::chipBox() const
{
    const QSize pad = chipPadding(m_narrow);
    const int icon = m_narrow ? 18 : 16;
    const QSize size(icon + 2 * pad.width(), icon + 2 * pad.height());
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void ComposerAttachChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = chipBox();
    QPainterPath path;
    path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(path, internal::isDarkTheme() ? QColor(Qt::white) : QColor(Qt::black));
    kit::paintIcon(painter,
                   kit::icons::paperclip,
                   QRectF(box),
                   m_narrow ? 18 : 16,
                   internal::isDarkTheme() ? QColor(Qt::black) : QColor(Qt::white));
}

void ComposerAttachChip::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that does not tap goes on to the popup button the chip may be the face of.
    if (isTapRelease(*event)) {
        tap();
        return;
    }
    // QWidget's handler ignores the event, which makes Qt offer it to the parent; calling it
    // directly passes over TapArea.
    QWidget::mouseReleaseEvent(event);
}

ComposerAutoApprovalChip::ComposerAutoApprovalChip(bool narrow, QWidget *parent)
    : QWidget(parent)
    , m_narrow(narrow)
{
    setObjectName(QStringLiteral("agent_chat_auto_approval"));
    setToolTip(QStringLiteral("You can change this setting in the settings"));
    setAccessibleName(labelText());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ComposerAutoApprovalChip::labelText()
{
    return QStringLiteral("Auto-approve tools");
}

QFont ComposerAutoApprovalChip::labelFont() const
{
    return kit::ThemeService::current()
        .app.text.labelSmall.withSize(m_narrow ? 12 : 11)
        .withWeight(500)
        .font();
}

QSize ComposerAutoApprovalChip::sizeHint() const
{
    const QSize pad = chipPadding(m_narrow);
    const QFontMetricsF metrics(labelFont());
    const int icon = m_narrow ? 14 : 12;
    // The last 2 leaves a pixel per side for the outline. With a label 100.3 wide, the wide chip
    // takes ceil(12 + 4 + 100.3) = 117, plus 12 of padding and 2, so 131.
    return {int(std::ceil(icon + 4 + metrics.horizontalAdvance(labelText()))) + 2 * pad.width() + 2,
            int(std::ceil(std::max<double>(icon, metrics.height()))) + 2 * pad.height() + 2};
}

void ComposerAutoApprovalChip::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = chipPath(this);
    painter.fillPath(path, scheme.primaryContainer);
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.drawPath(path);
    const QSize pad = chipPadding(m_narrow);
    const int icon = m_narrow ? 14 : 12;
    const QRectF iconBox(pad.width() + 1, (height() - icon) / 2.0, icon, icon);
    kit::paintIcon(
        painter, autoApprovalIcon, iconBox, icon, kit::withOpacity(scheme.onPrimaryContainer, 0.9));
    painter.setFont(labelFont());
    painter.setPen(scheme.onPrimaryContainer);
    // QRectF's right() is the true edge, without QRect's offset of one: in the wide chip the icon
    // spans 7 to 19 and the text starts at 23.
    painter.drawText(QRectF(iconBox.right() + 4, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     labelText());
}

} // namespace tavrolo::agent_chat
