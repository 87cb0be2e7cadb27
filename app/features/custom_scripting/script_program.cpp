/*
 * Assembles the program text that one script run executes and records where the script's own
 * source sits in it. scriptProgram joins the fixed prelude, the tool wrappers, the source and a
 * generated entry function, in that order, and scriptProgramText returns its text alone. The entry
 * binds the run's callbacks, calls the script by name and shapes the value by mode.
 */
#include "features/custom_scripting/script_program.h"

#include "features/custom_scripting/script_tool_bridge.h"

namespace tavrolo::custom_scripting {

namespace {

// Both top-level variables start as stubs that do nothing, so they are callable before the entry
// function assigns the run's callbacks.
const char *const preludeText = R"(class Logger {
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

// The session entry hands back a map whatever the script returns; the date entry hands back
// the value as it is.
const char *const sessionResultText = R"(  if (result is Map<String, dynamic>) {
    return result;
  }
  return <String, dynamic>{'result': result};
}
)";

const char *const dateResultText = R"(  return result;
}
)";

QString entryText(const QString &scriptName, ScriptMode mode)
{
    const QString data =
        mode == ScriptMode::Session ? QStringLiteral("params") : QStringLiteral("historicalData");
    // The two assignments come before the script call, so its log lines and tool calls reach this
    // run's callbacks. Awaiting only a Future lets the script be a plain or an async function.
    return QStringLiteral("Future<dynamic> ") + scriptEntryName(scriptName)
           + QStringLiteral("(\n    dynamic logCallback, dynamic toolCallback, dynamic ") + data
           + QStringLiteral(") async {\n  logger = Logger(logCallback);\n"
                            "  _toolExecutor = toolCallback;\n  var result = ")
           + scriptName + u'(' + data
           + QStringLiteral(");\n  if (result is Future) {\n    result = await result;\n  }\n")
           + QString::fromUtf8(mode == ScriptMode::Session ? sessionResultText : dateResultText);
}

} // namespace

QString scriptLibraryUri()
{
    return QStringLiteral("package:custom_script/main.dart");
}

QString scriptEntryName(const QString &scriptName)
{
    return scriptName + QStringLiteral("_with_logs");
}

QString scriptProgramText(const QString &scriptName, const QString &source, ScriptMode mode)
{
    return scriptProgram(scriptName, source, mode).text;
}

ScriptProgram scriptProgram(const QString &scriptName, const QString &source, ScriptMode mode)
{
    // The wrappers follow the agent configuration's aliases of the moment.
    const QString before = QString::fromUtf8(preludeText) + scriptToolWrappers() + u'\n';
    // The prefix ends in a newline, so the source starts on a line of its own: 40 newlines before
    // it put its first line at 41. A source with one newline counts as 2 lines, even when that
    // newline ends it.
    return {before + source + u'\n' + u'\n' + entryText(scriptName, mode),
            static_cast<int>(before.count(u'\n')) + 1,
            static_cast<int>(source.count(u'\n')) + 1};
}

} // namespace tavrolo::custom_scripting
