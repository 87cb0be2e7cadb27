#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The frame of a tool call: the call logged, the tool's work done, and whatever the work throws
// logged and answered in one shape.
namespace tavrolo::agent_tools {

using agent_chat::ToolHandler;
using agent_chat::ToolMap;

/// A failed result: "success" false with its "error" and "message".
[[nodiscard]] ToolMap failedToolResult(const QString &error, const QString &message);

/// The words and the empty result of one tool's frame.
struct ToolFrameTexts
{
    /// "Getting planned sessions", logged as "Getting planned sessions with args: <arguments>";
    /// empty for a tool that logs its call itself.
    QString calling = {};
    /// "listing training templates", logged as "Error listing training templates".
    QString doing;
    /// "list training templates", answered as "Failed to list training templates: <error>".
    QString action;
    /// The tool's result keys with empty values, after "message" ("templates": [], "count": 0).
    ToolMap emptyFields = ToolMap::object();
};

/// "Failed to <action>: <error>" as a failed result, with the empty fields after it.
[[nodiscard]] ToolMap actionFailure(const ToolFrameTexts &texts, const QString &error);

/// The call logged and the answer of `body` on the arguments; when it throws, the error is
/// logged as "Error <doing>" and answered as actionFailure.
QCoro::Task<ToolMap> answerOrFailure(ToolFrameTexts texts, ToolMap arguments, ToolHandler body);

/// A tool's work over the registry and the call's arguments, which throws when the call fails.
using ToolWork = QCoro::Task<ToolMap> (*)(runtime::ServiceRegistry &registry, ToolMap arguments);

/// answerOrFailure of `work` on the registry and the arguments.
QCoro::Task<ToolMap> answerOrFailure(ToolFrameTexts texts,
                                     ToolWork work,
                                     runtime::ServiceRegistry &registry,
                                     ToolMap arguments);

} // namespace tavrolo::agent_tools
