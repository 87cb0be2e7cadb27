#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/agent/agent_tool_registry.h"
#include "features/home/widget_creation_confirmation.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::agent {
class GeneratedWidgetValidator;
}

namespace tavrolo::dashboard {
class AbstractDashboardRepository;
}

namespace tavrolo::home {

/// What the side panel's gated widget tool needs; a missing collaborator makes the call fail
/// (no validator) or counts as not accepted (no confirmation) or as a new widget (no store).
struct GatedWidgetCreationContext
{
    /// The panel; once it is gone no dialog is shown.
    QPointer<QObject> context;
    std::shared_ptr<dashboard::AbstractDashboardRepository> repository;
    std::shared_ptr<agent::GeneratedWidgetValidator> validator;
    WidgetCreationConfirmation confirmation;
};

/// A bare version-2 definition becomes {"tavrolo_widget": it without "dashboard_name",
/// "dashboard_name"}; anything else passes unchanged.
[[nodiscard]] agent::ToolMap normalizeWidgetInput(const agent::ToolMap &arguments);

struct ParsedWidgetArguments
{
    std::optional<QString> error;
    std::optional<widget_spec::TavroloWidgetSpecV2> widget;
};

/// "tavrolo_widget" as a map or a JSON text, checked by the validator. A missing or otherwise
/// typed value gives neither an error nor a widget.
[[nodiscard]] ParsedWidgetArguments
parseWidgetSpecFromArgs(const agent::ToolMap &arguments,
                        const agent::GeneratedWidgetValidator *validator);

/// Shows the widget for confirmation; on acceptance the registered handler writes what was
/// shown, else the assistant is told that the user cancelled (with the user's feedback).
QCoro::Task<agent::ToolMap> handleGatedWidgetCreation(agent::ToolMap arguments,
                                                      GatedWidgetCreationContext context,
                                                      agent::ToolHandler registered);

/// The panel's one override: "create_or_update_dashboard_widget" through the confirmation.
[[nodiscard]] agent::ToolOverrides
createAiSidePanelToolOverrides(GatedWidgetCreationContext context, agent::ToolHandler registered);

} // namespace tavrolo::home
