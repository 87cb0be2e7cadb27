/*
 * Builds the preview graph widget for a planned session's template and registers the factory for
 * it in the service registry, which the factory holds by reference and which must therefore
 * outlive it.
 */
#include "screens/planning/ui/template_preview_factory.h"

#include "features/planning/training_session_template.h"
#include "features/settings/athlete_settings_notifier.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/template_preview_graph.h"

namespace tavrolo::planning_ui {

TemplatePreviewGraphFactory::TemplatePreviewGraphFactory(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

QWidget *
TemplatePreviewGraphFactory::buildTemplateGraph(const planning::TrainingSessionTemplate &shown)
{
    if (shown.structure.empty())
        return nullptr;
    // The block fixes the graph's whole height; the chart takes what the controls and the
    // legend leave of it.
    constexpr int controlsAndLegend = 110;
    // The settings notifier is looked up on each call, not when the factory is made, so one
    // registered later is still found; the graph accepts null here.
    return new TemplatePreviewGraph(shown.structure,
                                    graphHeight - controlsAndLegend,
                                    m_registry.tryFind<settings::AthleteSettingsNotifier>(),
                                    shown.workoutType);
}

void registerTemplatePreviewGraphs(runtime::ServiceRegistry &registry)
{
    registry.put<training_details_view::TemplateGraphFactory>(
        std::make_shared<TemplatePreviewGraphFactory>(registry));
}

} // namespace tavrolo::planning_ui
