#include "agent_core/advertisement/tool_advertisement.h"

#include "agent_core/local_tool_registry.h"
#include "agent_core/query_classifier.h"
#include "agent_core/tool_aliases.h"
#include "agent_core/tool_host.h"
#include "agent_core/tool_schema_converter.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tavrolo::agent_core {

namespace {

constexpr std::array toolIntentWords{
    "activity",  "average",  "best",     "calories", "calendar",  "chart",     "compare", "cycling",
    "dashboard", "data",     "distance", "duration", "fitness",   "graph",     "heart",   "hr",
    "hrv",       "load",     "longest",  "metric",   "oura",      "pace",      "planned", "plot",
    "polar",     "recovery", "run",      "running",  "schedule",  "session",   "sleep",   "steps",
    "stress",    "template", "training", "trend",    "visualize", "visualise", "widget",  "workout",
    "workouts",  "today",    "week",     "month",    "year"};

QStringList
routedNames(const QString &text, const QString &lower, const std::vector<MCPTool> &tools)
{
    if (containsAnyOf(
            lower, {"graph", "chart", "plot", "visualize", "visualise", "widget", "dashboard"})) {
        QStringList names;
        if (lower.contains(QLatin1String("dashboard")))
            names.append(QStringLiteral("create_or_update_dashboard_widget"));
        return names << QStringLiteral("metric_query") << QStringLiteral("list_metrics");
    }
    if (containsAnyOf(lower,
                      {"template",
                       "workout plan",
                       "training plan",
                       "create a workout",
                       "create workout",
                       "build a workout",
                       "create 3",
                       "create three"}))
        return {QStringLiteral("create_training_template"),
                QStringLiteral("list_training_templates"),
                QStringLiteral("schedule_training_session")};
    if (LocalQueryClassifier().isRunCodeRequest(text))
        return {QStringLiteral("run_code"),
                QStringLiteral("metric_query"),
                QStringLiteral("list_metrics")};
    if (containsAnyOf(lower,
                      {"available metric",
                       "which metric",
                       "what metric",
                       "metric key",
                       "fields",
                       "variables"}))
        return {QStringLiteral("list_metrics"), QStringLiteral("metric_query")};
    if (containsAnyOf(lower, {"planned", "upcoming", "scheduled", "schedule", "calendar"})) {
        QStringList names;
        if (containsAnyOf(
                lower,
                {"calendar item", "calendar items", "create", "plan", "workout", "training"}))
            names << QStringLiteral("create_training_template")
                  << QStringLiteral("list_training_templates");
        return names << QStringLiteral("get_planned_sessions")
                     << QStringLiteral("list_scheduled_sessions")
                     << QStringLiteral("schedule_training_session");
    }
    const bool hasMetricQuery = std::any_of(tools.begin(), tools.end(), [](const MCPTool &tool) {
        return tool.name == QLatin1String("metric_query");
    });
    if (hasMetricQuery)
        return {QStringLiteral("metric_query"), QStringLiteral("list_metrics")};
    return {};
}

bool isPlanTool(const QString &name)
{
    return name == QLatin1String("todo_write") || name == QLatin1String("todo_read");
}

QString blankless(const std::optional<QString> &content)
{
    return content && !content->trimmed().isEmpty() ? *content : QString();
}

} // namespace

QStringList toolSelectionMessages(const QString &userMessage,
                                  const std::vector<LLMMessage> &history)
{
    QStringList texts;
    for (const LLMMessage &message : history) {
        if (message.role != LLMRole::user)
            continue;
        if (const QString content = blankless(message.content); !content.isEmpty())
            texts.append(content);
    }
    texts.append(userMessage);
    return texts;
}

std::vector<MCPTool> selectToolsForMessages(const QStringList &texts,
                                            const std::vector<MCPTool> &tools,
                                            bool workaroundsOn)
{
    std::vector<MCPTool> selected;
    QSet<QString> added;
    for (const QString &text : texts) {
        const std::vector<MCPTool> candidates =
            workaroundsOn ? prioritizeOnDeviceTools(text, tools) : tools;
        for (const MCPTool &tool : candidates) {
            if (isPlanTool(tool.name) || added.contains(tool.name))
                continue;
            added.insert(tool.name);
            selected.push_back(tool);
        }
    }
    return selected;
}

std::vector<MCPTool> prioritizeOnDeviceTools(const QString &text, const std::vector<MCPTool> &tools)
{
    const QString lower = text.toLower();
    if (!hasToolIntent(lower))
        return {};
    if (tools.size() <= 1)
        return tools;
    std::vector<MCPTool> routed;
    QSet<QString> taken;
    for (const QString &name : routedNames(text, lower, tools)) {
        const auto found = std::find_if(
            tools.begin(), tools.end(), [&name](const MCPTool &tool) { return tool.name == name; });
        if (found != tools.end() && !taken.contains(name)) {
            taken.insert(name);
            routed.push_back(*found);
        }
    }
    if (routed.empty())
        routed.push_back(tools.front());
    return routed;
}

bool hasToolIntent(const QString &lowerText)
{
    return std::any_of(
        toolIntentWords.begin(), toolIntentWords.end(), [&lowerText](const char *word) {
            return lowerText.contains(QLatin1String(word));
        });
}

QString messageWithRecentContext(const QString &userMessage, const std::vector<LLMMessage> &history)
{
    std::vector<const LLMMessage *> spoken;
    for (const LLMMessage &message : history) {
        if (message.role == LLMRole::user || message.role == LLMRole::assistant)
            spoken.push_back(&message);
    }
    QStringList recent;
    const std::size_t from = spoken.size() > 4 ? spoken.size() - 4 : 0;
    for (std::size_t i = from; i < spoken.size(); ++i) {
        if (const QString content = blankless(spoken[i]->content); !content.isEmpty())
            recent.append(content);
    }
    if (recent.isEmpty())
        return userMessage;
    return recent.join(QLatin1Char('\n')) + QLatin1Char('\n') + userMessage;
}

bool messageHasWidgetAttachment(const QString &userMessage)
{
    static const QString opening = QStringLiteral("<user_attached_context>");
    static const QString closing = QStringLiteral("</user_attached_context>");
    static const QRegularExpression widgetType(QStringLiteral(R"("type"\s*:\s*"widget")"));
    const qsizetype start = userMessage.indexOf(opening);
    if (start < 0)
        return false;
    const qsizetype end = userMessage.indexOf(closing, start + opening.size());
    if (end < 0)
        return false;
    return widgetType.match(QStringView(userMessage).mid(start, end - start)).hasMatch();
}

LocalToolAdvertiser::LocalToolAdvertiser(std::shared_ptr<LocalAgentToolHost> host,
                                         std::shared_ptr<LocalToolRegistry> registry,
                                         bool workaroundsOn,
                                         bool simplifyToolSchemas)
    : m_host(std::move(host))
    , m_registry(registry ? std::move(registry) : std::make_shared<LocalToolRegistry>())
    , m_workaroundsOn(workaroundsOn)
    , m_simplifyToolSchemas(simplifyToolSchemas)
{}

const std::vector<MCPTool> &LocalToolAdvertiser::loadedTools()
{
    if (!m_loaded) {
        const QStringList registered = m_host->registeredToolNames();
        std::vector<MCPTool> hosted;
        for (MCPTool &tool : m_registry->getAllTools()) {
            if (registered.contains(tool.name))
                hosted.push_back(std::move(tool));
        }
        m_loaded = filterModelFacingTools(hosted, [](const MCPTool &tool) { return tool.name; });
    }
    return *m_loaded;
}

ToolSelection LocalToolAdvertiser::selectTools(const QString &userMessage,
                                               const std::vector<LLMMessage> &history)
{
    const std::vector<MCPTool> &tools = loadedTools();
    const std::vector<MCPTool> selected =
        selectToolsForMessages(toolSelectionMessages(userMessage, history), tools, m_workaroundsOn);
    ToolSelection selection;
    selection.advertised = ToolSchemaConverter::toOnDeviceTools(selected, m_simplifyToolSchemas);
    for (const MCPTool &tool : tools)
        selection.schemas[tool.name] = tool.inputSchema.toJson();
    selection.loadedCount = tools.size();
    selection.selectedCount = selected.size();
    selection.toolIntent = hasToolIntent(messageWithRecentContext(userMessage, history).toLower());
    return selection;
}

} // namespace tavrolo::agent_core
