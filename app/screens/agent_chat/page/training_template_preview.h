#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/agent_chat/chat_message.h"
#include "runtime/service_registry.h"

class QWidget;

namespace tavrolo::agent_chat {

/// Whether a tool result is a workout template the dashboard widget tool just placed: a
/// successful "create_or_update_dashboard_widget" whose map says "trainingSessionTemplate".
[[nodiscard]] bool isTrainingTemplateResult(const AgentToolResult &result);

/// The template widget a preview shows for the tool's result map: its "widget_id" and
/// "widget_name" ("Training Template" when it has none) over the templates of that id.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2 trainingTemplatePreviewSpec(const Json &resultMap);

/// The stored template in a card, through the template controller registered under the
/// widget's id (made and registered by the registered factory when there is none, so a
/// dashboard widget of that id shares it). Null, logged, when it cannot be built.
[[nodiscard]] QWidget *buildTrainingTemplatePreview(const AgentToolResult &result,
                                                    runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_chat
