/*
 * Turns typed text into the palette's list and a chosen row into a running command. Text enters
 * through filter, waits in the debouncer, goes to the entity search in runSearch and ends in
 * showSearchResults, which replaces `shown` and puts the selection back to 0. A generation counter
 * ties each answer to the text that asked for it. executeSelected goes the other way: it closes
 * the surface first and then hands the command to runPaletteCommand, which works without the
 * controller.
 */
#include "navigation/command_palette_controller.h"

#include "common/ui_util.h"
#include "data/database/tavrolo_database.h"
#include "data/search/search_controller.h"
#include "features/agent/agent.h"
#include "logging/log_manager.h"
#include "navigation/command_entry_points.h"
#include "navigation/command_palette_rules.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/navigator.h"
#include "navigation/search_hit_command.h"
#include "runtime/tasks.h"

#include <QWidget>

namespace tavrolo::navigation {

namespace {
using Json = nlohmann::ordered_json;

constexpr runtime::Milliseconds pageSwitchDelay{100};
constexpr char32_t askAiGlyph = 0xE117;
constexpr int assistantTab = 1;

// The controller is taken by value so that the coroutine's own share keeps it alive while the
// search is suspended; the results are read from it once the search has finished.
QCoro::Task<std::vector<Json>> searchWith(std::shared_ptr<search::SearchController> controller,
                                          QString query)
{
    co_await controller->search(std::move(query));
    co_return controller->results();
}

// A vanished context counts as narrow, and testing it first keeps window() from being called on
// null. The narrow branch only switches the tab; the query travels as an argument to the chat
// entry point on a wide window.
QCoro::Task<void>
openAssistant(QPointer<QWidget> context, QString query, runtime::ServiceRegistry *registry)
{
    const bool narrow = !context || common::isMobileSize(context->window()->width());
    if (narrow) {
        if (const auto navigation = registry->tryFind<MainNavigationController>())
            navigation->handleScreenChanged(assistantTab);
        co_return;
    }
    QStringList arguments;
    arguments << query;
    co_await runEntryPoint(
        QString::fromLatin1(entry_points::agentChat), context, arguments, *registry);
}

// A command without an action is passed over silently. The task is not awaited, so the caller goes
// on at once.
void startAction(const CommandRef &command)
{
    if (command->action)
        runtime::fireAndForget(command->action(), QStringLiteral("Command: ") + command->name);
}

// The timer's callback holds its own copy of the command reference, because the palette and its
// list may be gone when it fires.
void startLater(const CommandRef &command, runtime::Clock &clock)
{
    clock.startTimer(pageSwitchDelay, [command] { startAction(command); });
}

} // namespace

// The first call may put a SearchController into the registry, and later calls reuse that one. The
// returned function shares ownership of it. Without a database the function is empty, which
// runSearch tests before calling.
EntitySearch registeredEntitySearch(runtime::ServiceRegistry &registry)
{
    if (!registry.isRegistered<search::SearchController>()) {
        const auto database = registry.tryFind<database::TavroloDatabase>();
        if (!database)
            return {};
        registry.put(std::make_shared<search::SearchController>(
            database, registry.tryFind<search::TaggedSessionLookup>()));
    }
    const auto controller = registry.find<search::SearchController>();
    return [controller](QString query) { return searchWith(controller, std::move(query)); };
}

// The action keeps the query by value, the context as a QPointer and the registry as a plain
// pointer, so the registry must outlive the command.
CommandRef makeAskAiCommand(const QString &query,
                            QPointer<QWidget> context,
                            runtime::ServiceRegistry &registry)
{
    return makeCommand({.name = QStringLiteral("Ask Tavrolo AI"),
                        .secondaryWidgets = {query.isEmpty() ? QStringLiteral(
                                                 "Open AI chat to ask anything about your data")
                                                             : QStringLiteral("Ask: ") + query},
                        .icon = askAiGlyph,
                        .requiredPage = RequiredPage::any,
                        .action = [context, query, registry = &registry] {
                            return openAssistant(context, query, registry);
                        }});
}

// The narrow test must stay the same as in openAssistant; if the two differed, the command could
// be offered for one target and then open the other.
bool isAskAiOffered(QWidget *context, runtime::ServiceRegistry &registry)
{
    if (!agent::isAgentAvailable(registry))
        return false;
    const bool narrow = !context || common::isMobileSize(context->window()->width());
    if (!narrow)
        return isEntryPointRegistered(QString::fromLatin1(entry_points::agentChat), registry);
    const auto navigation = registry.tryFind<MainNavigationController>();
    return navigation && navigation->aiFeaturesEnabled()
           && navigation->hasPageFactory(Page::agentChat);
}

void runPaletteCommand(const CommandRef &command,
                       std::shared_ptr<runtime::Clock> clock,
                       runtime::ServiceRegistry &registry)
{
    if (command->requiredPage == RequiredPage::any) {
        startAction(command);
        return;
    }
    if (command->requiredPage == RequiredPage::settings) {
        const Navigator *navigator = RootNavigatorKey::current();
        if (QWidget *context = navigator ? navigator->context() : nullptr)
            runtime::fireAndForget(
                runEntryPoint(
                    QString::fromLatin1(entry_points::settingsNavigation), context, registry),
                QStringLiteral("Open settings"));
        startLater(command, *clock);
        return;
    }
    // Without a page index or a registered navigation controller, or when the page is already
    // selected, control falls through to the end and the command starts at once, with no delay.
    const std::optional<int> index = pageIndexOf(command->requiredPage);
    const auto navigation = registry.tryFind<MainNavigationController>();
    if (index && navigation && navigation->selectedIndex() != *index) {
        navigation->handleScreenChanged(*index);
        startLater(command, *clock);
        return;
    }
    startAction(command);
}

// The debouncer is built from m_clock, and the assistant check reads m_context and m_registry, so
// those members must stay declared before m_debouncer and m_offersAskAi. The assistant check is
// made once and holds for the controller's lifetime.
CommandPaletteController::CommandPaletteController(std::vector<CommandRef> commands,
                                                   EntitySearch search,
                                                   QPointer<QWidget> context,
                                                   runtime::ServiceRegistry &registry,
                                                   std::shared_ptr<runtime::Clock> clock)
    : m_commands(std::move(commands))
    , m_search(std::move(search))
    , m_context(std::move(context))
    , m_clock(std::move(clock))
    , m_registry(registry)
    , m_debouncer(searchDebounce, m_clock)
    , m_offersAskAi(isAskAiOffered(m_context, m_registry))
{
    shown.set(withAssistant({}, m_commands));
}

CommandPaletteController::~CommandPaletteController() = default;

void CommandPaletteController::filter(const QString &query)
{
    // A newer text makes every running search stale.
    const int generation = ++m_generation;
    // Without this, clearing the field would still start the search for the previous text,
    // although its answer would then be dropped for its old generation.
    m_debouncer.cancel();
    if (query.isEmpty()) {
        shown.set(withAssistant({}, m_commands));
        selectedIndex.set(0);
        return;
    }
    m_debouncer.run([this, query, generation] {
        runtime::fireAndForget(runSearch(QPointer(this), m_search, query, generation),
                               QStringLiteral("Command palette search"));
    });
}

// Works on copies and a QPointer, since the controller can be deleted during the await. If "ru"
// started as generation 1 and "run" raised the counter to 2, a late answer for "ru" finds 2
// instead of 1 and is dropped. With an empty search function the hits stay empty and the matching
// commands are still shown.
QCoro::Task<void> CommandPaletteController::runSearch(QPointer<CommandPaletteController> controller,
                                                      EntitySearch search,
                                                      QString query,
                                                      int generation)
{
    std::vector<Json> hits;
    try {
        if (search)
            hits = co_await search(query);
    } catch (...) {
        logging::getLogger().error(QString::fromLatin1(searchFailedLog), runtime::errorMessage());
        co_return;
    }
    if (controller && controller->m_generation == generation)
        controller->showSearchResults(query, hits);
}

void CommandPaletteController::showSearchResults(const QString &query,
                                                 const std::vector<Json> &hits)
{
    std::vector<CommandRef> list = withAssistant(query, commandsMatching(m_commands, query));
    for (const Json &hit : hits) {
        const SearchHitView view = searchHitView(hit);
        // The entry point is tested for null before its name is looked up.
        if (view.entryPoint
            && isEntryPointRegistered(QString::fromLatin1(view.entryPoint), m_registry))
            list.push_back(commandFromSearchResult(hit, m_context, m_registry));
    }
    shown.set(std::move(list));
    selectedIndex.set(0);
}

std::vector<CommandRef>
CommandPaletteController::withAssistant(const QString &query,
                                        const std::vector<CommandRef> &commands) const
{
    std::vector<CommandRef> list;
    if (m_offersAskAi)
        list.push_back(makeAskAiCommand(query, m_context, m_registry));
    list.insert(list.end(), commands.begin(), commands.end());
    return list;
}

void CommandPaletteController::moveSelection(int step)
{
    selectedIndex.set(steppedSelection(selectedIndex(), static_cast<int>(shown().size()), step));
}

// An index outside the shown list is ignored and the old selection stays.
void CommandPaletteController::select(int index)
{
    if (index >= 0 && index < static_cast<int>(shown().size()))
        selectedIndex.set(index);
}

void CommandPaletteController::executeSelected()
{
    const std::vector<CommandRef> &list = shown();
    const int index = selectedIndex();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    // Closing may delete this controller: take what the run needs first.
    const CommandRef command = list[static_cast<std::size_t>(index)];
    const std::shared_ptr<runtime::Clock> clock = m_clock;
    runtime::ServiceRegistry &registry = m_registry;
    // The callback is copied before the call because `onClose` belongs to this controller, which
    // the call may destroy. After it, only locals are used.
    if (const std::function<void()> close = onClose)
        close();
    runPaletteCommand(command, clock, registry);
}

} // namespace tavrolo::navigation
