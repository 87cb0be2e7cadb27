/*
 * Shows a row of title buttons and opens the menu of the pressed one in the window's overlay. A
 * click goes through pressTitle to the model, which answers with a step that may close, open or do
 * both. A menu ends in two ways: the menubar dismisses it itself, or the host removes it and the
 * surfacesChanged watch catches up. On both ways the model, m_panel, the watch and the titles'
 * open look have to be brought back in line.
 */
#include "ui_kit/kit/menu/tavrolo_menubar.h"

#include "ui_kit/kit/menu/menu_panels.h"
#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace tavrolo::kit {

namespace {

/// One title of the menubar: its text on a hover or open fill.
class MenubarTitle final : public QAbstractButton
{
public:
    MenubarTitle(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("menubar-title"));
        setText(title);
        setAccessibleName(title);
        // Makes Qt repaint the title when the pointer enters or leaves, which the underMouse test
        // in paintEvent depends on.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        // Set on the widget so that sizeHint measures with the font that paintEvent draws with.
        setFont(style().font());
    }

    void setOpen(bool open)
    {
        m_open = open;
        update();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Leaves 12 pixels on each side of the text: a title 40 wide asks for 64 by 32.
        return {QFontMetrics(font()).horizontalAdvance(text()) + 24, 32};
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto &colors = ThemeService::current().kit.colors;
        if (m_open || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.accent);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, -2), 4, 4);
        }
        painter.setPen(colors.foreground);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    // Hides QWidget::style() inside this class; code here that wants the widget's QStyle has to
    // qualify the call.
    [[nodiscard]] static TextStyle style()
    {
        return ThemeService::current().app.text.labelMedium.withSize(13);
    }

    bool m_open = false;
};

} // namespace

TavroloMenubar::TavroloMenubar(std::vector<TavroloMenubarMenu> menus, QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("tavrolo-menubar"));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(2);
    setMenus(std::move(menus));
}

TavroloMenubar::~TavroloMenubar()
{
    // The panel lives in the overlay, not under the menubar, so it would not go away with it. The
    // title buttons still exist at this point, as QWidget's destructor deletes them later.
    closePanel();
}

void TavroloMenubar::setMenus(std::vector<TavroloMenubarMenu> menus)
{
    // Comes first, while the titles and menus the open panel belongs to are still in place.
    closePanel();
    const bool sameTitles =
        std::equal(menus.begin(),
                   menus.end(),
                   m_menus.begin(),
                   m_menus.end(),
                   [](const auto &a, const auto &b) { return a.title == b.title; });
    m_menus = std::move(menus);
    // With equal titles in equal order the buttons stay and only the entries change. This works
    // because a button knows just its index, not its menu.
    if (!sameTitles || m_titles.empty())
        rebuildTitles();
}

void TavroloMenubar::rebuildTitles()
{
    // Deleting a widget also takes it out of its layout, so m_row needs no clean-up.
    for (QWidget *title : m_titles)
        delete title;
    m_titles.clear();
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        auto *title = new MenubarTitle(m_menus[i].title, this);
        const int index = static_cast<int>(i);
        connect(title, &QAbstractButton::clicked, this, [this, index] { pressTitle(index); });
        m_row->addWidget(title);
        m_titles.push_back(title);
    }
}

void TavroloMenubar::pressTitle(int index)
{
    if (index < 0 || index >= static_cast<int>(m_menus.size()))
        return;
    const MenubarModel::Step step = m_model.press(index);
    // Closing has to come before opening: dismissPanel clears m_panel and the open look of the
    // titles, which openMenu then sets for the new menu.
    if (step.close)
        dismissPanel();
    if (!step.open)
        return;
    if (m_source) {
        auto fresh = m_source();
        // Fresh menus of another count are ignored, since the index would no longer match the
        // titles: with 3 titles and 4 fresh menus the stored ones are used.
        if (fresh.size() == m_menus.size())
            m_menus = std::move(fresh);
    }
    openMenu(*step.open);
}

void TavroloMenubar::closePanel()
{
    // Tells the model first, because dismissPanel touches only the widgets and the watch.
    if (m_model.openIndex())
        m_model.menuClosed(*m_model.openIndex());
    dismissPanel();
}

void TavroloMenubar::dismissPanel()
{
    // Cut before the panel is dismissed, so that this removal does not come back through the watch
    // as if the user had closed the menu.
    disconnect(m_hostWatch);
    for (QWidget *title : m_titles)
        static_cast<MenubarTitle *>(title)->setOpen(false);
    if (!m_panel)
        return;
    QWidget *panel = m_panel;
    m_panel = nullptr;
    // The panel's own host: the menubar's window may be going away.
    OverlayHost::of(panel)->dismissWithGroup(panel);
}

void TavroloMenubar::openMenu(int index)
{
    auto *host = OverlayHost::of(this);
    if (!host)
        return;
    // The address gives each living menubar a group name of its own.
    const QString group = QStringLiteral("menubar-%1").arg(reinterpret_cast<quintptr>(this));
    auto *panel = menu_detail::makeKitMenu(m_menus[static_cast<std::size_t>(index)].items,
                                           {group, 160, std::nullopt, std::nullopt});
    QWidget *title = m_titles[static_cast<std::size_t>(index)];
    static_cast<MenubarTitle *>(title)->setOpen(true);
    m_panel = panel;
    const QPointer<QWidget> anchor(title);
    // A pick, a tap outside or Escape closes the menu without the menubar: the host takes the
    // panel out at once, so its title lets go then.
    disconnect(m_hostWatch);
    m_hostWatch = connect(host, &OverlayHost::surfacesChanged, this, [this, host, index] {
        // The signal also comes for other surfaces; the menu counts as closed only when its panel
        // is gone or no longer inside the host.
        if (m_panel && host->isAncestorOf(m_panel))
            return;
        disconnect(m_hostWatch);
        m_panel = nullptr;
        m_model.menuClosed(index);
        if (!m_model.openIndex())
            for (QWidget *each : m_titles)
                static_cast<MenubarTitle *>(each)->setOpen(false);
    });
    host->open(panel,
               {.barrierColor = Qt::transparent,
                .dismissible = true,
                .group = group,
                .place =
                    [anchor, host](const PlacementInput &input) {
                        // Converts the title's position from window to host coordinates: a title
                        // at (60, 40) with the host at (0, 30) gives (60, 10). The guarded pointer
                        // yields an empty rectangle if the title has been deleted.
                        const QRect rect =
                            anchor
                                ? QRect(anchor->mapTo(anchor->window(), QPoint(0, 0)) - host->pos(),
                                        anchor->size())
                                : QRect();
                        return placeUnderAnchor(rect, input.surfaceHint, input.area, 2);
                    },
                .anchor = anchor});
}

} // namespace tavrolo::kit
