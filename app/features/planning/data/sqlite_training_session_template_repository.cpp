/*
 * Stores workout templates as rows whose step tree is JSON text, and hands every load, stream,
 * save and delete to one shared AggregateStore. TemplateAggregate supplies the store's tables,
 * order and conversions. Its fromRow first looks for the step tree in the cache under its JSON
 * text and parses only on a miss, while the public fromEntity parses on each call; both end in
 * fromEntityWith, which fills the fields. Text that cannot be read as steps raises a
 * PlanningFormatError that names the row.
 */
#include "features/planning/data/sqlite_training_session_template_repository.h"

#include "common/capped_json_parse.h"
#include "data/database/template_tags_table.h"
#include "features/planning/data/internal/aggregate_store.h"
#include "features/planning/data/internal/step_tree_cache.h"
#include "features/planning/data/internal/stored_columns.h"

#include <cstddef>
#include <limits>

namespace tavrolo::planning {

namespace internal {

struct TemplateAggregate
{
    using Value = TrainingSessionTemplate;
    using Owner = database::TrainingTemplateEntities;
    using Links = database::TemplateTags;

    static constexpr auto ownerColumn = &database::TemplateTag::templateId;
    static constexpr const char *migrationKey = database::import_keys::trainingSessionTemplates;
    static constexpr const char *legacyFileName = "training_session_templates.json";
    static constexpr const char *notAnArrayMessage = "Training templates JSON must be an array";
    static constexpr const char *importedItems = "training templates";
    static constexpr const char *logName = "SqliteTrainingSessionTemplateRepository";
    static constexpr const char *severalLinkedMessage =
        "Several templates are linked to Intervals workout %1";
    static constexpr int maxNestedDepth = WorkoutStep::maxDepth;
    using ReadCache = StepTreeCache;

    // Templates created at the same instant are ordered by id, so their order stays the same from
    // load to load.
    static std::vector<database::OrderTerm> ordering()
    {
        return {database::orderBy(&database::TrainingTemplateEntity::createdDate),
                database::orderBy(&database::TrainingTemplateEntity::id)};
    }

    static database::TrainingTemplateEntity toRow(const Value &value)
    {
        return SqliteTrainingSessionTemplateRepository::toEntity(value);
    }

    // Only declared here, since its body uses parseStructure and fromEntityWith, which come later.
    static Value fromRow(const database::TrainingTemplateEntity &row,
                         const std::vector<QString> &tags,
                         const StepTreeCache &cache);

    // The JSON text itself is the key. A changed structure therefore has a new key and is parsed
    // afresh, while a change of title alone leaves the key as it was.
    static void noteUsed(StepTreeCache::Trees &used,
                         const database::TrainingTemplateEntity &row,
                         const Value &read)
    {
        used.insert(row.structureJson, read.structure);
    }

    using SaveBody = database::SaveTrainingTemplate;
    using DeleteBody = database::DeleteTrainingTemplate;
};

} // namespace internal

namespace {

using Store = internal::AggregateStore<internal::TemplateAggregate>;

[[noreturn]] void refuseRow(const database::TrainingTemplateEntity &row, const QString &why)
{
    throw PlanningFormatError(QStringLiteral("Stored template %1: %2").arg(row.id, why));
}

std::vector<WorkoutStepPtr> parseStructure(const database::TrainingTemplateEntity &row)
{
    const std::string text = row.structureJson.toStdString();
    // The list, two levels per step level and a few for a step's own maps (length, targets):
    // every structure its reader accepts, and none that a reader would recurse far into.
    constexpr int depth = 1 + 2 * (WorkoutStep::maxDepth + 1) + 4;
    // Size is left unlimited and only nesting is capped. If WorkoutStep::maxDepth were 3, the
    // limit would be 1 + 2 * 4 + 4 = 13 levels; raising maxDepth by one raises it by two.
    auto parsed = common::parseCappedJson(
        text, {.maxBytes = std::numeric_limits<std::size_t>::max(), .maxDepth = depth});
    // A text over the limit may be well-formed JSON, so that refusal keeps the parser's own
    // message; other failures get one fixed wording.
    if (!parsed) {
        refuseRow(row,
                  common::isCapsRefusal(parsed.error())
                      ? QString::fromStdString(parsed.error())
                      : QStringLiteral("structure_json is not JSON"));
    }
    // Valid JSON need not describe steps, so this second stage has its own error, which goes into
    // the exception with the row's id.
    auto steps = workoutStepsFromList(parsed.value(), "structure_json");
    if (!steps)
        refuseRow(row, steps.error());
    return std::move(*steps);
}

TrainingSessionTemplate fromEntityWith(const database::TrainingTemplateEntity &row,
                                       std::vector<QString> tagIds,
                                       std::vector<WorkoutStepPtr> structure);

} // namespace

TrainingSessionTemplate
internal::TemplateAggregate::fromRow(const database::TrainingTemplateEntity &row,
                                     const std::vector<QString> &tags,
                                     const StepTreeCache &cache)
{
    // The optional tells a miss from an empty tree: a template without steps can be found as an
    // empty list and is then not parsed again.
    std::optional<std::vector<WorkoutStepPtr>> structure = cache.find(row.structureJson);
    if (!structure)
        structure = parseStructure(row);
    return fromEntityWith(row, tags, std::move(*structure));
}

SqliteTrainingSessionTemplateRepository::SqliteTrainingSessionTemplateRepository(
    std::shared_ptr<database::TavroloDatabase> database,
    const QString &settingsFolderPath,
    std::shared_ptr<runtime::WorkerPool> pool)
    : m_store(std::make_shared<Store>(std::move(database), settingsFolderPath, std::move(pool)))
{}

SqliteTrainingSessionTemplateRepository::~SqliteTrainingSessionTemplateRepository() = default;

// `tagIds` is not written to the row; tags are kept as link rows.
database::TrainingTemplateEntity
SqliteTrainingSessionTemplateRepository::toEntity(const TrainingSessionTemplate &value)
{
    database::TrainingTemplateEntity row;
    row.id = value.id;
    row.title = value.title;
    row.description = value.description;
    row.workoutType = workoutTypeName(value.workoutType);
    row.totalTimePlanned = value.totalTimePlanned;
    row.distancePlanned = value.distancePlanned;
    row.tssPlanned = value.tssPlanned;
    row.ifPlanned = value.ifPlanned;
    row.caloriesPlanned = value.caloriesPlanned;
    row.energyPlanned = value.energyPlanned;
    row.elevationGainPlanned = value.elevationGainPlanned;
    // This text is what parseStructure reads back and what the cache is searched by, so a change
    // in how steps are written gives rows saved from then on new keys.
    row.structureJson = QString::fromStdString(workoutStepsToList(value.structure).dump());
    row.structureDisplayUnit = value.structureDisplayUnit;
    row.createdDate = value.createdDate;
    row.modifiedDate = value.modifiedDate;
    row.garminWorkoutId = value.garminWorkoutId;
    internal::storeIntegration(row, value);
    internal::storeStamps(row, value);
    return row;
}

TrainingSessionTemplate
SqliteTrainingSessionTemplateRepository::fromEntity(const database::TrainingTemplateEntity &row,
                                                    std::vector<QString> tagIds)
{
    // Works without the cache, so it needs nothing but the row and its tags; a structure that
    // cannot be read throws before any field is filled.
    return fromEntityWith(row, std::move(tagIds), parseStructure(row));
}

namespace {

// Expects a finished step list, so a template gets its fields in the same way whether its tree was
// cached or just parsed.
TrainingSessionTemplate fromEntityWith(const database::TrainingTemplateEntity &row,
                                       std::vector<QString> tagIds,
                                       std::vector<WorkoutStepPtr> structure)
{
    TrainingSessionTemplate value;
    value.id = row.id;
    value.title = row.title;
    value.description = row.description;
    value.workoutType = workoutTypeFromName(row.workoutType);
    value.totalTimePlanned = row.totalTimePlanned;
    value.distancePlanned = row.distancePlanned;
    value.tssPlanned = row.tssPlanned;
    value.ifPlanned = row.ifPlanned;
    value.caloriesPlanned = row.caloriesPlanned;
    value.energyPlanned = row.energyPlanned;
    value.elevationGainPlanned = row.elevationGainPlanned;
    value.structure = std::move(structure);
    value.structureDisplayUnit = row.structureDisplayUnit;
    value.tagIds = std::move(tagIds);
    value.createdDate = row.createdDate.toUtc();
    value.modifiedDate = internal::inUtc(row.modifiedDate);
    value.garminWorkoutId = row.garminWorkoutId;
    // A malformed integration column throws through refuseRow, so the half-filled `value` never
    // reaches the caller.
    value.integration = internal::integrationOf(
        row, [](const auto &stored, const QString &why) { refuseRow(stored, why); });
    internal::readStamps(value, row);
    return value;
}

} // namespace

QCoro::Task<std::vector<TrainingSessionTemplate>>
SqliteTrainingSessionTemplateRepository::getTemplates()
{
    return m_store->load();
}

std::shared_ptr<void>
SqliteTrainingSessionTemplateRepository::templatesStream(TemplatesListener onTemplates,
                                                         ErrorListener onError)
{
    return m_store->stream(std::move(onTemplates), std::move(onError));
}

QCoro::Task<std::optional<TrainingSessionTemplate>>
SqliteTrainingSessionTemplateRepository::getTemplateByIntegrationId(QString externalId)
{
    return m_store->linkedToIntervals(std::move(externalId));
}

QCoro::Task<void>
SqliteTrainingSessionTemplateRepository::saveTemplate(TrainingSessionTemplate stored)
{
    // Passes on the store's task directly; `stored` is this call's own value, so moving it spares
    // a second copy of the step list and tags.
    return m_store->add(std::move(stored));
}

QCoro::Task<void>
SqliteTrainingSessionTemplateRepository::updateTemplate(TrainingSessionTemplate changed)
{
    return m_store->update(std::move(changed));
}

QCoro::Task<void> SqliteTrainingSessionTemplateRepository::deleteTemplate(QString id)
{
    return m_store->remove(std::move(id));
}

} // namespace tavrolo::planning
