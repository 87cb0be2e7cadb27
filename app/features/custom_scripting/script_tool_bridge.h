#pragma once

#include "core/scripting/script_runner.h"

#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <memory>

namespace tavrolo::agent {
class AgentToolExecutor;
}

namespace tavrolo::custom_scripting {

/// The canonical names of the data tools scripts may call.
[[nodiscard]] const QSet<QString> &scriptToolAllowList();

/// The wrapper functions of the allowed tools, as every script's program holds them.
[[nodiscard]] QString scriptToolWrappers();

/// A script's `_toolExecutor(name, args)` on the GUI thread: `arguments` are the call's
/// arguments. Without an executor, or for a tool off the allow-list, the answer is an error text
/// the script gets as a value; an allowed tool runs through the executor with no overrides and
/// no approval step, under the name it was called by, and a failed one fails the call with
/// "Tool <name> failed: <error>".
[[nodiscard]] QCoro::Task<scripting::HostAnswer>
callScriptTool(std::shared_ptr<agent::AgentToolExecutor> executor,
               nlohmann::ordered_json arguments);

} // namespace tavrolo::custom_scripting
