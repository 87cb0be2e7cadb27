/*
 * Connects command tags to coroutines that open the matching dialog, page or window. The handlers
 * share one signature, so entryPointRows can hold plain function pointers, and
 * registerCommandEntryPoints binds the registry to each and stores the result under its tag.
 * Whoever runs an entry point then supplies just the context widget and a list of strings, which a
 * handler may ignore. Handlers look up their controllers when they run, not at registration, so
 * registration does not need those services to exist yet.
 */
#include "shell/entry_point_table.h"

#include "authentication/auth_notifier.h"
#include "common/ui_util.h"
#include "features/home/home_page_controller.h"
#include "features/onboarding/onboarding_controller.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/usecases/manual_import_training_session.h"
#include "navigation/command_entry_points.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "navigation/session_openers.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/page/agent_chat_hosts.h"
#include "screens/agent_chat/ui/agent_chat_app_bar_actions.h"
#include "screens/home/ui/add_dashboard_dialog.h"
#include "screens/home/ui/export_dashboard_dialog.h"
#include "screens/home/ui/import_dashboard_dialog.h"
#include "screens/onboarding/ui/onboarding_wizard_screen.h"
#include "screens/settings/ui/settings_base_page.h"
#include "screens/training/race/ui/show_race_results_dialog.h"
#include "shell/first_screen.h"
#include "shell/manual_import_entry.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavrolo::shell {

namespace {
using runtime::ServiceRegistry;
using Arguments = QStringList;

QCoro::Task<void> openAddWidgetEditor(ServiceRegistry &registry, QWidget *context, Arguments)
{
    const auto home = registry.find<home::HomePageController>();
    // The QPointer turns null if the context widget is destroyed while the dialog is waiting.
    co_await home->openAddWidgetDialog(QPointer<QObject>(context));
}

QCoro::Task<void> openAddDashboard(ServiceRegistry &registry, QWidget *context, Arguments)
{
    co_await home::openAddDashboardDialog(context, registry.find<home::HomePageController>());
}

QCoro::Task<void> openImportDashboard(ServiceRegistry &registry, QWidget *context, Arguments)
{
    const auto home = registry.find<home::HomePageController>();
    // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
    auto addImported = [home](home::NamedDashboards dashboards) {
        // The callback is an ordinary function and cannot await, so adding the dashboards runs as
        // a task of its own. The lambda's copy of home serves it independently of this coroutine's
        // locals.
        runtime::fireAndForget(home->addDashboards(std::move(dashboards)),
                               QStringLiteral("dashboard import"));
    };
    co_await home::ImportDashboardDialog::show(context, std::move(addImported));
}

// The palette names the dashboard it exports: the selected one.
QCoro::Task<void> openExportDashboard(ServiceRegistry &registry, QWidget *context, Arguments names)
{
    const auto home = registry.find<home::HomePageController>();
    // Without an argument the selected dashboard's name is used. The widgets come from the current
    // dashboard either way, so a name passed in has to be that dashboard's.
    const QString name = names.isEmpty() ? home->selectedDashboardName() : names.constFirst();
    co_await home::showExportDashboardDialog(context, name, home->currentDashboardWidgets());
}

QCoro::Task<void> openManualImport(ServiceRegistry &registry, QWidget *context, Arguments)
{
    // The registry outlives the import: the application's, or a test's that awaits it.
    auto openImported = [services = &registry](const training::TrainingSession &session) {
        navigation::openTrainingSessionDetails(*services, session);
    };
    co_await training::manualImportTrainingSession(training::registeredManualImportServices(
        registry,
        std::make_shared<ToastImportNotices>(context, registry),
        std::move(openImported)));
}

// This handler and the two settings ones work from the context alone; the unnamed registry
// parameter is there to fit the table's signature.
QCoro::Task<void> openRaceResults(ServiceRegistry &, QWidget *context, Arguments)
{
    co_await race::showRaceResultsDialog(context);
}

QCoro::Task<void> openSettings(ServiceRegistry &, QWidget *context, Arguments)
{
    co_await settings_ui::showSettingsNavigation(context);
}

QCoro::Task<void> openAiProviderSettings(ServiceRegistry &, QWidget *context, Arguments)
{
    co_await settings_ui::showAiProviderSettings(context);
}

// A search hit names the session by its id.
QCoro::Task<void> openSessionDetails(ServiceRegistry &registry, QWidget *, Arguments ids)
{
    // A missing or empty id opens nothing and is not reported.
    if (!ids.isEmpty() && !ids.constFirst().isEmpty())
        navigation::openTrainingSessionDetailsById(registry, ids.constFirst());
    // Nothing is awaited here, so this statement is what makes the function a coroutine that
    // returns a finished task.
    co_return;
}

// The wizard as a page over the home; a finish closes it and shows the dashboard it made.
QCoro::Task<void> openOnboardingWizard(ServiceRegistry &registry, QWidget *, Arguments)
{
    // Without a root navigator there is nowhere to push the page, so the command ends quietly.
    navigation::Navigator *navigator = navigation::RootNavigatorKey::current();
    if (!navigator)
        co_return;
    // Shared between the close callback, which writes the name, and this coroutine, which reads it
    // after the page has closed. It stays empty when the page goes away without that callback.
    auto shownDashboard = std::make_shared<std::optional<QString>>();
    // closePage starts empty because the real callback needs a pointer to the wizard, which exists
    // only after this statement.
    auto *wizard = new onboarding::ui::OnboardingWizardScreen(
        {.athleteSettings = registry.tryFind<settings::AthleteSettingsNotifier>(),
         .auth = registry.tryFind<authentication::AuthNotifier>(),
         .registry = &registry,
         .closePage = {}});
    QPointer<onboarding::ui::OnboardingWizardScreen> page(wizard);
    // The result tells the wizard whether its page was closed. The name is copied before the pop,
    // since the page may not outlive it.
    wizard->setClosePage([page, shownDashboard] {
        navigation::Navigator *current = navigation::RootNavigatorKey::current();
        if (!page || !current || !current->canPop())
            return false;
        *shownDashboard = page->controller()->createdDashboardName();
        return current->maybePop(true);
    });
    QWidget *composed = composeOnboardingWizard(wizard);
    // Replaces the name set by composeOnboardingWizard, so the pushed page can be told from the
    // first-run wizard.
    composed->setObjectName(QStringLiteral("onboardingWizardPage"));
    // Suspends until the pushed page has closed; its result arrives as a std::any.
    const std::any closed = co_await kit::awaitOutcome(navigator->push(composed));
    const auto home = registry.tryFind<home::HomePageController>();
    // The pointer form of any_cast gives null instead of throwing when the result is empty or not
    // a bool, as when the page closes without one. A missing home controller or dashboard name
    // also ends here.
    if (!std::any_cast<bool>(&closed) || !home || !*shownDashboard)
        co_return;
    // The reload comes first, so the switch by name works on dashboards read after the wizard
    // finished.
    co_await home->loadDashboards();
    co_await home->switchToDashboard(**shownDashboard);
}

// Wide windows: a detail window of its own session, asking the palette's text; narrow ones: a
// new conversation of the main chat pushed as a page, the chat header's narrow menu in its bar.
QCoro::Task<void> openAgentChat(ServiceRegistry &registry, QWidget *context, Arguments query)
{
    // No context counts as narrow, and the short circuit keeps the null pointer from being used
    // for the width.
    const bool narrow = !context || common::isMobileSize(context->window()->width());
    if (narrow) {
        QWidget *chat = agent_chat::makeChatView(agent_chat::mainChatOptions(true), registry);
        if (!chat)
            co_return;
        // The pushed chat's bar carries the chat header's actions, as the tab's does.
        navigation::PageActions actions;
        actions.actions.push_back(new agent_chat::AgentChatAppBarActions(
            agent_chat::AgentChatHeaderServices::registered(registry), true));
        // Made before the await: g++ 12 destroys the temporaries of an awaited call twice.
        auto pushed = navigation::MobileNavigationHelper::push(
            chat,
            QStringLiteral("Tavrolo AI"),
            {.context = context, .actions = std::move(actions), .useTavroloAiHeader = true});
        (void)co_await std::move(pushed);
        co_return;
    }
    // Read on the wide path alone; the narrow chat above opens without the palette's text. No
    // argument gives an empty text.
    const QString text = query.isEmpty() ? QString() : query.constFirst();
    QWidget *chat = agent_chat::makeChatView(
        agent_chat::paletteChatOptions(text, QDateTime::currentMSecsSinceEpoch()), registry);
    if (!chat)
        co_return;
    // Set before the widget is handed over, so the window manager can already read the property
    // when it opens the view.
    chat->setProperty(navigation::TavroloWindowManagerController::agentChatProperty, true);
    // The window manager is created on first need, so the find below has one to return.
    if (!registry.isRegistered<navigation::TavroloWindowManagerController>())
        registry.put(std::make_shared<navigation::TavroloWindowManagerController>());
    registry.find<navigation::TavroloWindowManagerController>()->openInDetailView(
        chat, QStringLiteral("Tavrolo AI"));
}

// The arguments are passed by value so that the coroutine's frame owns the list across its waits.
// The registry is a reference and has to outlive every task started from a row.
struct EntryPointRow
{
    const char *tag;
    QCoro::Task<void> (*open)(ServiceRegistry &registry, QWidget *context, Arguments arguments);
};

namespace tags = navigation::entry_points;

// A new screen needs a handler above and a row here; the order of rows carries no meaning, as each
// is registered under its own tag.
constexpr EntryPointRow entryPointRows[] = {
    {tags::addDashboardDialog, &openAddDashboard},
    {tags::agentChat, &openAgentChat},
    {tags::aiProviderSettings, &openAiProviderSettings},
    {tags::addWidgetEditor, &openAddWidgetEditor},
    {tags::importDashboardDialog, &openImportDashboard},
    {tags::exportDashboardDialog, &openExportDashboard},
    {tags::manualImportTrainingSession, &openManualImport},
    {tags::onboardingWizard, &openOnboardingWizard},
    {tags::raceResultsDialog, &openRaceResults},
    {tags::settingsNavigation, &openSettings},
    {tags::trainingSessionDetails, &openSessionDetails},
};
} // namespace

void registerCommandEntryPoints(ServiceRegistry &registry)
{
    // bind_front copies the function pointer and std::ref keeps the registry from being copied,
    // leaving context and arguments for the caller. The entries live in the registry they refer
    // to.
    for (const EntryPointRow &row : entryPointRows) {
        registry.put(std::make_shared<navigation::CommandEntryPoint>(navigation::CommandEntryPoint{
                         std::bind_front(row.open, std::ref(registry))}),
                     QString::fromLatin1(row.tag));
    }
}

} // namespace tavrolo::shell
