#pragma once

#include "data/database/database_fwd.h"
#include "screens/planning/template_widget/training_session_template_with_query_controller.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::planning {
class AbstractTrainingSessionTemplateRepository;
struct TrainingSessionTemplate;
} // namespace tavrolo::planning

namespace tavrolo::planning_template_widget {

/// The template widget's controller over the stored templates: picks the template the widget
/// names (a template-id filter, the widget's id, its title, else the oldest) and loads it with
/// its tags.
class StoredTemplateWidgetController final : public TrainingSessionTemplateWithQueryController
{
    Q_OBJECT

public:
    /// A missing database only leaves the tags out.
    StoredTemplateWidgetController(
        widget_spec::TavroloWidgetSpecV2 initialSpec,
        std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates,
        std::shared_ptr<database::TavroloDatabase> database,
        QObject *parent = nullptr);

    void onInit() override;

protected:
    QCoro::Task<void> runFetch(widget_controllers::FetchOptions options) override;

private:
    std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> m_templates;
    std::shared_ptr<database::TavroloDatabase> m_database;
};

/// The id of the template a widget picks out, before the fall-backs: the first value of an
/// equal template-id filter, else the widget's id or title when a template has it.
[[nodiscard]] std::optional<QString>
resolveTemplateId(const widget_spec::TavroloWidgetSpecV2 &spec,
                  const std::vector<planning::TrainingSessionTemplate> &templates);

/// Registers the factory the dashboard's template tile asks for its controller.
void registerTemplateWidgetControllerFactory(runtime::ServiceRegistry &registry);

} // namespace tavrolo::planning_template_widget
