/*
 * Runs the tool calls of one model reply one after another. For each call executeToolBatch
 * registers a one-shot, yields an instruction to the listener and sleeps until a result arrives or
 * the timeout fires. The result then either becomes a direct answer, which ends the batch, or is
 * shaped into a tool message appended to the turn for the model to read. PendingEntry ties the
 * registration in the shared loop state to the time of the wait.
 */
#include "agent_core/tool_batch.h"

#include "agent_core/agent_log.h"
#include "agent_core/tool_result_log_summary.h"
#include "common/json_member.h"

#include <QStringList>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

/// Takes the call's entry out of the pending map however the wait ends, also when the listener
/// drops the turn mid-wait, so no later answer resumes a finished turn.
class PendingEntry
{
public:
    PendingEntry(std::shared_ptr<internal::LoopState> loop,
                 QString id,
                 std::shared_ptr<internal::ToolResultShot> shot)
        : m_loop(std::move(loop))
        , m_id(std::move(id))
        , m_shot(std::move(shot))
    {
        // Assignment replaces an entry already stored under the same id, so the newest wait
        // receives the answer.
        m_loop->pendingToolResults[m_id] = m_shot;
    }

    // Not copyable: a copy's destructor would remove the entry while the original still waits.
    PendingEntry(const PendingEntry &) = delete;
    PendingEntry &operator=(const PendingEntry &) = delete;

    ~PendingEntry()
    {
        const auto found = m_loop->pendingToolResults.find(m_id);
        // The comparison matters when another wait took over the id: its entry must survive the
        // end of this one.
        if (found != m_loop->pendingToolResults.end() && found->second == m_shot)
            m_loop->pendingToolResults.erase(found);
    }

private:
    std::shared_ptr<internal::LoopState> m_loop;
    QString m_id;
    std::shared_ptr<internal::ToolResultShot> m_shot;
};

QString statusOf(const ordered_json &result)
{
    // A result without a status counts as success. A status that is not text throws, and the
    // exception leaves through the generator.
    const auto status = result.find("status");
    if (status == result.end())
        return QStringLiteral("success");
    if (!status->is_string())
        throw std::runtime_error("tool result status is not a text");
    return QString::fromStdString(status->get<std::string>());
}

/// A result handed back under the status "success" that still reports "success": false (the
/// application's form of a tool that ran and failed): the model must read its error.
bool reportsFailure(const ordered_json &result)
{
    const auto *success = common::jsonMember(result, "success");
    // Only a boolean false counts as failure; a missing member or the text "false" does not.
    return success && success->is_boolean() && !success->get<bool>();
}

std::optional<QString>
visualizationAnswer(const LLMToolCall &call, const QString &status, const ordered_json &result)
{
    // Compares the name the model used, while emptyQueryAnswer is given the canonical one.
    if (call.name != QStringLiteral("run_code") || status != QStringLiteral("success"))
        return std::nullopt;
    const auto *value = common::jsonMember(result, "result");
    if (!value || !value->is_object())
        return std::nullopt;
    const auto emitted = value->find("visualization_emitted");
    if (emitted == value->end() || *emitted != true)
        return std::nullopt;
    const auto list = value->find("visualizations");
    // A missing or malformed list counts as one visualization, since the flag already says that
    // something was emitted.
    const std::size_t count = list != value->end() && list->is_array() ? list->size() : 1;
    if (count == 1)
        return QStringLiteral("Here is the generated visualization.");
    return QStringLiteral("Here are the %1 generated visualizations.").arg(count);
}

std::optional<QString> emptyQueryAnswer(const LLMToolCall &call,
                                        const QString &canonicalName,
                                        const QString &status,
                                        const ordered_json &result)
{
    if (canonicalName != QStringLiteral("metric_query") || status != QStringLiteral("success"))
        return std::nullopt;
    const auto value = result.find("result");
    // Only an empty list means no data. A missing result or one of another kind goes to the model
    // as usual.
    if (value == result.end() || !value->is_array() || !value->empty())
        return std::nullopt;
    const ordered_json args = call.parsedArguments();
    QString answer = QStringLiteral("I could not find any matching data");
    if (args.contains("dateRange") && args["dateRange"].is_object()
        && args["dateRange"].contains("type")) {
        const ordered_json &type = args["dateRange"]["type"];
        answer +=
            QStringLiteral(" for ")
            + QString::fromStdString(type.is_string() ? type.get<std::string>() : type.dump());
    }
    if (args.contains("metrics") && args["metrics"].is_array()) {
        QStringList metrics;
        for (const auto &metric : args["metrics"])
            metrics.append(QString::fromStdString(metric.is_string() ? metric.get<std::string>()
                                                                     : metric.dump()));
        answer += QStringLiteral(" (") + metrics.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return answer + QStringLiteral(", so I cannot calculate an average from the local results.");
}

} // namespace

QCoro::AsyncGenerator<AgentEvent> executeToolBatch(std::shared_ptr<internal::LoopState> loop,
                                                   std::shared_ptr<internal::TurnContext> turn,
                                                   std::vector<LLMToolCall> calls)
{
    bool anyFailed = false;
    bool anySucceeded = false;
    for (const LLMToolCall &call : calls) {
        // Checked before each call, because the turn may be stopped while an earlier call is
        // waiting. Calls already finished are still recorded below.
        if (turn->stopped)
            break;
        auto shot = std::make_shared<internal::ToolResultShot>();
        // The clock starts before the instruction is yielded, so time the listener spends on it
        // counts too. A timeout arrives as an ordinary error result and is shaped like any other
        // failure.
        runtime::OneShot<ordered_json>::timeOutAfter(
            shot,
            loop->clock,
            toolResultTimeout,
            ordered_json{{"status", "error"}, {"error", "Tool execution timed out (120s)"}});
        ordered_json result;
        {
            // Registered before the yield, since the listener may deliver the result while it is
            // still handling the instruction. The scope closes after the wait, so the entry is
            // gone before the result is processed.
            const PendingEntry entry(loop, call.id, shot);
            getLogger().d(QStringLiteral("[LocalAgent] Yielding tool instruction: ") + call.name
                          + QStringLiteral(" (id=") + call.id + QStringLiteral(")"));
            {
                // Named: GCC 12 destroys a temporary of a co_yield before the reader sees it.
                auto yielded = AgentEvent{
                    .type = AgentEventType::toolInstruction,
                    .message = QStringLiteral("Executing ") + call.name + QStringLiteral("..."),
                    .toolCallId = call.id,
                    .tool = call.name,
                    .arguments = call.parsedArguments(),
                    .data = turn->approvedCallIds.contains(call.id)
                                ? std::optional<ordered_json>(ordered_json{{"confirmed", true}})
                                : std::nullopt};
                // The data field carries "confirmed": true only for call ids approved in this
                // turn; otherwise it stays unset.
                co_yield yielded;
            }
            result = co_await runtime::OneShot<ordered_json>::wait(shot);
        }
        // The code below relies on an object. Any other kind of answer becomes an empty one, which
        // statusOf reads as success.
        if (!result.is_object())
            result = ordered_json::object();

        const QString status = statusOf(result);
        const bool succeeded = status == QStringLiteral("success") && !reportsFailure(result);
        // Folds both forms of failure into one word. A result with status "success" and "success":
        // false gets the outcome "error", so neither answer helper speaks for it.
        const QString outcome = succeeded ? status : QStringLiteral("error");
        const QString canonicalName = loop->seams.names->canonical(call.name);
        // The order sets the priority: a visualization first, whatever the workarounds setting,
        // then the interpreters, then the empty-query text. The last two run only with the
        // workarounds on.
        std::optional<QString> answer = visualizationAnswer(call, outcome, result);
        if (!answer && loop->workaroundsOn && succeeded)
            answer = loop->seams.interpreters->interpret(
                turn->userMessage, call, result, turn->messages);
        if (!answer && loop->workaroundsOn)
            answer = emptyQueryAnswer(call, canonicalName, outcome, result);
        // Asked again because the turn may have been stopped during the wait; the result then goes
        // into the messages without an answer being shown.
        if (answer && !turn->stopped) {
            {
                auto yielded =
                    AgentEvent{.type = AgentEventType::assistantTextDelta, .delta = *answer};
                co_yield yielded;
            }
            turn->answeredDirectly = true;
            // Leaves the remaining calls unexecuted and skips recordToolBatch; answeredDirectly is
            // what the turn has to go by.
            co_return;
        }

        getLogger().d(QStringLiteral("[LocalAgent] Tool result for ") + call.name
                      + QStringLiteral(": status=") + status + QStringLiteral(", summary=")
                      + summarizeToolResult(result));
        ordered_json shaped;
        if (succeeded) {
            const auto value = result.find("result");
            // On success the shaper gets the inner "result" when there is one, else the whole
            // object. On failure it gets the whole object, so the error text stays available.
            shaped =
                loop->seams.shaper->shapeSuccess(call, value != result.end() ? *value : result);
            anySucceeded = true;
        } else {
            shaped = loop->seams.shaper->shapeFailure(call, result);
            anyFailed = true;
        }
        // The call id and name tie this message to the request the model made.
        turn->messages.push_back(LLMMessage{LLMRole::tool,
                                            QString::fromStdString(shaped.dump()),
                                            std::nullopt,
                                            call.id,
                                            call.name});
    }
    // Both flags can be true in a mixed batch, and both are false when the turn was stopped before
    // the first call.
    turn->recordToolBatch(anyFailed, anySucceeded);
}

} // namespace tavrolo::agent_core
