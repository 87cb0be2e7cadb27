/*
 * Builds the kit's menu panel, its rows and dividers, and runs the picked entry. makeKitMenu turns
 * items into rows; a row with sub-items calls makeKitMenu again on hover or click and opens the
 * result beside itself. A menu and its submenus share one group name, so pick, from any depth,
 * dismisses them together before the action runs. Rows under one parent keep at most one submenu
 * open, by closing their siblings' first.
 */
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/menu/menu_panels.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::kit::menu_detail {

namespace {
constexpr int kitRowHeight = 32;

/// One entry of the kit menu: icon, label, trailing view; hover fill; a submenu beside it for
/// an entry with sub-items.
class KitMenuRow final : public QWidget
{
public:
    KitMenuRow(TavroloMenuItem item, QString group, QWidget *parent)
        : QWidget(parent)
        , m_item(std::move(item))
        , m_group(std::move(group))
    {
        setObjectName(QStringLiteral("menu-item"));
        setAccessibleName(m_item.label);
        setFixedHeight(kitRowHeight);
        setEnabled(m_item.enabled);
        // Repaints the row when the pointer enters or leaves; with no leaveEvent here, the hover
        // fill relies on it to disappear.
        setAttribute(Qt::WA_Hover);
        const auto &tokens = ThemeService::current();
        // The left margin of 32 is 8 before the icon, 16 for it and 8 after, matching paintEvent.
        // The marker starts 24 from the right edge, so 28 leaves 4 between it and the label.
        auto *layout = new QHBoxLayout(this);
        // Room on the right for the submenu marker.
        layout->setContentsMargins(32, 0, m_item.hasSubItems() ? 28 : 8, 0);
        layout->setSpacing(8);
        // The label's colour is fixed when the row is built, unlike the icon's, which is looked up
        // on each paint. Disabling halves its alpha, so 0.8 becomes 0.4.
        QColor text = m_item.textColor.value_or(tokens.kit.colors.popoverForeground);
        if (!m_item.enabled)
            text.setAlphaF(text.alphaF() * 0.5);
        const TextStyle style = tokens.app.text.labelMedium.withSize(13).withColor(text);
        layout->addWidget(makeStyledLabel(m_item.label, style, this, true), 1);
        if (m_item.trailing)
            layout->addWidget(m_item.trailing());
    }

    [[nodiscard]] const TavroloMenuItem &item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto &colors = ThemeService::current().kit.colors;
        // The fill stays while the submenu is open, even with the pointer inside the submenu, to
        // show which entry it belongs to.
        if (isEnabled() && (underMouse() || m_submenu)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.accent);
            painter.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        if (!isEnabled())
            painter.setOpacity(0.5);
        const QColor iconColor = m_item.iconColor.value_or(colors.popoverForeground);
        paintIcon(painter,
                  m_item.checked ? icons::check : m_item.icon,
                  QRectF(8, 0, 16, height()),
                  16,
                  iconColor);
        if (m_item.hasSubItems())
            paintIcon(painter,
                      icons::chevronRight,
                      QRectF(width() - 24, 0, 16, height()),
                      14,
                      colors.popoverForeground);
    }

    void enterEvent(QEnterEvent *event) override
    {
        QWidget::enterEvent(event);
        if (m_item.hasSubItems())
            openSubmenu();
        else
            closeSiblingSubmenus();
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!rect().contains(event->position().toPoint()))
            return;
        // An entry with sub-items only opens them; it never runs its own action.
        if (m_item.hasSubItems())
            openSubmenu();
        else
            pick(this, m_item.action);
    }

private:
    // Visits this row too. That is harmless, as openSubmenu calls it while its own m_submenu is
    // still null.
    void closeSiblingSubmenus()
    {
        // Hovering a plain entry closes a sibling's open submenu.
        // The rows have no meta-object of their own: findChildren would also hand out dividers.
        for (auto *child :
             parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (auto *sibling = dynamic_cast<KitMenuRow *>(child))
                sibling->closeSubmenu();
    }

    void closeSubmenu()
    {
        if (m_submenu)
            OverlayHost::of(this)->dismiss(m_submenu);
        // QPointer clears itself when the widget is destroyed, which may come later; clearing it
        // now drops the fill and lets the row open its submenu again at once.
        m_submenu = nullptr;
        update();
    }

    void openSubmenu()
    {
        // Hover and click both lead here, so a click after hovering must not open a second
        // submenu.
        if (m_submenu || !isEnabled())
            return;
        closeSiblingSubmenus();
        auto *host = OverlayHost::of(this);
        // Passing m_group on ties the submenu to this menu's group, and a submenu's own submenus
        // to it in turn.
        auto *submenu =
            makeKitMenu(m_item.subItems, {m_group, 128, std::nullopt, m_item.submenuMaxHeight});
        m_submenu = submenu;
        // The overlay keeps the placement function, which may run after the row has gone; the
        // guarded pointer then yields an empty rectangle instead of a dangling access.
        const QPointer<KitMenuRow> row(this);
        host->open(
            submenu,
            {Qt::transparent, true, m_group, [row, host](const PlacementInput &input) {
                 // Window coordinates turned into the overlay's: a row at (40, 132) in the window,
                 // with the host at (0, 30), is at (40, 102).
                 const QRect entry =
                     row ? QRect(row->mapTo(row->window(), QPoint(0, 0)) - host->pos(), row->size())
                         : QRect();
                 // Grown by the 4 margin that makeKitMenu puts around the rows, so the submenu is
                 // placed against the panel's edge rather than the row's: 200 by 32 at (40, 102)
                 // becomes 208 by 40 at (36, 98).
                 return placeBeside(entry.adjusted(-4, -4, 4, 4), input.surfaceHint, input.area);
             }});
        update();
    }

    TavroloMenuItem m_item;
    QString m_group;
    QPointer<QWidget> m_submenu;
};

/// The thin line between groups of entries.
class KitMenuDivider final : public QWidget
{
public:
    explicit KitMenuDivider(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("menu-divider"));
        // The line is 1 high at y = 4, which leaves 4 free above and below.
        setFixedHeight(9);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 4, width(), 1), ThemeService::current().kit.colors.border);
    }
};

QWidget *wrapInScroll(QWidget *rows, double maxHeight, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("menu-submenu-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                         " { background: transparent; }"));
    // The scroll area takes ownership of rows here.
    scroll->setWidget(rows);
    const QSize hint = rows->sizeHint();
    // As tall as the rows need, up to the limit: ten rows of 32 ask for 320 and get 200 under a
    // limit of 200, while three rows stay at 96 and do not scroll.
    scroll->setFixedHeight(std::min(hint.height(), static_cast<int>(maxHeight)));
    scroll->setMinimumWidth(hint.width() + 12);
    return scroll;
}
} // namespace

// The panel is returned without a parent, for the caller to hand to the overlay. Each row keeps
// its own copy of its item, so the vector need not outlive the call.
QWidget *makeKitMenu(const std::vector<TavroloMenuItem> &items, const KitMenuSpec &spec)
{
    const auto &colors = ThemeService::current().kit.colors;
    auto *panel = new SurfaceCard({colors.popover, colors.border, 6.0, false});
    panel->setObjectName(QStringLiteral("menu-kit"));
    auto *rows = new QWidget();
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    for (const auto &item : items) {
        if (item.isDivider)
            rowsLayout->addWidget(new KitMenuDivider(rows));
        else
            rowsLayout->addWidget(new KitMenuRow(item, spec.group, rows));
    }
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    if (spec.maxHeight)
        layout->addWidget(wrapInScroll(rows, *spec.maxHeight, panel));
    else
        layout->addWidget(rows);
    // Measured last, once the rows are in the layout. A fixed width overrides minWidth; otherwise
    // the wider of the two wins: with a minimum of 128, a hint of 96 gives 128 and one of 210
    // gives 210.
    if (spec.fixedWidth)
        panel->setFixedWidth(*spec.fixedWidth);
    else
        panel->setMinimumWidth(std::max(spec.minWidth, panel->sizeHint().width()));
    return panel;
}

void pick(QWidget *from, const std::function<void()> &action)
{
    // A copy: the entry goes away with its surface.
    const auto run = action;
    // Closing comes first, so an action that opens a dialog does so with the menu dismissed.
    // `from` may be destroyed by this and must not be used below; an empty action just closes.
    OverlayHost::of(from)->dismissWithGroup(from);
    if (run)
        run();
}

} // namespace tavrolo::kit::menu_detail
