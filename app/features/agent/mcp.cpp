/*
 * Finds a tool's handler by name, awaits it and turns whatever comes back, be it a value, a
 * reported failure or an exception, into one ToolExecutionResult. A call goes from execute through
 * runHandler to resultOf, which picks reportedFailure or successfulResult. The last step moves the
 * call's arguments and id into the result, so code that still reads them, such as logging, has to
 * run before that. The registry's list is read only before the handler starts.
 */
#include "features/agent/mcp.h"

#include "common/json_member.h"
#include "common/json_text.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::agent {

namespace {

const QString runCodeTool = QStringLiteral("run_code");

// Lets callers skip building debug text, such as serialised arguments, that the logger would drop.
bool logsDebug()
{
    return logging::getLogger().minimumLevel() <= logging::LogLevel::Debug;
}

ToolExecutionResult failedResult(ToolCall call, QString error)
{
    return {.toolName = std::move(call.toolName),
            .result = {},
            .error = std::move(error),
            .timestamp = common::DateTime::now(),
            .metadata = std::nullopt,
            .arguments = std::move(call.arguments),
            .toolCallId = std::move(call.toolCallId)};
}

/// The "metadata" entry of a handler's map; none when it is missing or null. Throws when it
/// is anything but a map, which fails the call.
std::optional<ToolMap> metadataEntry(const ToolMap &value)
{
    const auto *metadata = common::presentJsonMember(value, "metadata");
    if (!metadata)
        return std::nullopt;
    if (!metadata->is_object())
        throw std::runtime_error("the \"metadata\" entry is not a map");
    return *metadata;
}

// Keeps the handler's error text as it is, without the prefix runHandler gives to exceptions. The
// handler's own metadata survives for any tool, but its value is kept for run_code alone; for
// other tools the result stays empty.
ToolExecutionResult
reportedFailure(ToolMap value, std::optional<ToolMap> metadataMap, QString error, ToolCall call)
{
    logging::getLogger().error(QStringLiteral("MCP tool ") + call.toolName
                               + QStringLiteral(" failed: ") + error);
    ToolMap metadata = std::move(metadataMap).value_or(ToolMap::object());
    ToolMap result;
    // The code tool's envelope carries what the model needs to fix its program.
    if (call.toolName == runCodeTool) {
        // Encoded from the value before the next statement moves it away.
        metadata["run_code_result"] = ToolExecutionResult::makeJsonEncodable(value);
        result = std::move(value);
    }
    ToolExecutionResult failed = failedResult(std::move(call), std::move(error));
    failed.result = std::move(result);
    // An empty map leaves the field unset, so a reader finds either no metadata or a map with
    // entries.
    if (!metadata.empty())
        failed.metadata = std::move(metadata);
    return failed;
}

void logArgumentKeys(const ToolCall &call)
{
    if (!logsDebug())
        return;
    QStringList keys;
    // Arguments that are not a map are logged as an empty list.
    if (call.arguments.is_object()) {
        for (const auto &[key, entry] : call.arguments.items())
            keys << QString::fromStdString(key);
    }
    logging::getLogger().debug(QStringLiteral("MCP tool ") + call.toolName
                               + QStringLiteral(" result created with arguments: [")
                               + keys.join(QStringLiteral(", ")) + QLatin1Char(']'));
}

ToolExecutionResult successfulResult(ToolMap value, std::optional<ToolMap> metadata, ToolCall call)
{
    logging::getLogger().debug(QStringLiteral("MCP tool ") + call.toolName
                               + QStringLiteral(" executed successfully"));
    ToolMap result;
    // Unwraps the handler's envelope: {"data": [1, 2], "metadata": {}} gives the result [1, 2]. A
    // map without "data", or a value that is not a map, becomes the result whole; end() stands for
    // both cases.
    const auto data = value.is_object() ? value.find("data") : value.end();
    if (data != value.end())
        result = std::move(*data);
    else
        result = std::move(value);
    // Has to come before the arguments are moved into the result below.
    logArgumentKeys(call);
    ToolExecutionResult succeeded{.toolName = call.toolName,
                                  .result = std::move(result),
                                  .error = std::nullopt,
                                  .timestamp = common::DateTime::now(),
                                  .metadata = std::move(metadata),
                                  .arguments = std::move(call.arguments),
                                  .toolCallId = std::move(call.toolCallId)};
    return succeeded;
}

/// Throws only before it takes anything from the call, which then still holds the arguments
/// for the error result.
ToolExecutionResult resultOf(ToolMap value, ToolCall &call)
{
    // Both lookups run before either branch, so malformed metadata throws even when the handler
    // reported a failure, and the call then fails with the metadata problem instead of the
    // handler's own error.
    std::optional<QString> error = reportedToolFailure(value);
    std::optional<ToolMap> metadata =
        value.is_object() ? metadataEntry(value) : std::optional<ToolMap>();
    if (error)
        return reportedFailure(
            std::move(value), std::move(metadata), std::move(*error), std::move(call));
    return successfulResult(std::move(value), std::move(metadata), std::move(call));
}

std::optional<ToolHandler> overrideOf(const std::optional<ToolOverrides> &overrides,
                                      const QString &name)
{
    if (!overrides)
        return std::nullopt;
    const auto found = overrides->find(name);
    if (found == overrides->end())
        return std::nullopt;
    return found->second;
}

// Holds everything it needs by value: the registry may be gone when the handler finishes.
QCoro::Task<ToolExecutionResult> runHandler(ToolHandler handler, ToolCall call)
{
    QString failure;
    try {
        // The handler lives in this coroutine's frame until the await ends, which a lambda with
        // captures needs. The call's arguments are not moved out here, because both the success
        // and the error result carry them.
        ToolMap value = co_await handler(toolCallArguments(call.arguments));
        // Inside the try, so that an exception from reading the envelope also becomes an error
        // result.
        co_return resultOf(std::move(value), call);
    } catch (...) {
        // Read inside the catch block, while the exception is still the current one.
        failure = runtime::errorMessage();
    }
    const QString error =
        QStringLiteral("Error executing tool ") + call.toolName + QStringLiteral(": ") + failure;
    logging::getLogger().error(error, failure);
    co_return failedResult(std::move(call), error);
}

} // namespace

void MCP::registerTool(const QString &name, ToolHandler handler)
{
    // A linear scan over a vector, because registeredTools reports the order of registration.
    // Registering a, b and then a again leaves a, b, with the new handler for a.
    for (auto &[registered, existing] : m_tools) {
        if (registered == name) {
            existing = std::move(handler);
            return;
        }
    }
    m_tools.emplace_back(name, std::move(handler));
}

QStringList MCP::registeredTools() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(m_tools.size()));
    for (const auto &[name, handler] : m_tools)
        names << name;
    return names;
}

std::optional<ToolHandler> MCP::getTool(const QString &name) const
{
    for (const auto &[registered, handler] : m_tools) {
        if (registered == name)
            return handler;
    }
    return std::nullopt;
}

// An override wins over the registered handler and also works for a name that was never
// registered. When neither exists, the call fails without running anything.
QCoro::Task<ToolExecutionResult> MCP::execute(ToolCall call,
                                              std::optional<ToolOverrides> toolOverrides)
{
    const QString name = call.toolName;
    if (logsDebug())
        logging::getLogger().debug(QStringLiteral("Executing MCP tool: ") + name
                                   + QStringLiteral(" with args: ")
                                   + common::jsonValueText(call.arguments));
    std::optional<ToolHandler> handler;
    if (const auto override = overrideOf(toolOverrides, name)) {
        handler = *override;
        logging::getLogger().debug(QStringLiteral("Using override for tool: ") + name);
    } else {
        // A copy of the handler, so the running call no longer depends on m_tools.
        handler = getTool(name);
    }
    if (!handler) {
        QString error = QStringLiteral("Unknown tool: ") + name;
        logging::getLogger().error(error);
        co_return failedResult(std::move(call), std::move(error));
    }
    co_return co_await runHandler(std::move(*handler), std::move(call));
}

// Adapts the assistant's call type to the other overload and narrows the answer: metadata,
// timestamp and call id are not passed on, and a missing error becomes an empty string.
QCoro::Task<AgentToolResult> MCP::execute(AgentToolCall call, ToolOverrides overrides)
{
    // An empty id becomes no id at all; it is tested before it is moved.
    ToolCall toolCall{.toolName = std::move(call.name),
                      .arguments = std::move(call.call),
                      .toolCallId = call.id.isEmpty() ? std::nullopt
                                                      : std::optional<QString>(std::move(call.id))};
    ToolExecutionResult result = co_await execute(std::move(toolCall), std::move(overrides));
    co_return AgentToolResult{.success = result.success(),
                              .error = result.error.value_or(QString()),
                              .data = std::move(result.result)};
}

} // namespace tavrolo::agent
