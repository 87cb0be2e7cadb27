#pragma once

#include "data/database/database_fwd.h"
#include "data/database/training_templates_table.h"
#include "features/planning/planning_repositories.h"
#include "runtime/runtime_fwd.h"

#include <QString>

#include <memory>

namespace tavrolo::planning {

namespace internal {
template<typename Kind>
class AggregateStore;
struct TemplateAggregate;
} // namespace internal

/// The workout templates in "training_session_templates", with their tags as "template_tags"
/// links. Before its first use it imports, once per database, the legacy file
/// "training_session_templates.json" of the settings folder.
class SqliteTrainingSessionTemplateRepository final
    : public AbstractTrainingSessionTemplateRepository
{
public:
    /// The rows of a listing are decoded on the worker pool, or on the calling thread
    /// without one.
    SqliteTrainingSessionTemplateRepository(std::shared_ptr<database::TavroloDatabase> database,
                                            const QString &settingsFolderPath,
                                            std::shared_ptr<runtime::WorkerPool> pool = nullptr);
    ~SqliteTrainingSessionTemplateRepository() override;

    QCoro::Task<std::vector<TrainingSessionTemplate>> getTemplates() override;
    [[nodiscard]] std::shared_ptr<void> templatesStream(TemplatesListener onTemplates,
                                                        ErrorListener onError) override;
    /// Fails when more than one template carries the id.
    QCoro::Task<std::optional<TrainingSessionTemplate>>
    getTemplateByIntegrationId(QString externalId) override;
    /// An empty id gets a new UUID and the creation date now. Unknown tag ids fail with a
    /// PlanningStateError, storing nothing.
    QCoro::Task<void> saveTemplate(TrainingSessionTemplate stored) override;
    QCoro::Task<void> updateTemplate(TrainingSessionTemplate changed) override;
    QCoro::Task<void> deleteTemplate(QString id) override;

    /// The row of a template; every column carries a value.
    [[nodiscard]] static database::TrainingTemplateEntity
    toEntity(const TrainingSessionTemplate &value);
    /// The template of a stored row with its sorted tag ids; throws PlanningFormatError when
    /// the step column or the integration column is not in its format.
    [[nodiscard]] static TrainingSessionTemplate
    fromEntity(const database::TrainingTemplateEntity &row, std::vector<QString> tagIds);

private:
    std::shared_ptr<internal::AggregateStore<internal::TemplateAggregate>> m_store;
};

} // namespace tavrolo::planning
