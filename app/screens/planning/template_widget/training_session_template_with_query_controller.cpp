/*
 * Keeps the display configuration of a template widget in step with its spec, leaving the loading
 * to subclasses. The configuration is worked out once at construction and again whenever a new
 * definition is applied.
 */
#include "screens/planning/template_widget/training_session_template_with_query_controller.h"

#include "core/widget_spec/entity_selection_data.h"

namespace tavrolo::planning_template_widget {

// The spec is copied to the base, not moved, because config is initialised after the base and
// still reads it.
TrainingSessionTemplateWithQueryController::TrainingSessionTemplateWithQueryController(
    widget_spec::TavroloWidgetSpecV2 initialSpec, QObject *parent)
    : AbstractTavroloWidgetController(initialSpec, parent)
    , config(templateConfigurationFromSpec(initialSpec))
{}

void TrainingSessionTemplateWithQueryController::applyDefinition(
    const widget_spec::TavroloWidgetSpecV2 &newSpec)
{
    config.set(templateConfigurationFromSpec(newSpec));
}

content_widgets::TrainingSessionTemplateConfiguration
templateConfigurationFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // The ids "a" and "b" give "a"; a selection with a missing or empty list falls back to the
    // widget's id, as other kinds of data do.
    if (const auto *selection = spec.data().as<widget_spec::EntitySelectionData>();
        selection && selection->entityIds && !selection->entityIds->empty()) {
        return {.templateId = selection->entityIds->front()};
    }
    return {.templateId = spec.id()};
}

} // namespace tavrolo::planning_template_widget
