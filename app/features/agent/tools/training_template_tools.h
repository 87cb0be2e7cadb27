#pragma once

#include "features/agent_chat/embedded_agent_chat.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// Stores a new template from "title", "workoutType" (loosely named), "structure" (step maps,
/// their JSON text or bare names) and the optional planned values; with "editor_mode" true it
/// hands the template to the open template editors instead and stores nothing. Never throws.
QCoro::Task<ToolMap> createTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments);

/// Every stored template, newest first, with its planned time and distance. Never throws.
QCoro::Task<ToolMap> listTrainingTemplatesTool(runtime::ServiceRegistry &registry,
                                               ToolMap arguments);

/// Changes the given fields of the template "templateId" (a missing or null key keeps the
/// stored value). Never throws.
QCoro::Task<ToolMap> updateTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments);

/// Deletes the templates "templateId" or "templateIds" (one of the two), each on its own.
/// Never throws.
QCoro::Task<ToolMap> deleteTrainingTemplateTool(runtime::ServiceRegistry &registry,
                                                ToolMap arguments);

} // namespace tavrolo::agent_tools
