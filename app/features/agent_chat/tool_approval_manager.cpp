/*
 * Holds the tool calls of a chat that wait for the user and hands each waiting turn its answer. A
 * turn asks requiresApproval, creates the pending call and then awaits waitForApproval, while the
 * card's approve and reject methods all end in answer(), which sets the shared one-shot and drops
 * it from the map. The creation must come before the wait, and the wait before the answer, because
 * the map entry is the sole link between an id and its one-shot. The default-allow setting is
 * looked up anew at each use, so a change applies to the next call.
 */
#include "features/agent_chat/tool_approval_manager.h"

#include "agent_core/confirmation_floor.h"
#include "agent_core/tool_aliases.h"
#include "common/date_time.h"
#include "features/settings/settings_notifier.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <array>
#include <exception>

namespace tavrolo::agent_chat {

namespace {

// Entries must be in lower case, since isApprovalTool compares them directly with a lowered name.
const std::array<QLatin1String, 5> kApprovalTools{
    QLatin1String("tavrolo_query"),
    QLatin1String("tavrolo_query_tool"),
    QLatin1String("get_tavrolo_query"),
    QLatin1String("create_training_template"),
    QLatin1String("schedule_training_session"),
};

// The words the card shows for a tool, with the name in lower case because describeTool lowers its
// argument before the lookup.
struct ToolDescription
{
    QLatin1String name;
    const char *description;
};

const std::array<ToolDescription, 8> kToolDescriptions{{
    {QLatin1String("tavrolo_query"), "Query your fitness data"},
    {QLatin1String("tavrolo_query_tool"), "Query your fitness data"},
    {QLatin1String("get_tavrolo_query"), "Query your fitness data"},
    {QLatin1String("get_users_sport_types_tool"), "Access your sport types"},
    {QLatin1String("sqlite_query_tool"), "Query the database"},
    {QLatin1String("show_widget_tool"), "Display a visualization"},
    {QLatin1String("create_training_template_tool"), "Create a training template"},
    {QLatin1String("schedule_training_session_tool"), "Schedule a training session"},
}};

// The model may call a tool by its current name or an older alias; both must wait, under the
// configured aliases and the built-in ones alike.
bool isApprovalTool(const QString &lowerName)
{
    const std::array<agent_core::ToolAliasMap, 2> aliasTables{agent_core::toolDeprecatedAliases(),
                                                              agent_core::builtInToolAliases()};
    for (const QLatin1String listed : kApprovalTools) {
        if (lowerName == listed)
            return true;
        // Both names go through the same alias table before they are compared, so an old and a
        // current name of one tool meet at the same canonical name. The results are lowered
        // because a table may hold canonical names with capitals.
        for (const agent_core::ToolAliasMap &aliases : aliasTables) {
            const QString canonical = agent_core::toCanonicalToolName(lowerName, aliases);
            if (canonical.toLower() == agent_core::toCanonicalToolName(listed, aliases).toLower())
                return true;
        }
    }
    return false;
}

} // namespace

ToolApprovalManager::ToolApprovalManager(runtime::ServiceRegistry &registry,
                                         AskedElsewhere askedElsewhere)
    : m_registry(registry)
    , m_askedElsewhere(std::move(askedElsewhere))
{}

ToolApprovalManager::~ToolApprovalManager()
{
    // Turns that still wait hold their own share of the one-shot, so they can resume with a
    // rejection after the map is gone. Without this they would have nobody left to answer them.
    clearAllPending();
}

std::optional<settings::SettingsModel> ToolApprovalManager::readSettings() const
{
    // An empty result means that the setting is unknown, not that it is off; callers decide what
    // follows from that.
    const auto notifier = m_registry.tryFind<settings::SettingsNotifier>();
    if (!notifier) {
        logging::getLogger().warning(
            QStringLiteral("SettingsNotifier not found for tool approval"));
        return std::nullopt;
    }
    return notifier->settings();
}

bool ToolApprovalManager::requiresApproval(const QString &toolName) const
{
    // The loop asks before these always; one that arrives unasked came beside a call of
    // another tool that the user's confirmation was about.
    if (agent_core::floorConfirmsAlways(toolName))
        return true;
    // The order of the checks sets their priority: a tool the floor confirms has returned already,
    // so neither a screen of its own nor the setting can waive it.
    if (m_askedElsewhere && m_askedElsewhere(toolName))
        return false;
    const std::optional<settings::SettingsModel> settings = readSettings();
    // Missing settings do not count as permission. Without a notifier the listed tools and those
    // that write stored data still wait.
    if (settings && settings->allowAiToolCallsByDefault())
        return false;
    return isApprovalTool(toolName.toLower()) || agent_core::writesStoredData(toolName);
}

QString ToolApprovalManager::describeTool(const QString &toolName)
{
    // Matches the exact name in any letter case and resolves no aliases, so an alias missing from
    // the table gets the general text.
    const QString lower = toolName.toLower();
    for (const ToolDescription &entry : kToolDescriptions) {
        if (lower == entry.name)
            return QString::fromLatin1(entry.description);
    }
    return QStringLiteral("Execute tool");
}

PendingToolCall ToolApprovalManager::createPendingToolCall(Json arguments,
                                                           const QString &toolCallId,
                                                           const QString &toolName)
{
    // The call's id is the map key, so it must be unique among waiting calls: inserting an id
    // again replaces the one-shot that an earlier waiter holds, and answers then reach the new
    // one.
    m_pending.insert(toolCallId, std::make_shared<Answer>());
    return PendingToolCall{.id = toolCallId,
                           .toolName = toolName,
                           .arguments = std::move(arguments),
                           .status = ToolCallApprovalStatus::pending,
                           .timestamp = common::DateTime::now(),
                           .description = describeTool(toolName),
                           .metadata = std::nullopt,
                           .toolCallId = toolCallId};
}

QCoro::Task<ToolApprovalResult> ToolApprovalManager::waitForApproval(QString id)
{
    // The id is taken by value because the coroutine may outlive the caller's string. An id that
    // was already answered has left the map and ends as a rejection here, just like one never
    // created.
    const std::shared_ptr<Answer> answer = m_pending.value(id);
    if (!answer) {
        logging::getLogger().warning(QStringLiteral("Pending tool call not found: %1").arg(id));
        co_return ToolApprovalResult{};
    }
    logging::getLogger().debug(QStringLiteral("Waiting for user approval: %1").arg(id));
    // The shot is held by the awaiter, so the manager may go while the turn waits.
    co_return co_await Answer::wait(answer);
}

bool ToolApprovalManager::answer(const QString &id, ToolApprovalResult result, const char *verb)
{
    const std::shared_ptr<Answer> pending = m_pending.value(id);
    if (!pending) {
        logging::getLogger().warning(QStringLiteral("Cannot %1 - pending tool call not found: %2")
                                         .arg(QString::fromLatin1(verb), id));
        return false;
    }
    // The first answer wins; a later one changes nothing and reports false.
    if (pending->isSet())
        return false;
    // The local pointer keeps the one-shot alive when its map entry is removed.
    pending->set(std::move(result));
    m_pending.remove(id);
    return true;
}

void ToolApprovalManager::approveToolCall(const QString &id)
{
    answer(id, {.approved = true}, "approve");
}

void ToolApprovalManager::rejectToolCall(const QString &id, std::optional<QString> userInstructions)
{
    answer(id, {.approved = false, .userInstructions = std::move(userInstructions)}, "reject");
}

void ToolApprovalManager::approveAndDontAskAgain(const QString &id)
{
    // The setting changes just when this id is still waiting, so a late click on an answered card
    // does not switch on default approval.
    const std::shared_ptr<Answer> pending = m_pending.value(id);
    if (pending && !pending->isSet()) {
        if (const std::optional<settings::SettingsModel> settings = readSettings()) {
            // A failed settings update is logged and goes no further, so the approval below still
            // reaches the waiting turn.
            try {
                if (const auto notifier = m_registry.tryFind<settings::SettingsNotifier>()) {
                    notifier->updateSettings(
                        settings->copyWith({.allowAiToolCallsByDefault = true}));
                }
            } catch (const std::exception &failure) {
                logging::getLogger().error(
                    QStringLiteral("Failed to update settings for tool approval"),
                    QString::fromUtf8(failure.what()));
            }
        }
    }
    answer(id, {.approved = true}, "approve");
}

void ToolApprovalManager::clearAllPending()
{
    // The map is emptied before the answers are set, so the loop runs over a private copy that
    // changes to m_pending cannot disturb.
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const std::shared_ptr<Answer> &answer : pending) {
        if (!answer->isSet())
            answer->set(ToolApprovalResult{});
    }
}

} // namespace tavrolo::agent_chat
