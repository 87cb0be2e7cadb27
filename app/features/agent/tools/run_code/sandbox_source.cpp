#include "features/agent/tools/run_code/sandbox_source.h"

#include "features/agent/tools/script_tool_wrappers.h"
#include "interpreter/leading_directives.h"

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

} // namespace

SandboxSource wrapCodeWithBridges(const QString &code)
{
    const auto [head, kept] = interpreter::splitLeadingDirectives(code);
    const QString before = head + QString::fromUtf8(sandboxPrelude) + generateToolWrappers()
                           + QStringLiteral("\n// --- model code ---\n");
    return {before + kept + QString::fromUtf8(sandboxEntry), kept, int(before.count(u'\n'))};
}

} // namespace tavrolo::agent_tools
