/*
 * Assembles the home page around a HomePageController: banners, a dashboard view for the current
 * layout, and the AI composer docked over it or its side panel beside it. The body is built at the
 * first show and again when the window crosses the phone width. Between builds, changes arrive as
 * signals: syncArea swaps or feeds the dashboard view, and syncDocked creates, deletes and places
 * the composer and passes the bottom inset to the view. The composer's measured height comes back
 * through takeComposerHeight and ends in syncDocked again. Callbacks given to cards, menus and
 * coroutines hold QPointers, since they may run after the page has gone.
 */
#include "screens/home/page/home_page.h"

#include "common/ui_util.h"
#include "features/agent/agent.h"
#include "features/home/home_ai_chat_views.h"
#include "features/home/home_dashboard_layout_notifier.h"
#include "features/home/home_page_controller.h"
#include "features/home/widget_editor_opener.h"
#include "logging/log_manager.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/tasks.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "screens/home/page/docked_ai_composer.h"
#include "screens/home/page/home_page_banners.h"
#include "screens/home/page/lane_dashboard_view.h"
#include "screens/home/page/mobile_dashboard_list.h"
#include "screens/home/ui/ai_composer_chrome.h"
#include "screens/home/ui/ai_side_panel.h"
#include "screens/home/ui/dashboard_composer_layout.h"
#include "screens/home/ui/dashboard_grid_widget.h"
#include "screens/home/ui/full_screen_dialog.h"
#include "screens/home/ui/home_dashboard_scope.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/lanes/lane_dashboard_view.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;

constexpr int composerSlideMs = 520;

// Both arguments are taken by value because the coroutine outlives the call that started it:
// references would dangle after the first suspension. The controller is tested again after the
// save for the same reason.
QCoro::Task<void>
saveEditedWidget(QPointer<HomePageController> home, TavroloWidgetSpecV2 widget, bool reloadAfter)
{
    if (!home)
        co_return;
    co_await home->modifyWidget(widget);
    if (reloadAfter && home)
        co_await home->reloadWidgetData(widget);
}

/// Places a generated widget (the grid's first free place, else the end of its section),
/// adds and saves it, reloads its data, expands the docked composer and closes the creator
/// overlay.
QCoro::Task<void> addGeneratedWidget(QPointer<HomePage> page,
                                     QPointer<HomePageController> home,
                                     TavroloWidgetSpecV2 widget,
                                     int lane,
                                     int section,
                                     int columns)
{
    if (!home)
        co_return;
    // Read before the first co_await, so the place is chosen for the dashboard selected when the
    // widget arrives, and the reference is not used after a suspension.
    const auto &dashboard = home->selectedDashboard.value();
    // The layout fields mean different things: in a grid x and y are column and row, in lanes they
    // are lane and section with z as the order inside the section. Without a selected dashboard
    // the lane branch applies. A widget for lane 1, section 0 with next order 3 gets x = 1, y = 0,
    // z = 3.
    if (dashboard && dashboard->layoutType == dashboard::DashboardLayoutType::Grid) {
        const GridPosition place = home->findBestPositionForNewWidget(widget, columns);
        widget = widget.copyWithLayout([&place](widget_spec::WidgetLayout &layout) {
            layout.x = place.column;
            layout.y = place.row;
        });
    } else {
        const int z = home->findNextZValueForSection(lane, section);
        widget = widget.copyWithLayout([lane, section, z](widget_spec::WidgetLayout &layout) {
            layout.x = lane;
            layout.y = section;
            layout.z = z;
        });
    }
    // The reload uses the widget returned by the add and not the one passed in. Page and
    // controller are then tested separately, since either may have gone during the waits.
    const TavroloWidgetSpecV2 added = co_await home->addAiGeneratedWidget(widget);
    if (home)
        co_await home->reloadWidgetData(added);
    if (page)
        page->setComposerCollapsed(false);
    if (home)
        home->hideAiWidgetCreatorOverlay();
}

} // namespace

// The controller must not be null: it is dereferenced for m_layout right here. Nothing visible is
// built yet, and the sync methods connected below return early until rebuild has run.
HomePage::HomePage(std::shared_ptr<HomePageController> controller,
                   HomePageHooks hooks,
                   runtime::ServiceRegistry &registry,
                   QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_hooks(std::move(hooks))
    , m_registry(registry)
    , m_composer(new AiComposerNotifier(this))
    , m_layout(new HomeDashboardLayoutNotifier(*m_controller, this))
    , m_root(new QVBoxLayout(this))
    , m_firstDocked(registry.tryFind<runtime::TurnQueue>(), [this] { syncDocked(); })
    , m_showDocked(registry.tryFind<runtime::TurnQueue>(), [this] { showDocked(); })
{
    setObjectName(QStringLiteral("home_page_scaffold"));
    m_root->setContentsMargins(0, 0, 0, 0);
    connect(m_composer, &AiComposerNotifier::changed, this, &HomePage::syncDocked);
    // The area goes first: it may replace m_view, and syncDocked then gives the bottom inset to
    // the new view.
    connect(m_layout, &HomeDashboardLayoutNotifier::changed, this, [this] {
        syncArea();
        syncDocked();
    });
    // Opening or closing the copy chat changes no layout, but it moves the composer out of the way
    // or back and changes the inset.
    connect(&m_controller->overlayManager.copyState,
            &runtime::RxNotifier::changed,
            this,
            &HomePage::syncDocked);
    // The docked composer takes its colours when it is made: another theme makes it again.
    if (const auto theme = m_registry.tryFind<kit::ThemeService>()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            if (!m_docked)
                return;
            delete m_docked.data();
            // Deleting clears m_docked, so this call finds no composer and makes one if it is
            // still wanted, in the state kept in m_collapsed.
            syncDocked();
        });
    }
    // Built at the first show, once the window's width is known.
}

HomePage::~HomePage()
{
    m_layout->dispose();
    // The layers hold the composer by reference: they go first.
    delete m_body.data();
}

DockedAiComposer *HomePage::dockedComposer() const
{
    return m_docked;
}

// Tests the width of the window, not of the page, so a side panel or a narrow page does not turn
// the page into its phone form. A hook, when set, supplies the width instead.
bool HomePage::isMobile() const
{
    const double width = m_hooks.windowWidth ? m_hooks.windowWidth() : window()->width();
    return common::isMobileSize(width);
}

// Throws away the whole body and builds it for the current width. The view, its scope and the
// docked composer live inside the body, so their pointers are reset together with it.
void HomePage::rebuild()
{
    delete m_body.data();
    const bool mobile = isMobile();
    // Stored before buildContent, which dereferences it. From here on the page counts as built,
    // and the sync methods start working.
    m_builtMobile = mobile;
    m_view = nullptr;
    m_scope = nullptr;
    m_docked = nullptr;
    QWidget *content = buildContent();
    // Without the assistant there is no side panel to open beside the dashboard.
    if (mobile || !offersAi()) {
        m_body = content;
    } else {
        const QPointer<HomePage> self(this);
        // The same action serves the panel's own collapse request and the layout's: the composer's
        // position returns to the bottom, and its changed signal brings the docked form back where
        // it is wanted.
        const auto collapse = [self] {
            if (self)
                self->m_composer->setPosition(AiComposerPosition::Bottom);
        };
        m_body = new DashboardComposerLayout(
            *m_composer,
            content,
            [self, collapse](QWidget *parent) -> QWidget * {
                if (!self)
                    return new QWidget(parent);
                if (self->m_hooks.sidePanel)
                    return self->m_hooks.sidePanel(parent, collapse);
                return new AiSidePanel(
                    self->m_controller, *self->m_composer, collapse, self->m_registry, parent);
            },
            collapse,
            this);
    }
    m_root->addWidget(m_body);
    // The host is still empty after buildContent. syncArea fills it even if the area is the same
    // as before the rebuild, because m_view is null now; the composer follows once there is a view
    // to take its inset.
    syncArea();
    syncDocked();
}

QWidget *HomePage::buildContent()
{
    const bool mobile = *m_builtMobile;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("homeDashboardContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stays empty when no integrations page can be opened, which tells the banner that there is
    // nothing to connect to.
    std::function<void()> connect;
    if (canOpenIntegrationsPage())
        connect = [this] { openIntegrationsPage(); };
    column->addWidget(new NoIntegrationsBanner(*m_controller, mobile, std::move(connect), content));
    if (!mobile) {
        column->addWidget(new SaveReminderBanner(*m_controller, content));
        column->addSpacing(12);
    }
    auto *host = new QWidget(content);
    host->setObjectName(QStringLiteral("homeDashboardViewHost"));
    auto *hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the host the height left over by the banners.
    column->addWidget(host, 1);
    m_viewHost = host;
    m_content = content;
    // The composer is placed relative to the content, so its resizes have to be followed; see
    // eventFilter.
    content->installEventFilter(this);
    return content;
}

// Keeps the dashboard view in step with the layout. The view is rebuilt when the kind of area
// changes, for instance from the spinner to the grid, or when there is none; otherwise it stays,
// and with it what it holds, such as its scroll position.
void HomePage::syncArea()
{
    if (!m_viewHost || !m_builtMobile)
        return;
    const DashboardArea area = dashboardAreaFor(*m_builtMobile, m_layout->dashboard());
    if (area != m_area || !m_view) {
        m_area = area;
        // The scope was given the view, so it goes first. If the view went with it, m_view is
        // already null and the second delete does nothing.
        delete m_scope.data();
        delete m_view.data();
        m_view = buildDashboardView(area);
        // The spinner goes straight into the host. The other views are wrapped in a scope that
        // carries the controller and the callbacks.
        if (area == DashboardArea::Spinner) {
            m_viewHost->layout()->addWidget(m_view);
        } else {
            m_scope = new HomeDashboardScope(m_controller, callbacks(), m_view, m_viewHost);
            m_viewHost->layout()->addWidget(m_scope);
        }
    }
    if (auto *lanes = qobject_cast<LaneDashboardView *>(m_view.data())) {
        const auto &dashboard = m_layout->dashboard();
        // The lane view is fed from here on each change, whether it was just made or kept. The
        // state is replaced as a whole, so the bottom padding must be given again or it would fall
        // back to its default.
        lanes->setState({.widgets = dashboard ? dashboard->widgets : lanes::Widgets{},
                         .emptyLaneIndices = m_layout->emptyLaneIndices(),
                         .emptySectionsByLane = m_layout->emptySectionIndices(),
                         .isEditing = m_layout->isEditing(),
                         .bottomPadding = bottomInset()});
    }
}

// Makes the view for one area, and does not return null: syncArea puts the result straight into a
// layout. The builders passed on return a blank widget or null once the page has gone.
QWidget *HomePage::buildDashboardView(DashboardArea area)
{
    const HomeDashboardActions actions = HomeDashboardActions::make(m_controller, callbacks());
    const auto tiles = [self = QPointer(this)](QWidget *parent,
                                               const TavroloWidgetSpecV2 &widget) -> QWidget * {
        return self ? self->makeTile(parent, widget) : new QWidget(parent);
    };
    const auto views = aiChatViews();
    // Decided when the view is built. Without a creator the lanes' and the grid's builders stay
    // unset, so each view can tell that there is none to offer.
    const bool hasCreator = views && views->widgetCreator;
    const QPointer<HomePage> self(this);
    const auto addWidget = [self] {
        if (!self)
            return;
        // Edit mode is switched on before the dialog opens, so the new widget lands on a dashboard
        // that can be rearranged.
        self->m_controller->isEditing.set(true);
        self->openAddWidgetDialog();
    };
    switch (area) {
    case DashboardArea::Spinner: {
        auto *spinner = new kit::TavroloIconSvgBouncySpinAnimated(kit::TavroloSvgVariant::Bike);
        spinner->setObjectName(QStringLiteral("homeDashboardSpinner"));
        return spinner;
    }
    case DashboardArea::PhoneList:
        return new MobileDashboardList({.controller = m_controller,
                                        .actions = actions,
                                        .tileBuilder = tiles,
                                        .onRefresh = [self]() -> QCoro::Task<void> {
                                            if (self)
                                                return self->refreshAllWidgets();
                                            // The caller awaits whatever is returned, so a page
                                            // that has gone still yields a task, one that finishes
                                            // at once. The lambda captures nothing, hence its
                                            // coroutine does not depend on the temporary lambda
                                            // object.
                                            return []() -> QCoro::Task<void> { co_return; }();
                                        },
                                        .onAddWidget = addWidget,
                                        .bottomInset = 0},
                                       *m_layout);
    case DashboardArea::Lanes: {
        HomeLaneViewInputs inputs{.controller = m_controller,
                                  .actions = actions,
                                  .tileBuilder = tiles,
                                  .onRefresh = []() -> QCoro::Task<void> { co_return; }};
        if (hasCreator)
            inputs.aiCreatorBuilder = [self](int lane, int section, bool showInDialog) {
                // The lane, the section and the choice between dialog and page come from the view
                // at each call; the creator's key is derived from the first two.
                return self ? self->buildAiWidgetCreator(nullptr,
                                                         lane,
                                                         section,
                                                         showInDialog ? CreatorPlace::dialog
                                                                      : CreatorPlace::page)
                            : nullptr;
            };
        return new LaneDashboardView(std::move(inputs));
    }
    case DashboardArea::Grid: {
        DashboardGridInputs inputs{.controller = m_controller,
                                   .actions = actions,
                                   .tileBuilder = tiles,
                                   .onAddWidget = addWidget,
                                   .bottomInset = bottomInset()};
        // The empty grid offers a creator aimed at lane 0, section 0. In a grid dashboard those
        // numbers do not decide the place, as addGeneratedWidget then looks for a free position.
        if (hasCreator)
            inputs.emptyStateBuilder = [self](QWidget *parent) -> QWidget * {
                return self ? self->buildAiWidgetCreator(parent, 0, 0, CreatorPlace::page)
                            : nullptr;
            };
        return new DashboardGridWidget(std::move(inputs));
    }
    }
    return new QWidget;
}

// Made anew for each view and each scope. What is unavailable is left as an empty function, so the
// cards can test whether to offer it, and the rest do nothing once the page is gone.
HomePageCallbacks HomePage::callbacks()
{
    const QPointer<HomePage> self(this);
    HomePageCallbacks callbacks{
        .openWidgetEditor =
            [self](const TavroloWidgetSpecV2 &widget, const QString &) {
                if (self)
                    self->openWidgetEditor(widget);
            },
        .showFullScreen =
            [self](const TavroloWidgetSpecV2 &widget, QWidget *context) {
                if (self)
                    self->showFullScreen(widget, context);
            },
        .openSubDataPoint =
            [self](const TavroloWidgetSpecV2 &widget, const nlohmann::ordered_json &point) {
                if (self)
                    self->openSubDataPoint(widget, point);
            },
        .openAddWidgetDialog =
            [self](int lane, int section, bool addAtTop) {
                if (self)
                    self->openAddWidgetDialog(lane, section, addAtTop);
            },
    };
    // The cards offer the assistant's entries only while it is there.
    if (offersAi())
        callbacks.attachToAiChat = [self](const TavroloWidgetSpecV2 &widget) {
            if (self)
                self->attachWidgetToAiChat(widget);
        };
    if (const auto views = aiChatViews(); views && views->showCopyChat)
        callbacks.showCopyChat = [self](CopyWithAdditionsChatController::Inputs inputs,
                                        std::optional<AnchorDistances> anchor) {
            if (!self)
                return;
            // Looked up again at the time of the call: the assistant may have become unavailable
            // since the callbacks were made.
            if (const auto shown = self->aiChatViews(); shown && shown->showCopyChat)
                shown->showCopyChat(self, std::move(inputs), anchor);
        };
    return callbacks;
}

// The one test for all assistant features here: the agent must be available, and the hook, if
// there is one, must agree. A missing hook counts as agreement.
bool HomePage::offersAi() const
{
    return agent::isAgentAvailable(m_registry)
           && (!m_hooks.aiServicesPresent || m_hooks.aiServicesPresent());
}

std::shared_ptr<HomeAiChatViews> HomePage::aiChatViews() const
{
    return offersAi() ? m_registry.tryFind<HomeAiChatViews>() : nullptr;
}

bool HomePage::showsDocked() const
{
    // Before the first build the form is worked out from the current width, so the answer does not
    // depend on rebuild having run.
    return offersAi()
           && showsDockedComposer(m_builtMobile.value_or(isMobile()),
                                  m_composer->position(),
                                  static_cast<int>(m_controller->currentDashboardWidgets().size()));
}

QWidget *HomePage::makeTile(QWidget *parent, const TavroloWidgetSpecV2 &widget)
{
    if (m_hooks.tileBuilder)
        return m_hooks.tileBuilder(parent, widget);
    return new TavroloWidgetWidget(widget, false, std::nullopt, parent);
}

// Combines three facts: whether the composer is docked, whether the copy chat is open, and the
// last height taken from the composer. That height is kept when the composer is deleted, so a new
// one starts from the old value until it has been measured.
double HomePage::bottomInset() const
{
    const bool docked = showsDocked();
    return dashboardBottomInset(
        docked, m_controller->overlayManager.copyState.value().has_value(), m_bottomOverlayHeight);
}

void HomePage::setComposerCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed)
        return;
    // Remembered even without a docked composer, so the next one made starts in this state.
    m_collapsed = collapsed;
    if (m_docked)
        m_docked->setCollapsed(collapsed);
    // The composer has just set its own geometry at the bottom, without regard to the copy chat.
    // Placing it again sends it back below the edge while that chat is open.
    placeDocked();
}

void HomePage::takeComposerHeight(double height)
{
    // Heights that do not count as a change stop here. This ends the circle in which a report
    // moves the composer, the move resizes it and the resize could report again.
    if (!takesMeasuredHeight(m_bottomOverlayHeight, height))
        return;
    m_bottomOverlayHeight = height;
    syncDocked();
}

// Brings the docked composer in line with the current state and can be called at any time after
// the build, as often as wanted: it makes a composer when one is due, deletes one that is not, and
// then updates place and inset.
void HomePage::syncDocked()
{
    if (!m_content || !m_builtMobile)
        return;
    const bool shown = showsDocked();
    // The first composer wanted before the content is visible is put off through the turn queue,
    // which calls this method again. The flag stays set, so this happens once; while that turn is
    // pending, further calls create nothing either.
    if (shown && !m_docked && !m_firstDockedDeferred && !m_content->isVisible()) {
        m_firstDockedDeferred = true;
        m_firstDocked.start();
    }
    if (shown && !m_docked && !m_firstDocked.isActive()) {
        const QPointer<HomePage> self(this);
        // If it starts expanded, the composer calls the creator input inside this constructor,
        // before m_docked is assigned. Code reached from there must not count on m_docked.
        m_docked = new DockedAiComposer(
            {.creator = [self](QWidget *parent) -> QWidget * {
                 if (!self)
                     return nullptr;
                 // Worked out each time the expanded form is built, so it follows the dashboard
                 // selected at that moment.
                 const auto [lane, section] =
                     dockedComposerTarget(self->m_controller->selectedDashboard.value());
                 return self->buildAiWidgetCreator(
                     parent, lane, section, CreatorPlace::dockedComposer);
             },
             .widgets =
                 [self] {
                     return self ? self->m_controller->currentDashboardWidgets()
                                 : std::vector<TavroloWidgetSpecV2>{};
                 },
             .attach =
                 [self](const TavroloWidgetSpecV2 &widget) {
                     if (self)
                         self->attachWidgetToAiChat(widget);
                 },
             .toggleSidePanel =
                 [self] {
                     if (self)
                         self->m_composer->toggleSidePanel();
                 },
             .setCollapsed =
                 [self](bool collapsed) {
                     if (self)
                         self->setComposerCollapsed(collapsed);
                 },
             .onHeight =
                 [self](double height) {
                     if (self)
                         self->takeComposerHeight(height);
                 }},
            m_collapsed,
            m_content);
        // A child added to a parent that is already visible stays hidden until it is shown, and
        // showDocked does that in a later turn. Until then it is hidden, so placeDocked moves it
        // without a slide.
        m_showDocked.start();
    } else if (!shown && m_docked) {
        // Clears m_docked too: placeDocked then returns at once, and the inset below is computed
        // without the composer.
        delete m_docked.data();
    }
    placeDocked();
    const double inset = bottomInset();
    if (auto *grid = qobject_cast<DashboardGridWidget *>(m_view.data()))
        grid->setBottomInset(inset);
    if (auto *lanes = qobject_cast<LaneDashboardView *>(m_view.data())) {
        // The lane view takes a whole state, so the padding is changed in a copy of the current
        // one. The comparison spares the view an update when nothing differs.
        if (lanes->view().state().bottomPadding != inset) {
            lanes::LaneDashboardState state = lanes->view().state();
            state.bottomPadding = inset;
            lanes->setState(std::move(state));
        }
    }
}

void HomePage::showDocked()
{
    // The composer can be deleted between the start of the turn and this call.
    if (!m_docked)
        return;
    m_docked->show();
    // The composer got its place while hidden, so this starts a slide only if the target has
    // changed since then.
    placeDocked();
}

// Gives the composer its size at once and its position at once or by a slide. The order below
// matters: size, stacking and the end of an older slide are settled even when the position is
// already right.
void HomePage::placeDocked()
{
    if (!m_docked || !m_content)
        return;
    const QRect target = m_docked->placement(m_content->size());
    const bool away = m_controller->overlayManager.copyState.value().has_value();
    // While the copy chat is open the composer slides down out of view and takes no input.
    m_docked->setAttribute(Qt::WA_TransparentForMouseEvents, away);
    // Away means just below the content's lower edge, where the parent clips it, with x unchanged.
    // For a content of 1200 x 800 and a box at (280, 664), the composer goes to (280, 800) and
    // later back to (280, 664).
    const QPoint to = away ? QPoint(target.x(), m_content->height()) : target.topLeft();
    m_docked->resize(target.size());
    m_docked->raise();
    // A slide toward an older place would otherwise finish after this one and leave the
    // composer there, cut off by the page's bottom once it has grown.
    if (m_dockedSlide)
        m_dockedSlide->stop();
    if (m_docked->pos() == to)
        return;
    // With reduced motion, or while nothing can be seen, the composer jumps to its place.
    if (common::shouldReduceMotion() || !m_docked->isVisible() || !isVisible()) {
        m_docked->move(to);
        return;
    }
    // No start value is set, so the slide begins wherever the composer is now, also halfway
    // through a stopped one. It is a child of the composer and goes with it; otherwise it frees
    // itself when it stops.
    auto *slide = new QPropertyAnimation(m_docked, "pos", m_docked);
    slide->setDuration(composerSlideMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setEndValue(to);
    m_dockedSlide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Returns null when the assistant or its creator is missing; the docked composer then draws its
// empty box. The request is filled alike for all places, and the docked one adds its own look.
QWidget *HomePage::buildAiWidgetCreator(QWidget *parent, int lane, int section, CreatorPlace place)
{
    const bool showInDialog = place == CreatorPlace::dialog;
    const auto views = aiChatViews();
    if (!views || !views->widgetCreator)
        return nullptr;
    const QPointer<HomePage> self(this);
    const QPointer<HomePageController> home(m_controller.get());
    // The docked composer builds its creator while it is being made, before it is in the page.
    const bool docked = place == CreatorPlace::dockedComposer;
    AiWidgetCreatorRequest request{
        .key = creatorKey(lane, section),
        .laneIndex = lane,
        .sectionIndex = section,
        .showInDialog = showInDialog,
        .nextOrder = m_controller->findNextZValueForSection(lane, section),
        .onWidgetGenerated =
            [self, home, lane, section](TavroloWidgetSpecV2 widget) {
                // The column count is taken when the widget is generated, not when the creator is
                // made, so it fits the window as it is then. If page or controller has gone it is
                // 12.
                const int columns =
                    home && self ? home->getCurrentGridColumnCount(self->window()->width()) : 12;
                // The order is computed again in there; nextOrder above is a snapshot from the
                // time the creator was made, and other widgets may have been added since.
                return addGeneratedWidget(self, home, std::move(widget), lane, section, columns);
            },
        .onEnterEditMode =
            [home] {
                if (home)
                    home->isEditing.set(true);
                return true;
            },
    };
    if (docked) {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        request.useBorderlessStyle = true;
        // The same two colour functions paint the empty creator box, so the input looks alike with
        // and without a chat.
        request.inputContainerColor = dockedComposerInputSurfaceColor(tokens);
        request.inputBorderColor = dockedComposerInputBorderColor(tokens.brightness());
        request.trailingOverlayWidth = 96;
        request.applyInputSafeArea = false;
        request.integrationsChipOverride = m_controller->enabledIntegrationNames.value();
        // The chip opens the integrations page: without that page there is no chip.
        if (canOpenIntegrationsPage()) {
            request.showIntegrationsChipWhenEmpty = true;
            request.onIntegrationsChipPressedWhenEmpty = [self] {
                if (self)
                    self->openIntegrationsPage();
            };
        }
    }
    // A floating chat opens over the page's window: the page is its context.
    return views->widgetCreator(showInDialog ? this : parent, std::move(request));
}

void HomePage::openWidgetEditor(const TavroloWidgetSpecV2 &widget)
{
    // The card may hold an older copy, so the widget is looked up by id and the controller's
    // current one is edited. If it has left the dashboard, nothing opens.
    const auto current = m_controller->currentDashboardWidgets();
    const auto found = std::find_if(
        current.begin(), current.end(), [&widget](const auto &w) { return w.id() == widget.id(); });
    if (found == current.end())
        return;
    const auto editor = m_registry.tryFind<WidgetEditorOpener>();
    if (!editor) {
        logging::getLogger().info(QStringLiteral("Edit widget: no widget editor is registered"));
        return;
    }
    // Read once for two uses: it picks the editor's form, and it decides whether the data is
    // reloaded after saving. A window resized while the editor is open does not change either.
    const bool phone = isMobile();
    runtime::fireAndForget(
        editor->openEditWidgetEditor(
            {.context = QPointer<QObject>(this),
             .phoneForm = phone,
             .widget = *found,
             .onSaved =
                 [home = QPointer(m_controller.get()), phone](TavroloWidgetSpecV2 saved) {
                     return saveEditedWidget(home, std::move(saved), phone);
                 }}),
        QStringLiteral("Edit widget"));
}

// Shows one widget at full size, in a dialog on the desktop and as a pushed page on a phone. The
// builder keeps its own copy of the widget, because it may run after this call has returned.
void HomePage::showFullScreen(const TavroloWidgetSpecV2 &widget, QWidget *context)
{
    const auto content = [widget](QWidget *parent) -> QWidget * {
        return new TavroloWidgetWidget(widget, true, std::nullopt, parent);
    };
    QWidget *from = context ? context : this;
    if (!isMobile()) {
        showFullScreenDialog(from, content);
        return;
    }
    navigation::PageActions actions;
    // The pencil appears only if editing was on when the page was opened.
    if (m_controller->isEditing.value()) {
        const QPointer<HomePage> self(this);
        actions.actions.push_back(new kit::TavroloIconButton(
            kit::icons::pencil,
            kit::IconButtonFrame::Borderless,
            {.onPressed =
                 [self, widget] {
                     if (!self)
                         return;
                     // The full-screen page is asked to close first, so the editor does not open
                     // on top of it. openWidgetEditor then looks the widget up again by id.
                     if (auto *navigator = navigation::MobileNavigationHelper::navigatorFor(self))
                         navigator->maybePop();
                     self->openWidgetEditor(widget);
                 },
             .tooltip = QStringLiteral("Edit widget")}));
    }
    try {
        navigation::MobileNavigationHelper::to(
            new FullScreenDialog(content), widget.title(), {.context = from, .actions = actions});
    } catch (const std::exception &error) {
        // A failed navigation is logged and ends here, so the exception does not travel into the
        // event handler of the card that asked for it.
        logging::getLogger().warning(QString::fromUtf8(error.what()));
    }
}

void HomePage::openSubDataPoint(const TavroloWidgetSpecV2 &widget,
                                const nlohmann::ordered_json &point)
{
    // Works on a copy of the hook's settings. If they bring no width of their own, the page's
    // width hook is used, so both judge phone or desktop alike; the widget argument plays no part
    // in it.
    DataPointOpening opening = m_hooks.opening;
    if (!opening.windowWidth && m_hooks.windowWidth)
        opening.windowWidth = [width = m_hooks.windowWidth](QWidget *) { return width(); };
    runtime::fireAndForget(
        openWidgetSubDataPointInDetail(widget, point, QPointer<QWidget>(this), opening, m_registry),
        QStringLiteral("Open data point"));
}

void HomePage::openAddWidgetDialog(std::optional<int> laneIndex,
                                   std::optional<int> sectionIndex,
                                   bool addAtTop)
{
    runtime::fireAndForget(
        m_controller->openAddWidgetDialog(
            QPointer<QObject>(this),
            {.laneIndex = laneIndex, .sectionIndex = sectionIndex, .addAtTop = addAtTop}),
        QStringLiteral("Add widget"));
}

// On a phone the whole widget goes to the controller as a request. On the desktop the composer
// notifier keeps just its id and moves to a position where the attachment can be seen.
void HomePage::attachWidgetToAiChat(const TavroloWidgetSpecV2 &widget)
{
    if (!offersAi())
        return;
    if (isMobile()) {
        m_controller->requestAiChatAttachment(widget);
        return;
    }
    // Set before the position, because a change of position can make a composer or panel at once,
    // and that one should already find the attachment.
    m_composer->setPendingWidgetAttachment(widget.id());
    m_composer->setPosition(positionAfterAttach(m_composer->position()));
}

// Reloads the widgets one after another and stops at the first failure. With three widgets and a
// failure in the second, the first is refreshed, the third is not tried, and one message appears.
// After the first wait only the local pointers are used, as the page may be gone.
QCoro::Task<void> HomePage::refreshAllWidgets()
{
    const QPointer<HomePage> self(this);
    const QPointer<HomePageController> home(m_controller.get());
    // A copy, so changes to the dashboard during the waits do not disturb the loop.
    const auto widgets = m_controller->currentDashboardWidgets();
    for (const auto &widget : widgets) {
        if (!home)
            co_return;
        std::optional<QString> failure;
        try {
            co_await home->reloadWidgetData(widget);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (failure) {
            if (self)
                kit::showTavroloErrorSnackbar(
                    self, QStringLiteral("Refresh Failed: Failed to refresh: ") + *failure);
            co_return;
        }
    }
}

// Decides whether the banner and the composer's chip offer the page at all; it must accept the
// same two routes that openIntegrationsPage takes.
bool HomePage::canOpenIntegrationsPage() const
{
    if (m_hooks.openIntegrationsPage)
        return true;
    const auto navigation = m_registry.tryFind<navigation::MainNavigationController>();
    return navigation && navigation->hasPageFactory(navigation::Page::integrations);
}

void HomePage::openIntegrationsPage()
{
    if (m_hooks.openIntegrationsPage) {
        m_hooks.openIntegrationsPage();
        return;
    }
    const auto navigation = m_registry.tryFind<navigation::MainNavigationController>();
    const navigation::PageFactory build =
        navigation ? navigation->pageFactory(navigation::Page::integrations) : nullptr;
    // The factory is fetched anew and may be null, so a call without a registered page does
    // nothing.
    if (!build)
        return;
    try {
        navigation::TavroloNavigator::to(build(), QStringLiteral("Integrations"));
    } catch (const std::exception &error) {
        logging::getLogger().warning(QString::fromUtf8(error.what()));
    }
}

void HomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows find the value set and keep the body, so hiding and showing the page loses
    // nothing.
    if (!m_builtMobile)
        rebuild();
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Before the first show there is no form to compare with. While a rebuild is posted, the
    // further resizes of the same drag add no second one.
    if (!m_builtMobile || isMobile() == *m_builtMobile || m_rebuildPosted)
        return;
    // After the resize: the body is made again outside the layout pass that resized the page,
    // and a window that crosses back at once (a layout whose least width is on the other side)
    // builds nothing twice.
    m_rebuildPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildPosted = false;
        if (m_builtMobile && isMobile() != *m_builtMobile)
            rebuild();
    });
}

bool HomePage::eventFilter(QObject *watched, QEvent *event)
{
    // The content can change its width while the page keeps its own, for example when the side
    // panel opens beside it. The event is passed on in any case, so the content still lays itself
    // out.
    if (watched == m_content && event->type() == QEvent::Resize)
        placeDocked();
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::home
