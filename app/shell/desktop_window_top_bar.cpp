/*
 * Builds and paints the main window's top row and keeps its contents in step with the state it was
 * given. The constructor lays the row out from left to right through buildBar and addTrailing,
 * then puts the tab bar below it when a window manager is registered. Later changes arrive through
 * the setters, which store the new state and refresh the part it affects, and through the dark
 * mode signal, which replaces the theme button. syncNarrowParts decides from the sidebar state
 * which action buttons stay in the row and which move to the more menu, so it has to run after a
 * change to that state or to the theme button.
 */
#include "shell/desktop_window_top_bar.h"

#include "features/integrations/integration_services.h"
#include "l10n/l10n.h"
#include "navigation/window_manager_controller.h"
#include "navigation/window_tab_bar_widget.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "shell/sync_status_indicator.h"
#include "shell/theme_controller.h"
#include "shell/welcome_dialog.h"
#include "shell/window_chrome.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
// Shared by the row's button and the more menu's entry, so both show the same glyph.
constexpr kit::Icon commandPaletteIcon{0xE09A};
constexpr int desktopEdgeWidth = 16;
// The narrow header packs its buttons closer to hold the account and the dashboard's edit
// actions down to the narrowest window.
constexpr int narrowEdgeWidth = 0;
// Given to the more button in both layouts, and to the sidebar toggle while the row is the narrow
// header.
constexpr int narrowButtonWidth = 36;

// The button comes back without a parent; it gets one when the caller adds it to a layout already
// installed on the bar.
kit::TavroloIconButton *
barButton(kit::Icon icon, const QString &name, const QString &tooltip, std::function<void()> act)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(act), .tooltip = tooltip, .iconSize = 16.0});
    button->setObjectName(name);
    return button;
}

/// The hairline between groups of the bar's buttons: 1 × 14 with 6 on either side.
class HairlineDivider final : public QWidget
{
public:
    explicit HairlineDivider(QWidget *parent)
        : QWidget(parent)
    {
        // The width is 6 + 1 + 6 = 13, which is why the line is drawn at x = 6; the two have to
        // change together.
        setFixedSize(13, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The colour is read at each paint, so a repaint is enough to follow a theme change.
        painter.fillRect(QRect(6, 0, 1, 14),
                         kit::withOpacity(kit::ThemeService::current().app.scheme.outline, 0.16));
    }
};

/// The shell's narrow layout has no sidebar in view: this row is its one header.
bool holdsNarrowHeader(const DesktopWindowTopBarOptions &options)
{
    // Outside the shell this is false whatever the sidebar state, so such a window keeps the wide
    // layout.
    return options.inNavigationShell && !options.sidebarVisible;
}

// A size of 0 keeps the size of the theme's titleSmall style, as the brand does; the page title
// passes 13.5.
QLabel *barText(const QString &text, const QString &name, double size, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Without this QLabel guesses the format, and a title that looks like markup would be rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    const kit::TextStyle style = kit::ThemeService::current().app.text.titleSmall;
    label->setFont((size > 0 ? style.withSize(size) : style).withWeight(600).font());
    return label;
}
} // namespace

bool showsSidebarToggle(const DesktopWindowTopBarOptions &options)
{
    // The sidebar state counts only inside the shell: with a callback set, a window outside it
    // shows the toggle even when sidebarVisible is true.
    return options.onToggleSidebar && !(options.inNavigationShell && options.sidebarVisible);
}

DesktopWindowTopBar::DesktopWindowTopBar(DesktopWindowTopBarOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("desktopWindowTopBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("topBarRow"));
    bar->setFixedHeight(barHeight);
    buildBar(bar);
    column->addWidget(bar);
    auto &registry = runtime::ServiceRegistry::instance();
    // Without a registered window manager m_tabBar stays null and the column holds the row alone.
    if (const auto manager = registry.tryFind<navigation::TavroloWindowManagerController>()) {
        m_tabBar = new navigation::WindowTabBarWidget(*manager, this);
        column->addWidget(m_tabBar);
    }
    // paintEvent reads its colours from the theme service, so a plain repaint brings the
    // background up to date. qOverload picks the update() that takes no arguments.
    if (const auto themeService = kit::ThemeService::registered())
        connect(themeService.get(),
                &kit::ThemeService::themeChanged,
                this,
                qOverload<>(&QWidget::update));
}

void DesktopWindowTopBar::buildBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edge = new WindowDragArea(bar);
    m_edge->setFixedSize(desktopEdgeWidth, barHeight);
    row->addWidget(m_edge);
    m_leading = new QHBoxLayout;
    m_leading->setSpacing(0);
    // This has to come before rebuildLeading, which finds the bar through the layout's parent
    // widget; a layout not yet installed has none.
    row->addLayout(m_leading);
    rebuildLeading();
    m_besideTitle = new QHBoxLayout;
    m_besideTitle->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_besideTitle);
    // Stretch 1 gives this drag area the spare width, which pushes what is added after it to the
    // right end.
    row->addWidget(new WindowDragArea(bar), 1);
    m_beforePalette = new QHBoxLayout;
    row->addLayout(m_beforePalette);
    addTrailing(row, bar);
}

// Either part may be null. Adding a part to its slot reparents it to the bar, and the closing sync
// sets its visibility at once, so a part handed over in the wide layout starts hidden.
void DesktopWindowTopBar::setNarrowParts(QWidget *besideTitle, QWidget *beforePalette)
{
    m_narrowBesideTitle = besideTitle;
    m_narrowBeforePalette = beforePalette;
    if (besideTitle)
        m_besideTitle->addWidget(besideTitle);
    if (beforePalette)
        m_beforePalette->addWidget(beforePalette);
    syncNarrowParts();
}

void DesktopWindowTopBar::syncNarrowParts()
{
    // rebuildThemeToggle gets here from inside addTrailing, before the more button exists. That
    // button is created after the divider and the edge, so once it is set they can be used below
    // without a check.
    if (!m_moreButton)
        return; // still being built
    const bool narrow = holdsNarrowHeader(m_options);
    // The parts are held by QPointer, so one destroyed elsewhere reads as null and is skipped.
    for (QWidget *part : {m_narrowBesideTitle.data(), m_narrowBeforePalette.data()}) {
        if (part)
            part->setVisible(narrow);
    }
    // Both groups are set explicitly, because a button may have been in the other group on the
    // last pass or may have just been created.
    const TopBarActionPlacement placement = placeTopBarActions(narrow);
    for (const TopBarAction action : placement.inRow) {
        if (QWidget *button = actionButton(action))
            button->setVisible(true);
    }
    for (const TopBarAction action : placement.inMoreMenu) {
        if (QWidget *button = actionButton(action))
            button->setVisible(false);
    }
    m_actionsDivider->setVisible(!placement.inRow.empty());
    // The wide layout keeps 16 pixels of drag area at the left; the narrow one gives them to the
    // buttons.
    m_edge->setFixedWidth(narrow ? narrowEdgeWidth : desktopEdgeWidth);
    m_moreButton->setVisible(!placement.inMoreMenu.empty());
    m_moreButton->setFixedWidth(narrowButtonWidth);
}

// Null when an action has no button, as for the theme toggle without a registered ThemeController,
// so callers have to test the result.
QWidget *DesktopWindowTopBar::actionButton(TopBarAction action) const
{
    switch (action) {
    case TopBarAction::commandPalette:
        return m_paletteButton;
    case TopBarAction::themeToggle:
        return m_themeToggle;
    case TopBarAction::help:
        return m_helpButton;
    }
    return nullptr;
}

void DesktopWindowTopBar::openPalette()
{
    // The callback is optional, and calling an empty std::function throws.
    if (m_options.onOpenCommandPalette)
        m_options.onOpenCommandPalette();
}

void DesktopWindowTopBar::openMoreMenu()
{
    // A menu action runs after this method has returned, when the bar may be gone; the guarded
    // pointer then turns it into a no-op.
    const QPointer self(this);
    std::vector<kit::TavroloMenuItem> items;
    // The placement is worked out anew at each press by the rule syncNarrowParts uses, so the menu
    // offers what the row currently hides.
    for (const TopBarAction action : placeTopBarActions(holdsNarrowHeader(m_options)).inMoreMenu) {
        switch (action) {
        case TopBarAction::commandPalette:
            items.push_back({.icon = commandPaletteIcon,
                             .label = l10n::L10n::pick(u"Command Palette", u"Komentopaletti"),
                             .action = [self] {
                                 if (self)
                                     self->openPalette();
                             }});
            break;
        case TopBarAction::themeToggle:
            // Only while a theme controller offers the switch, as the row's button.
            if (const auto theme =
                    runtime::ServiceRegistry::instance().tryFind<ThemeController>()) {
                // The first call gives the observable, the second reads its value. The entry names
                // the state it leads to: in dark mode it shows the sun and offers light mode.
                const bool dark = theme->isDarkMode()();
                // Held weakly so that an open menu does not keep the controller alive.
                std::weak_ptr<ThemeController> weak = theme;
                items.push_back({.icon = dark ? kit::icons::sun : kit::icons::moon,
                                 .label = dark ? l10n::L10n::pick(u"Switch to light mode",
                                                                  u"Vaihda vaaleaan teemaan")
                                               : l10n::L10n::pick(u"Switch to dark mode",
                                                                  u"Vaihda tummaan teemaan"),
                                 .action = [weak] {
                                     if (const auto controller = weak.lock())
                                         controller->toggleTheme();
                                 }});
            }
            break;
        case TopBarAction::help:
            items.push_back(
                {.icon = kit::icons::info,
                 .label = l10n::L10n::pick(u"Help & Getting Started", u"Ohjeet ja aloitus"),
                 .action = [self] {
                     if (self)
                         showWelcomeDialog(self, false);
                 }});
            break;
        }
    }
    runtime::fireAndForget(
        kit::showAnchoredMenuAt(m_moreButton,
                                std::move(items),
                                {.offset = QPointF(0, 4), .constraints = {.minWidth = 200}}),
        QStringLiteral("Top bar more menu"));
}

void DesktopWindowTopBar::addTrailing(QHBoxLayout *row, QWidget *bar)
{
    m_paletteButton = barButton(
        commandPaletteIcon,
        QStringLiteral("commandPaletteButton"),
        l10n::L10n::pick(u"Command Palette (Ctrl+Shift+P)", u"Komentopaletti (Ctrl+Shift+P)"),
        [this] { openPalette(); });
    row->addWidget(m_paletteButton);
    // No cloud-sync coordinator exists on this platform, so its indicator never takes space.
    m_syncStatus = new DesktopWindowTopBarSyncStatus(
        runtime::ServiceRegistry::instance().tryFind<integrations::SyncLoadingController>(), bar);
    row->addWidget(m_syncStatus, 0, Qt::AlignVCenter);
    m_actionsDivider = new HairlineDivider(bar);
    row->addWidget(m_actionsDivider);
    // This layout keeps the toggle's place between the divider and the help button, since
    // rebuildThemeToggle deletes the button and adds a new one.
    m_themeSlot = new QHBoxLayout;
    row->addLayout(m_themeSlot);
    rebuildThemeToggle();
    // A dark mode change from any source swaps the button, so its icon and tooltip follow the
    // theme and not just its own press.
    if (const auto theme = runtime::ServiceRegistry::instance().tryFind<ThemeController>()) {
        connect(&theme->isDarkMode(),
                &runtime::RxNotifier::changed,
                this,
                &DesktopWindowTopBar::rebuildThemeToggle);
    }
    m_helpButton = barButton(kit::icons::info,
                             QStringLiteral("helpButton"),
                             l10n::L10n::pick(u"Help & Getting Started", u"Ohjeet ja aloitus"),
                             [this] { showWelcomeDialog(this, false); });
    row->addWidget(m_helpButton);
    m_moreButton = barButton(kit::icons::more,
                             QStringLiteral("topBarMoreButton"),
                             l10n::L10n::pick(u"More", u"Lisää"),
                             [this] { openMoreMenu(); });
    row->addWidget(m_moreButton);
    row->addWidget(new HairlineDivider(bar));
    for (const auto kind :
         {WindowButtonKind::minimize, WindowButtonKind::maximize, WindowButtonKind::close})
        row->addWidget(new WindowButton(kind, bar));
    // The first pass to get beyond the guard in syncNarrowParts, so the initial layout is applied
    // here.
    syncNarrowParts();
}

void DesktopWindowTopBar::rebuildLeading()
{
    // takeAt hands over the layout item, which is deleted here apart from its widget. Spacers have
    // no widget, and the top actions are spared because they are put back below.
    while (QLayoutItem *item = m_leading->takeAt(0)) {
        // Later: the toggle's own press may be what changed the state.
        if (QWidget *widget = item->widget(); widget && widget != m_topActions) {
            // The widget lives on until the event loop deletes it; hiding it keeps it from showing
            // over the new contents meanwhile.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old widgets still exist here, so the QPointers would not clear by themselves and the
    // accessors would return widgets about to go.
    m_toggle = nullptr;
    m_brand = nullptr;
    m_title = nullptr;
    QWidget *bar = m_leading->parentWidget();
    if (showsSidebarToggle(m_options)) {
        const bool expanded = m_options.sidebarExpanded;
        m_toggle =
            barButton(expanded ? kit::icons::sidebarCollapse : kit::icons::sidebarExpand,
                      QStringLiteral("sidebarToggle"),
                      expanded ? l10n::L10n::pick(u"Collapse sidebar", u"Tiivistä sivupalkki")
                               : l10n::L10n::pick(u"Expand sidebar", u"Laajenna sivupalkki"),
                      m_options.onToggleSidebar);
        if (holdsNarrowHeader(m_options))
            m_toggle->setFixedWidth(narrowButtonWidth);
        m_leading->addWidget(m_toggle);
        m_leading->addSpacing(holdsNarrowHeader(m_options) ? 2 : 6);
    }
    if (!m_options.inNavigationShell) {
        m_brand = barText(QStringLiteral("tavrolo"), QStringLiteral("topBarBrand"), 0, bar);
        m_leading->addWidget(m_brand);
        m_leading->addSpacing(12);
    }
    // The actions win over the title, whose text stays in m_options and shows again once they are
    // removed.
    if (m_topActions) {
        // A move to the parent it has would hide it and post its showing for later.
        if (m_topActions->parentWidget() != bar)
            m_topActions->setParent(bar);
        m_leading->addWidget(m_topActions);
    } else if (!m_options.pageTitle.isEmpty()) {
        m_title = barText(m_options.pageTitle, QStringLiteral("topBarTitle"), 13.5, bar);
        m_leading->addWidget(m_title);
    }
}

void DesktopWindowTopBar::rebuildThemeToggle()
{
    delete m_themeToggle;
    m_themeToggle = nullptr;
    const auto theme = runtime::ServiceRegistry::instance().tryFind<ThemeController>();
    if (!theme)
        return;
    const bool dark = theme->isDarkMode()();
    std::weak_ptr<ThemeController> weak = theme;
    m_themeToggle =
        barButton(dark ? kit::icons::sun : kit::icons::moon,
                  QStringLiteral("themeToggle"),
                  dark ? l10n::L10n::pick(u"Switch to light mode", u"Vaihda vaaleaan teemaan")
                       : l10n::L10n::pick(u"Switch to dark mode", u"Vaihda tummaan teemaan"),
                  [weak] {
                      if (const auto controller = weak.lock())
                          controller->toggleTheme();
                  });
    m_themeSlot->addWidget(m_themeToggle);
    // A new button knows nothing of the current layout, so this pass hides it again when its
    // action belongs in the more menu.
    syncNarrowParts();
}

void DesktopWindowTopBar::setSidebarState(bool expanded, bool visible)
{
    // An unchanged state returns early, which spares the current toggle from being replaced for
    // nothing.
    if (m_options.sidebarExpanded == expanded && m_options.sidebarVisible == visible)
        return;
    m_options.sidebarExpanded = expanded;
    m_options.sidebarVisible = visible;
    rebuildLeading();
    // sidebarVisible also chooses between the narrow and wide layouts, so the action buttons and
    // the edge have to follow it.
    syncNarrowParts();
}

void DesktopWindowTopBar::setPageTitle(const QString &title)
{
    if (m_options.pageTitle == title)
        return;
    m_options.pageTitle = title;
    rebuildLeading();
}

void DesktopWindowTopBar::setTopActions(QWidget *actions)
{
    if (m_topActions == actions)
        return;
    // Taken out of the row first, so that the rebuild does not delete the new one.
    if (m_topActions) {
        m_leading->removeWidget(m_topActions);
        m_topActions->deleteLater();
    }
    // Set before the rebuild, which compares widgets with m_topActions to know which one to keep
    // and place.
    m_topActions = actions;
    rebuildLeading();
}

void DesktopWindowTopBar::paintEvent(QPaintEvent *)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QPainter painter(this);
    // The fill stops at the row's 44 pixels, leaving the tab bar below to paint itself. The
    // hairline takes the row's last pixel line, y = 44 - 1 = 43.
    painter.fillRect(QRect(0, 0, width(), barHeight), theme.pageBackground);
    painter.fillRect(QRect(0, barHeight - 1, width(), 1),
                     kit::withOpacity(theme.scheme.outline, 0.12));
}

} // namespace tavrolo::shell
