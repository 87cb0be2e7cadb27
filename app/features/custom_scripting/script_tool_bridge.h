#pragma once

#include "core/scripting/script_runner.h"

#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace tavrolo::agent {
class AgentToolExecutor;
}

namespace tavrolo::custom_scripting {

/// The canonical names of the data tools scripts may call.
[[nodiscard]] const QSet<QString> &scriptToolAllowList();

/// The wrapper functions of the allowed tools, as every script's program holds them.
[[nodiscard]] QString scriptToolWrappers();

/// A function a script may call besides its own: how a call reads and what it does.
struct ScriptBuiltInFunction
{
    QString call;
    QString description;
};

/// The logger's functions, then the allowed data tools in the order of their wrappers (under
/// their own names): what a script's program offers it.
[[nodiscard]] std::vector<ScriptBuiltInFunction> scriptBuiltInFunctions();

/// A script's `_toolExecutor(name, args)` on the GUI thread: `arguments` are the call's
/// arguments. Without an executor, or for a tool off the allow-list, the answer is an error text
/// the script gets as a value; an allowed tool runs through the executor with no overrides and
/// no approval step, under the name it was called by, and a failed one fails the call with
/// "Tool <name> failed: <error>".
[[nodiscard]] QCoro::Task<scripting::HostAnswer>
callScriptTool(std::shared_ptr<agent::AgentToolExecutor> executor,
               nlohmann::ordered_json arguments);

} // namespace tavrolo::custom_scripting
