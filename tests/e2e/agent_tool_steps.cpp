/*
 * Runs assistant tools through the registered executor, waiting for each answer, and builds on
 * that a training template that cleans up after itself. The constructor creates the template,
 * schedule plans it by the id in the creation's answer, and the destructor undoes both through the
 * same tools. Check created() before calling schedule, which relies on that id. Failures are
 * reported in the returned result.
 */
#include "tests/e2e/agent_tool_steps.h"

#include "runtime/service_registry.h"
#include "support/await_task.h"

#include <chrono>

namespace tavrolo::e2e {

agent::AgentToolResult callRegisteredTool(const char *name, agent::ToolMap arguments)
{
    const auto executor = runtime::ServiceRegistry::instance().tryFind<agent::AgentToolExecutor>();
    if (!executor)
        return {.success = false, .error = QStringLiteral("no tool executor"), .data = {}};
    // A program run by run_code starts a process of its own: longer than a store's answer.
    return tavrolo::testing::awaitTask(executor->execute({.id = QStringLiteral("journey-call"),
                                                          .name = QString::fromUtf8(name),
                                                          .call = std::move(arguments)},
                                                         {}),
                                       std::chrono::seconds(60));
}

ToolMadeTempo::ToolMadeTempo(const QString &title)
{
    agent::ToolMap arguments = agent::ToolMap::parse(R"({"workoutType": "run",
        "structure": [{"name": "Tempo", "length": {"unit": "min", "value": 20}}]})");
    // Set on the parsed value, not spliced into the JSON text, so quotes in a title need no
    // escaping.
    arguments["title"] = title.toStdString();
    m_created = callRegisteredTool("create_training_template", std::move(arguments));
}

ToolMadeTempo::~ToolMadeTempo()
{
    // The session goes first, since it was planned from the template.
    if (m_sessionId)
        callRegisteredTool("delete_planned_session", {{"sessionId", *m_sessionId}});
    // A failed creation left no template and no id to delete by.
    if (m_created.success)
        callRegisteredTool("delete_training_template",
                           {{"templateId", m_created.data["templateId"]}});
}

agent::AgentToolResult ToolMadeTempo::schedule(QDate day)
{
    const agent::AgentToolResult scheduled = callRegisteredTool(
        "schedule_training_session",
        {{"templateId", m_created.data["templateId"]},
         {"scheduledDate",
          QString(day.toString(Qt::ISODate) + QStringLiteral("T07:00:00")).toStdString()}});
    // Only a session that was really planned is remembered for the destructor.
    if (scheduled.success)
        m_sessionId = scheduled.data["sessionId"];
    return scheduled;
}

} // namespace tavrolo::e2e
