/*
 * Shows a parent's sub destinations as a list of rows and reports the chosen page and the
 * pointer's coming and going through two callbacks. The constructor filters the children once and
 * keeps a page number for each remaining row; painting, hover and choice then work with row
 * numbers and turn them into pages through pageOfRow(). Two animations run independently: one
 * blends the row fills whenever the hovered row changes, the other fades and scales the popup in
 * when it is first shown. Row positions come from rowHeight() in sizing, painting and hit testing
 * alike, so these have to change together.
 */
#include "navigation/sub_navigation_popup.h"

#include "navigation/sidebar_item_widget.h"
#include "navigation/sidebar_rules.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::navigation {

namespace {
constexpr double popupRadius = 8.0;
constexpr double iconGap = 12.0;

// Makes a stopped run from 0 to 1 with the kit's duration and easing for this kind of motion. The
// parent object owns it.
QVariantAnimation *makeRun(kit::MotionKind kind, QObject *parent)
{
    const kit::Motion motion = kit::Motion::of(kind);
    auto *run = new QVariantAnimation(parent);
    run->setStartValue(0.0);
    run->setEndValue(1.0);
    run->setDuration(static_cast<int>(motion.duration.count()));
    run->setEasingCurve(motion.easing);
    return run;
}

/// The parent with only the shown sub destinations.
TavroloDestination withChildren(TavroloDestination parent, const std::vector<int> &shown)
{
    // Rows follow the order of the shown list, and indices outside the parent's children are
    // dropped.
    std::vector<TavroloDestination> children;
    for (const int j : shown) {
        if (j >= 0 && j < static_cast<int>(parent.children.size()))
            children.push_back(parent.children[static_cast<size_t>(j)]);
    }
    parent.children = std::move(children);
    return parent;
}

// Applies the same filter in the same order as withChildren(), so entry n here is the page of
// child n there. The page is taken from the index before filtering: shown children {2, 0} of
// Explore give pages 3 and 1, where the row numbers would give 1 and 2.
std::vector<int>
rowPages(const TavroloDestination &parent, const std::vector<int> &shown, int position)
{
    std::vector<int> pages;
    for (const int j : shown) {
        if (j >= 0 && j < static_cast<int>(parent.children.size()))
            pages.push_back(sidebar::popupRowPageIndex(parent.label, position, j));
    }
    return pages;
}
} // namespace

SubNavigationPopup::SubNavigationPopup(TavroloDestination parent,
                                       const std::vector<int> &shownChildren,
                                       int parentPosition,
                                       int selectedPage,
                                       std::function<void(int)> choose,
                                       std::function<void(bool)> hover,
                                       QWidget *parentWidget)
    : QWidget(parentWidget)
    , m_parent(withChildren(parent, shownChildren))
    , m_rowPages(rowPages(parent, shownChildren, parentPosition))
    , m_parentPosition(parentPosition)
    , m_selectedPage(selectedPage)
    , m_choose(std::move(choose))
    , m_hover(std::move(hover))
{
    setObjectName(QStringLiteral("desktop_nav_sub_popup"));
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Needs the filtered children, which set both the width and the height.
    resize(sizeHint());
    // The fills start at their targets, so the selected row is tinted from the first paint,
    // without a run.
    for (int j = 0; j < static_cast<int>(m_parent.children.size()); ++j)
        m_fills.push_back(targetFill(j));
    m_fillsFrom = m_fills;
    m_fillRun = makeRun(kit::MotionKind::PopupRowFill, this);
    connect(m_fillRun, &QVariantAnimation::valueChanged, this, [this](const QVariant &run) {
        // Each step is worked out from the fills saved at the start of the run, not from the last
        // step. Targets are read afresh and depend on m_hoveredRow; a row whose target equals its
        // start stays as it is, such as a selected one at 0.10.
        for (size_t j = 0; j < m_fills.size(); ++j)
            m_fills[j] = sidebar::popupRowFillAt(
                m_fillsFrom[j], targetFill(static_cast<int>(j)), run.toDouble());
        update();
    });
}

double SubNavigationPopup::targetFill(int row) const
{
    return sidebar::popupRowFillAlpha(pageOfRow(row) == m_selectedPage, m_hoveredRow == row);
}

double SubNavigationPopup::rowFill(int row) const
{
    // A row outside the list has no fill.
    return row >= 0 && row < static_cast<int>(m_fills.size()) ? m_fills[static_cast<size_t>(row)]
                                                              : 0.0;
}

void SubNavigationPopup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The run is kept once made, so hiding and showing the popup again does not repeat the
    // entrance. Without a parent widget there is neither a run nor a shadow.
    if (!m_entranceRun && parentWidget())
        startEntrance();
}

void SubNavigationPopup::startEntrance()
{
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    // Held weakly, because the run's callback may fire after the shadow has been deleted.
    const QPointer<kit::SurfaceShadow> shadow(
        new kit::SurfaceShadow(this, kit::raisedCardShadow(dark), popupRadius));
    m_entranceRun = makeRun(kit::MotionKind::PopupEntrance, this);
    connect(
        m_entranceRun, &QVariantAnimation::valueChanged, this, [this, shadow](const QVariant &run) {
            m_entrance = sidebar::popupEntranceAt(run.toDouble());
            if (shadow)
                shadow->setEntrance(m_entrance.opacity, m_entrance.scale);
            update();
        });
    // Drawn from its first frame until the run's first tick; at once in place without motion.
    m_entrance = sidebar::popupEntranceAt(m_entranceRun->duration() > 0 ? 0.0 : 1.0);
    // The shadow gets the same first frame as the popup, so it does not stand at full size behind
    // a panel that is still small and faint.
    shadow->setEntrance(m_entrance.opacity, m_entrance.scale);
    m_entranceRun->start();
}

void SubNavigationPopup::setHoveredRow(std::optional<int> row)
{
    if (row == m_hoveredRow)
        return;
    // Set before the run starts, since targetFill() reads it at each step.
    m_hoveredRow = row;
    // From wherever the fills are now: a run cut short turns back smoothly.
    m_fillsFrom = m_fills;
    // start() does nothing on an animation that is already running, so it is stopped first. A row
    // leaving hover halfway, at 0.025, then fades from 0.025 to 0 over a whole run.
    m_fillRun->stop();
    m_fillRun->start();
}

double SubNavigationPopup::rowHeight() const
{
    // Uses the selected weight for all rows, so that they are equally high and rowAt() can find a
    // row by one division. Rounding up keeps row edges on whole pixels.
    const QFontMetricsF metrics(sidebarLabelStyle(true).font());
    return std::ceil(std::max(sidebar::iconSize, metrics.height()) + 2 * rowPaddingY);
}

int SubNavigationPopup::pageOfRow(int row) const
{
    // The fallback treats the row as the child's own index, for a row without a stored page.
    return row >= 0 && row < static_cast<int>(m_rowPages.size())
               ? m_rowPages[static_cast<size_t>(row)]
               : sidebar::popupRowPageIndex(m_parent.label, m_parentPosition, row);
}

std::optional<int> SubNavigationPopup::rowAt(QPointF point) const
{
    if (point.x() < 0 || point.x() >= width())
        return std::nullopt;
    const double y = point.y() - listPaddingY;
    // Checked before the cast, which rounds towards zero: a point just above the list would
    // otherwise count as row 0.
    if (y < 0)
        return std::nullopt;
    const int row = static_cast<int>(y / rowHeight());
    // Covers the padding below the last row, and an empty list.
    if (row >= static_cast<int>(m_parent.children.size()))
        return std::nullopt;
    return row;
}

QSize SubNavigationPopup::sizeHint() const
{
    // Measured at the selected weight, as any row may be the selected one. The sum below mirrors
    // paintEvent(): padding, icon, gap, text, padding.
    const QFontMetricsF metrics(sidebarLabelStyle(true).font());
    double widest = 0;
    for (const TavroloDestination &child : m_parent.children)
        widest = std::max(widest, metrics.horizontalAdvance(shownDestinationLabel(child.label)));
    const double width =
        std::max(minimumWidth, 2 * rowPaddingX + sidebar::iconSize + iconGap + widest);
    const double height =
        2 * listPaddingY + rowHeight() * static_cast<double>(m_parent.children.size());
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void SubNavigationPopup::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Grown from the top-left corner while it comes in.
    painter.setOpacity(m_entrance.opacity);
    painter.scale(m_entrance.scale, m_entrance.scale);
    const QColor primary = tokens.kit.colors.primary;
    QColor border = primary;
    border.setAlphaF(0.2);
    QPainterPath panel;
    // Half a pixel in, the 1-px border falls on whole pixels and stays inside the widget.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), popupRadius, popupRadius);
    painter.fillPath(panel, tokens.app.pageBackground);
    painter.setPen(QPen(border, 1.0));
    painter.drawPath(panel);
    // Set after the border is drawn, which would otherwise lose its outer half. It keeps the fills
    // of the first and last rows inside the rounded corners.
    painter.setClipPath(panel);
    for (int j = 0; j < static_cast<int>(m_parent.children.size()); ++j) {
        const QRectF row(0, listPaddingY + j * rowHeight(), width(), rowHeight());
        const bool selected = pageOfRow(j) == m_selectedPage;
        // Takes the animated fill, while the colours of icon and text below switch at once with
        // the selection.
        if (const double alpha = rowFill(j); alpha > 0) {
            QColor fill = primary;
            fill.setAlphaF(static_cast<float>(alpha));
            painter.fillRect(row, fill);
        }
        const QRectF icon(rowPaddingX,
                          row.center().y() - sidebar::iconSize / 2,
                          sidebar::iconSize,
                          sidebar::iconSize);
        kit::paintIcon(painter,
                       m_parent.children[static_cast<size_t>(j)].icon,
                       icon,
                       sidebar::iconSize,
                       selected ? primary : tokens.app.iconColor);
        const kit::TextStyle style = sidebarLabelStyle(selected);
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(row.adjusted(icon.right() + iconGap, 0, -rowPaddingX, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         shownDestinationLabel(m_parent.children[static_cast<size_t>(j)].label));
    }
}

void SubNavigationPopup::enterEvent(QEnterEvent *)
{
    if (m_hover)
        m_hover(true);
}

void SubNavigationPopup::leaveEvent(QEvent *)
{
    // The highlight starts to fade before the callback is told, so the callback finds no row
    // hovered.
    setHoveredRow(std::nullopt);
    if (m_hover)
        m_hover(false);
}

void SubNavigationPopup::mouseMoveEvent(QMouseEvent *event)
{
    setHoveredRow(rowAt(event->position()));
}

void SubNavigationPopup::mouseReleaseEvent(QMouseEvent *event)
{
    const auto row = rowAt(event->position());
    // A release over the list's padding has no row and chooses nothing. The callback comes last,
    // so nothing here touches the popup after it returns.
    if (row && event->button() == Qt::LeftButton && m_choose)
        m_choose(pageOfRow(*row));
}

} // namespace tavrolo::navigation
