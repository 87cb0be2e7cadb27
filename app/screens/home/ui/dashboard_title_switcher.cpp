/*
 * Draws a flat, clickable title that shows the current name with a chevron and opens a menu of
 * names below it. The owner pushes the current name, the list and the enabled flag in through
 * setState, and both the size hints and the painting read that state through shownText. Picking an
 * entry only calls the callback given at construction; the shown name changes when the owner calls
 * setState again.
 */
#include "screens/home/ui/dashboard_title_switcher.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/menu/anchored_menu.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavrolo::home {

namespace {
constexpr int indicatorSize = 14;
constexpr int horizontalPadding = 8;
constexpr int switcherHeight = 32;
} // namespace

QString titleSwitcherText(const QString &name, const QString &placeholder)
{
    return name.isEmpty() ? placeholder : name;
}

DashboardTitleSwitcher::DashboardTitleSwitcher(std::function<void(const QString &)> onSelected,
                                               QWidget *parent)
    : QWidget(parent)
    , m_onSelected(std::move(onSelected))
{
    // The size hints and the painting both measure with this widget's font, so it is set here once
    // and not on the painter.
    setObjectName(QStringLiteral("dashboard-title-switcher"));
    setAttribute(Qt::WA_Hover);
    QFont title = font();
    title.setPixelSize(15);
    title.setWeight(QFont::DemiBold);
    setFont(title);
}

void DashboardTitleSwitcher::setState(const QString &currentName,
                                      std::vector<QString> names,
                                      bool enabled)
{
    m_current = currentName;
    m_names = std::move(names);
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The width hint depends on the name, so the layout has to ask for it again; update alone
    // would repaint at the old width.
    updateGeometry();
    update();
}

QString DashboardTitleSwitcher::shownText() const
{
    return titleSwitcherText(m_current,
                             l10n::L10n::pick(u"Select dashboard", u"Valitse koontinäyttö"));
}

void DashboardTitleSwitcher::setPreferredWidth(std::optional<int> width)
{
    m_preferredWidth = width;
    updateGeometry();
}

QSize DashboardTitleSwitcher::sizeHint() const
{
    if (m_preferredWidth)
        return {*m_preferredWidth, switcherHeight};
    // One pixel over the advance: the eliding measures with fractional widths.
    const int textWidth = std::min(fontMetrics().horizontalAdvance(shownText()) + 1, maxTextWidth);
    // Padding, gap and indicator take 16 + 4 + 14 = 34 px. A name 100 px wide asks for 101 + 34 =
    // 135, and a very long one stops at 200 + 34 = 234. paintEvent subtracts the same 34, so the
    // two sums must change together.
    return {horizontalPadding * 2 + textWidth + 4 + indicatorSize, switcherHeight};
}

QSize DashboardTitleSwitcher::minimumSizeHint() const
{
    // minimumWidth() is zero until someone sets a minimum on the widget, so a preferred width
    // alone puts no floor under it.
    if (m_preferredWidth)
        return {std::min(*m_preferredWidth, minimumWidth()), switcherHeight};
    // A narrow bar elides the name before its buttons leave the view.
    const QSize hint = sizeHint();
    const int chrome = horizontalPadding * 2 + 4 + indicatorSize;
    // A long name can shrink to 34 + 72 = 106 px, while a short one whose hint is 75 keeps 75 as
    // its minimum.
    return {std::min(hint.width(), chrome + minTextWidth), hint.height()};
}

void DashboardTitleSwitcher::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered && isEnabled()) {
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.06F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    QColor text = palette().color(QPalette::WindowText);
    if (!isEnabled())
        text.setAlphaF(0.5F);
    painter.setPen(text);
    const int textWidth = width() - horizontalPadding * 2 - 4 - indicatorSize;
    const QString elided = fontMetrics().elidedText(shownText(), Qt::ElideRight, textWidth);
    painter.drawText(
        QRect(horizontalPadding, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, elided);
    // The indicator follows the text, also in a switcher wider than its name.
    const int textEnd = horizontalPadding + fontMetrics().horizontalAdvance(elided);
    const QRectF indicator(
        textEnd + 4, (height() - indicatorSize) / 2.0, indicatorSize, indicatorSize);
    kit::paintIcon(painter, kit::icons::chevronDown, indicator, indicatorSize, text);
}

void DashboardTitleSwitcher::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void DashboardTitleSwitcher::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void DashboardTitleSwitcher::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so letting go outside cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openMenu();
}

void DashboardTitleSwitcher::openMenu()
{
    if (!isEnabled() || m_names.empty())
        return;
    std::vector<kit::TavroloMenuItem> items;
    for (const QString &name : m_names) {
        kit::TavroloMenuItem item;
        // The blank keeps the names of the other entries in line with the checked one.
        item.icon = name == m_current ? kit::icons::check : kit::Icon{0x0020};
        item.label = name;
        // The action holds its own copies of the callback and the name, so it does not depend on
        // this widget or on m_names, which setState may replace while the menu is open.
        item.action = [onSelected = m_onSelected, name] { onSelected(name); };
        items.push_back(std::move(item));
    }
    runtime::fireAndForget(
        kit::showAnchoredMenuAt(
            this, std::move(items), {.offset = QPointF(0, 4), .constraints = {.minWidth = 180}}),
        QStringLiteral("dashboard switcher menu"));
}

} // namespace tavrolo::home
