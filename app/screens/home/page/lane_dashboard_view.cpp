/*
 * Connects the UI library's lane view to the home page. The constructor moves the inputs into
 * shared storage, fills a table of callbacks from them and hands it to the inner view, which from
 * then on asks for tiles, buttons and menus through that table. State flows inwards through
 * setState, and the user's changes flow out through the dashboard actions. Widgets are checked by
 * id against the controller's current list, because a spec held by the view can be older than the
 * dashboard.
 */
#include "screens/home/page/lane_dashboard_view.h"

#include "features/home/home_page_controller.h"
#include "runtime/tasks.h"
#include "screens/home/page/dashboard_tile.h"
#include "screens/home/page/lane_menu.h"
#include "ui_kit/dashboard_cards/dashboard_card_menu.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/lanes/lane_dashboard_view.h"

#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;

// Compares ids alone, so a widget whose content or layout has changed still counts as current.
bool isCurrent(const HomePageController &controller, const QString &id)
{
    const auto widgets = controller.currentDashboardWidgets();
    return std::any_of(
        widgets.begin(), widgets.end(), [&id](const auto &w) { return w.id() == id; });
}

} // namespace

LaneDashboardView::LaneDashboardView(HomeLaneViewInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::make_shared<HomeLaneViewInputs>(std::move(inputs)))
{
    setObjectName(QStringLiteral("homeLaneDashboard"));
    // The callbacks live in the child view. A weak pointer lets them reach the inputs without
    // prolonging the life of the inputs or of the controller they share.
    const std::weak_ptr<HomeLaneViewInputs> weak = m_inputs;
    const QPointer<LaneDashboardView> self(this);
    const HomeDashboardActions &actions = m_inputs->actions;
    // Designated initialisers must follow the order in which the struct declares its members, so a
    // new callback goes in at its declared place.
    lanes::LaneDashboardCallbacks callbacks{
        .widgetBuilder = [weak](QWidget *context, const TavroloWidgetSpecV2 &spec) -> QWidget * {
            const auto inputs = weak.lock();
            // A spec whose id has left the dashboard gets a placeholder that carries the id, as
            // does a call made after the inputs are gone. The locked pointer keeps the inputs
            // alive until the tile is built.
            if (!inputs || !isCurrent(*inputs->controller, spec.id()))
                return new MissingDashboardWidget(spec.id(), context);
            return new CurrentCopyTile(*inputs->controller, spec, inputs->tileBuilder, context);
        },
        .iconButtonBuilder = [](QWidget *context,
                                kit::Icon icon,
                                std::function<void()> onPressed,
                                const QString &tooltip,
                                double size) -> QWidget * {
            // A size of zero or less means the caller has no wish, and the icon is drawn at 16.
            return new kit::TavroloIconButton(icon,
                                              kit::IconButtonFrame::Borderless,
                                              {.onPressed = std::move(onPressed),
                                               .tooltip = tooltip,
                                               .iconSize = size > 0 ? size : 16.0},
                                              context);
        },
        .showMenu = &dashboard_cards::showDashboardCardMenu,
        .menuItemsBuilder =
            [self](QWidget *,
                   const TavroloWidgetSpecV2 &spec,
                   bool isEditing,
                   bool,
                   int lane,
                   int section) {
                // Once this view is gone the builder answers with an empty menu instead of calling
                // into it.
                return self ? self->menuFor(spec, isEditing, lane, section)
                            : dashboard_cards::CardItems{};
            },
        .onAddWidget = actions.onAddWidget,
        .onAddEmptySection = actions.onAddEmptySection,
        .onAddEmptyLane = actions.onAddEmptyLane,
        .onUpdateWidget = actions.onModifyWidget,
        .onRemoveWidget = actions.onRemoveWidget,
        .onRemoveEmptyLane = actions.onRemoveEmptyLane,
        .onRemoveEmptySection = actions.onRemoveEmptySection,
        .aiWidgetCreatorBuilder = m_inputs->aiCreatorBuilder,
        .onRefresh = m_inputs->onRefresh,
    };
    // Being a child of this widget, the inner view is deleted by Qt along with it, so m_view needs
    // no delete.
    m_view = new lanes::LaneDashboardView(std::move(callbacks), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void LaneDashboardView::setState(lanes::LaneDashboardState state)
{
    m_view->setState(std::move(state));
}

// Reads the current widgets on each call, so a menu reflects the dashboard at the moment it is
// built. The controller must be set, as it is used without a null check.
std::vector<dashboard_cards::DashboardActionButtonMenuItem> LaneDashboardView::menuFor(
    const TavroloWidgetSpecV2 &widget, bool isEditing, int laneIndex, int sectionIndex)
{
    const auto controller = m_inputs->controller;
    // The entries hold this guarded pointer rather than the shared one: an open menu does not keep
    // the controller alive, and an entry tapped after it is gone does nothing.
    const QPointer<HomePageController> home(controller.get());
    const HomeDashboardActions &actions = m_inputs->actions;
    const QPointer<LaneDashboardView> self(this);
    // copyAndDescribe is not set here. It stays empty when there is no onCopyWithAdditions, and
    // buildLaneMenuItems then leaves its entry out.
    LaneMenuActions menu{
        .refresh =
            [home](const TavroloWidgetSpecV2 &current) {
                // The reload is a task nobody waits for, so the tap returns at once.
                if (home)
                    runtime::fireAndForget(home->reloadWidgetData(current),
                                           QStringLiteral("refresh widget"));
            },
        .edit = actions.onEditWidget,
        .fullScreen =
            [open = actions.onShowFullScreen, self](const TavroloWidgetSpecV2 &shown) {
                // Full screen also needs this view as its second argument, so it is skipped once
                // the view is gone.
                if (open && self)
                    open(shown, self);
            },
        .exportWidget =
            [home](const TavroloWidgetSpecV2 &current) {
                if (home)
                    home->showExportWidgetDialog(current);
            },
        .copy = actions.onCopyWidget,
        .modify = actions.onModifyWidget,
        .remove = actions.onRemoveWidget,
    };
    // The copy chat places the copy in the widget's own lane and section.
    if (actions.onCopyWithAdditions)
        menu.copyAndDescribe = [copy = actions.onCopyWithAdditions](
                                   const TavroloWidgetSpecV2 &current, int, int) { copy(current); };
    return buildLaneMenuItems(controller->currentDashboardWidgets(),
                              widget,
                              isEditing,
                              laneIndex,
                              sectionIndex,
                              kit::ThemeService::current().brightness(),
                              menu);
}

} // namespace tavrolo::home
