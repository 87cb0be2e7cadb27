/*
 * Converts a session template to and from its JSON map. Reading fills a local object in stages,
 * and the first stage that fails ends it with an error text, so a caller gets either a complete
 * template or a message. Writing goes the other way and shares the table of planned totals and the
 * workout type names with the reader, which keeps the keys of both directions in step. Copying,
 * printing and hashing work on the finished value.
 */
#include "features/planning/training_session_template.h"

#include "common/replace_field.h"
#include "core/usecases/versionable.h"
#include "features/planning/internal/map_reading.h"

#include <QHash>

namespace tavrolo::planning {

using namespace internal;

namespace {

/// The seven planned totals, in map order.
constexpr std::array<std::pair<const char *, std::optional<double> TrainingSessionTemplate::*>, 7>
    plannedTotals{{
        {"totalTimePlanned", &TrainingSessionTemplate::totalTimePlanned},
        {"distancePlanned", &TrainingSessionTemplate::distancePlanned},
        {"tssPlanned", &TrainingSessionTemplate::tssPlanned},
        {"ifPlanned", &TrainingSessionTemplate::ifPlanned},
        {"caloriesPlanned", &TrainingSessionTemplate::caloriesPlanned},
        {"energyPlanned", &TrainingSessionTemplate::energyPlanned},
        {"elevationGainPlanned", &TrainingSessionTemplate::elevationGainPlanned},
    }};

// An absent integration is a success holding an empty optional; only a value that is present but
// unusable fails.
ReadResult<std::optional<integrations::IntegrationMetadata>> readIntegration(const Json &map)
{
    const Json *value = presentValue(map, "integration");
    if (value == nullptr)
        return std::optional<integrations::IntegrationMetadata>();
    if (!value->is_object())
        return ReadFailure{wrongType("integration", "a map")};
    auto integration = integrations::IntegrationMetadata::fromMap(*value);
    // The prefix turns the inner message into a path from the template: a message starting with
    // "x" comes out starting with "integration.x".
    if (!integration)
        return ReadFailure{QStringLiteral("integration.") + integration.error()};
    return std::optional<integrations::IntegrationMetadata>(std::move(*integration));
}

// Succeeds with true, which carries no information of its own; callers look only at whether there
// is an error.
ReadResult<bool> readTexts(TrainingSessionTemplate &read, const Json &map)
{
    auto id = readText(map, "id", QString());
    if (!id)
        return ReadFailure{id.error()};
    auto title = readText(map, "title", QString());
    if (!title)
        return ReadFailure{title.error()};
    auto description = readOptionalText(map, "description");
    if (!description)
        return ReadFailure{description.error()};
    auto unit = readText(map, "structureDisplayUnit", QStringLiteral("meter"));
    if (!unit)
        return ReadFailure{unit.error()};
    auto garminId = readOptionalText(map, "garminWorkoutId");
    if (!garminId)
        return ReadFailure{garminId.error()};
    // Assigned only after the five reads have passed, so a failure here leaves the object as it
    // was.
    read.id = *id;
    read.title = *title;
    read.description = *description;
    read.structureDisplayUnit = *unit;
    read.garminWorkoutId = *garminId;
    return true;
}

// Writes each value as soon as it is read, so after a failure the object is partly filled. That
// does no harm because fromMap returns the error and drops the object.
ReadResult<bool> readNumbersAndLists(TrainingSessionTemplate &read, const Json &map)
{
    for (const auto &[key, field] : plannedTotals) {
        auto value = readOptionalReal(presentValue(map, key), key);
        if (!value)
            return ReadFailure{value.error()};
        // The table pairs a key with a pointer to member: for "tssPlanned" this line assigns
        // read.tssPlanned. A new total needs one more row and a larger array size, and is then
        // read and written alike.
        read.*field = *value;
    }
    if (const Json *structure = presentValue(map, "structure")) {
        auto steps = workoutStepsFromList(*structure, "structure");
        if (!steps)
            return ReadFailure{steps.error()};
        read.structure = std::move(*steps);
    }
    // Picks the key an error will name, so that it matches the key the list came from: with only
    // "tags" in the map, a bad list is reported under "tags".
    const bool hasTagIds = presentValue(map, "tagIds") != nullptr;
    auto tags = readTextList(presentValue(map, "tagIds", "tags"), hasTagIds ? "tagIds" : "tags");
    if (!tags)
        return ReadFailure{tags.error()};
    read.tagIds = std::move(*tags);
    return true;
}

} // namespace

common::Result<TrainingSessionTemplate, QString> TrainingSessionTemplate::fromMap(const Json &map)
{
    // Comes first because the readers below look up keys, which needs an object.
    if (!map.is_object())
        return ReadFailure{QStringLiteral("template: expected a map")};
    // The order of the stages decides which error is reported when several values are bad:
    // version, texts, numbers and lists, dates, then integration.
    auto version = usecases::parseVersion(map);
    if (!version)
        return ReadFailure{version.error()};
    TrainingSessionTemplate read;
    read.fileVersion = version->fileVersion;
    read.updatedAt = version->updatedAt;
    read.createdAt = version->createdAt;
    if (auto texts = readTexts(read, map); !texts)
        return ReadFailure{texts.error()};
    // Has no failure path: a name that matches no known type gives WorkoutType::other.
    read.workoutType =
        caseExactly(presentValue(map, "workoutType"), workoutTypeNames, WorkoutType::other);
    if (auto rest = readNumbersAndLists(read, map); !rest)
        return ReadFailure{rest.error()};
    auto created = readMillis(map, "createdDate");
    if (!created)
        return ReadFailure{created.error()};
    read.createdDate = *created;
    auto modified = readOptionalMillis(map, "modifiedDate");
    if (!modified)
        return ReadFailure{modified.error()};
    read.modifiedDate = *modified;
    auto integration = readIntegration(map);
    if (!integration)
        return ReadFailure{integration.error()};
    read.integration = std::move(*integration);
    return read;
}

// The map is an ordered one, so the order of the statements here is the order of the keys in the
// output.
Json TrainingSessionTemplate::toMap() const
{
    Json map{{"id", id.toStdString()},
             {"title", title.toStdString()},
             {"description", textOrNull(description)},
             {"workoutType", workoutTypeNames.nameOf(workoutType).toStdString()}};
    // A total without a value still gets its key, with null as the value.
    for (const auto &[key, field] : plannedTotals)
        map[key] = realOrNull(this->*field);
    map["structure"] = workoutStepsToList(structure);
    map["structureDisplayUnit"] = structureDisplayUnit.toStdString();
    map["tagIds"] = textList(tagIds);
    map["createdDate"] = millis(createdDate);
    map["modifiedDate"] = millisOrNull(modifiedDate);
    // Left out when there is no value, unlike the integration below, which is written as null.
    if (garminWorkoutId)
        map["garminWorkoutId"] = garminWorkoutId->toStdString();
    map["integration"] = integration ? integration->toMap() : Json(nullptr);
    appendMembers(map, usecases::versionToMap(*this));
    return map;
}

QString TrainingSessionTemplate::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

// The version fields (fileVersion, updatedAt, createdAt) have no counterpart in the changes, so
// the copy carries those of the source.
TrainingSessionTemplate
TrainingSessionTemplate::copyWith(const TrainingSessionTemplateChanges &changes) const
{
    TrainingSessionTemplate copy = *this;
    common::replace(copy.id, changes.id);
    common::replace(copy.title, changes.title);
    common::replace(copy.description, changes.description);
    common::replace(copy.workoutType, changes.workoutType);
    common::replace(copy.totalTimePlanned, changes.totalTimePlanned);
    common::replace(copy.distancePlanned, changes.distancePlanned);
    common::replace(copy.tssPlanned, changes.tssPlanned);
    common::replace(copy.ifPlanned, changes.ifPlanned);
    common::replace(copy.caloriesPlanned, changes.caloriesPlanned);
    common::replace(copy.energyPlanned, changes.energyPlanned);
    common::replace(copy.elevationGainPlanned, changes.elevationGainPlanned);
    common::replace(copy.structure, changes.structure);
    common::replace(copy.structureDisplayUnit, changes.structureDisplayUnit);
    common::replace(copy.tagIds, changes.tagIds);
    common::replace(copy.createdDate, changes.createdDate);
    common::replace(copy.modifiedDate, changes.modifiedDate);
    common::replace(copy.garminWorkoutId, changes.garminWorkoutId);
    common::replace(copy.integration, changes.integration);
    return copy;
}

QString TrainingSessionTemplate::toString() const
{
    return QStringLiteral("TrainingSessionTemplate(id: %1, title: %2, workoutType: %3, "
                          "structure: %4 steps)")
        .arg(id, title, workoutTypeNames.fullNameOf(workoutType))
        .arg(structure.size());
}

// Uses the same three fields as operator==, so equal templates hash alike, as hashed containers
// require. A field added to one has to be added to the other.
std::size_t qHash(const TrainingSessionTemplate &value, std::size_t seed)
{
    return ::qHash(value.id, seed) ^ ::qHash(value.title, seed)
           ^ ::qHash(static_cast<int>(value.workoutType), seed);
}

} // namespace tavrolo::planning
