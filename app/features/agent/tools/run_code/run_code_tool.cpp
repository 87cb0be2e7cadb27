/*
 * Answers a call that carries a program: checks the "code" argument, runs it in a
 * SandboxedCodeExecutor made for that call, and reports the run as a map. Bad arguments and
 * standard exceptions go through failureMap, completed runs through resultMap, so the caller gets
 * a map with "success" in both cases.
 */
#include "features/agent/tools/run_code/run_code_tool.h"

#include "interpreter/sandbox/sandbox_messages.h"
#include "logging/log_manager.h"

#include <QCoreApplication>

namespace tavrolo::agent_tools {
namespace {

using nlohmann::ordered_json;

// Has the empty lists a reader may loop over, but no "result" or "structured_errors", which only
// resultMap supplies.
ordered_json failureMap(const QString &error)
{
    return {{"success", false},
            {"error", error.toStdString()},
            {"logs", ordered_json::array()},
            {"tool_calls", ordered_json::array()},
            {"visualizations", ordered_json::array()},
            {"errors", {error.toStdString()}}};
}

ordered_json resultMap(const CodeExecutionResult &run)
{
    ordered_json charts = ordered_json::array();
    for (const ordered_json &chart : run.visualizations)
        charts.push_back(chart);
    ordered_json map = {{"success", run.errors.isEmpty()},
                        {"result", run.returnValue.value_or(ordered_json())},
                        {"logs", textListJson(run.logs)},
                        {"tool_calls", run.toolCallsJson()},
                        {"visualizations", std::move(charts)},
                        {"errors", textListJson(run.errors)},
                        {"structured_errors", run.structuredErrorsJson()}};
    // The joined text is added only when there are errors, so "error" is absent from a successful
    // run, not null.
    if (!run.errors.isEmpty())
        map["error"] = run.errors.join(u'\n').toStdString();
    return map;
}

} // namespace

QString defaultSandboxProgram()
{
    return QCoreApplication::applicationDirPath() + u'/'
           + QString::fromLatin1(sandbox::programName);
}

// Both parameters are taken by value, so they live in the coroutine's frame across the wait, and
// the iterator into `arguments` stays valid.
QCoro::Task<agent::ToolMap> runCodeTool(SandboxedCodeExecutorParts parts, agent::ToolMap arguments)
{
    try {
        const auto code = arguments.is_object() ? arguments.find("code") : arguments.end();
        const bool present = arguments.is_object() && code != arguments.end() && !code->is_null();
        // A missing or null "code" passes this test and is refused below as empty text. Another
        // type is refused here by name: the number 5 gives "type 'number' is not a subtype of type
        // 'String?' in type cast".
        if (present && !code->is_string())
            co_return failureMap(
                QStringLiteral("type '") + QString::fromUtf8(code->type_name())
                + QStringLiteral("' is not a subtype of type 'String?' in type cast"));
        const QString text = present ? QString::fromStdString(code->get<std::string>()) : QString();
        if (text.trimmed().isEmpty())
            co_return failureMap(QStringLiteral("Invalid argument(s): code parameter is required"));
        logging::getLogger().debug(QStringLiteral("Executing run_code_tool with ")
                                   + QString::number(text.size())
                                   + QStringLiteral(" chars of code"));
        SandboxedCodeExecutor executor(std::move(parts));
        const CodeExecutionResult run = co_await executor.execute(text);
        // Errors reported by the program's run arrive inside the result and are handled here; the
        // catch below is for exceptions thrown while preparing or executing it.
        co_return resultMap(run);
    } catch (const std::exception &error) {
        const QString text = QString::fromLocal8Bit(error.what());
        logging::getLogger().error(QStringLiteral("Error in run_code_tool"), text);
        co_return failureMap(text);
    }
}

} // namespace tavrolo::agent_tools
