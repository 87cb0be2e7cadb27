/*
 * Runs an assistant turn as a chain of async generators: runTurn wraps turnSteps, which either
 * prepares a fresh conversation or resumes one stopped at a confirmation, then loops over model
 * steps. In a step the reply is collected, its tool calls are normalized and checked against their
 * schemas, and the step then ends in an answer, a repair request, a confirmation request or a
 * batch of tool runs. The conversation grows in the TurnContext, while the LoopState holds what
 * outlives a turn: the seams, the stashed confirmations and the tool results still awaited.
 * Failures travel as exceptions up to runTurn, which turns them into one closing event. Results
 * and Stop come in from outside through completeToolResult and cancelPending, while the turn's
 * generator is suspended.
 */
#include "agent_core/local_agent_loop.h"

#include "agent_core/advertisement/tool_advertisement.h"
#include "agent_core/agent_errors.h"
#include "agent_core/agent_log.h"
#include "agent_core/internal/loop_state.h"
#include "agent_core/model_json.h"
#include "agent_core/stream_collection.h"
#include "agent_core/tool_batch.h"
#include "agent_core/tool_call_normalization.h"
#include "agent_core/validation/tool_validator.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace tavrolo::agent_core {

using internal::LoopState;
using internal::TurnContext;
using nlohmann::ordered_json;

namespace {

// Carries no detail on purpose of the event's reader: what was wrong with each call has already
// gone out in the schemaValidation events.
const QString repairFailureText =
    QStringLiteral("Something went wrong. Please try rephrasing your request.");

// Goes to the model as a user message through addWidgetGuard; it is added to the conversation only
// and is not emitted as an event.
const QString widgetGuardText = QStringLiteral(
    "Your previous answer did not include a visualization. The user asked for a "
    "graph/chart/widget, so reply now with one or more complete @@widget[id] { "
    "...TavroloWidgetSpecV2... } embeds and nothing else. Preserve every metric, date range, "
    "filter, and comparison the user requested. Map \"weekly\" to "
    "presentation.xAxisType:\"week\", \"bars\" to presentation.series[].graphType:\"bar\", and "
    "year-over-year/period-over-period to per-metric data.metrics[].timeRange plus "
    "presentation.periodOverPeriodComparison:true. Do not explain, emit the widget(s).");

AgentEvent plain(AgentEventType type)
{
    return AgentEvent{.type = type};
}

AgentEvent errorEvent(QString message, ordered_json data)
{
    return AgentEvent{
        .type = AgentEventType::error, .message = std::move(message), .data = std::move(data)};
}

// Handlers are tried in source order, so the two agent error types stand before std::exception.
// Those two pass their own text on to the event; for anything else the real text goes to the log
// only and the event carries the general sentence.
AgentEvent errorEventFor(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AgentStructuredError &error) {
        getLogger().e(error.eventMessage(), QString());
        return errorEvent(error.eventMessage(), error.eventData());
    } catch (const AgentStateError &error) {
        getLogger().e(QString::fromUtf8(error.what()), QString());
        return errorEvent(QString::fromUtf8(error.what()),
                          ordered_json{{"source", "local_agent_loop"}});
    } catch (const std::exception &error) {
        getLogger().e(QString::fromUtf8(error.what()), QString());
    } catch (...) {
        getLogger().e(QStringLiteral("unknown failure"), QString());
    }
    return errorEvent(QStringLiteral("The local agent encountered an error. Please try again."),
                      ordered_json{{"source", "local_agent_loop"}});
}

// The report needs an object under "arguments", so anything else is wrapped as text: arguments of
// [1,2] are reported as {"raw": "[1,2]"}, and so is text that cannot be decoded.
ordered_json argumentsForReport(const LLMToolCall &call)
{
    const auto decoded = decodeModelJson(call.arguments);
    if (decoded && decoded->is_object())
        return *decoded;
    return ordered_json{{"raw", call.arguments.toStdString()}};
}

// A null schema means that the tool has no entry in the turn's schemas; the description then reads
// "unknown". attemptNumber counts from 1.
AgentEvent schemaValidationEvent(const LLMToolCall &call,
                                 const QString &error,
                                 const ordered_json *schema,
                                 int attemptNumber)
{
    return AgentEvent{.type = AgentEventType::schemaValidation,
                      .message = error,
                      .data = ordered_json{{"tool_name", call.name.toStdString()},
                                           {"tool_call_id", call.id.toStdString()},
                                           {"arguments", argumentsForReport(call)},
                                           {"error_message", error.toStdString()},
                                           {"schema_description",
                                            schema ? describeToolSchema(*schema).toStdString()
                                                   : std::string("unknown")},
                                           {"attempt_number", attemptNumber},
                                           {"max_retries", LocalAgentLoop::maxRepairAttempts},
                                           {"recovered", false}}};
}

AgentEvent repairFailureEvent()
{
    return errorEvent(repairFailureText, ordered_json{{"source", "local_agent_loop_tool_repair"}});
}

AgentEvent stepLimitEvent()
{
    return errorEvent(QStringLiteral("I stopped after %1 rounds of tool calls without reaching an "
                                     "answer. Try asking for one part at a time.")
                          .arg(LocalAgentLoop::maxSteps),
                      ordered_json{{"source", "local_agent_loop"},
                                   {"errorCode", "stepLimitReached"},
                                   {"maxSteps", LocalAgentLoop::maxSteps}});
}

// Holds its own copy of the call, so it does not depend on the step's call list.
struct InvalidCall
{
    LLMToolCall call;
    QString error;
};

// Brings the raw calls into the form that the rest of the step works with: validation,
// confirmation and execution all take this list, not the raw one.
std::vector<LLMToolCall>
normalizeCalls(const LoopState &loop, const TurnContext &turn, const std::vector<LLMToolCall> &raw)
{
    std::vector<LLMToolCall> calls;
    for (const LLMToolCall &call : raw) {
        // With the workarounds on, one raw call can be replaced by several, or by none when the
        // list that comes back is empty. Nullopt keeps the call as it is.
        std::optional<std::vector<LLMToolCall>> replaced;
        if (loop.workaroundsOn)
            replaced = loop.seams.patterns->normalize(turn.userMessage, call);
        for (const LLMToolCall &each : replaced ? *replaced : std::vector<LLMToolCall>{call})
            calls.push_back(
                postProcessToolCall(turn.userMessage, each, loop.workaroundsOn, *loop.seams.names));
    }
    // Duplicates are removed last, when expansion and post-processing have given the calls their
    // final names and arguments; two calls that differ only in raw form can be compared properly
    // here.
    return deduplicateToolCalls(calls, *loop.seams.names);
}

// Gives the names for the prompt's tool list: "required": ["from", "to"] becomes "from, to". A
// schema without the key, or with something other than an array there, gives an empty string, and
// entries that are not strings are skipped.
QString requiredParameters(const nlohmann::ordered_json &parameters)
{
    QStringList names;
    const auto required = parameters.find("required");
    if (required != parameters.end() && required->is_array()) {
        for (const auto &name : *required) {
            if (name.is_string())
                names.append(QString::fromStdString(name.get<std::string>()));
        }
    }
    return names.join(QStringLiteral(", "));
}

void logToolSelection(const TurnRequest &request, const ToolSelection &selection)
{
    QStringList names;
    for (const LLMToolDefinition &tool : selection.advertised)
        names.append(tool.name);
    // A message of exactly 120 characters is logged whole; from 121 on it is cut to 120 and gets
    // the ellipsis.
    QString shown = request.userMessage.left(120);
    if (request.userMessage.size() > 120)
        shown += QStringLiteral("…");
    getLogger().d(
        QStringLiteral("[LocalAgent] Tool selection: msg=\"") + shown
        + QStringLiteral("\" mcpTools=") + QString::number(selection.loadedCount)
        + QStringLiteral(" bm25Selected=") + QString::number(selection.selectedCount)
        + QStringLiteral(" intent=")
        + (selection.toolIntent ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(" → advertised=") + QString::number(selection.advertised.size())
        + (selection.advertised.empty()
               ? QStringLiteral(" (no tool intent → free-form reply)")
               : QStringLiteral(" [") + names.join(QStringLiteral(", ")) + QStringLiteral("]")));
}

// Fills the turn for an ordinary message: tools first, since the prompt lists them, then the
// prompt, since its size decides how much history fits.
void prepareFreshTurn(const LoopState &loop, TurnContext &turn, const TurnRequest &request)
{
    ToolSelection selection =
        loop.seams.advertiser->selectTools(request.userMessage, request.history);
    // Must come before the two moves below, which empty the selection that is logged here.
    logToolSelection(request, selection);
    turn.advertised = std::move(selection.advertised);
    turn.schemas = std::move(selection.schemas);
    PromptRequest prompt{request.integrations,
                         messageHasWidgetAttachment(request.userMessage),
                         loop.contextSize,
                         request.sportTypes,
                         {},
                         messageWithRecentContext(request.userMessage, request.history)};
    for (const LLMToolDefinition &tool : turn.advertised) {
        // try_emplace keeps a schema that the selection already supplied under this name; the
        // advertised parameters only fill a gap, so that each advertised tool can be validated.
        turn.schemas.try_emplace(tool.name, tool.parameters);
        prompt.tools.push_back(PromptToolInfo{tool.name, requiredParameters(tool.parameters)});
    }
    LocalPromptBuildResult built = loop.seams.prompt->buildPrompt(prompt);
    getLogger().d(QStringLiteral("[LocalAgent] System prompt metadata: ")
                  + built.metadata.toDebugString());
    // What remains for the history after the prompt and a fixed reserve of 500. With a context of
    // 16384 and a prompt estimated at 3000 tokens, the trimmer gets 12884.
    const int budget = loop.contextSize - built.metadata.estTokens - 500;
    std::vector<LLMMessage> history =
        budget > 0 ? loop.seams.trimmer->trim(request.history, budget) : request.history;
    // The order matters to the model: system prompt, then history from oldest to newest as given,
    // then the new message last.
    turn.messages.push_back(LLMMessage{LLMRole::system, std::move(built.prompt), {}, {}, {}});
    for (LLMMessage &message : history)
        turn.messages.push_back(std::move(message));
    turn.messages.push_back(LLMMessage{LLMRole::user, request.userMessage, {}, {}, {}});
}

/// A confirmation the step's calls need, and the ids of the calls it is about.
struct StepConfirmation
{
    ConfirmationRequestData request;
    // Ids from the step's normalized calls; after an approval they become the turn's
    // approvedCallIds.
    std::set<QString> coveredCallIds;
};

// The first guarded call raises the request; it covers the calls of the same tool only, so an
// approval of one change never lets another of the batch run unasked.
std::optional<StepConfirmation> confirmationFor(const LoopState &loop,
                                                const TurnContext &turn,
                                                const std::vector<LLMToolCall> &calls,
                                                const QString &conversationId)
{
    for (const LLMToolCall &call : calls) {
        // Tools are compared by canonical name, so calls that use different spellings of one tool
        // count as the same tool.
        const QString canonical = loop.seams.names->canonical(call.name);
        auto request =
            loop.seams.confirmations->requestFor(canonical, turn.userMessage, conversationId);
        if (!request)
            continue;
        StepConfirmation confirmation{std::move(*request), {}};
        // Goes over the whole list, not just the calls after the guarded one. For calls A, B, A
        // where A needs asking, both ids of A are covered and that of B is not.
        for (const LLMToolCall &each : calls) {
            if (loop.seams.names->canonical(each.name) == canonical)
                confirmation.coveredCallIds.insert(each.id);
        }
        return confirmation;
    }
    return std::nullopt;
}

AgentEvent invalidConfirmationEvent(const QString &message)
{
    return errorEvent(message, ordered_json{{"errorCode", "invalidConfirmationResponse"}});
}

// The start of a turn that answers a confirmation: a refusal or a cancel ends it here; an
// approval runs the stashed calls and, unless they answered directly, lets the step loop go on.
QCoro::AsyncGenerator<AgentEvent> answerConfirmation(std::shared_ptr<LoopState> loop,
                                                     std::shared_ptr<TurnContext> turn,
                                                     TurnRequest request)
{
    // The caller must have checked that the response is there, as turnSteps does; an empty
    // optional must not get this far.
    const ConfirmationResponsePayload response = *request.confirmationResponse;
    const ConfirmationResolution resolution =
        loop->seams.confirmations->resolve(response, request.conversationId);
    // Leaves before the stash is touched, so an answer that is refused here does not use up the
    // stopped step.
    if (resolution.outcome == ConfirmationOutcome::invalid) {
        auto refused = invalidConfirmationEvent(
            resolution.message.value_or(QStringLiteral("Invalid confirmation response.")));
        co_yield refused;
        co_return;
    }
    // Takes the entry out of the map for a cancel as well as an approval, so one confirmation can
    // be acted on once. A second approval with the same id gets an empty node and ends as stale
    // below.
    auto stash = loop->stashedConfirmations.extract(response.confirmationId);
    if (resolution.outcome == ConfirmationOutcome::cancelled) {
        // The reply to a cancel is fixed text with the usual start and done events around it; the
        // model is not called.
        for (auto event :
             {plain(AgentEventType::assistantMessageStart),
              AgentEvent{
                  .type = AgentEventType::assistantTextDelta,
       .delta = QStringLiteral(
           "Okay, I won't make that change. Let me know if you'd like to adjust the request.")},
              plain(AgentEventType::assistantMessageDone),
              plain(AgentEventType::done)})
            co_yield event;
        co_return;
    }
    // Checked after the cancel branch, so a cancel succeeds even when nothing is stashed, while an
    // approval needs the stashed calls.
    if (stash.empty()) {
        auto stale = invalidConfirmationEvent(
            QStringLiteral("This confirmation request is no longer valid. Please ask again."));
        co_yield stale;
        co_return;
    }
    internal::StashedConfirmation &stashed = stash.mapped();
    // Replaces the text of the answering turn with the message that led to the calls.
    // Normalization, the graph check and further confirmations read turn->userMessage and must see
    // the original request.
    turn->userMessage = stashed.userMessage;
    turn->messages = std::move(stashed.messages);
    turn->advertised = std::move(stashed.advertised);
    // The loaded tools are the loop's for its lifetime, so the stopped turn's map is theirs.
    turn->schemas = std::move(stashed.schemas);
    // Sent only when the approval holds, so an invalid or stale answer yields the error event
    // alone.
    auto start = plain(AgentEventType::assistantMessageStart);
    co_yield start;
    // The approval applies to this batch only: it is set just before the run and cleared after it,
    // so that calls of later steps have to ask again.
    turn->approvedCallIds = std::move(stashed.coveredCallIds);
    auto batch = executeToolBatch(loop, turn, std::move(stashed.calls));
    for (auto it = co_await batch.begin(); it != batch.end(); co_await ++it)
        co_yield std::move(*it);
    turn->approvedCallIds.clear();
    // A direct answer needs no further model step, so the turn is closed here and the resume flag
    // stays unset.
    if (turn->answeredDirectly) {
        for (auto event :
             {plain(AgentEventType::assistantMessageDone), plain(AgentEventType::done)})
            co_yield event;
        co_return;
    }
    // Tells turnSteps to enter the step loop. The other ways out of this generator leave the flag
    // alone, and turnSteps then ends without adding events of its own.
    turn->resumeAfterConfirmation = true;
}

void logStepCalls(int step,
                  const CollectedResponse &response,
                  const std::vector<LLMToolCall> &calls)
{
    getLogger().d(
        QStringLiteral("[LocalAgent] Step %1: %2 raw → %3 normalized tool call(s), text=%4 chars")
            .arg(step)
            .arg(response.toolCalls.size())
            .arg(calls.size())
            .arg(response.text.size()));
}

// A graph request answered without a widget is asked once more, for the widget only.
void addWidgetGuard(TurnContext &turn, const QString &visible)
{
    // Limits the guard to one use in a turn; a second answer without a widget is then passed on as
    // plain text.
    turn.widgetGuardUsed = true;
    // The model's own answer goes in before the correction, so the roles keep alternating. An
    // empty answer gets a placeholder, as the message needs some content.
    turn.messages.push_back(
        LLMMessage{LLMRole::assistant,
                   visible.isEmpty() ? QStringLiteral("(no widget emitted)") : visible,
                   {},
                   {},
                   {}});
    turn.messages.push_back(LLMMessage{LLMRole::user, widgetGuardText, {}, {}, {}});
    getLogger().d(QStringLiteral("[LocalAgent] Widget completion guard: model returned no "
                                 "@@widget for a graph request, retrying once"));
}

// Checks one call of the step against its tool's schema: the fault, or nullopt when it is valid.
// A call of a registered tool that this turn did not advertise is checked all the same.
std::optional<InvalidCall>
invalidCall(const LoopState &loop, const TurnContext &turn, const LLMToolCall &call)
{
    const auto schema = turn.schemas.find(call.name);
    // Nullopt tells the validator that no schema is known for this name; the call is still handed
    // to it rather than rejected here.
    const std::optional<ordered_json> schemaOfCall =
        schema != turn.schemas.end() ? std::optional(schema->second) : std::nullopt;
    // Used for the log line only; the result does not influence the validation.
    const bool advertised =
        std::any_of(turn.advertised.begin(),
                    turn.advertised.end(),
                    [&](const LLMToolDefinition &tool) { return tool.name == call.name; });
    if (!advertised) {
        getLogger().d(QStringLiteral("[LocalAgent] Tool call ") + call.name
                      + QStringLiteral(" was not advertised this turn but is registered; "
                                       "validating permissively"));
    }
    const std::optional<QString> error = loop.seams.validator->validate(call, schemaOfCall);
    if (!error) {
        getLogger().d(QStringLiteral("[LocalAgent] Tool call validated: ") + call.name
                      + QStringLiteral(" args=")
                      + (call.arguments.size() > 200
                             ? call.arguments.left(200) + QStringLiteral("...")
                             : call.arguments));
        return std::nullopt;
    }
    // An error that is present but empty still means that the call is invalid, so it gets a
    // general text for the event and the correction line.
    const QString text = error->isEmpty() ? QStringLiteral("invalid tool call") : *error;
    getLogger().w(QStringLiteral("[LocalAgent] Tool call validation failed: ") + call.name
                  + QStringLiteral(", ") + text);
    return InvalidCall{call, text};
}

// Expects to be called before askForRepair raises the counter: with no attempt spent yet, the
// event reports attempt 1.
AgentEvent schemaValidationEventFor(const TurnContext &turn, const InvalidCall &invalid)
{
    const auto schemaEntry = turn.schemas.find(invalid.call.name);
    return schemaValidationEvent(invalid.call,
                                 invalid.error,
                                 schemaEntry != turn.schemas.end() ? &schemaEntry->second : nullptr,
                                 turn.repairAttempts + 1);
}

void logRepairBudgetExhausted(const std::vector<InvalidCall> &invalid)
{
    getLogger().w(
        QStringLiteral("LocalAgentLoop: tool call repair budget exhausted (%1 invalid call(s))")
            .arg(invalid.size()));
}

// Spends one repair attempt: the model's invalid answer and a correction line per invalid call
// go into the conversation for the next step.
void askForRepair(const LoopState &loop,
                  TurnContext &turn,
                  const std::vector<InvalidCall> &invalid,
                  const QString &responseText)
{
    // Counted per step, not per call: three invalid calls in one answer cost one attempt.
    ++turn.repairAttempts;
    getLogger().d(QStringLiteral("[LocalAgent] Repair attempt %1/%2 for %3 invalid call(s)")
                      .arg(turn.repairAttempts)
                      .arg(LocalAgentLoop::maxRepairAttempts)
                      .arg(invalid.size()));
    QStringList lines;
    for (const InvalidCall &each : invalid) {
        const auto schema = turn.schemas.find(each.call.name);
        lines.append(loop.seams.validator->correctionLine(
            each.call,
            each.error,
            schema != turn.schemas.end() ? std::optional(schema->second) : std::nullopt));
    }
    // The answer is recorded as plain text without toolCalls. A recorded call would require a
    // matching tool result, and an invalid call is not run and so gets none.
    turn.messages.push_back(LLMMessage{
        LLMRole::assistant,
        responseText.isEmpty() ? QStringLiteral("(attempted an invalid tool call)") : responseText,
        {},
        {},
        {}});
    turn.messages.push_back(LLMMessage{LLMRole::user,
                                       QStringLiteral("Your tool call(s) were invalid:\n")
                                           + lines.join(QLatin1Char('\n')),
                                       {},
                                       {},
                                       {}});
}

// Has to run before the calls are executed or stashed, so that the conversation holds the request
// for the calls ahead of their results. Empty text becomes absent content, not an empty string.
void addToolCallMessage(TurnContext &turn,
                        const QString &responseText,
                        const std::vector<LLMToolCall> &calls)
{
    turn.messages.push_back(
        LLMMessage{LLMRole::assistant,
                   responseText.isEmpty() ? std::nullopt : std::optional(responseText),
                   calls,
                   {},
                   {}});
}

// Keeps the stopped step for the answer to the confirmation; the request event asks for it.
AgentEvent stashForConfirmation(LoopState &loop,
                                const TurnContext &turn,
                                const std::vector<LLMToolCall> &calls,
                                StepConfirmation confirmation)
{
    // Copies the conversation with the assistant's call message already in it, so an approval can
    // go straight to running the calls. Only the covered ids are moved here; the request is moved
    // afterwards, because its id is the key of this entry.
    loop.stashedConfirmations[confirmation.request.confirmationId] =
        internal::StashedConfirmation{turn.userMessage,
                                      turn.messages,
                                      calls,
                                      turn.advertised,
                                      turn.schemas,
                                      std::move(confirmation.coveredCallIds)};
    return AgentEvent{.type = AgentEventType::confirmationRequest,
                      .confirmation = std::move(confirmation.request)};
}

// The step loop of a turn, without the boundary that turns failures into the error event.
QCoro::AsyncGenerator<AgentEvent>
turnSteps(std::shared_ptr<LoopState> loop, std::shared_ptr<TurnContext> turn, TurnRequest request)
{
    if (request.confirmationResponse) {
        // The request is passed as a copy, since its conversationId is needed again in the step
        // loop.
        auto answered = answerConfirmation(loop, turn, request);
        for (auto it = co_await answered.begin(); it != answered.end(); co_await ++it)
            co_yield std::move(*it);
        // answerConfirmation has already sent the closing events in this case; falling through
        // would send them twice.
        if (!turn->resumeAfterConfirmation)
            co_return;
    } else {
        prepareFreshTurn(*loop, *turn, request);
        auto start = plain(AgentEventType::assistantMessageStart);
        co_yield start;
    }
    // Looks for the opening of a widget only: "@@widget[sales] {" matches, while "@@widget[] {"
    // does not because the id is empty. Whether the braces are closed is not checked. Static, so
    // the pattern is built once.
    static const QRegularExpression widgetPattern(QStringLiteral(R"(@@widget\[[^\]]+\]\s*\{)"));
    // Read after the branch above, because an approval puts the original user message back into
    // the turn.
    const bool graphRequest = loop->classifier.isGraphRequest(turn->userMessage);

    int step = 0;
    for (; step < LocalAgentLoop::maxSteps && !turn->stopped; ++step) {
        // In the reportingFailure phase no tools are offered, so that the model has to put the
        // outcome into words.
        const std::vector<LLMToolDefinition> tools =
            turn->phase == internal::TurnPhase::reportingFailure ? std::vector<LLMToolDefinition>{}
                                                                 : turn->advertised;
        // Text may go out live only when it is sure to be the answer. With tools on offer it may
        // contain call markup, and for a graph request the widget guard may still discard it, so
        // in both cases it is held until the step is judged.
        const bool streamText = tools.empty() && !graphRequest;
        std::optional<CollectedResponse> response;
        {
            auto collection = collectStream(
                loop->provider,
                loop->seams.textRecovery,
                CollectRequest{
                    turn->messages, tools, turn->responseId, streamText, loop->workaroundsOn});
            // The stream mixes events, which are passed on at once, with the collected response,
            // which is kept for the rest of the step.
            for (auto it = co_await collection.begin(); it != collection.end(); co_await ++it) {
                if (auto *event = std::get_if<AgentEvent>(&*it))
                    co_yield std::move(*event);
                else
                    response = std::get<CollectedResponse>(std::move(*it));
            }
        }
        // Thrown rather than yielded, so that runTurn decides: after a Stop the turn closes
        // normally, otherwise this text becomes the error event.
        if (!response)
            throw AgentStateError("Provider stream ended without a final response.");
        // Stop may have come while the stream was read; calls that arrived until then are not run.
        if (turn->stopped)
            break;

        const std::vector<LLMToolCall> calls = normalizeCalls(*loop, *turn, response->toolCalls);
        const QString visible = loop->seams.textRecovery->stripToolCallMarkup(response->text);
        const bool hasWidget = widgetPattern.match(visible).hasMatch();
        logStepCalls(step, *response, calls);

        // Comes before the text is sent, so the answer without a widget is kept from the user. The
        // retry uses up one of the turn's steps.
        if (calls.empty() && !hasWidget && graphRequest && !turn->widgetGuardUsed) {
            addWidgetGuard(*turn, visible);
            continue;
        }
        // Text that was streamed is not sent again. Text that accompanies tool calls stays in the
        // conversation and is not shown from here.
        if (!visible.isEmpty() && calls.empty() && !response->streamedText) {
            auto yielded = AgentEvent{.type = AgentEventType::assistantTextDelta, .delta = visible};
            co_yield yielded;
        }
        if (calls.empty())
            break;

        // All calls are checked before any is run. One invalid call holds back the whole step,
        // including its valid calls, and the model is asked to answer again.
        std::vector<InvalidCall> invalid;
        for (const LLMToolCall &call : calls) {
            std::optional<InvalidCall> fault = invalidCall(*loop, *turn, call);
            if (!fault)
                continue;
            invalid.push_back(*fault);
            auto yielded = schemaValidationEventFor(*turn, *fault);
            co_yield yielded;
        }
        if (!invalid.empty()) {
            // With maxRepairAttempts at 2, the first two invalid steps are sent back to the model
            // and the third ends the turn. The error event is then the last one; no done event
            // follows.
            if (turn->repairAttempts >= LocalAgentLoop::maxRepairAttempts) {
                logRepairBudgetExhausted(invalid);
                auto yielded = repairFailureEvent();
                co_yield yielded;
                co_return;
            }
            askForRepair(*loop, *turn, invalid, response->text);
            continue;
        }

        addToolCallMessage(*turn, response->text, calls);
        // Asked only after validation, so the user is not asked to approve a malformed call. The
        // break closes this turn with the done events; the answer comes in as a new turn and finds
        // the step in the stash.
        if (auto confirmation = confirmationFor(*loop, *turn, calls, request.conversationId)) {
            auto asked = stashForConfirmation(*loop, *turn, calls, std::move(*confirmation));
            co_yield asked;
            break;
        }
        auto batch = executeToolBatch(loop, turn, calls);
        for (auto it = co_await batch.begin(); it != batch.end(); co_await ++it)
            co_yield std::move(*it);
        if (turn->answeredDirectly)
            break;
    }
    // Holds only when the loop ran out: a break in the last step leaves step at 29, and the
    // increment to 30 happens only when that step asks for another.
    if (step == LocalAgentLoop::maxSteps && !turn->stopped) {
        // Every step called tools and none answered: say so rather than end without a word.
        getLogger().w(QStringLiteral("[LocalAgent] Turn ended at the step limit (%1 steps)")
                          .arg(LocalAgentLoop::maxSteps));
        auto yielded = stepLimitEvent();
        co_yield yielded;
        co_return;
    }
    for (auto event : {plain(AgentEventType::assistantMessageDone), plain(AgentEventType::done)})
        co_yield event;
}

QCoro::AsyncGenerator<AgentEvent>
runTurn(std::shared_ptr<LoopState> loop, std::shared_ptr<TurnContext> turn, TurnRequest request)
{
    // The exception is stored because a coroutine may not co_yield inside a catch handler; the
    // events for it are sent after the block.
    std::exception_ptr failure;
    try {
        auto steps = turnSteps(loop, turn, std::move(request));
        for (auto it = co_await steps.begin(); it != steps.end(); co_await ++it)
            co_yield std::move(*it);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // Relies on cancelPending marking the turn before it cancels the provider.
    if (turn->stopped) {
        // The provider reporting its own cancellation after Stop is the end the user asked for.
        {
            auto yielded = plain(AgentEventType::assistantMessageDone);
            co_yield yielded;
        }
        {
            auto yielded = plain(AgentEventType::done);
            co_yield yielded;
        }
        co_return;
    }
    {
        auto yielded = errorEventFor(failure);
        co_yield yielded;
    }
}

} // namespace

LocalAgentLoop::LocalAgentLoop(std::shared_ptr<LLMProvider> provider,
                               std::shared_ptr<LocalAgentToolHost> toolHost,
                               LocalAgentLoopOptions options)
    : m_state(std::make_shared<LoopState>())
{
    m_state->provider = std::move(provider);
    // Copied here, since the pointer is moved into fillDefaults below.
    m_state->host = toolHost;
    m_state->clock = options.clock ? std::move(options.clock) : runtime::Clock::shared();
    m_state->seams = std::move(options.seams);
    // Runs after the clock and the caller's seams are in place, because it works on those seams
    // and takes the clock as an argument.
    m_state->seams.fillDefaults(std::move(toolHost),
                                options.enableSmallModelWorkarounds,
                                options.simplifyToolSchemas,
                                m_state->clock);
    m_state->contextSize = options.contextSize;
    m_state->workaroundsOn = options.enableSmallModelWorkarounds;
}

LocalAgentLoop::~LocalAgentLoop() = default;

// Not a coroutine itself, so the turn is registered as current at the call and not at the first
// read. The generator shares ownership of the state and the turn, which keeps both alive while it
// exists, even if the loop object goes first.
QCoro::AsyncGenerator<AgentEvent> LocalAgentLoop::startTurn(TurnRequest request)
{
    auto turn = std::make_shared<TurnContext>();
    turn->userMessage = request.userMessage;
    turn->responseId = request.responseId;
    m_state->currentTurn = turn;
    return runTurn(m_state, std::move(turn), std::move(request));
}

void LocalAgentLoop::completeToolResult(const QString &toolCallId, ordered_json result)
{
    const auto found = m_state->pendingToolResults.find(toolCallId);
    if (found == m_state->pendingToolResults.end())
        return;
    // The entry is taken out before the result is set, so whatever runs as a consequence no longer
    // finds the call waiting. A second result for the same id is then ignored.
    const auto shot = found->second;
    m_state->pendingToolResults.erase(found);
    shot->set(std::move(result));
}

bool LocalAgentLoop::isAwaiting(const QString &toolCallId) const
{
    return m_state->pendingToolResults.contains(toolCallId);
}

void LocalAgentLoop::cancelPending()
{
    // Set before the provider is cancelled, so that a failure caused by the cancel is seen as a
    // Stop and not reported as an error. When no turn is alive the lock gives null and this is
    // skipped.
    if (const auto turn = m_state->currentTurn.lock())
        turn->stopped = true;
    m_state->provider->cancel();
    // Empties the shared map first and walks a local copy, so changes to the map while results are
    // being set cannot disturb the loop. Each waiting call gets a cancelled result, which releases
    // its waiter.
    const auto waiting = std::exchange(m_state->pendingToolResults, {});
    for (const auto &[id, shot] : waiting)
        shot->set(ordered_json{{"status", "cancelled"}, {"error", "Turn cancelled"}});
}

} // namespace tavrolo::agent_core
