/*
 * Decides which data tools a script can reach, describes them for display and carries out the
 * calls a running script makes. One allow-list feeds the generated wrappers, the list of built-in
 * functions and the check in callScriptTool, so the three agree on what is offered. A call arrives
 * as a JSON array of name and arguments, is checked against the list and goes to the agent's tool
 * executor, whose data or error becomes the answer.
 */
#include "features/custom_scripting/script_tool_bridge.h"

#include "agent_core/tool_aliases.h"
#include "features/agent/tool_executor.h"
#include "features/agent/tools/script_tool_wrappers.h"

#include <QHash>

namespace tavrolo::custom_scripting {

const QSet<QString> &scriptToolAllowList()
{
    // Built once on first use, so the returned reference stays valid for later callers. Entries
    // must be canonical names, because callScriptTool looks a name up only after resolving its
    // alias.
    static const QSet<QString> tools{QStringLiteral("metric_query"),
                                     QStringLiteral("list_metrics"),
                                     QStringLiteral("list_tags"),
                                     QStringLiteral("create_tag"),
                                     QStringLiteral("assign_tag"),
                                     QStringLiteral("remove_tag"),
                                     QStringLiteral("list_sport_types"),
                                     QStringLiteral("get_training_session"),
                                     QStringLiteral("get_planned_sessions"),
                                     QStringLiteral("list_training_templates"),
                                     QStringLiteral("list_scheduled_sessions")};
    return tools;
}

QString scriptToolWrappers()
{
    return agent_tools::generateToolWrappers(scriptToolAllowList());
}

std::vector<ScriptBuiltInFunction> scriptBuiltInFunctions()
{
    std::vector<ScriptBuiltInFunction> functions{
        {QStringLiteral("logger.log(message)"),
         QStringLiteral("adds the message as a line of the run's logs")},
        {QStringLiteral("logger.logAll(messages)"),
         QStringLiteral("adds each message of the list as a line")},
        {QStringLiteral("logger.logWithLabel(label, message)"),
         QStringLiteral("adds \"label: message\" as a line")},
    };
    for (const agent_tools::ScriptToolSchema &tool : agent_tools::namedArgumentTools()) {
        if (!scriptToolAllowList().contains(tool.name))
            continue;
        QStringList parameters;
        // A required String "from" and an optional int "limit" come out as "{required String from,
        // int limit}"; a tool without parameters gets no braces at all.
        for (const agent_tools::ScriptToolParameter &parameter : tool.parameters)
            parameters << (parameter.required ? QStringLiteral("required ") : QString())
                              + parameter.type + u' ' + parameter.name;
        const QString arguments =
            parameters.isEmpty() ? QString() : u'{' + parameters.join(QStringLiteral(", ")) + u'}';
        functions.push_back(
            {QStringLiteral("await ") + tool.name + u'(' + arguments + u')', tool.description});
    }
    // The tools that take one map of arguments, as the agent's tools of the same name do.
    static const QHash<QString, QString> mapToolDescriptions{
        {QStringLiteral("list_training_templates"), QStringLiteral("Get the training templates")},
        {QStringLiteral("list_scheduled_sessions"),
         QStringLiteral("Get the scheduled training sessions")}};
    for (const QString &tool : agent_tools::mapArgumentTools()) {
        if (!scriptToolAllowList().contains(tool))
            continue;
        // A map tool on the allow-list but absent from the hash above is still listed, with an
        // empty description, so a new one needs an entry in both places.
        functions.push_back(
            {QStringLiteral("await ") + tool + QStringLiteral("(Map<String, dynamic> args)"),
             mapToolDescriptions.value(tool)});
    }
    return functions;
}

QCoro::Task<scripting::HostAnswer>
callScriptTool(std::shared_ptr<agent::AgentToolExecutor> executor, nlohmann::ordered_json arguments)
{
    using Json = nlohmann::ordered_json;
    // A malformed call, not an array or with fewer than two elements, is answered with null rather
    // than failing the run.
    if (!arguments.is_array() || arguments.size() < 2)
        co_return Json(nullptr);
    // No conditional expressions of temporaries here: g++ 12 destroys them early in coroutines.
    QString name;
    if (arguments[0].is_string())
        name = QString::fromStdString(arguments[0].get<std::string>());
    // This comes before the allow-list check, so without an executor even a name off the list gets
    // this message.
    if (!executor)
        co_return Json(std::string("Error: Data tools not available in this context."));
    // Arguments that are not an object are dropped and the tool runs with an empty object.
    Json toolArguments = Json::object();
    if (arguments[1].is_object())
        toolArguments = arguments[1];
    // The alias is resolved for this check only; the executor and the messages get the name as the
    // script wrote it. A name that was not a string is empty by now and is looked up like any
    // other.
    if (!scriptToolAllowList().contains(agent_core::toCanonicalToolName(name))) {
        const QString refusal = QStringLiteral("Error: Tool \"") + name
                                + QStringLiteral("\" is not available in custom scripts.");
        co_return Json(refusal.toStdString());
    }
    // Under "arguments", so an argument of that name is not taken for the whole call. Built
    // before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    agent::AgentToolCall call{.id = {}, .name = name, .call = Json::object()};
    call.call["arguments"] = std::move(toolArguments);
    auto running = executor->execute(std::move(call), agent::ToolOverrides{});
    const agent::AgentToolResult outcome = co_await std::move(running);
    // Unlike the refusals above, which the script receives as ordinary text values, a tool that
    // ran and failed is returned as a Failure of the call.
    if (!outcome.success) {
        co_return common::Failure{QStringLiteral("Tool ") + name + QStringLiteral(" failed: ")
                                  + outcome.error};
    }
    co_return outcome.data;
}

} // namespace tavrolo::custom_scripting
