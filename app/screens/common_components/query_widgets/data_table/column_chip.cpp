/*
 * Lays out, measures and paints one column chip and turns mouse and tooltip events into actions.
 * One pure function computes the text and icon rectangles, and the size hint, painting, click
 * handling and tooltip handling all go through it, so what is drawn and what reacts to the pointer
 * share the same geometry. The chip has two looks, narrow and wide, chosen from the window size
 * each time a layout is asked for. The icon shown depends on the remove callback and the required
 * flag, and the callback takes precedence over the flag.
 */
#include "screens/common_components/query_widgets/data_table/column_chip.h"

#include "screens/common_components/display_blocks/tag_chip_style.h"
#include "screens/common_components/metric_picker/metric_display_name.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/window_metrics.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tavrolo::query_widgets {

namespace {

constexpr double widePadding = 10.0;
constexpr double wideIconBox = 16.0;
constexpr double narrowPadding = 6.0;
constexpr double narrowIconBox = 12.0;

} // namespace

// Coordinates start at the chip's top left corner. A wide 40 x 14 label gets height max(26, 14 +
// 8) = 26 and stands at x 10, y 6. Its icon box starts at 50 + 4 = 54 and ends at 70, which makes
// the chip 76 wide.
ColumnChipLayout columnChipLayout(QSizeF textSize, bool hasIcon, bool narrow)
{
    const double padding = narrow ? narrowPadding : widePadding;
    const double iconBox = narrow ? narrowIconBox : wideIconBox;
    const double height = std::max(narrow ? 20.0 : 26.0, textSize.height() + (narrow ? 4.0 : 8.0));
    ColumnChipLayout layout;
    layout.text =
        QRectF(padding, (height - textSize.height()) / 2.0, textSize.width(), textSize.height());
    double right = layout.text.right() + padding;
    if (hasIcon) {
        layout.icon = QRectF(layout.text.right() + 4.0, (height - iconBox) / 2.0, iconBox, iconBox);
        // Taking the 4 of the gap back out of the end padding makes an icon widen the chip by
        // exactly its box: the wide 40 label needs 60 without an icon and 76 with one.
        right = layout.icon.right() + padding - 4.0;
    }
    layout.size = QSizeF(right, height);
    return layout;
}

ColumnChip::ColumnChip(QString label,
                       std::optional<QString> variable,
                       std::function<void()> onRemove,
                       bool isRequired,
                       QWidget *parent)
    : AnimatedChip(parent)
    , m_label(std::move(label))
    , m_variable(std::move(variable))
    , m_onRemove(std::move(onRemove))
    , m_isRequired(isRequired)
{
    setHoverGrows(!isNarrow());
    // The column's metric by name; its key stays inside.
    if (m_variable)
        setToolTip(metric_picker::metricDisplayText(*m_variable));
}

bool ColumnChip::isNarrow() const
{
    return kit::WindowMetrics::of(const_cast<ColumnChip *>(this))->isMobileSize();
}

ColumnChipLayout ColumnChip::layout() const
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const bool narrow = isNarrow();
    // The black is arbitrary: only the font of this style is used for measuring, and painting
    // builds its own style with the real colour.
    const kit::TextStyle style =
        narrow ? display_blocks::TavroloTagChipStyle::labelStyle(tokens, Qt::black)
               : tokens.app.text.labelSmall;
    // A wrap row asks each chip's size several times as it lays a page out, and every paint
    // lays the chip out: the label is measured once per font.
    const QFont font = style.font();
    // The font alone is enough as the cache key because the label is set only in the constructor.
    // Code that lets the label change must also reset m_measuredText, or the old width stays in
    // use.
    if (!m_measuredText || font != m_measuredFont) {
        const QFontMetricsF metrics(font);
        m_measuredFont = font;
        m_measuredText = QSizeF(metrics.horizontalAdvance(m_label), metrics.height());
    }
    return columnChipLayout(*m_measuredText, bool(m_onRemove) || m_isRequired, narrow);
}

QSize ColumnChip::sizeHint() const
{
    // toSize() rounds to the nearest integer, so a width of 76.4 would become 76 and cut the
    // content; the extra pixel makes it 77.
    return layout().size.toSize() + QSize(1, 1);
}

void ColumnChip::paintChip(QPainter &painter, const QRectF &rect)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const ColumnChipLayout parts = layout();
    const bool hasIcon = bool(m_onRemove) || m_isRequired;
    // A chip that is both required and removable shows the close icon, matching the click and
    // tooltip handlers, which test m_onRemove too.
    const kit::Icon icon = m_onRemove ? kit::icons::close : kit::icons::check;
    if (isNarrow()) {
        const QColor color =
            m_variable
                ? display_blocks::TavroloTagChipStyle::textColorForVariable(tokens, *m_variable)
                : tokens.app.scheme.onSurface;
        display_blocks::paintChipDecoration(
            painter, rect, display_blocks::TavroloTagChipStyle::decorationForColor(color));
        const kit::TextStyle style = display_blocks::TavroloTagChipStyle::labelStyle(tokens, color);
        painter.setFont(style.font());
        painter.setPen(color);
        painter.drawText(parts.text, Qt::AlignVCenter | Qt::AlignLeft, m_label);
        if (hasIcon)
            kit::paintIcon(painter,
                           icon,
                           parts.icon,
                           12.0,
                           kit::withOpacityScaled(color, m_onRemove ? 0.8 : 0.5));
        return;
    }
    const double hover = hoverProgress();
    // The inset keeps the border's stroke inside the given rectangle. A 26 high rectangle leaves a
    // 24 high box with radius 12, so the ends are half circles; the cap of 20 takes effect only
    // for boxes higher than 40.
    const QRectF box = rect.adjusted(1.0, 1.0, -1.0, -1.0);
    const double radius = std::min(20.0, box.height() / 2.0);
    if (hover > 0.0) {
        painter.setPen(Qt::NoPen);
        // The shadow must be drawn before the body, which covers all but its lower edge, shifted
        // down by 2. Its opacity grows with the hover progress, whereas the fill switches as soon
        // as the progress leaves zero.
        painter.setBrush(kit::withOpacityScaled(tokens.app.scheme.shadow, 0.18 * hover));
        painter.drawRoundedRect(box.translated(0.0, 2.0), radius, radius);
    }
    QColor fill = tokens.app.scheme.surface;
    if (hover > 0.0)
        fill = kit::withOpacityScaled(tokens.app.scheme.surfaceContainerHigh, 0.9);
    painter.setBrush(fill);
    const bool strong = isHovered();
    painter.setPen(QPen(strong ? kit::withOpacityScaled(tokens.app.scheme.primary, 0.8)
                               : tokens.app.scheme.outline,
                        strong ? 1.0 : 0.4));
    painter.drawRoundedRect(box, radius, radius);
    const kit::TextStyle style = tokens.app.text.labelSmall;
    painter.setFont(style.font());
    painter.setPen(tokens.app.scheme.onSurface);
    painter.drawText(parts.text, Qt::AlignVCenter | Qt::AlignLeft, m_label);
    if (hasIcon)
        kit::paintIcon(painter, icon, parts.icon, 10.0, tokens.app.scheme.onSurfaceVariant);
}

void ColumnChip::mouseReleaseEvent(QMouseEvent *event)
{
    const ColumnChipLayout parts = layout();
    // The target reaches 2 beyond the icon box on each side, so the narrow 12 box reacts over 16.
    // A hit returns without calling the base handler; any other release goes on to it.
    if (m_onRemove && parts.icon.adjusted(-2, -2, 2, 2).contains(event->position())) {
        animateRemoval(m_onRemove);
        return;
    }
    AnimatedChip::mouseReleaseEvent(event);
}

bool ColumnChip::event(QEvent *event)
{
    // This tooltip belongs to the check mark alone. Over the rest of the chip the event goes on to
    // the base class, so the metric name set in the constructor is not replaced.
    if (event->type() == QEvent::ToolTip && m_isRequired && !m_onRemove) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (layout().icon.adjusted(-2, -2, 2, 2).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), QStringLiteral("Required column"), this);
            return true;
        }
    }
    return AnimatedChip::event(event);
}

} // namespace tavrolo::query_widgets
