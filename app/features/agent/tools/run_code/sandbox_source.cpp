#include "features/agent/tools/run_code/sandbox_source.h"

#include "features/agent/tools/script_tool_wrappers.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrolo::agent_tools {
namespace {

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
    const QString before = head + QString::fromUtf8(sandboxPrelude) + generateToolWrappers()
                           + QStringLiteral("\n// --- model code ---\n");
    return {before + kept + QString::fromUtf8(sandboxEntry), kept, int(before.count(u'\n'))};
}

} // namespace tavrolo::agent_tools
