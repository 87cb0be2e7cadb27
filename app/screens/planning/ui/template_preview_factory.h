#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/template_graph_factory.h"

#include <memory>

namespace tavrolo::planning_ui {

/// The session page's planned-session block draws the template's steps with the preview graph,
/// its zones and speed unit from the registered athlete settings notifier.
class TemplatePreviewGraphFactory final : public training_details_view::TemplateGraphFactory
{
public:
    explicit TemplatePreviewGraphFactory(runtime::ServiceRegistry &registry);

    QWidget *buildTemplateGraph(const planning::TrainingSessionTemplate &shown) override;

private:
    runtime::ServiceRegistry &m_registry;
};

void registerTemplatePreviewGraphs(runtime::ServiceRegistry &registry);

} // namespace tavrolo::planning_ui
