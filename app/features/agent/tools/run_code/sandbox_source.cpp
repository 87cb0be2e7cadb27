#include "features/agent/tools/run_code/sandbox_source.h"

#include "local_agent_core/tool_aliases.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <vector>

namespace tavrolo::agent_tools {
namespace {

struct SandboxParameter
{
    const char *name;
    const char *type;
    bool required = false;
};

struct SandboxNamedTool
{
    const char *name;
    std::vector<SandboxParameter> parameters;
};

// The tools with named parameters, in the order their wrappers are written.
const std::vector<SandboxNamedTool> &sandboxNamedTools()
{
    static const std::vector<SandboxNamedTool> tools = [] {
        const std::vector<SandboxParameter> tagging{{"tagId", "String", true},
                                                    {"dates", "List<String>?"},
                                                    {"sessionIds", "List<String>?"},
                                                    {"templateIds", "List<String>?"}};
        return std::vector<SandboxNamedTool>{
            {"metric_query",
             {{"metrics", "List<String>", true},
              {"dateRange", "Map<String, dynamic>?"},
              {"filters", "List<Map<String, dynamic>>?"},
              {"rollupType", "String?"},
              {"rollupTimeframe", "String?"},
              {"limit", "int?"},
              {"orderBy", "String?"},
              {"orderDirection", "String?"}}},
            {"sqlite_query",
             {{"sql", "String", true},
              {"parameters", "List<dynamic>?"},
              {"skipValidation", "bool?"}}},
            {"list_metrics",
             {{"metric", "String?"},
              {"domain", "String?"},
              {"integration", "String?"},
              {"onlyAvailable", "bool?"},
              {"search", "String?"}}},
            {"list_tags", {}},
            {"create_tag",
             {{"name", "String", true}, {"color", "String?"}, {"integration", "String?"}}},
            {"assign_tag",
             [&] {
                 auto parameters = tagging;
                 parameters.push_back({"comment", "String?"});
                 return parameters;
             }()},
            {"remove_tag", tagging},
            {"get_planned_sessions", {{"startDate", "String?"}, {"endDate", "String?"}}},
            {"delete_planned_session", {{"sessionId", "String", true}}},
            {"delete_training_template", {{"templateId", "String", true}}},
            {"list_sport_types", {}},
            {"get_training_session", {{"sessionId", "String", true}}},
        };
    }();
    return tools;
}

// The tools that take one map, in the order their wrappers are written.
constexpr const char *sandboxMapTools[] = {
    "create_or_update_dashboard_widget",
    "create_training_template",
    "list_training_templates",
    "schedule_training_session",
    "list_scheduled_sessions",
};

const char *const sandboxPrelude = R"(class Logger {
  final Function _callback;
  Logger(this._callback);
  void log(dynamic message) => _callback(message == null ? 'null' : message.toString());
}

Logger logger = Logger((message) {});
Function _toolExecutor = (String toolName, Map<String, dynamic> args) async => null;
Function _visualizationCollector = (Map<String, dynamic> visualization) {};

void emit_visualization(Map<String, dynamic> visualization) {
  _visualizationCollector(visualization);
}

)";

const char *const sandboxEntry = R"(

dynamic runMain(dynamic logCallback, dynamic toolCallback, dynamic visualizationCallback) async {
  logger = Logger(logCallback);
  _toolExecutor = toolCallback;
  _visualizationCollector = visualizationCallback;
  return await main();
}
)";

QString namedToolWrapper(const QString &name, const std::vector<SandboxParameter> &parameters)
{
    const QString call = QStringLiteral("  return await _toolExecutor('") + name;
    if (parameters.empty())
        return QStringLiteral("Future<dynamic> ") + name + QStringLiteral("() async {\n") + call
               + QStringLiteral("', <String, dynamic>{});\n}\n");
    QString text = QStringLiteral("Future<dynamic> ") + name + QStringLiteral("({\n");
    for (const SandboxParameter &parameter : parameters)
        text += QStringLiteral("  ")
                + (parameter.required ? QStringLiteral("required ") : QString())
                + QString::fromLatin1(parameter.type) + u' ' + QString::fromLatin1(parameter.name)
                + QStringLiteral(",\n");
    text += QStringLiteral("}) async {\n  final args = <String, dynamic>{};\n");
    for (const SandboxParameter &parameter : parameters) {
        const QString key = QString::fromLatin1(parameter.name);
        const QString store = QStringLiteral("args['") + key + QStringLiteral("'] = ") + key + u';';
        if (parameter.required)
            text += QStringLiteral("  ") + store + u'\n';
        else
            text += QStringLiteral("  if (") + key + QStringLiteral(" != null) ") + store + u'\n';
    }
    return text + call + QStringLiteral("', args);\n}\n");
}

QString mapToolWrapper(const QString &name)
{
    return QStringLiteral("Future<dynamic> ") + name
           + QStringLiteral("(Map<String, dynamic> args) async {\n  return await _toolExecutor('")
           + name + QStringLiteral("', args);\n}\n");
}

QString toolWrappers()
{
    QString text;
    QSet<QString> written;
    for (const SandboxNamedTool &tool : sandboxNamedTools()) {
        for (const QString &name : agent_core::wrapperNamesFor(QString::fromLatin1(tool.name))) {
            if (written.contains(name))
                continue;
            written.insert(name);
            text += namedToolWrapper(name, tool.parameters) + u'\n';
        }
    }
    for (const char *tool : sandboxMapTools)
        text += mapToolWrapper(QString::fromLatin1(tool)) + u'\n';
    return text;
}

bool isDirectiveLine(const QString &line)
{
    static const QRegularExpression directive(
        QStringLiteral("^\\s*(import|library|part|export)\\s"));
    return directive.match(line).hasMatch();
}

bool isBlankOrComment(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QStringLiteral("//"));
}

} // namespace

SandboxSource wrapCodeWithBridges(const QString &code)
{
    const QStringList lines = code.split(u'\n');
    qsizetype first = -1;
    qsizetype end = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isBlankOrComment(lines[i])) {
            // Before the first directive a blank or comment stays with the code; after it,
            // it goes along with the directives.
            if (first >= 0)
                end = i + 1;
            continue;
        }
        if (!isDirectiveLine(lines[i]))
            break;
        if (first < 0)
            first = i;
        end = i + 1;
    }
    QString head;
    QString kept = code;
    if (first >= 0) {
        head = lines.mid(first, end - first).join(u'\n') + u'\n';
        kept = (lines.mid(0, first) + lines.mid(end)).join(u'\n');
    }
    const QString before = head + QString::fromUtf8(sandboxPrelude) + toolWrappers()
                           + QStringLiteral("\n// --- model code ---\n");
    return {before + kept + QString::fromUtf8(sandboxEntry), kept, int(before.count(u'\n'))};
}

} // namespace tavrolo::agent_tools
