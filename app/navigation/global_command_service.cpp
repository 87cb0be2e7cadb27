/*
 * Builds the list of global commands anew on each request, from what the registry holds and the
 * home controller reports at that moment. The append functions each add one group, in the order
 * the list keeps, and skip commands whose entry point or service is not registered. The actions
 * run later: they share ownership of the home controller, watch the context widget through a
 * QPointer and keep a plain pointer to the registry. The registry must therefore outlive every
 * command made here.
 */
#include "navigation/global_command_service.h"

#include "common/ui_util.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/sync_entry.h"
#include "features/settings/settings_notifier.h"
#include "l10n/l10n.h"
#include "navigation/command_entry_points.h"
#include "navigation/dashboard_dialogs.h"
#include "navigation/integration_refresh.h"
#include "navigation/main_navigation_controller.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::navigation {

namespace {
using home::HomePageController;
using integrations::Integration;
using HomeRef = std::shared_ptr<HomePageController>;
using DialogsRef = std::shared_ptr<const DashboardDialogs>;

constexpr char32_t dashboardGlyph = 0xE1C1;
constexpr char32_t refreshCommandGlyph = 0xE145;
constexpr char32_t timeRangeGlyph = 0xE2BD;

// One refresh command. An integration with both forms has two rows, which differ in timeRange.
struct RefreshEntry
{
    const char *name;
    // A pointer to the factory rather than an Integration, so the table can be constexpr; the
    // factory is called while the commands are built.
    Integration (*integration)();
    bool timeRange;
};

// The refresh commands in list order.
constexpr std::array<RefreshEntry, 7> refreshEntries{{
    {"Polar", &Integration::polar, false},
    {"Oura", &Integration::oura, false},
    {"Garmin", &Integration::garmin, false},
    {"Polar", &Integration::polar, true},
    {"Oura", &Integration::oura, true},
    {"Intervals", &Integration::intervals, false},
    {"Intervals", &Integration::intervals, true},
}};

struct EntryCommand
{
    const char *name;
    char32_t icon;
    const char *entryPoint;
};

// Makes an action that opens an entry point by its tag. The QPointer turns null if the widget is
// destroyed before the command runs, and the registry is captured by address because the service
// itself may be gone by then.
CommandAction
entryAction(const char *tag, QPointer<QWidget> context, runtime::ServiceRegistry &registry)
{
    const QString name = QString::fromLatin1(tag);
    return
        [name, context, registry = &registry] { return runEntryPoint(name, context, *registry); };
}

// A task with nothing to wait for, for actions that have no asynchronous work. The co_return is
// what makes this function a coroutine.
QCoro::Task<void> finished()
{
    co_return;
}

/// Keeps the home controller alive until its step has completed.
QCoro::Task<void> whileHeld([[maybe_unused]] HomeRef home, QCoro::Task<void> step)
{
    // The home parameter is taken by value and so lives in this coroutine's frame, which lasts
    // through the wait. Without it, a step still running could lose its controller once the
    // command that started it is destroyed.
    co_await std::move(step);
}

// Shared form of the commands that need the home page; the other commands call makeCommand
// directly.
CommandRef homeCommand(QString name, char32_t icon, CommandAction action)
{
    return makeCommand({.name = std::move(name),
                        .icon = icon,
                        .requiredPage = RequiredPage::home,
                        .action = std::move(action)});
}

// The parameters are taken by value because the coroutine may outlast the lambda that started it;
// references would dangle after the first suspension.
QCoro::Task<void> renameSelected(QPointer<QWidget> context, HomeRef home, DialogsRef dialogs)
{
    // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice, and
    // with it a reference of the home controller.
    auto rename = [home](const QString &newName) {
        // The selection may have changed while the dialog was open.
        runtime::fireAndForget(home->renameDashboard(home->selectedDashboardName(), newName),
                               QStringLiteral("Rename dashboard"));
    };
    // The dialog gets the name selected as it opens. The callback hands the rename to
    // fireAndForget, so this wait does not cover the rename itself.
    co_await dialogs->rename(context, home->selectedDashboardName(), std::move(rename));
}

QCoro::Task<void> deleteSelected(QPointer<QWidget> context, HomeRef home, DialogsRef dialogs)
{
    // Checked before the dialog, so the user is not asked to confirm a removal that is refused
    // anyway.
    if (home->refuseRemovingTheOnlyDashboard())
        co_return;
    // A named variable for the same reason as in renameSelected. It holds the home controller, and
    // reads the selected dashboard when it runs.
    auto remove = [home] {
        runtime::fireAndForget(home->removeDashboard(home->selectedDashboardName()),
                               QStringLiteral("Delete dashboard"));
    };
    co_await dialogs->confirmDelete(context, std::move(remove));
}

bool offers(const char *entryPoint, runtime::ServiceRegistry &registry)
{
    return isEntryPointRegistered(QString::fromLatin1(entryPoint), registry);
}

// Adds the commands that act on dashboards. Only the edit or save command is unconditional, as it
// needs nothing but the home controller; the others depend on a registered entry point or on the
// dialogs.
void appendDashboardCommands(std::vector<CommandRef> &commands,
                             const HomeRef &home,
                             const QPointer<QWidget> &context,
                             runtime::ServiceRegistry &registry)
{
    if (offers(entry_points::addDashboardDialog, registry))
        commands.push_back(
            homeCommand(QStringLiteral("Create new dashboard"),
                        dashboardGlyph,
                        entryAction(entry_points::addDashboardDialog, context, registry)));
    // Leaving edit mode saves: a "Save dashboard" that only dropped the flag would lose the
    // changes it names.
    commands.push_back(homeCommand(
        home->isEditing() ? QStringLiteral("Save dashboard") : QStringLiteral("Edit dashboard"),
        dashboardGlyph,
        [home] { return whileHeld(home, home->toggleDashboardEditing()); }));
    if (offers(entry_points::addWidgetEditor, registry))
        commands.push_back(
            homeCommand(QStringLiteral("Add widget"),
                        0xE0FF,
                        entryAction(entry_points::addWidgetEditor, context, registry)));
    // Rename and delete share this one lookup, so they appear together or not at all. Their
    // actions keep the dialogs object alive.
    if (const DialogsRef dialogs = registry.tryFind<DashboardDialogs>()) {
        commands.push_back(
            homeCommand(QStringLiteral("Rename dashboard"), 0xE1F9, [context, home, dialogs] {
                return renameSelected(context, home, dialogs);
            }));
        commands.push_back(
            homeCommand(QStringLiteral("Delete dashboard"), 0xE18D, [context, home, dialogs] {
                return deleteSelected(context, home, dialogs);
            }));
    }
    if (offers(entry_points::importDashboardDialog, registry))
        commands.push_back(
            homeCommand(QStringLiteral("Import dashboard"),
                        0xE0B2,
                        entryAction(entry_points::importDashboardDialog, context, registry)));
    // Not built with entryAction, because this entry point also takes the dashboard's name. The
    // name is read when the command runs, so a selection made after the list was built still
    // counts.
    if (offers(entry_points::exportDashboardDialog, registry))
        commands.push_back(homeCommand(
            QStringLiteral("Export dashboard"), 0xE19E, [context, home, registry = &registry] {
                return runEntryPoint(QString::fromLatin1(entry_points::exportDashboardDialog),
                                     context,
                                     {home->selectedDashboardName()},
                                     *registry);
            }));
}

void appendRefreshCommands(std::vector<CommandRef> &commands,
                           const QPointer<QWidget> &context,
                           runtime::ServiceRegistry &registry)
{
    // Every refresh runs the integrations' sync function: without it none is offered.
    if (!registry.isRegistered<integrations::SyncFunction>(
            QString::fromLatin1(integrations::SyncFunction::tag)))
        return;
    for (const RefreshEntry &entry : refreshEntries) {
        const QString name = QString::fromLatin1(entry.name);
        // The integration's own name decides whether it can sync, while the table's name is used
        // for the label.
        const Integration integration = entry.integration();
        // An integration whose sync this build lacks has no refresh to offer.
        if (!integrations::canSyncIntegration(integration.name, registry))
            continue;
        // The two lambdas have different types, so each is wrapped in CommandAction to give the
        // conditional one common type.
        CommandAction action =
            entry.timeRange ? CommandAction([context, integration, name, registry = &registry] {
                return refreshIntegrationWithTimeRange(context, integration, name, registry);
            })
                            : CommandAction([context, integration, name, registry = &registry] {
                                  return refreshIntegration(context, integration, name, registry);
                              });
        // The Polar rows become "Refresh Polar integration" and "Refresh Polar for time range".
        commands.push_back(
            makeCommand({.name = (entry.timeRange ? QStringLiteral("Refresh %1 for time range")
                                                  : QStringLiteral("Refresh %1 integration"))
                                     .arg(name),
                         .icon = entry.timeRange ? timeRangeGlyph : refreshCommandGlyph,
                         .requiredPage = RequiredPage::any,
                         .action = std::move(action)}));
    }
}

// Adds the import, metric, tag, race result and settings commands. The settings check returns
// early, so a command that does not depend on the settings page belongs before it.
void appendClosingCommands(std::vector<CommandRef> &commands,
                           const QPointer<QWidget> &context,
                           runtime::ServiceRegistry &registry)
{
    const std::array<EntryCommand, 3> dialogs{{
        {"Import training file (.tcx, .fit)", 0xE22F, entry_points::manualImportTrainingSession},
        {"Custom metrics", 0xE2A2, entry_points::customMetricsListDialog},
        {"Manage tags", 0xE17F, entry_points::tagListDialog},
    }};
    // The loop variable is gone when an action runs, but entryAction copies the tag into a
    // QString.
    for (const EntryCommand &dialog : dialogs) {
        if (offers(dialog.entryPoint, registry))
            commands.push_back(
                makeCommand({.name = QString::fromLatin1(dialog.name),
                             .icon = dialog.icon,
                             .action = entryAction(dialog.entryPoint, context, registry)}));
    }
    if (offers(entry_points::raceResultsDialog, registry))
        commands.push_back(makeCommand(
            {.name = l10n::L10n::pick(u"Race results", u"Kilpailutulokset"),
             .icon = 0xE36F,
             .action = entryAction(entry_points::raceResultsDialog, context, registry)}));
    // Both run on the settings page, which the settings' entry point opens.
    if (!offers(entry_points::settingsNavigation, registry))
        return;
    // The palette opens the settings for the page; that is the whole effect.
    commands.push_back(makeCommand({.name = QStringLiteral("Open settings"),
                                    .icon = 0xE154,
                                    .requiredPage = RequiredPage::settings,
                                    .action = finished}));
    // The lambda captures this pointer by value; capturing the reference parameter by reference
    // would tie the action to this call.
    runtime::ServiceRegistry *registryPointer = &registry;
    commands.push_back(makeCommand(
        {.name = QStringLiteral("Refresh settings"),
         .icon = 0xE144,
         .requiredPage = RequiredPage::settings,
         .action = [registryPointer] {
             // Emits the notifier's signal directly, so its listeners react although no setting is
             // changed here. With no notifier registered the command does nothing.
             if (const auto notifier = registryPointer->tryFind<settings::SettingsNotifier>())
                 emit notifier->changed();
             return finished();
         }}));
}
} // namespace

GlobalCommandService::GlobalCommandService(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

// Registers the service on first use, bound to the shared registry instance. The check keeps an
// existing registration, including one made elsewhere beforehand.
std::shared_ptr<GlobalCommandService> GlobalCommandService::to()
{
    auto &registry = runtime::ServiceRegistry::instance();
    if (!registry.isRegistered<GlobalCommandService>())
        registry.lazyPut<GlobalCommandService>(
            [&registry] { return std::make_shared<GlobalCommandService>(registry); });
    return registry.find<GlobalCommandService>();
}

// The order of the calls is the order of the list, and the dashboards' own entries come between
// the refreshes and the closing group.
std::vector<CommandRef> GlobalCommandService::getGlobalCommands(QWidget *context) const
{
    const HomeRef home = m_registry.find<HomePageController>();
    (void)m_registry.find<MainNavigationController>();
    const QPointer<QWidget> guarded(context);
    std::vector<CommandRef> commands;
    appendDashboardCommands(commands, home, guarded, m_registry);
    appendRefreshCommands(commands, guarded, m_registry);
    // These commands all have the same name, so the secondary text is what tells the dashboards
    // apart. Each action copies its name, since the list being looped over does not outlive the
    // loop.
    for (const QString &name : home->dashboardNames())
        commands.push_back(makeCommand(
            {.name = QStringLiteral("Open dashboard"),
             .secondaryText = name,
             .icon = 0xE5A4,
             .requiredPage = RequiredPage::home,
             .action = [home, name] { return whileHeld(home, home->switchToDashboard(name)); }}));
    appendClosingCommands(commands, guarded, m_registry);
    // The width is that of the top-level window, not of the context widget. A null context counts
    // as width 0.
    const double width = context ? context->window()->width() : 0.0;
    if (common::isMobileSize(width))
        commands.push_back(homeCommand(QStringLiteral("Refresh dashboard"),
                                       refreshCommandGlyph,
                                       [home] { return whileHeld(home, home->loadDashboards()); }));
    return commands;
}

} // namespace tavrolo::navigation
