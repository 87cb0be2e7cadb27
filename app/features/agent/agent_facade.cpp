/*
 * Runs chat turns on a replaceable turn loop and feeds tool results back into it. playTurn gathers
 * the user's context, starts the loop, translates each event for the chat and, at an announced
 * tool call, streams approval and execution before it asks the loop for more. The handlers answer
 * the loop by call id, with a result, an error or a rejection. Facade, turns and tool calls share
 * one state object, while each turn keeps the loop it started on, so a provider change swaps the
 * loop without pulling it from under a running turn.
 */
#include "features/agent/agent_facade.h"

#include "agent_core/local_agent_loop.h"
#include "agent_core/tool_result_compaction.h"
#include "features/agent/agent_event_adapter.h"
#include "features/agent/history_conversion.h"
#include "features/agent/mcp.h"
#include "features/agent/mcp_tool_host.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent_chat/agent_tool_call_logger.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QElapsedTimer>

#include <array>
#include <exception>
#include <map>
#include <utility>

namespace tavrolo::agent {

namespace internal {

// Held through a shared pointer by the facade and by each turn, so a turn can still use it after
// the facade is gone.
struct AgentFacadeState
{
    std::shared_ptr<agent_core::LocalAgentLoop> loop;
    // Set by every turn, never cleared.
    std::optional<QString> activeConversationId;
};

} // namespace internal

namespace {

using State = internal::AgentFacadeState;

using agent_core::AgentEvent;
using agent_core::AgentEventType;
using agent_core::LocalAgentLoop;

const QString runCodeToolName = QStringLiteral("run_code");
// The loop no longer waits (it timed out, or Stop answered the call): running it now would
// act behind the model's back.
const QString notAwaitedError =
    QStringLiteral("This tool call was stopped before it ran, so it was not run.");

// A new event type needs a row here and a larger array size; without a row, eventTypeName gives an
// empty name and the turn's log counts the event under that.
constexpr std::array<std::pair<AgentEventType, const char *>, 9> loopEventTypeNames{{
    {AgentEventType::assistantMessageStart, "assistantMessageStart"},
    {AgentEventType::assistantTextDelta, "assistantTextDelta"},
    {AgentEventType::toolInstruction, "toolInstruction"},
    {AgentEventType::schemaValidation, "schemaValidation"},
    {AgentEventType::confirmationRequest, "confirmationRequest"},
    {AgentEventType::assistantMessageDone, "assistantMessageDone"},
    {AgentEventType::done, "done"},
    {AgentEventType::error, "error"},
    {AgentEventType::status, "status"},
}};

QString eventTypeName(AgentEventType type)
{
    for (const auto &[value, name] : loopEventTypeNames) {
        if (value == type)
            return QLatin1String(name);
    }
    return {};
}

// Shortens the id for log lines only: "abcdefghijkl" gives "abcdefgh", and an id of eight
// characters or fewer comes back whole.
QString shortId(const QString &conversationId)
{
    return conversationId.left(8);
}

QString bracketed(const QStringList &items)
{
    return u'[' + items.join(QStringLiteral(", ")) + u']';
}

/// The message as the loop reads it, with the user's data named after it.
QString loopText(const QString &message, const TurnContext &context)
{
    // With neither integrations nor sport types the message goes out unchanged, without the
    // wrapper. Otherwise integrations a and b add " integrations: a, b" after the wrapped message.
    if (context.integrations.isEmpty() && context.sportTypes.empty())
        return message;
    QString text = QStringLiteral("<user_query>") + message + QStringLiteral("</user_query>");
    if (!context.integrations.isEmpty())
        text += QStringLiteral(" integrations: ") + context.integrations.join(QStringLiteral(", "));
    if (!context.sportTypes.empty())
        text += QStringLiteral(" sport_types: ") + sportTypesText(context.sportTypes);
    return text;
}

/// The counts of one turn, logged once whichever way the turn ends.
class TurnLog final
{
public:
    explicit TurnLog(QString shortId)
        : m_shortId(std::move(shortId))
    {
        m_timer.start();
    }

    // Logging from the destructor covers a normal end, a failure and a reader that drops the
    // stream, since each of them destroys the coroutine's locals.
    ~TurnLog()
    {
        QStringList counts;
        for (const auto &[name, count] : m_counts)
            counts << name + QStringLiteral(": ") + QString::number(count);
        logging::getLogger().debug(
            QStringLiteral("[Agent][") + m_shortId + QStringLiteral("] Turn ended: elapsedMs=")
            + QString::number(m_timer.elapsed()) + QStringLiteral(", textChars=")
            + QString::number(m_textChars) + QStringLiteral(", toolCalls=")
            + QString::number(m_toolCalls) + QStringLiteral(", events={")
            + counts.join(QStringLiteral(", ")) + u'}');
    }

    // A copy would log the same turn's end a second time.
    TurnLog(const TurnLog &) = delete;
    TurnLog &operator=(const TurnLog &) = delete;

    // Takes the loop's events, not the chat's, so toolStarted and toolFinished are not counted.
    // Two text deltas of 5 and 7 characters give textChars=12 and assistantTextDelta: 2.
    void count(const AgentEvent &event)
    {
        ++m_counts[eventTypeName(event.type)];
        if (event.tool)
            ++m_toolCalls;
        if (event.delta)
            m_textChars += event.delta->size();
    }

    void failed(const QString &error) const
    {
        logging::getLogger().error(QStringLiteral("[Agent][") + m_shortId
                                       + QStringLiteral("] Turn stream failed after ")
                                       + QString::number(m_timer.elapsed()) + QStringLiteral("ms"),
                                   error);
    }

private:
    QString m_shortId;
    QElapsedTimer m_timer;
    std::map<QString, int> m_counts;
    int m_toolCalls = 0;
    qsizetype m_textChars = 0;
};

// What the caller hands over for one turn, held by value because the turn starts only when its
// stream is first read, when the caller's own variables may be gone.
struct TurnInput
{
    std::optional<ConfirmationResponsePayload> confirmation;
    QString conversationId;
    ChatHistory history;
    QString message;
};

void logTurnStart(const QString &shortId, const TurnInput &input, const TurnContext &context)
{
    logging::getLogger().debug(
        QStringLiteral("[Agent][") + shortId + QStringLiteral("] Turn started: messageChars=")
        + QString::number(input.message.size()) + QStringLiteral(", history=")
        + QString::number(input.history.size()) + QStringLiteral(", integrations=")
        + bracketed(context.integrations) + QStringLiteral(", sportTypes=")
        + sportTypesText(context.sportTypes));
}

agent_core::TurnRequest loopRequest(TurnInput input, const TurnContext &context)
{
    agent_core::TurnRequest request;
    if (!context.integrations.isEmpty())
        request.integrations = context.integrations;
    request.confirmationResponse = coreConfirmationResponse(input.confirmation);
    request.history = convertHistory(input.history);
    request.userMessage = loopText(input.message, context);
    // Joins the conversation id and the current time in microseconds, so turns of one conversation
    // get different ids: c1 at 1000 gives c1:1000. It has to come before the id is moved out
    // below.
    request.responseId = input.conversationId + u':'
                         + QString::number(common::DateTime::now().microsecondsSinceEpoch());
    request.conversationId = std::move(input.conversationId);
    return request;
}

ToolExecutionResult errorResult(QString toolName, QString error, ToolMap arguments, QString id)
{
    return {.toolName = std::move(toolName),
            .result = {},
            .error = std::move(error),
            .timestamp = common::DateTime::now(),
            .metadata = std::nullopt,
            .arguments = std::move(arguments),
            .toolCallId = std::move(id)};
}

// Writes one record per call. transportSent is true when the result was handed to the loop, false
// when running it failed, and empty when the call was refused before it ran.
void logOutcome(const QElapsedTimer &timer,
                const ToolExecutionResult &result,
                const QString &id,
                const QString &name,
                std::optional<bool> transportSent)
{
    agent_chat::AgentToolCallLogger::logFromExecutionResult(
        timer.elapsed(),
        {.result = result.result,
         .error = result.error,
         .metadata = result.metadata.value_or(ToolMap::object())},
        id,
        name,
        transportSent);
}

// Counts the entries of an array or the members of an object under "result": [1, 2, 3] gives "3".
// A missing, text or number result gives "-".
QString resultSize(const ToolMap &payload)
{
    const auto result = payload.find("result");
    if (result != payload.end() && (result->is_array() || result->is_object()))
        return QString::number(result->size());
    return QStringLiteral("-");
}

void logCompletion(const QString &id, const ToolMap &payload)
{
    QStringList keys;
    for (const auto &[key, value] : payload.items())
        keys << QString::fromStdString(key);
    logging::getLogger().debug(QStringLiteral("[Agent] Completing tool result: toolCallId=") + id
                               + QStringLiteral(", status=success, resultType=")
                               + QString::fromLatin1(payload.type_name())
                               + QStringLiteral(", resultSize=") + resultSize(payload)
                               + QStringLiteral(", keys=") + bracketed(keys));
}

/// The payload the loop hands the model: "status" is "success" also for a failed tool, whose
/// "success" and "error" entries tell the model.
ToolMap loopPayload(const ToolExecutionResult &result)
{
    // Works on a fresh JSON copy, so the compacted run_code result goes to the model alone and the
    // chat still receives the full one.
    ToolMap payload = result.toJson();
    if (result.toolName == runCodeToolName)
        payload["result"] = agent_core::compactRunCodeForModel(result.result);
    return payload;
}

// Gives a map with just the called tool's override, or nothing when there is no scope or the scope
// has no handler for that name.
std::optional<ToolOverrides> overridesFor(const std::shared_ptr<OwnerScopedToolOverrides> &scope,
                                          const QString &name)
{
    if (!scope)
        return std::nullopt;
    std::optional<ToolHandler> handler = scope->find(name);
    if (!handler)
        return std::nullopt;
    return ToolOverrides{{name, std::move(*handler)}};
}

/// What a turn runs its tool calls with.
struct TurnTools
{
    std::shared_ptr<MCP> mcp;
    std::shared_ptr<OwnerScopedToolOverrides> overrides;
    std::shared_ptr<ApprovalAsker> approvals;
};

// Runs one approved call, gives its outcome to the waiting loop and returns the same outcome for
// the chat. An exception from the tool becomes an error result. The parameters are taken by value
// because the coroutine outlives the call that created it.
QCoro::Task<ToolExecutionResult> runTool(std::shared_ptr<LocalAgentLoop> loop,
                                         std::shared_ptr<MCP> mcp,
                                         std::optional<ToolOverrides> overrides,
                                         ToolMap arguments,
                                         QString id,
                                         QString name)
{
    QElapsedTimer timer;
    timer.start();
    // Approval can take a long time, so the loop is asked again just before the tool runs. On this
    // path the loop gets no completion, as it waits for none, but the chat still receives a result
    // with the error.
    if (!loop->isAwaiting(id)) {
        logging::getLogger().error(
            QStringLiteral("Cannot execute tool: the turn no longer waits for call ") + id);
        ToolExecutionResult refused =
            errorResult(std::move(name), notAwaitedError, std::move(arguments), id);
        logOutcome(timer, refused, id, refused.toolName, std::nullopt);
        co_return refused;
    }
    QString failure;
    try {
        // Name, arguments and id are copied into the call, since the failure path below needs them
        // after the call has been moved away.
        ToolCall call{.toolName = name, .arguments = arguments, .toolCallId = id};
        ToolExecutionResult result = co_await mcp->execute(std::move(call), std::move(overrides));
        ToolMap payload = loopPayload(result);
        logCompletion(id, payload);
        // Set last, so it replaces any "status" entry that the result's own JSON may hold.
        payload["status"] = "success";
        loop->completeToolResult(id, std::move(payload));
        logOutcome(timer, result, id, name, true);
        co_return result;
    } catch (...) {
        failure = runtime::errorMessage();
    }
    logging::getLogger().error(QStringLiteral("Error executing tool during streaming"), failure);
    // The loop must be answered on failure too, or it would go on waiting for this call.
    loop->completeToolResult(id, ToolMap{{"error", failure.toStdString()}, {"status", "error"}});
    ToolExecutionResult failed = errorResult(name, failure, std::move(arguments), id);
    logOutcome(timer, failed, id, name, false);
    co_return failed;
}

void rejectCall(LocalAgentLoop &loop,
                const QString &toolCallId,
                const std::optional<QString> &userInstructions)
{
    // Empty instructions count as none. With "use km" the model reads "Tool call rejected by user.
    // Additional instructions: use km".
    const QString message =
        userInstructions && !userInstructions->isEmpty()
            ? QStringLiteral("Tool call rejected by user. Additional instructions: ")
                  + *userInstructions
            : QStringLiteral("Tool call rejected by user");
    logging::getLogger().debug(QStringLiteral("[Agent] Sending tool rejection: toolCallId=")
                               + toolCallId + QStringLiteral(", message=") + message);
    // A refusal also completes the call, so the loop can go on; "rejected" sets it apart from a
    // tool that failed.
    loop.completeToolResult(
        toolCallId,
        ToolMap{{"error", message.toStdString()}, {"rejected", true}, {"status", "error"}});
}

/// How the turn's approved calls run on its loop, and its refused ones reach the model.
AnnouncedCallHandlers loopHandlers(std::shared_ptr<LocalAgentLoop> loop, const TurnTools &tools)
{
    // Both handlers capture the loop itself, not the shared state, so an answer reaches the loop
    // that announced the call even after a provider change.
    return {.run =
                [loop, mcp = tools.mcp, owners = tools.overrides](
                    ToolMap arguments, QString id, QString name) {
                    // Looked up when the call runs, not when the turn starts, so an override added
                    // or removed during the turn or the approval counts.
                    std::optional<ToolOverrides> overrides = overridesFor(owners, name);
                    return runTool(loop,
                                   mcp,
                                   std::move(overrides),
                                   std::move(arguments),
                                   std::move(id),
                                   std::move(name));
                },
            .reject =
                [loop](const QString &id, const std::optional<QString> &userInstructions) {
                    rejectCall(*loop, id, userInstructions);
                }};
}

// Being a lazy generator, it runs nothing, not even the line that records the conversation, until
// the first read. Its arguments live in the coroutine and it never touches the facade.
QCoro::AsyncGenerator<SSEEvent>
playTurn(std::shared_ptr<State> state, TurnContextSource context, TurnTools tools, TurnInput input)
{
    state->activeConversationId = input.conversationId;
    TurnLog log(shortId(input.conversationId));
    std::exception_ptr failure;
    try {
        TurnContext gathered;
        if (context)
            gathered = co_await context();
        // Has to come before startTurn, whose request moves the input away. The context wait is
        // over by now, so a provider change made during it is already in the loop picked next.
        logTurnStart(shortId(input.conversationId), input, gathered);
        // The loop this turn began on lives as long as the turn, even once replaced.
        const std::shared_ptr<LocalAgentLoop> loop = state->loop;
        const AnnouncedCallHandlers handlers = loopHandlers(loop, tools);
        auto stream = loop->startTurn(loopRequest(std::move(input), gathered));
        for (auto it = co_await stream.begin(); it != stream.end(); co_await ++it) {
            log.count(*it);
            // Named: GCC 12 destroys a temporary of a co_yield before the reader sees it.
            SSEEvent event = agentEventToSse(*it);
            co_yield event;
            // Other events, and an announcement without an id, are only passed on;
            // followAnnouncedCall relies on this test for its id.
            if (event.type != SSEEventType::toolInstruction || !event.toolCallId)
                continue;
            auto steps = followAnnouncedCall(std::move(event), tools.approvals, handlers);
            // The steps are drained before the outer stream advances, so the call is answered by
            // the time the loop resumes. An approved call reads as toolInstruction, toolStarted,
            // toolFinished, then the loop's next event; a refused one adds no steps.
            for (auto step = co_await steps.begin(); step != steps.end(); co_await ++step) {
                SSEEvent stepEvent = *step;
                co_yield stepEvent;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is logged and then thrown on to the reader, who keeps the events already
    // streamed.
    if (failure) {
        log.failed(runtime::errorMessage(failure));
        std::rethrow_exception(failure);
    }
}

} // namespace

AgentFacade::AgentFacade(AgentFacadeParts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_state(std::make_shared<internal::AgentFacadeState>())
{
    // Moves the provider out of the parts, where it is not used again; later providers come
    // through updateProvider. From here on the state always has a loop, which cancel relies on.
    buildLoop(std::move(m_parts.provider));
}

AgentFacade::~AgentFacade()
{
    // Running turns hold the state and their loop themselves, so destroying the facade alone would
    // not stop them.
    cancel();
}

QCoro::AsyncGenerator<SSEEvent>
AgentFacade::runTurn(std::optional<ConfirmationResponsePayload> confirmation,
                     agent_chat::AgentConversation conversation,
                     ChatHistory history,
                     QString message,
                     std::shared_ptr<ApprovalAsker> approvals)
{
    // Not a coroutine itself: it copies what the turn needs into playTurn, so the returned stream
    // holds no pointer to the facade.
    return playTurn(
        m_state,
        m_parts.turnContext,
        TurnTools{m_parts.mcp, m_parts.toolOverrides, std::move(approvals)},
        TurnInput{
            std::move(confirmation), conversation.id(), std::move(history), std::move(message)});
}

std::optional<QString> AgentFacade::activeConversationId() const
{
    return m_state->activeConversationId;
}

void AgentFacade::cancel()
{
    m_state->loop->cancelPending();
    // The hook is optional, and calling an empty std::function would throw.
    if (m_parts.stopRunningTools)
        m_parts.stopRunningTools();
}

void AgentFacade::updateProvider(std::shared_ptr<agent_core::LLMProvider> provider,
                                 ProviderOptions options)
{
    // The old loop is stopped while the state still points to it; after buildLoop, cancel reaches
    // only the new one.
    m_state->loop->cancelPending();
    // Options left out keep their stored values: after a change with 32000, one without a size
    // builds its loop with 32000 again.
    if (options.contextSize)
        m_contextSize = options.contextSize;
    if (options.promptBuilder)
        m_promptBuilder = std::move(options.promptBuilder);
    if (options.confirmationManager)
        m_confirmationManager = std::move(options.confirmationManager);
    // The provider must not be null, and its id is read before the pointer is moved into the new
    // loop.
    logging::getLogger().info(QStringLiteral("[Agent] Updating provider: provider=")
                              + provider->providerId());
    buildLoop(std::move(provider));
}

void AgentFacade::buildLoop(std::shared_ptr<agent_core::LLMProvider> provider)
{
    // Falls back to 8192 until a provider change brings a size, and records the number that
    // loopContextSize reports.
    m_loopContextSize = m_contextSize.value_or(defaultContextSize);
    agent_core::LocalAgentLoopOptions options;
    options.contextSize = m_loopContextSize;
    options.enableSmallModelWorkarounds = false;
    options.simplifyToolSchemas = false;
    options.clock = m_parts.clock;
    options.seams.prompt = m_promptBuilder;
    options.seams.confirmations = m_confirmationManager;
    // Only the state's pointer is replaced; a turn in progress holds its own reference to the
    // previous loop, which is freed once its last holder lets go.
    m_state->loop = std::make_shared<LocalAgentLoop>(
        std::move(provider), std::make_shared<McpToolHost>(m_parts.mcp), std::move(options));
}

} // namespace tavrolo::agent
