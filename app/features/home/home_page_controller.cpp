/*
 * Loads, shows, edits, saves and renames the user's dashboards and publishes the result through
 * observable values. onInit() must run first, since it looks up the use cases that the coroutines
 * need. Loads run one at a time, while a generation counter lets the newest switch win over slower
 * ones. Adding, renaming and deleting change the name list before the store answers and put it
 * back on a reported failure. After a suspension the coroutines check a QPointer before touching
 * members, because the controller may have been destroyed meanwhile.
 */
#include "features/home/home_page_controller.h"

#include "authentication/auth_notifier.h"
#include "common/navigation_context.h"
#include "common/uuid.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <utility>

namespace tavrolo::home {

using dashboard::Dashboard;
using dashboard::DashboardLayoutType;

namespace {
constexpr auto signInReloadDelay = std::chrono::milliseconds(300);
const QString dashboardErrorTitle = QStringLiteral("Dashboard error");

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Gives each new dashboard its own fresh id, so two made with the same name still differ in the
// store. Nothing is saved here; that is up to the caller.
Dashboard newDashboard(const QString &name,
                       DashboardLayoutType layoutType,
                       std::vector<widget_spec::TavroloWidgetSpecV2> widgets = {})
{
    Dashboard created;
    created.name = name;
    created.id = common::generateUuidV4();
    created.layoutType = layoutType;
    created.widgets = std::move(widgets);
    return created;
}

bool contains(const std::vector<QString> &names, const QString &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The JSON use case outlives nothing of the controller: both steps check it is still there.
QCoro::Task<widget_spec::TavroloWidgetSpecV2>
addWidgetWhileShown(QPointer<HomePageController> self, widget_spec::TavroloWidgetSpecV2 widget)
{
    // With the controller gone the widget comes back unchanged, so the use case still gets a value
    // to go on with.
    if (!self)
        co_return widget;
    co_return co_await self->addWidget(std::move(widget));
}

QCoro::Task<void> saveWhileShown(QPointer<HomePageController> self)
{
    if (self)
        co_await self->saveDashboard();
}
} // namespace

// Held through a shared pointer so that a coroutine can copy it to a local before suspending. The
// use cases then outlive the controller for as long as a running call needs them.
struct HomePageController::Collaborators
{
    std::shared_ptr<dashboard::AbstractDashboardRepository> repository;
    std::shared_ptr<dashboard::SyncDashboardsUseCase> sync;
    std::shared_ptr<dashboard::SaveDashboardUseCase> save;
    std::shared_ptr<dashboard::UpdateDashboardUseCase> update;
    std::shared_ptr<dashboard::DeleteDashboardUseCase> remove;
};

HomePageController::HomePageController(runtime::ServiceRegistry &registry,
                                       std::shared_ptr<runtime::Clock> clock)
    : m_registry(registry)
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
{}

HomePageController::~HomePageController() = default;

void HomePageController::onInit()
{
    m_services = std::make_shared<Collaborators>(Collaborators{
        m_registry.find<dashboard::AbstractDashboardRepository>(),
        m_registry.find<dashboard::SyncDashboardsUseCase>(),
        m_registry.find<dashboard::SaveDashboardUseCase>(),
        m_registry.find<dashboard::UpdateDashboardUseCase>(),
        m_registry.find<dashboard::DeleteDashboardUseCase>(),
    });
    // The hooks hold weak pointers because the use case is shared and could still be running when
    // the controller goes. Without a controller the first hook reports no selected dashboard.
    m_addWidgetToDashboard = std::make_shared<AddWidgetToDashboardUseCase>(
        m_services->repository,
        AddWidgetToDashboardUseCase::Hooks{
            [self = QPointer(this)]() -> std::optional<Dashboard> {
                return self ? self->selectedDashboard.value() : std::nullopt;
            },
            [self = QPointer(this)](widget_spec::TavroloWidgetSpecV2 widget) {
                return addWidgetWhileShown(self, std::move(widget));
            },
            [self = QPointer(this)]() { return saveWhileShown(self); },
        });
    // Optional: without an auth notifier the page still loads its dashboards but never reloads on
    // sign-in changes.
    m_auth = m_registry.tryFind<authentication::AuthNotifier>();
    dashboardNames.set({});
    selectedDashboard.set(std::nullopt);
    isLoading.set(true);
    if (m_auth) {
        // Recorded before connecting, so the first notification is compared with the state at
        // start-up.
        m_wasSignedIn = m_auth->user().has_value();
        m_authSubscription = connect(m_auth.get(),
                                     &authentication::AuthNotifier::changed,
                                     this,
                                     &HomePageController::onSignInChanged);
    }
    runtime::fireAndForget(loadDashboards(), QStringLiteral("HomePageController.onInit"));
    runtime::fireAndForget(refreshIntegrationsLogged(),
                           QStringLiteral("HomePageController.onInit integrations"));
}

void HomePageController::onClose()
{
    // Makes any switch still waiting for the repository see a newer generation and drop its
    // result. A save in flight likewise reports false and leaves the editing state alone.
    ++m_switchGeneration;
    gridScrollController.dispose();
    overlayManager.dispose();
    if (m_authReloadTimer)
        m_clock->cancelTimer(*m_authReloadTimer);
    m_authReloadTimer.reset();
    disconnect(m_authSubscription);
}

// A sign-in or sign-out reloads 300 ms after the last such notification; a notification in
// which the user stays signed in cancels a pending reload.
void HomePageController::onSignInChanged()
{
    if (m_authReloadTimer)
        m_clock->cancelTimer(*m_authReloadTimer);
    m_authReloadTimer.reset();
    const bool isSignedIn = m_auth->user().has_value();
    // Only going from signed in to signed in skips the timer. A notification that finds the user
    // still signed out schedules a reload too.
    if (!m_wasSignedIn || !isSignedIn) {
        m_authReloadTimer = m_clock->startTimer(signInReloadDelay, [self = QPointer(this)] {
            if (!self)
                return;
            // Cleared first because the timer has fired; a later notification must not try to
            // cancel it.
            self->m_authReloadTimer.reset();
            runtime::fireAndForget(self->loadDashboards(),
                                   QStringLiteral("HomePageController sign-in reload"));
        });
    }
    m_wasSignedIn = isSignedIn;
}

// Runs one load at a time. A call made during a load records its options and returns at once, so
// awaiting it does not mean that the newer data has arrived.
QCoro::Task<void> HomePageController::loadDashboards(DashboardLoadOptions options)
{
    if (m_loadInProgress) {
        logging::getLogger().debug(
            QStringLiteral("Dashboard loading already in progress, skipping"));
        // The running load may have read the widgets before what this press wants to see was
        // written: it loads once more when it ends.
        const bool bypass =
            options.bypassCache || (m_loadAskedMeanwhile && m_loadAskedMeanwhile->bypassCache);
        // The latest request supplies the options, but a cache bypass once asked for sticks. A
        // request with bypass followed by one without leads to a single repeat that bypasses the
        // cache.
        m_loadAskedMeanwhile = options;
        m_loadAskedMeanwhile->bypassCache = bypass;
        co_return;
    }
    m_loadInProgress = true;
    isLoading.set(true);
    // Members may be touched after the await only while this pointer is set, as the controller can
    // be destroyed during the load.
    const QPointer self(this);
    bool failed = false;
    try {
        co_await loadDashboardList(options);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error loading dashboards: ")
                                       + runtime::errorMessage(),
                                   runtime::errorMessage());
        // The failure is carried out of the handler in a flag so that the check for a living
        // controller comes before any member is changed.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        // Nothing is stored after a failed load: a stored "default" would add another
        // dashboard at every failing start.
        dashboardNames.set({QStringLiteral("default")});
        selectedDashboard.set(newDashboard(QStringLiteral("default"), DashboardLayoutType::Grid));
        showDashboardError(QStringLiteral("Could not load dashboards."));
    }
    // Must be cleared before the repeat starts, or that call would take the early return and only
    // record itself again.
    m_loadInProgress = false;
    isLoading.set(false);
    // The exchange empties the stored request, so a repeat happens once per load however many
    // calls came in meanwhile.
    if (const auto again = std::exchange(m_loadAskedMeanwhile, std::nullopt))
        runtime::fireAndForget(loadDashboards(*again),
                               QStringLiteral("dashboard load asked for during a load"));
}

QCoro::Task<void> HomePageController::loadDashboardList(DashboardLoadOptions options)
{
    const QPointer self(this);
    const auto services = m_services;
    // The sync result is discarded: when the sync reports a failure, the dashboards are still read
    // from the repository. An exception, however, ends the load and reaches loadDashboards().
    common::NoParams none;
    (void)co_await services->sync->call(none);
    auto loaded = co_await services->repository->loadDashboards();
    if (!self)
        co_return;
    const auto dashboards = co_await renameDuplicates(std::move(loaded));
    if (!self)
        co_return;
    std::vector<QString> names;
    for (const Dashboard &each : dashboards)
        names.push_back(each.name);
    dashboardNames.set(names);
    // An empty store is not an error; it gets a first dashboard, which createDefaultDashboard()
    // also selects.
    if (names.empty()) {
        co_await createDefaultDashboard();
        co_return;
    }
    const QString current = selectedDashboardName();
    // Keeps the selection if its name still exists, else takes the first. With names A and B and C
    // selected, A is shown. With nothing selected the name looked for is "default", so a dashboard
    // so named is preferred at start-up.
    const QString target = contains(names, current) ? current : names.front();
    // A reload that keeps edit mode keeps the dashboard being edited as it is in memory.
    if (options.preserveEditMode && isEditing.value() && hasUnsavedChanges.value()
        && selectedDashboard.value() && target == current) {
        // Only the widget queries run again; going through the switch would replace the unsaved
        // layout with the stored one.
        startWidgetReload(options.bypassCache);
        co_return;
    }
    co_await switchToDashboard(target, options);
}

// Makes names unique, since the controller finds dashboards by name. The first holder keeps its
// name and later ones get the lowest free number. For example Sales, Sales, Sales (1) becomes
// Sales, Sales (1), Sales (1) (1), because the second entry has taken the third one's name by
// then.
QCoro::Task<std::vector<Dashboard>>
HomePageController::renameDuplicates(std::vector<Dashboard> dashboards)
{
    const auto services = m_services;
    std::set<QString> seen;
    for (Dashboard &each : dashboards) {
        if (seen.insert(each.name).second)
            continue;
        QString candidate;
        for (int n = 1;; ++n) {
            candidate = each.name + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
            if (!seen.contains(candidate))
                break;
        }
        const QString oldName = each.name;
        each = each.copyWith(candidate);
        seen.insert(candidate);
        // Each rename is stored before the next is worked out. The save result is not looked at,
        // so the new name is used in this session either way.
        dashboard::SaveDashboardParams renamedParams{each};
        (void)co_await services->save->call(std::move(renamedParams));
        logging::getLogger().warning(QStringLiteral("Renamed duplicate dashboard ")
                                     + quoted(oldName) + QStringLiteral(" (id ") + each.id
                                     + QStringLiteral(") to ") + quoted(candidate));
    }
    co_return dashboards;
}

// Shows the new dashboard at once and saves it afterwards. If the save reports failure, the name
// is taken out again and the earlier selection returns.
QCoro::Task<void> HomePageController::createDefaultDashboard()
{
    const QPointer self(this);
    const auto services = m_services;
    const Dashboard created = newDashboard(QStringLiteral("default"), DashboardLayoutType::Grid);
    const auto previous = selectedDashboard.value();
    dashboardNames.update([](auto &names) { names.push_back(QStringLiteral("default")); });
    selectedDashboard.set(created);
    dashboard::SaveDashboardParams params{created};
    const auto result = co_await services->save->call(std::move(params));
    if (!self || result.isSuccess())
        co_return;
    logging::getLogger().error(
        QStringLiteral("HomePageController._createDefaultDashboard: save failed"),
        result.error().message);
    removeName(QStringLiteral("default"));
    selectedDashboard.set(previous);
    showDashboardError(QStringLiteral("Could not create the default dashboard."));
}

QCoro::Task<void> HomePageController::switchToDashboard(QString name, DashboardLoadOptions options)
{
    const QPointer self(this);
    // Leaving edit mode saves first, and a failed save keeps the user where they are.
    if (isEditing.value() && !options.preserveEditMode && hasUnsavedChanges.value()
        && selectedDashboard.value()) {
        // False also when something was edited while the save ran. The switch is then given up, so
        // those newer edits are not lost.
        const bool saved = co_await saveSelectedDashboard();
        if (!self || !saved)
            co_return;
    }
    co_await showDashboard(std::move(name), options);
}

// The switch itself: unsaved changes of the dashboard left go with it.
QCoro::Task<void> HomePageController::showDashboard(QString name, DashboardLoadOptions options)
{
    const QPointer self(this);
    const auto services = m_services;
    // Each switch takes its own number. If A gets 5 and B gets 6 while A is still being read, A
    // finds 6 on resuming and returns without replacing B.
    const int generation = ++m_switchGeneration;
    if (isEditing.value() && !options.preserveEditMode)
        isEditing.set(false);
    hasUnsavedChanges.set(false);
    try {
        auto loaded = co_await services->repository->getDashboardByName(name);
        if (!self || m_switchGeneration != generation)
            co_return;
        if (!loaded) {
            logging::getLogger().warning(QStringLiteral("Dashboard ") + name
                                         + QStringLiteral(" not found"));
            co_return;
        }
        // Empty lanes and sections belong to the dashboard being left. They are cleared before the
        // selection changes, so that listeners do not draw them on the new one.
        emptyLaneIndices.set({});
        emptySectionIndices.set({});
        // An equal dashboard does not rebuild the tiles: their queries run again here, so
        // choosing the shown dashboard or a refresh reads what was written meanwhile.
        selectedDashboard.set(std::move(loaded));
        startWidgetReload(options.bypassCache);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error switching to dashboard ") + name
                                       + QStringLiteral(": ") + runtime::errorMessage(),
                                   runtime::errorMessage());
    }
}

// Ignores a blank name or one already listed, without telling the user.
QCoro::Task<void>
HomePageController::addDashboard(QString name,
                                 std::vector<widget_spec::TavroloWidgetSpecV2> widgets,
                                 DashboardLayoutType layoutType)
{
    if (name.trimmed().isEmpty() || contains(dashboardNames.value(), name))
        co_return;
    const QPointer self(this);
    const auto services = m_services;
    const Dashboard created = newDashboard(name, layoutType, std::move(widgets));
    // Listing the name before the save reserves it: a second call with the same name during the
    // save is turned away by the check above.
    dashboardNames.update([&name](auto &names) { names.push_back(name); });
    dashboard::SaveDashboardParams params{created};
    const auto result = co_await services->save->call(std::move(params));
    if (!self)
        co_return;
    if (result.isSuccess()) {
        // Goes through the saving switch, so unsaved edits of the current dashboard are stored
        // first. If that fails, the new dashboard is listed but not shown.
        co_await switchToDashboard(name);
        co_return;
    }
    logging::getLogger().error(QStringLiteral("HomePageController.addDashboard: save failed for ")
                                   + quoted(name),
                               result.error().message);
    removeName(name);
    showDashboardError(QStringLiteral("Could not create ") + quoted(name)
                       + QStringLiteral(". Please try again."));
}

QCoro::Task<void> HomePageController::addDashboards(
    std::vector<std::pair<QString, std::vector<widget_spec::TavroloWidgetSpecV2>>> dashboards)
{
    const QPointer self(this);
    // Added one after another, so each name is checked against those before it, and the last one
    // successfully switched to ends up shown.
    for (auto &[name, widgets] : dashboards) {
        co_await addDashboard(name, std::move(widgets));
        // The next round calls a member function again, so the loop must end once the controller
        // has gone.
        if (!self)
            co_return;
    }
}

QCoro::Task<void> HomePageController::renameDashboard(QString oldName, QString newName)
{
    if (oldName == newName || contains(dashboardNames.value(), newName))
        co_return;
    const QPointer self(this);
    const auto services = m_services;
    const auto stored = co_await services->repository->getDashboardByName(oldName);
    if (!self)
        co_return;
    if (!stored) {
        logging::getLogger().warning(QStringLiteral("Dashboard ") + oldName
                                     + QStringLiteral(" not found for rename"));
        co_return;
    }
    // The store receives the stored version under its new name, not the one in memory. Unsaved
    // edits of a shown dashboard therefore stay unsaved instead of slipping in with a rename.
    const Dashboard renamed = stored->copyWith(newName);
    dashboardNames.update(
        [&](auto &names) { std::replace(names.begin(), names.end(), oldName, newName); });
    // Set only when the renamed dashboard is the selected one; it doubles as the sign that the
    // selection has to be put back on failure.
    std::optional<Dashboard> previousSelection;
    if (selectedDashboard.value() && selectedDashboard.value()->name == oldName) {
        previousSelection = selectedDashboard.value();
        // The widgets shown stay as they are in memory, saved or not.
        selectedDashboard.set(previousSelection->copyWith(newName));
    }
    dashboard::UpdateDashboardParams params{*stored, renamed};
    const auto result = co_await services->update->call(std::move(params));
    if (!self || result.isSuccess())
        co_return;
    logging::getLogger().error(QStringLiteral("HomePageController.renameDashboard: rename ")
                               + quoted(oldName) + QStringLiteral("->") + quoted(newName)
                               + QStringLiteral(" failed"));
    // Undoes the replacement in place, so the name returns to the same position in the list.
    dashboardNames.update(
        [&](auto &names) { std::replace(names.begin(), names.end(), newName, oldName); });
    if (previousSelection)
        selectedDashboard.set(previousSelection);
    showDashboardError(QStringLiteral("Could not rename ") + quoted(oldName)
                       + QStringLiteral(". Please try again."));
}

// Answers true when the removal must not go on, after starting the message to the user. It counts
// listed names, so at least one dashboard remains listed.
bool HomePageController::refuseRemovingTheOnlyDashboard()
{
    if (dashboardNames.value().size() > 1)
        return false;
    runtime::fireAndForget(
        showErrorSnackbar(QStringLiteral("Cannot delete dashboard"),
                          quoted(selectedDashboardName())
                              + QStringLiteral(" is your only dashboard. Create another "
                                               "dashboard before deleting this one.")),
        QStringLiteral("HomePageController only dashboard"));
    return true;
}

QCoro::Task<void> HomePageController::removeDashboard(QString name)
{
    if (refuseRemovingTheOnlyDashboard())
        co_return;
    const QPointer self(this);
    const auto services = m_services;
    if (selectedDashboardName() == name) {
        const auto &names = dashboardNames.value();
        // The refusal above leaves at least two names here, and the dereference below relies on
        // one of them being different from the name removed.
        const auto other = std::find_if(
            names.begin(), names.end(), [&name](const QString &each) { return each != name; });
        // The dashboard being removed takes its unsaved changes with it.
        const QString otherName = *other;
        co_await showDashboard(otherName, DashboardLoadOptions{});
        if (!self)
            co_return;
    }
    // Deletion works by id while callers know only the name, so the stored dashboard is read
    // first. If it is missing, the list stays as it is.
    const auto stored = co_await services->repository->getDashboardByName(name);
    if (!self)
        co_return;
    if (!stored) {
        logging::getLogger().warning(QStringLiteral("Dashboard ") + name
                                     + QStringLiteral(" not found for deletion"));
        co_return;
    }
    const auto &names = dashboardNames.value();
    const auto found = std::find(names.begin(), names.end(), name);
    // Remembered before the name is taken out, so that a failed delete can restore it where the
    // user saw it.
    const std::optional<std::ptrdiff_t> position =
        found == names.end() ? std::nullopt : std::optional(found - names.begin());
    removeName(name);
    dashboard::DeleteDashboardParams params{stored->id};
    const auto result = co_await services->remove->call(std::move(params));
    if (!self || result.isSuccess())
        co_return;
    logging::getLogger().error(
        QStringLiteral("HomePageController.removeDashboard: delete failed for ") + quoted(name));
    dashboardNames.update([&](auto &list) {
        // The list may have changed during the delete, so the position is limited to its current
        // size. Position 3 in a list now holding 2 names inserts at 2, the end; an unknown
        // position also means the end.
        const auto at =
            position ? std::min<std::ptrdiff_t>(*position, std::ssize(list)) : std::ssize(list);
        list.insert(list.begin() + at, name);
    });
    showDashboardError(QStringLiteral("Could not delete ") + quoted(name)
                       + QStringLiteral(". It is still available."));
}

// Answers true only when the save succeeded and what was saved is still what is shown. Callers use
// this to decide whether leaving the dashboard or edit mode loses anything.
QCoro::Task<bool> HomePageController::saveSelectedDashboard(std::function<bool()> isStillValid)
{
    if (!selectedDashboard.value()) {
        logging::getLogger().warning(
            QStringLiteral("HomePageController.saveDashboard: No dashboard selected"));
        co_return false;
    }
    const QPointer self(this);
    const auto services = m_services;
    const int generation = m_switchGeneration;
    // Copies of what is being saved; they are compared with the live values once the save returns.
    const Dashboard saved = *selectedDashboard.value();
    const auto lanes = emptyLaneIndices.value();
    const auto sections = emptySectionIndices.value();
    dashboard::SaveDashboardParams params{saved};
    const auto result = co_await services->save->call(std::move(params));
    if (!self)
        co_return false;
    if (!result.isSuccess()) {
        logging::getLogger().error(QStringLiteral("HomePageController.saveDashboard: save failed"),
                                   result.error().message);
        QString title = QStringLiteral("Save failed");
        QString message = QStringLiteral(
            "Could not save the dashboard. Your changes are still here. Please try again.");
        // Awaited, so the caller gets its false only after the message call has finished.
        co_await showErrorSnackbar(std::move(title), std::move(message));
        co_return false;
    }
    // If the user moves a widget during the save, the older layout is stored but the selection
    // differs from the copy. The answer is false, without an error message, and the unsaved mark
    // stays for the next save. The optional check adds a condition of the caller's own.
    const bool unchanged = (!isStillValid || isStillValid()) && m_switchGeneration == generation
                           && selectedDashboard.value() == saved
                           && emptyLaneIndices.value() == lanes
                           && emptySectionIndices.value() == sections;
    if (!unchanged)
        co_return false;
    // The save parameters carry only the dashboard, so placeholders for empty lanes and sections
    // end with a completed save.
    emptyLaneIndices.set({});
    emptySectionIndices.set({});
    hasUnsavedChanges.set(false);
    co_return true;
}

QCoro::Task<void> HomePageController::saveDashboard()
{
    (void)co_await saveSelectedDashboard();
}

// Entering edit mode is immediate; leaving it saves first and happens only if the save answers
// true. Otherwise the user stays in edit mode with the changes.
QCoro::Task<void> HomePageController::toggleDashboardEditing()
{
    if (!isEditing.value()) {
        isEditing.set(true);
        co_return;
    }
    const QPointer self(this);
    // Catches edit mode being left and entered again during the save, which looking at isEditing
    // afterwards would miss. It is shared because both the signal handler and the validity check
    // need it.
    auto leftMeanwhile = std::make_shared<bool>(false);
    const auto watch =
        connect(&isEditing, &runtime::RxNotifier::changed, this, [this, leftMeanwhile] {
            if (!isEditing.value())
                *leftMeanwhile = true;
        });
    bool saved = false;
    try {
        std::function<bool()> stillValid = [leftMeanwhile] { return !*leftMeanwhile; };
        saved = co_await saveSelectedDashboard(std::move(stillValid));
    } catch (...) {
        // Qt has already dropped the connection if the controller was destroyed; otherwise it must
        // be ended here before the exception goes on, or the handler would stay connected.
        if (self)
            disconnect(watch);
        throw;
    }
    if (!self)
        co_return;
    disconnect(watch);
    // Checked again because edit mode may have been left meanwhile by another path.
    if (saved && !*leftMeanwhile && isEditing.value())
        isEditing.set(false);
}

// Returns a copy, so callers can iterate while the selection changes, and changing the result does
// not alter the dashboard. Empty when nothing is selected.
std::vector<widget_spec::TavroloWidgetSpecV2> HomePageController::currentDashboardWidgets() const
{
    const auto &selected = selectedDashboard.value();
    return selected ? selected->widgets : std::vector<widget_spec::TavroloWidgetSpecV2>{};
}

QString HomePageController::selectedDashboardName() const
{
    const auto &selected = selectedDashboard.value();
    // The fallback name does not prove that such a dashboard exists; code that needs a real
    // selection has to test selectedDashboard itself.
    return selected ? selected->name : QStringLiteral("default");
}

bool HomePageController::isCurrentDashboardPublic() const
{
    const auto &selected = selectedDashboard.value();
    return selected && selected->isPublic;
}

// The sources are tried in order: a width passed in, the column count of the shown grid, then the
// window's width. If none is known, gridColumnCount() receives no width and decides alone.
int HomePageController::getCurrentGridColumnCount(std::optional<double> logicalWidth) const
{
    // The shown grid is narrower than the window beside the side panel: its own count keeps
    // new widgets off the others.
    if (!logicalWidth) {
        if (const auto shown = shownGridColumns.value())
            return *shown;
        if (const auto context = navigationContext())
            logicalWidth = context->logicalWidth();
    }
    return gridColumnCount(logicalWidth);
}

GridPosition
HomePageController::findBestPositionForNewWidget(const widget_spec::TavroloWidgetSpecV2 &widget,
                                                 int columnCount) const
{
    // Works on the widgets in memory, so ones added but not yet saved are taken into account.
    return findOptimalPositionForWidget(widget, currentDashboardWidgets(), columnCount);
}

void HomePageController::removeName(const QString &name)
{
    // Drops every entry equal to the name and does nothing when there is none, so rollbacks can
    // call it without checking.
    dashboardNames.update([&name](auto &names) {
        names.erase(std::remove(names.begin(), names.end(), name), names.end());
    });
}

std::shared_ptr<common::NavigationContext> HomePageController::navigationContext() const
{
    // Looked up on every call rather than stored, and null while none is registered.
    return m_registry.tryFind<common::NavigationContext>();
}

// Not awaited: a load or switch can finish, and isLoading turn false, while the tiles' queries are
// still running.
void HomePageController::startWidgetReload(bool bypassCache)
{
    runtime::fireAndForget(reloadWidgetQueries(bypassCache),
                           QStringLiteral("dashboard widget reload"));
}

void HomePageController::showDashboardError(const QString &message)
{
    // Started without waiting, so restoring state and ending a load do not depend on how long the
    // message is shown.
    runtime::fireAndForget(showErrorSnackbar(dashboardErrorTitle, message),
                           QStringLiteral("HomePageController dashboard error"));
}

// Takes its texts by value, as a coroutine started without waiting outlives the caller's strings.
QCoro::Task<void> HomePageController::showErrorSnackbar(QString title, QString message)
{
    const auto context = navigationContext();
    // Without a mounted page the message is dropped silently; the log entry written by the failing
    // operation is then what remains.
    if (!context || !context->isMounted())
        co_return;
    co_await context->showErrorSnackbar(std::move(title), std::move(message));
}

} // namespace tavrolo::home
