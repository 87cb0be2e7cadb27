#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The text every refused statement answers.
inline constexpr const char *onlyReadingQueriesMessage =
    "Only SELECT, WITH, and PRAGMA queries are allowed";

/// Runs one reading statement ("sql", positional "parameters") on the registered
/// database::ReadOnlyQueryConnection and answers {"success": true, "data": rows}, each row a
/// map in the result's column order. Rows past the handle's result byte limit are left out and
/// the answer then also has "metadata": {"truncated": true, "rowsReturned", "notice"}. Unless
/// "skipValidation" is true the column names are first checked against the schema, which only
/// logs a warning. Every failure answers {"success": false, "error", "metadata": {"query",
/// "parameters", "executedAt"}}; never throws.
QCoro::Task<ToolMap> sqliteQueryTool(runtime::ServiceRegistry &registry, ToolMap arguments);

} // namespace tavrolo::agent_tools
