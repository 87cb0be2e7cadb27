/*
 * Builds the bar of dashboard actions in two forms, a wide row of buttons and a lone compact
 * switcher, and shows one of them by the window's width. The constructor makes all the widgets
 * once, and sync() then copies the controller's state into them whenever one of four observed
 * values changes. Both forms are kept up to date, so a resize only has to swap visibility. Presses
 * start a controller task or open a dialog without waiting for it, and the dialogs' callbacks go
 * back to the controller. The widgets must exist before the first sync(), which uses their
 * pointers unchecked.
 */
#include "screens/home/ui/home_page_top_actions.h"

#include "common/ui_util.h"
#include "config/app_directory.h"
#include "features/home/home_page_controller.h"
#include "l10n/l10n.h"
#include "runtime/rx_changes.h"
#include "runtime/tasks.h"
#include "screens/dashboard/ui/dashboard_delete_dialog.h"
#include "screens/dashboard/ui/dashboard_rename_dialog.h"
#include "screens/home/ui/config_location_dialog.h"
#include "screens/home/ui/dashboard_title_switcher.h"
#include "screens/home/ui/export_dashboard_dialog.h"
#include "screens/home/ui/import_dashboard_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace tavrolo::home {

namespace {

using l10n::L10n;

constexpr kit::Icon importIcon{0xE32A};
constexpr kit::Icon exportIcon{0xE318};
constexpr kit::Icon folderIcon{0xE0D7};
constexpr kit::Icon tagsIcon{0xE35C};
// The red swatch's shade 400.
const QColor deleteRed(0xEF, 0x53, 0x50);
// Serves as both the preferred and the maximum width of the compact switcher, so it can shrink
// from here but not grow.
constexpr int compactSwitcherWidth = 240;
// The narrow window's one header shares its row with the account, edit and window buttons: the
// name elides before they leave the view.
constexpr int compactSwitcherLeastWidth = 48;
// What the wide row keeps in view however narrow the bar: the switcher's least width.
constexpr int leastShownWidth = 120;

/// The wide row's frame: as wide as the row asks; given less, the switcher's name elides first
/// and past the row's own least width the row is scrolled by the wheel. It draws no scroll
/// bar: one drawn in the 44 px bar would cover the name.
class ActionRowScroll final : public QScrollArea
{
public:
    explicit ActionRowScroll(QWidget *parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        // The row follows the viewport's width down to its own minimum, which is what lets the
        // name elide first. Below that minimum the row stays wider than the viewport and the
        // horizontal bar gets a range to scroll through.
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Turning the bar off hides it but keeps its range and value working, and wheelEvent()
        // relies on both.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
    }

    // Takes ownership of the row, as QScrollArea does for its widget. The filter brings the row's
    // layout requests to eventFilter() below.
    void setRow(QWidget *row)
    {
        setWidget(row);
        row->installEventFilter(this);
    }

    // QScrollArea keeps the first hint of its widget for good; the row grows with the name and
    // the edit group, so the hint is read from it each time.
    [[nodiscard]] QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }

    // Narrower than the row's least, the window still goes on down: the rest is scrolled to.
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        const QSize least = widget() ? widget()->minimumSizeHint() : QScrollArea::minimumSizeHint();
        // Only the width is capped, the height is kept whole. A row that needs at least 300
        // reports 120 here, while one that needs 90 still reports 90.
        return {std::min(least.width(), leastShownWidth), least.height()};
    }

protected:
    // A row whose contents change size gets a LayoutRequest. Passing it on with updateGeometry()
    // makes the outer layout ask for sizeHint() again; without that the frame would keep the width
    // of the earlier name. The event still goes on to the base class, which does its own work with
    // it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint delta = event->angleDelta();
        // A sideways delta wins over a vertical one, so a plain wheel and a horizontal gesture
        // both move the row.
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        QScrollBar *bar = horizontalScrollBar();
        // A maximum of 0 means the row fits. Ignoring the event then leaves it to the parent
        // widget instead of swallowing it.
        if (step == 0 || bar->maximum() == 0) {
            event->ignore();
            return;
        }
        // A usual wheel notch of 120 moves the row by 30 pixels. Turning down gives -120 and so
        // adds 30, which moves the view to the right; setValue() clamps at both ends.
        bar->setValue(bar->value() - step / 4);
        event->accept();
    }
};

// Returns the button without a parent, so the caller must put it into a layout or it stays a
// separate, unowned widget. The name becomes the object name by which the button can be found.
QWidget *iconButton(const char *name, kit::Icon icon, QString tooltip, std::function<void()> press)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(press), .tooltip = std::move(tooltip), .iconSize = 18});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

HomePageTopActions::HomePageTopActions(std::shared_ptr<HomePageController> controller,
                                       HomePageTopActionsHooks hooks,
                                       QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("home-page-top-actions"));
    build();
    // The constructor's parameter has been moved from by now, so the controller is reached through
    // the member. The shared pointer also keeps the observed values alive as long as the bar.
    auto *controllerObject = m_controller.get();
    runtime::connectChanges({&controllerObject->dashboardNames,
                             &controllerObject->selectedDashboard,
                             &controllerObject->isLoading,
                             &controllerObject->isEditing},
                            this,
                            &HomePageTopActions::sync);
    // Fills the widgets from the present state, since the connections above report only later
    // changes.
    sync();
}

HomePageTopActions::~HomePageTopActions() = default;

void HomePageTopActions::build()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Holds its own share of the controller, so the callback does not depend on the bar. Both
    // switchers get a copy of it and therefore act alike.
    const auto select = [controller = m_controller](const QString &name) {
        runtime::fireAndForget(controller->switchToDashboard(name),
                               QStringLiteral("dashboard switcher"));
    };
    m_compactSwitcher = new DashboardTitleSwitcher(select, this);
    m_compactSwitcher->setObjectName(QStringLiteral("dashboard-title-switcher-compact"));
    // 240 wide; narrower only in a window too narrow for it beside the window's buttons.
    m_compactSwitcher->setPreferredWidth(compactSwitcherWidth);
    m_compactSwitcher->setMinimumWidth(compactSwitcherLeastWidth);
    m_compactSwitcher->setMaximumWidth(compactSwitcherWidth);
    outer->addWidget(m_compactSwitcher, 0, Qt::AlignLeft | Qt::AlignVCenter);

    // Keeps its real type only in this function, where setRow() is needed. Elsewhere it is
    // m_wideRow, a plain widget to show or hide.
    auto *scroll = new ActionRowScroll(this);
    m_wideRow = scroll;
    auto *row = new QWidget;
    row->setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_switcher = new DashboardTitleSwitcher(select, row);
    layout->addWidget(m_switcher);
    const auto controller = m_controller;
    // The hook is tested again at the press, although sync() hides the button without it, because
    // calling an empty std::function throws.
    m_create = iconButton("create-dashboard",
                          kit::icons::plus,
                          L10n::pick(u"Create new dashboard", u"Luo uusi koontinäyttö"),
                          [this] {
                              if (m_hooks.addDashboard)
                                  m_hooks.addDashboard();
                          });
    layout->addWidget(m_create);
    // No member keeps this button, so sync() does not touch it and it stays enabled while the
    // dashboards load.
    layout->addWidget(
        iconButton("refresh-dashboards",
                   kit::icons::refresh,
                   L10n::pick(u"Refresh dashboards and current dashboard data",
                              u"Päivitä koontinäytöt ja nykyisen koontinäytön tiedot"),
                   [controller] {
                       runtime::fireAndForget(controller->loadDashboards(
                                                  {.preserveEditMode = true, .bypassCache = true}),
                                              QStringLiteral("dashboard refresh"));
                   }));
    // Edit and save share one action, as the controller turns editing on or off by its own state.
    // sync() shows just one of the two buttons at a time, so they look like a single button that
    // changes its face.
    const auto toggle = [controller] {
        runtime::fireAndForget(controller->toggleDashboardEditing(),
                               QStringLiteral("dashboard edit toggle"));
    };
    m_editToggle = iconButton("edit-dashboard",
                              kit::icons::pencil,
                              L10n::pick(u"Edit dashboard", u"Muokkaa koontinäyttöä"),
                              toggle);
    m_saveToggle = iconButton("save-dashboard",
                              kit::icons::save,
                              L10n::pick(u"Save changes", u"Tallenna muutokset"),
                              toggle);
    layout->addWidget(m_editToggle);
    layout->addWidget(m_saveToggle);

    // The edit controls get a widget of their own so that the SizeReveal below can show or hide
    // them as one.
    auto *group = new QWidget;
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(4);
    groupLayout->addWidget(
        iconButton("rename-dashboard",
                   kit::icons::pencil,
                   L10n::pick(u"Rename dashboard", u"Nimeä koontinäyttö uudelleen"),
                   [this] { rename(); }));
    m_addWidget = iconButton(
        "add-widget",
        kit::icons::plus,
        L10n::pick(u"Add new widget to dashboard", u"Lisää uusi widgetti koontinäyttöön"),
        [this] {
            if (m_hooks.addWidget)
                m_hooks.addWidget();
        });
    groupLayout->addWidget(m_addWidget);
    // The menu hangs from the button, which exists only once the press action is made.
    auto moreButton = std::make_shared<QPointer<QWidget>>();
    // The press action holds a shared slot that is filled after the button is made. The slot
    // contains a QPointer, which does not own the button, so the button holding its own action
    // makes no ownership cycle, and the test in the action covers a button that is gone.
    auto *more = new kit::TavroloOutlinedIconButton(
        kit::icons::more,
        {.onPressed =
             [this, moreButton] {
                 if (*moreButton)
                     openMoreMenu(*moreButton);
             },
         .label = L10n::pick(u"More", u"Lisää"),
         .tooltip = L10n::pick(u"More dashboard options", u"Lisää koontinäyttöasetuksia")});
    *moreButton = more;
    more->setObjectName(QStringLiteral("more-dashboard-options"));
    groupLayout->addWidget(more);
    m_editGroup = new kit::SizeReveal(group, Qt::Horizontal, row);
    m_editGroup->setObjectName(QStringLiteral("dashboard-edit-group"));
    layout->addWidget(m_editGroup);
    // Takes up the spare width, which keeps the buttons next to the name at the left.
    layout->addStretch(1);
    scroll->setRow(row);
    // Must come after the last control is added, because the fixed height is taken once from the
    // finished row and is not computed again.
    scroll->setFixedHeight(row->sizeHint().height());
    // The stretch of 1 against the compact switcher's 0 gives the wide row the remaining width.
    outer->addWidget(scroll, 1);
}

// Can be called at any time after build(), and repeated calls with the same state set the same
// values again.
void HomePageTopActions::sync()
{
    const auto &controller = *m_controller;
    const bool loading = controller.isLoading.value();
    const bool editing = controller.isEditing.value();
    const auto &selected = controller.selectedDashboard.value();
    const QString name = controller.selectedDashboardName();
    // The hidden switcher is updated too, so syncForm() can bring it into view on a resize without
    // another sync().
    for (auto *switcher : {m_switcher, m_compactSwitcher})
        switcher->setState(name, controller.dashboardNames.value(), !loading);
    m_create->setEnabled(!loading);
    // Without the shell's add-dashboard screen there is nothing to create with.
    m_create->setVisible(static_cast<bool>(m_hooks.addDashboard));
    m_editToggle->setEnabled(!loading);
    m_saveToggle->setEnabled(!loading);
    m_editToggle->setVisible(!editing);
    m_saveToggle->setVisible(editing);
    // With no dashboard selected the button counts as usable, and it is hidden just for a selected
    // dashboard of another layout. A missing hook hides it in both cases.
    m_addWidget->setVisible(
        m_hooks.addWidget
        && (!selected || selected->layoutType == dashboard::DashboardLayoutType::Grid));
    // The second argument is false for the constructor's call and true from then on, which tells
    // the initial state apart from a later switch of edit mode. The flag must therefore be cleared
    // after this call.
    m_editGroup->setRevealed(editing, !m_firstSync);
    m_firstSync = false;
    syncForm();
}

// Shows exactly one of the two forms. While the bar has no parent, window() is the bar itself, so
// the choice made in the constructor is provisional until showEvent() repeats it.
void HomePageTopActions::syncForm()
{
    const QWidget *frame = window();
    const bool compact = frame && common::isMobileSize(frame->width());
    m_compactSwitcher->setVisible(compact);
    m_wideRow->setVisible(!compact);
}

// The first point at which the bar is surely in its final window, so the resize filter is
// installed here and not in the constructor.
void HomePageTopActions::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the bar again in the same window changes nothing. After a move to another window the
    // filter leaves the old one first, and the QPointer is null if that window has been destroyed.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    // The window may have been resized while it was not yet watched, so its width is read now.
    syncForm();
}

bool HomePageTopActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        syncForm();
    // The event is only observed: the result comes from the base class, so the window still
    // handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Builds the list anew at each press. "Tags" comes first and needs its hook; the other four
// entries are added unconditionally.
void HomePageTopActions::openMoreMenu(QWidget *anchor)
{
    std::vector<kit::TavroloMenuItem> items;
    if (m_hooks.showTags)
        items.push_back({.icon = tagsIcon,
                         .label = L10n::pick(u"Tags", u"Tunnisteet"),
                         .action = m_hooks.showTags});
    const QPointer self(this);
    // Turns a method into a menu action that first checks whether the bar still exists. The menu
    // runs unawaited and may outlast the bar, in which case choosing an entry does nothing.
    const auto run = [self](void (HomePageTopActions::*member)()) {
        return [self, member] {
            if (self)
                (self->*member)();
        };
    };
    items.push_back({.icon = importIcon,
                     .label = L10n::pick(u"Import dashboard", u"Tuo koontinäyttö"),
                     .action = run(&HomePageTopActions::importDashboards)});
    items.push_back({.icon = exportIcon,
                     .label = L10n::pick(u"Export dashboard", u"Vie koontinäyttö"),
                     .action = run(&HomePageTopActions::exportDashboard)});
    items.push_back({.icon = folderIcon,
                     .label = L10n::pick(u"Configuration location", u"Konfiguraation sijainti"),
                     .action = run(&HomePageTopActions::showConfigLocation)});
    items.push_back({.icon = kit::icons::trash,
                     .label = L10n::pick(u"Delete dashboard", u"Poista koontinäyttö"),
                     .action = run(&HomePageTopActions::deleteDashboard),
                     .iconColor = deleteRed,
                     .textColor = deleteRed});
    runtime::fireAndForget(
        kit::showAnchoredMenuAt(
            anchor, std::move(items), {.offset = QPointF(0, 4), .constraints = {.minWidth = 200}}),
        QStringLiteral("dashboard more menu"));
}

// The selected name is read twice: now, to fill the dialog, and again on confirmation, so the
// rename applies to the dashboard selected at that later moment. The callback holds the controller
// and not the bar, and so works even if the bar is gone.
void HomePageTopActions::rename()
{
    const auto controller = m_controller;
    runtime::fireAndForget(
        dashboard::DashboardRenameDialog::show(
            this,
            controller->selectedDashboardName(),
            [controller](const QString &newName) {
                runtime::fireAndForget(
                    controller->renameDashboard(controller->selectedDashboardName(), newName),
                    QStringLiteral("dashboard rename"));
            }),
        QStringLiteral("dashboard rename dialog"));
}

void HomePageTopActions::deleteDashboard()
{
    const auto controller = m_controller;
    // When the controller refuses, the method ends before any question is put to the user.
    if (controller->refuseRemovingTheOnlyDashboard())
        return;
    runtime::fireAndForget(dashboard::DashboardDeleteDialog::show(
                               this,
                               [controller] {
                                   // Runs on confirmation and reads the selected name then, as
                                   // rename() does.
                                   runtime::fireAndForget(controller->removeDashboard(
                                                              controller->selectedDashboardName()),
                                                          QStringLiteral("dashboard delete"));
                               }),
                           QStringLiteral("dashboard delete dialog"));
}

// The chosen dashboards are moved through to the controller, so the callback has nothing left of
// them afterwards.
void HomePageTopActions::importDashboards()
{
    const auto controller = m_controller;
    runtime::fireAndForget(
        ImportDashboardDialog::show(this,
                                    [controller](NamedDashboards dashboards) {
                                        runtime::fireAndForget(
                                            controller->addDashboards(std::move(dashboards)),
                                            QStringLiteral("dashboard import"));
                                    }),
        QStringLiteral("dashboard import dialog"));
}

void HomePageTopActions::exportDashboard()
{
    // The name and the widgets are both read here, as the dialog is opened, so they describe the
    // same dashboard.
    runtime::fireAndForget(showExportDashboardDialog(this,
                                                     m_controller->selectedDashboardName(),
                                                     m_controller->currentDashboardWidgets()),
                           QStringLiteral("dashboard export dialog"));
}

void HomePageTopActions::showConfigLocation()
{
    // The dashboards are rows of the application's database.
    if (config::tavroloAppDirectory().isEmpty())
        return;
    // Reached only with a known application directory; with an empty one no dialog opens.
    runtime::fireAndForget(showConfigLocationDialog(this, config::databaseFilePath()),
                           QStringLiteral("configuration location dialog"));
}

} // namespace tavrolo::home
