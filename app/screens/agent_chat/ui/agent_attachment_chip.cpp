/*
 * Measures, paints and handles clicks for one attachment chip without any child widgets.
 * sizeHint(), closeRect(), paintEvent() and mouseReleaseEvent() all work from the same m_metrics
 * and gap constants, so a change to the layout has to be made in each of them. sync() picks the
 * metrics by the window's width; it runs in the constructor, again when the chip is shown, and as
 * the callback given to followFormFactor().
 */
#include "screens/agent_chat/ui/agent_attachment_chip.h"

#include "screens/agent_chat/ui/message_part_rules.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace tavrolo::agent_chat {
namespace {

constexpr int iconGap = 6;
constexpr int closeGap = 4;
constexpr int verticalPadding = 2;

// A colour the scheme leaves unset is an invalid QColor, and the primary colour then stands in.
// contentColor() makes the same choice for its own colour, so a scheme should set both container
// colours or neither to keep fill and text a matching pair.
QColor fillColor(const kit::AppColorScheme &scheme)
{
    return scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
}

QColor contentColor(const kit::AppColorScheme &scheme)
{
    return scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary;
}

} // namespace

AgentAttachmentChip::Metrics AgentAttachmentChip::metricsFor(bool narrow)
{
    return narrow ? Metrics{14, 12, 12, 8} : Metrics{12, 11, 10, 6};
}

AgentAttachmentChip::AgentAttachmentChip(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_metrics(metricsFor(false))
{
    // Maximum lets a layout make the chip narrower than its size hint but not wider; paintEvent()
    // elides the label when that happens.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (m_options.showTooltip)
        // A tooltip guesses rich text: the item's name is shown as written.
        setToolTip(Qt::convertFromPlainText(m_options.attachment.getDisplayName()));
    setAccessibleName(labelText());
    if (auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, qOverload<>(&QWidget::update));
    sync();
}

QString AgentAttachmentChip::labelText() const
{
    return m_options.label ? *m_options.label : attachmentPreviewText(m_options.attachment);
}

void AgentAttachmentChip::sync()
{
    const Metrics metrics = metricsFor(kit::isPhone(window()->width()));
    // Two fields are enough to tell the two sets of metrics apart: the icon is 14 or 12 and the
    // padding 8 or 6. Leaving early avoids a new layout pass when the width changes within the
    // same form factor.
    if (metrics.iconSize == m_metrics.iconSize && metrics.sidePadding == m_metrics.sidePadding)
        return;
    m_metrics = metrics;
    updateGeometry();
    update();
}

void AgentAttachmentChip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    kit::followFormFactor(this, &AgentAttachmentChip::sync);
    sync();
}

QFont AgentAttachmentChip::labelFont() const
{
    return kit::ThemeService::current()
        .app.text.labelSmall.withSize(m_metrics.labelPixelSize)
        .withWeight(500)
        .font();
}

QSize AgentAttachmentChip::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // With the wide metrics and a label 80.4 wide this is 6 * 2 + 12 + 6 + 80.4 = 110.4, and 4 +
    // 10 more with a close mark: 124.4. Rounded up, plus one pixel of border on each side, the
    // hint is 127. paintEvent() then has the label run from 25 to 106, which is 81 and just holds
    // it.
    double width = m_metrics.sidePadding * 2 + m_metrics.iconSize + iconGap
                   + metrics.horizontalAdvance(labelText());
    if (hasCloseButton())
        width += closeGap + m_metrics.closeSize;
    const double height =
        std::max<double>(metrics.height(), m_metrics.iconSize) + 2 * verticalPadding + 2;
    return {static_cast<int>(std::ceil(width)) + 2, static_cast<int>(std::ceil(height))};
}

QRect AgentAttachmentChip::closeRect() const
{
    // The empty rectangle has its left edge at 0, so callers must ask hasCloseButton() before they
    // use the position.
    if (!hasCloseButton())
        return {};
    const int size = m_metrics.closeSize;
    return {width() - m_metrics.sidePadding - 1 - size, (height() - size) / 2, size, size};
}

void AgentAttachmentChip::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    kit::paintSurface(painter,
                      QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                      {.fill = fillColor(scheme), .border = scheme.outlineVariant, .radius = 4});

    const QColor content = contentColor(scheme);
    const int left = m_metrics.sidePadding + 1;
    const QRectF iconBox(
        left, (height() - m_metrics.iconSize) / 2.0, m_metrics.iconSize, m_metrics.iconSize);
    kit::paintIcon(painter, kit::icons::paperclip, iconBox, m_metrics.iconSize, content);

    const double labelLeft = iconBox.right() + iconGap;
    const double labelRight =
        hasCloseButton() ? closeRect().left() - closeGap : width() - m_metrics.sidePadding - 1;
    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(content);
    // A chip squeezed below its icon and padding would give a negative width; it is held at 0.
    const QString shown = QFontMetricsF(font).elidedText(
        labelText(), Qt::ElideRight, std::max(0.0, labelRight - labelLeft));
    painter.drawText(QRectF(labelLeft, 0, labelRight - labelLeft, height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
    if (hasCloseButton())
        kit::paintIcon(painter, kit::icons::close, closeRect(), m_metrics.closeSize, content);
}

void AgentAttachmentChip::mouseReleaseEvent(QMouseEvent *event)
{
    // The close mark is small: the chip's right end up to the label counts as its target.
    if (hasCloseButton() && event->button() == Qt::LeftButton
        && event->position().x() >= closeRect().left() - closeGap) {
        // The callback is the chip's last act here. In the picker it deselects the attachment,
        // which can replace the box holding this very chip, so no member is touched afterwards.
        m_options.onRemove();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tavrolo::agent_chat
