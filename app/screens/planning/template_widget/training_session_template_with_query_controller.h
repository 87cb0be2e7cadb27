#pragma once

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "ui_kit/content_widgets/training_session_template_data.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::planning_template_widget {

/// The controller of a workout template widget: which template the widget shows and its
/// display data. Loading the template belongs to the planning store, which provides the
/// concrete controller through TemplateWidgetControllerFactory.
class TrainingSessionTemplateWithQueryController
    : public widget_controllers::AbstractTavroloWidgetController
{
    Q_OBJECT

public:
    runtime::Rx<content_widgets::TrainingSessionTemplateConfiguration> config;
    runtime::Rx<std::optional<content_widgets::TrainingSessionTemplateData>> templateData;
    runtime::Rx<bool> isLoading{false};
    runtime::Rx<bool> hasError{false};
    runtime::Rx<QString> errorMessage;

protected:
    explicit TrainingSessionTemplateWithQueryController(
        widget_spec::TavroloWidgetSpecV2 initialSpec, QObject *parent = nullptr);

    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override;
};

/// The template a widget names: the first entity id of an entity selection, else the
/// widget's own id. Never embedded: the dashboard's tile sets that when it shows the card.
[[nodiscard]] content_widgets::TrainingSessionTemplateConfiguration
templateConfigurationFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

/// Registered by the planning store: makes the controller of a template widget.
struct TemplateWidgetControllerFactory
{
    std::function<std::shared_ptr<TrainingSessionTemplateWithQueryController>(
        const widget_spec::TavroloWidgetSpecV2 &)>
        create;
};

} // namespace tavrolo::planning_template_widget
