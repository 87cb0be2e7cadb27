#include "script_programs.h"

#include "interpreter/leading_directives.h"

#include <vector>

namespace tavrolo::interpreter::testing {
namespace {

struct Parameter
{
    const char *name;
    const char *type;
    bool required = false;
};

struct NamedTool
{
    const char *name;
    std::vector<Parameter> parameters;
};

// The wrapper names in the order the evaluator writes them, each alias after its tool.
const std::vector<NamedTool> &userScriptTools()
{
    static const std::vector<NamedTool> tools = [] {
        const std::vector<Parameter> metricQuery{{"metrics", "List<String>", true},
                                                 {"dateRange", "Map<String, dynamic>?"},
                                                 {"filters", "List<Map<String, dynamic>>?"},
                                                 {"rollupType", "String?"},
                                                 {"rollupTimeframe", "String?"},
                                                 {"limit", "int?"},
                                                 {"orderBy", "String?"},
                                                 {"orderDirection", "String?"}};
        const std::vector<Parameter> listMetrics{{"metric", "String?"},
                                                 {"domain", "String?"},
                                                 {"integration", "String?"},
                                                 {"onlyAvailable", "bool?"},
                                                 {"search", "String?"}};
        const std::vector<Parameter> tagging{{"tagId", "String", true},
                                             {"dates", "List<String>?"},
                                             {"sessionIds", "List<String>?"},
                                             {"templateIds", "List<String>?"},
                                             {"plannedSessionIds", "List<String>?"}};
        const std::vector<Parameter> planned{{"startDate", "String?"}, {"endDate", "String?"}};
        const std::vector<Parameter> session{{"sessionId", "String", true}};
        return std::vector<NamedTool>{
            {"metric_query", metricQuery},
            {"tavrolo_query", metricQuery},
            {"list_metrics", listMetrics},
            {"get_users_metrics", listMetrics},
            {"list_tags", {}},
            {"get_users_tags", {}},
            {"create_tag",
             {{"name", "String", true}, {"color", "String?"}, {"integration", "String?"}}},
            {"assign_tag", tagging},
            {"remove_tag", tagging},
            {"untag", tagging},
            {"get_planned_sessions", planned},
            {"list_sport_types", {}},
            {"get_users_sport_types", {}},
            {"get_training_session", session},
            {"get_training_session_by_id", session},
        };
    }();
    return tools;
}

QString namedWrapper(const NamedTool &tool)
{
    const QString name = QString::fromLatin1(tool.name);
    if (tool.parameters.empty()) {
        return QStringLiteral("Future<dynamic> ") + name + QStringLiteral("() async {\n")
               + QStringLiteral("  return await _toolExecutor('") + name
               + QStringLiteral("', <String, dynamic>{});\n}\n");
    }
    QString text = QStringLiteral("Future<dynamic> ") + name + QStringLiteral("({\n");
    for (const Parameter &parameter : tool.parameters) {
        text += QStringLiteral("  ")
                + (parameter.required ? QStringLiteral("required ") : QString())
                + QString::fromLatin1(parameter.type) + u' ' + QString::fromLatin1(parameter.name)
                + QStringLiteral(",\n");
    }
    text += QStringLiteral("}) async {\n  final args = <String, dynamic>{};\n");
    for (const Parameter &parameter : tool.parameters) {
        const QString parameterName = QString::fromLatin1(parameter.name);
        const QString store = QStringLiteral("args['") + parameterName + QStringLiteral("'] = ")
                              + parameterName + u';';
        text += parameter.required ? QString(QStringLiteral("  ") + store + u'\n')
                                   : QString(QStringLiteral("  if (") + parameterName
                                             + QStringLiteral(" != null) ") + store + u'\n');
    }
    return text + QStringLiteral("  return await _toolExecutor('") + name
           + QStringLiteral("', args);\n}\n");
}

QString mapWrapper(const char *tool)
{
    const QString name = QString::fromLatin1(tool);
    return QStringLiteral("Future<dynamic> ") + name
           + QStringLiteral("(Map<String, dynamic> args) async {\n  return await _toolExecutor('")
           + name + QStringLiteral("', args);\n}\n");
}

const char *const userScriptPreludeText = R"(class Logger {
  final void Function(String) _callback;

  Logger(this._callback);

  void log(dynamic message) {
    _callback(message == null ? 'null' : message.toString());
  }

  void logAll(List<dynamic> messages) {
    for (final message in messages) {
      log(message);
    }
  }

  void logWithLabel(String label, dynamic message) {
    _callback('$label: ${message == null ? 'null' : message.toString()}');
  }
}

Logger logger = Logger((String message) {});
dynamic Function(String, Map<String, dynamic>) _toolExecutor =
    (String name, Map<String, dynamic> args) {};

)";

const char *const userScriptText = R"(// Training load of a day with its seven-day trend.
Map<String, dynamic> daily_load(List<Map<String, dynamic>> days) {
  const zones = <String, double>{'easy': 1.0, 'steady': 1.5, 'hard': 2.5};
  final results = <Map<String, dynamic>>[];
  double acute = 0.0;
  var chronic = 0.0;
  int streak = 0;
  String? lastDate;
  for (var i = 0; i < days.length; i++) {
    final day = days[i];
    final minutes = (day['duration_minutes'] as num?) ?? 0;
    final zone = day['zone'] as String? ?? 'easy';
    final factor = zones[zone] ?? 1.0;
    final load = minutes * factor;
    acute = acute + (load - acute) / 7;
    chronic += (load - chronic) / 42;
    if (load > 0) {
      streak++;
    } else {
      streak = 0;
    }
    switch (zone) {
      case 'hard':
        logger.logWithLabel('hard day', day['date']);
        break;
      case 'steady':
      case 'easy':
        break;
      default:
        logger.log('unknown zone $zone');
    }
    lastDate = day['date']?.toString();
    results.add({
      'date': lastDate,
      'load': load,
      'acute': acute,
      'chronic': chronic,
      'form': chronic - acute,
      if (streak > 3) 'streak': streak,
    });
  }
  final recent = [
    for (final row in results)
      if ((row['load'] as num) > 0) row['load'],
  ];
  final total = recent.fold<double>(0.0, (sum, value) => sum + (value as num));
  final average = recent.isEmpty ? 0.0 : total / recent.length;
  final labels = results.map((row) => '${row['date']}: ${(row['form'] as double).toStringAsFixed(1)}').toList();
  logger.logAll(labels);
  var ratio = chronic == 0 ? null : acute / chronic;
  ratio ??= 0.0;
  final flags = <String>{};
  if (ratio > 1.5) flags.add('spike');
  if (ratio < 0.8 && streak == 0) flags.add('detraining');
  try {
    final peak = results.map((row) => row['load'] as num).reduce((a, b) => a > b ? a : b);
    logger.log('peak $peak');
  } on StateError catch (e) {
    logger.log('no days: $e');
  } catch (e, stack) {
    logger.log('failed: $e\n$stack');
    rethrow;
  } finally {
    logger.log('done');
  }
  outer:
  for (final row in results) {
    for (final key in row.keys) {
      if (key == 'streak') {
        logger.log('streak found');
        break outer;
      }
      if (key.startsWith('_')) continue;
    }
  }
  int counter = 0;
  while (counter < 3) {
    counter += 1;
  }
  do {
    counter--;
  } while (counter > 0);
  final buffer = StringBuffer()
    ..write('acute ')
    ..write(acute.round())
    ..write(', chronic ')
    ..write(chronic.round());
  final trend = ratio! > 1 ? 'rising' : (ratio < 1 ? 'falling' : 'flat');
  final bits = (streak << 2) | (counter & 3) ^ ~0;
  final whole = total ~/ 7;
  final rest = -total % 7;
  final typed = results is List<Map<String, dynamic>> && results is! List<int>;
  return <String, dynamic>{
    'acute_load': acute,
    'chronic_load': chronic,
    'ratio': ratio,
    'trend': trend,
    'average': average,
    'flags': flags.toList(),
    'summary': buffer.toString(),
    'weeks': whole,
    'rest': rest,
    'bits': bits,
    'typed': typed,
    'last': lastDate ?? 'none',
    ...{'days': results.length},
  };
}
)";

const char *const userScriptEntryText = R"(Future<dynamic> daily_load_with_logs(
    dynamic logCallback, dynamic toolCallback, dynamic historicalData) async {
  logger = Logger(logCallback);
  _toolExecutor = toolCallback;
  var result = daily_load(historicalData);
  if (result is Future) {
    result = await result;
  }
  return result;
}
)";

const char *const sandboxPreludeText = R"(class Logger {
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

const char *const sandboxModelCode = R"(Future<Map<String, dynamic>> main() async {
  final rows = await metric_query(
    metrics: ['hrv_rmssd', 'resting_hr'],
    dateRange: {'start': '2024-01-01', 'end': '2024-03-31'},
    rollupType: 'avg',
  ) as List;
  final values = <double>[];
  for (final row in rows) {
    final value = (row as Map)['hrv_rmssd'] as num?;
    if (value == null) continue;
    values.add(value.toDouble());
  }
  final mean = values.isEmpty ? 0 : values.reduce((a, b) => a + b) / values.length;
  final spread = values.isEmpty
      ? 0
      : sqrt(values.map((v) => pow(v - mean, 2)).reduce((a, b) => a + b) / values.length);
  logger.log('mean ${mean.toStringAsFixed(1)} ± ${spread.toStringAsFixed(1)}');
  final encoded = jsonEncode({'mean': mean});
  emit_visualization({
    'type': 'line',
    'title': 'HRV',
    'data': [for (var i = 0; i < values.length; i++) {'x': i, 'y': values[i]}],
  });
  final tag = await create_tag(name: 'low hrv', color: '#ff0000');
  await untag(tagId: tag['tagId'] as String, dates: ['2024-01-02']);
  return {'mean': mean, 'spread': spread, 'json': encoded, 'count': values.length};
}
)";

const char *const sandboxEntryText = R"(
dynamic runMain(dynamic logCallback, dynamic toolCallback, dynamic visualizationCallback) async {
  logger = Logger(logCallback);
  _toolExecutor = toolCallback;
  _visualizationCollector = visualizationCallback;
  return await main();
}
)";

} // namespace

SandboxSource sandboxSource(const QString &script)
{
    const auto [head, code] = splitLeadingDirectives(script);
    const QString before = head + sandboxPrelude();
    return {before + code + u'\n' + sandboxEntry(), before.count(u'\n')};
}

QString userScriptPrelude()
{
    QString text = QString::fromUtf8(userScriptPreludeText);
    for (const NamedTool &tool : userScriptTools())
        text += namedWrapper(tool) + u'\n';
    for (const char *tool : {"list_training_templates", "list_scheduled_sessions"})
        text += mapWrapper(tool) + u'\n';
    return text;
}

QString userScript()
{
    return QString::fromUtf8(userScriptText);
}

QString userScriptProgram()
{
    return userScriptPrelude() + u'\n' + userScript() + u'\n'
           + QString::fromUtf8(userScriptEntryText);
}

QString sandboxPrelude()
{
    QString text = QString::fromUtf8(sandboxPreludeText);
    std::vector<NamedTool> tools = userScriptTools();
    tools.insert(tools.begin() + 2,
                 NamedTool{"sqlite_query",
                           {{"sql", "String", true},
                            {"parameters", "List<dynamic>?"},
                            {"skipValidation", "bool?"}}});
    tools.push_back({"delete_planned_session", {{"sessionId", "String", true}}});
    tools.push_back({"delete_training_template", {{"templateId", "String", true}}});
    for (const NamedTool &tool : tools)
        text += namedWrapper(tool) + u'\n';
    for (const char *tool : {"create_or_update_dashboard_widget",
                             "create_training_template",
                             "list_training_templates",
                             "schedule_training_session",
                             "list_scheduled_sessions"})
        text += mapWrapper(tool) + u'\n';
    return text + QStringLiteral("\n// --- model code ---\n");
}

QString sandboxEntry()
{
    return QString::fromUtf8(sandboxEntryText);
}

QString sandboxProgram()
{
    return QStringLiteral("import 'dart:math';\nimport 'dart:convert';\n") + sandboxPrelude()
           + QString::fromUtf8(sandboxModelCode) + sandboxEntry();
}

} // namespace tavrolo::interpreter::testing
