/*
 * Carries one announced tool call from approval to result. followAnnouncedCall awaits the answer,
 * then ends silently, hands a refusal to a handler, or yields a started event, awaits the run and
 * yields the finished one. Whether the user approved travels in the started event's data, where
 * approvedByUser reads it back.
 */
#include "features/agent/agent.h"

#include "logging/log_manager.h"
#include "runtime/service_registry.h"

namespace tavrolo::agent {

namespace {

constexpr const char *approvedByUserKey = "approvedByUser";

QCoro::Task<ToolApproval> askApproval(std::shared_ptr<ApprovalAsker> approvals, SSEEvent call)
{
    if (!approvals) {
        logging::getLogger().warning(QStringLiteral("Tool call refused, no one to approve it: ")
                                     + call.tool.value_or(QString()));
        // The default answer is refused but not stopped, so the reject handler still hears of the
        // call.
        co_return ToolApproval{};
    }
    co_return co_await approvals->askApproval(std::move(call));
}

} // namespace

QCoro::AsyncGenerator<SSEEvent> followAnnouncedCall(SSEEvent call,
                                                    std::shared_ptr<ApprovalAsker> approvals,
                                                    AnnouncedCallHandlers handlers)
{
    // The caller must pass a call that has an id; the optional is read without a test.
    const QString id = *call.toolCallId;
    const ToolApproval approval = co_await askApproval(std::move(approvals), call);
    // Tested before approved, because a stopped answer that is also unapproved would otherwise
    // reach reject.
    if (approval.stopped)
        co_return;
    if (!approval.approved) {
        handlers.reject(id, approval.userInstructions);
        co_return;
    }
    SSEEvent started{.type = SSEEventType::toolStarted,
                     .message = call.message,
                     .toolCallId = call.toolCallId,
                     .tool = call.tool,
                     .arguments = call.arguments,
                     .data = Json{{approvedByUserKey, approval.byUser}}};
    co_yield started;
    ToolExecutionResult result = co_await handlers.run(
        call.arguments.value_or(Json::object()), id, call.tool.value_or(QString()));
    // The reader must be done with started before it advances; finished takes over its fields,
    // approval flag included.
    SSEEvent finished = std::move(started);
    finished.type = SSEEventType::toolFinished;
    finished.toolResult = std::move(result);
    co_yield finished;
}

bool approvedByUser(const SSEEvent &started)
{
    if (!started.data || !started.data->is_object())
        return false;
    const auto found = started.data->find(approvedByUserKey);
    return found != started.data->end() && found->is_boolean() && found->get<bool>();
}

bool isAgentAvailable(runtime::ServiceRegistry &registry)
{
    return registry.isRegistered<Agent>();
}

} // namespace tavrolo::agent
