/*
 * Wraps a tool's work so that an exception from it becomes a failure map the caller can read. The
 * overload taking a ToolWork binds the registry and hands over to the one taking a ToolHandler,
 * which runs the work, logs an error and answers through actionFailure.
 */
#include "features/agent/tools/tool_frame.h"

#include "common/json_text.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::agent_tools {

ToolMap failedToolResult(const QString &error, const QString &message)
{
    return ToolMap{
        {"success", false}, {"error", error.toStdString()}, {"message", message.toStdString()}};
}

ToolMap actionFailure(const ToolFrameTexts &texts, const QString &error)
{
    ToolMap answer = failedToolResult(
        error, QStringLiteral("Failed to ") + texts.action + QStringLiteral(": ") + error);
    // Added last, so a field here replaces one of the same name already in the failure map.
    for (const auto &field : texts.emptyFields.items())
        answer[field.key()] = field.value();
    return answer;
}

QCoro::Task<ToolMap> answerOrFailure(ToolFrameTexts texts, ToolMap arguments, ToolHandler body)
{
    // An empty calling text switches this log off. It has to run before the arguments are moved
    // into the body.
    if (!texts.calling.isEmpty())
        logging::getLogger().debug(texts.calling + QStringLiteral(" with args: ")
                                   + common::jsonValueText(arguments));
    // A co_await cannot stand in a handler, so the failure is answered after it.
    QString error;
    // Calling the body is inside the try as well, so a handler that throws before it returns a
    // task is also answered with a failure map.
    try {
        // Made before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
        auto running = body(std::move(arguments));
        co_return co_await std::move(running);
    } catch (...) {
        error = runtime::errorMessage();
        logging::getLogger().error(QStringLiteral("Error ") + texts.doing, error);
    }
    co_return actionFailure(texts, error);
}

// Not a coroutine itself: it returns the other overload's task. The lambda holds the registry by
// reference, so the registry must outlive that task.
QCoro::Task<ToolMap> answerOrFailure(ToolFrameTexts texts,
                                     ToolWork work,
                                     runtime::ServiceRegistry &registry,
                                     ToolMap arguments)
{
    return answerOrFailure(
        std::move(texts), std::move(arguments), [work, &registry](ToolMap given) {
            return work(registry, std::move(given));
        });
}

} // namespace tavrolo::agent_tools
