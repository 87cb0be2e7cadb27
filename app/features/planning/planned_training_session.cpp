/*
 * Converts planned sessions and planning settings to and from ordered JSON maps, and builds their
 * changed copies, texts and hash. Each fromMap fills a local object field by field and returns the
 * first failure it meets, so a caller gets either a complete value or a message. Tables of key and
 * member pointer drive the repeated fields, which keeps a key next to the field it fills. The two
 * types store time differently: the sessions' own dates are integer milliseconds, the settings'
 * times ISO-8601 text.
 */
#include "features/planning/planned_training_session.h"

#include "common/replace_field.h"
#include "core/usecases/versionable.h"
#include "features/planning/internal/map_reading.h"

#include <QHash>

#include <array>

namespace tavrolo::planning {

using namespace internal;

namespace {

// Fills the text fields of the session that fromMap is building. The returned true carries no
// information; the caller looks only at whether the result is a failure.
ReadResult<bool> readTexts(PlannedTrainingSession &read, const Json &map)
{
    // An absent id or template id falls back to an empty text instead of failing the read.
    for (const auto &[key, field] : std::array{
             std::pair{"id", &PlannedTrainingSession::id},
             std::pair{"templateId", &PlannedTrainingSession::templateId},
         }) {
        auto value = readText(map, key, QString());
        if (!value)
            return ReadFailure{value.error()};
        read.*field = *value;
    }
    // A second loop is needed because these members are optional: their member pointers have
    // another type and can't share an array with the ones above.
    for (const auto &[key, field] : std::array{
             std::pair{"notes", &PlannedTrainingSession::notes},
             std::pair{"garminScheduleId", &PlannedTrainingSession::garminScheduleId},
             std::pair{"trainingBlockId", &PlannedTrainingSession::trainingBlockId},
         }) {
        auto value = readOptionalText(map, key);
        if (!value)
            return ReadFailure{value.error()};
        read.*field = *value;
    }
    return true;
}

// Works like readTexts, with the dates split by whether the session can exist without them: the
// first loop fails on an absent key, the second leaves the field at none.
ReadResult<bool> readDates(PlannedTrainingSession &read, const Json &map)
{
    for (const auto &[key, field] : std::array{
             std::pair{"scheduledDate", &PlannedTrainingSession::scheduledDate},
             std::pair{"createdDate", &PlannedTrainingSession::createdDate},
         }) {
        auto value = readMillis(map, key);
        if (!value)
            return ReadFailure{value.error()};
        read.*field = *value;
    }
    for (const auto &[key, field] : std::array{
             std::pair{"completedDate", &PlannedTrainingSession::completedDate},
             std::pair{"modifiedDate", &PlannedTrainingSession::modifiedDate},
         }) {
        auto value = readOptionalMillis(map, key);
        if (!value)
            return ReadFailure{value.error()};
        read.*field = *value;
    }
    return true;
}

// Keeps three outcomes apart: a missing or null key succeeds with none, a readable text succeeds
// with its time, and anything else fails. A number such as 1700000000000 therefore fails here,
// although the session dates are stored in just that form.
ReadResult<std::optional<common::DateTime>> readIsoTime(const Json &map, const char *key)
{
    const Json *value = presentValue(map, key);
    if (value == nullptr)
        return std::optional<common::DateTime>();
    if (!value->is_string())
        return ReadFailure{wrongType(key, "ISO-8601 text")};
    const auto parsed =
        common::DateTime::tryParse(QString::fromStdString(value->get<std::string>()));
    if (!parsed)
        return ReadFailure{QString::fromLatin1(key)
                           + QStringLiteral(": not an ISO-8601 date-time")};
    return std::optional<common::DateTime>(*parsed);
}

// The multi-argument QString::arg used by toString takes only strings, so the switches have to be
// spelled out.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Read by both fromMap and toMap, so a switch added here is loaded and saved under the same key,
// in this order. The size must match the rows: with fewer rows than the size, the loops would meet
// a null key and a null member pointer. The changes struct, copyWith and toString name the
// switches by hand and need their own line for a new one.
constexpr std::array<std::pair<const char *, bool PlanningSettings::*>, 4> switches{{
    {"garminExportEnabled", &PlanningSettings::garminExportEnabled},
    {"garminApiExportEnabled", &PlanningSettings::garminApiExportEnabled},
    {"intervalsPlannedSessionSyncEnabled", &PlanningSettings::intervalsPlannedSessionSyncEnabled},
    {"appleWatchAutoExportEnabled", &PlanningSettings::appleWatchAutoExportEnabled},
}};

} // namespace

common::Result<PlannedTrainingSession, QString> PlannedTrainingSession::fromMap(const Json &map)
{
    if (!map.is_object())
        return ReadFailure{QStringLiteral("planned session: expected a map")};
    // The version fields have their own parser, which runs first; its message wins when other
    // fields are bad as well.
    auto version = usecases::parseVersion(map);
    if (!version)
        return ReadFailure{version.error()};
    PlannedTrainingSession read;
    read.fileVersion = version->fileVersion;
    read.updatedAt = version->updatedAt;
    read.createdAt = version->createdAt;
    if (auto texts = readTexts(read, map); !texts)
        return ReadFailure{texts.error()};
    if (auto dates = readDates(read, map); !dates)
        return ReadFailure{dates.error()};
    // The match is case-sensitive and never fails: "completed" is recognised, while "Completed" or
    // the number 1 gives scheduled, which toMap would then write back.
    read.status = caseExactly(
        presentValue(map, "status"), plannedSessionStatusNames, PlannedSessionStatus::scheduled);
    // A null integration is treated like a missing one and leaves the field at none; any other
    // value that is not a map fails.
    if (const Json *value = presentValue(map, "integration")) {
        if (!value->is_object())
            return ReadFailure{wrongType("integration", "a map")};
        auto integration = integrations::IntegrationMetadata::fromMap(*value);
        // The prefix turns the nested reader's message into a path from the session's own map.
        if (!integration)
            return ReadFailure{QStringLiteral("integration.") + integration.error()};
        read.integration = std::move(*integration);
    }
    auto tags = readTextList(presentValue(map, "tagIds"), "tagIds");
    if (!tags)
        return ReadFailure{tags.error()};
    read.tagIds = std::move(*tags);
    return read;
}

// Writes absent optional fields as null instead of dropping them; the readers take null as
// missing, so they come back as none. Dates are rounded down to whole milliseconds, so a finer
// part does not survive a round trip.
Json PlannedTrainingSession::toMap() const
{
    // A braced list made up only of pairs that start with a string becomes a JSON object, and
    // ordered_json keeps the keys in the order written here.
    Json map{{"id", id.toStdString()},
             {"templateId", templateId.toStdString()},
             {"scheduledDate", millis(scheduledDate)},
             {"status", plannedSessionStatusNames.nameOf(status).toStdString()},
             {"notes", textOrNull(notes)},
             {"completedDate", millisOrNull(completedDate)},
             {"createdDate", millis(createdDate)},
             {"modifiedDate", millisOrNull(modifiedDate)},
             {"garminScheduleId", textOrNull(garminScheduleId)},
             {"integration", integration ? integration->toMap() : Json(nullptr)},
             {"tagIds", textList(tagIds)},
             {"trainingBlockId", textOrNull(trainingBlockId)}};
    // Appended last, so the version members follow the session's own keys in the output.
    appendMembers(map, usecases::versionToMap(*this));
    return map;
}

// Without an indent argument, dump writes the whole map on one line.
QString PlannedTrainingSession::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

PlannedTrainingSession
PlannedTrainingSession::copyWith(const PlannedTrainingSessionChanges &changes) const
{
    // Starting from a full copy is what carries over the fields that have no counterpart in the
    // changes. As none means keep, an optional field can be replaced here but not emptied.
    PlannedTrainingSession copy = *this;
    common::replace(copy.id, changes.id);
    common::replace(copy.templateId, changes.templateId);
    common::replace(copy.scheduledDate, changes.scheduledDate);
    common::replace(copy.status, changes.status);
    common::replace(copy.notes, changes.notes);
    common::replace(copy.completedDate, changes.completedDate);
    common::replace(copy.createdDate, changes.createdDate);
    common::replace(copy.modifiedDate, changes.modifiedDate);
    common::replace(copy.garminScheduleId, changes.garminScheduleId);
    common::replace(copy.integration, changes.integration);
    common::replace(copy.tagIds, changes.tagIds);
    return copy;
}

QString PlannedTrainingSession::toString() const
{
    // All values go into one arg call, so a "%2" inside an id stays as it is; chained calls would
    // replace it with a later value.
    return QStringLiteral(
               "PlannedTrainingSession(id: %1, templateId: %2, scheduledDate: %3, status: %4)")
        .arg(
            id, templateId, scheduledDate.toString(), plannedSessionStatusNames.fullNameOf(status));
}

// Mixes exactly the three fields that operator== compares, so equal sessions hash alike. Adding a
// field here that equality ignores would break lookups in hash containers.
std::size_t qHash(const PlannedTrainingSession &value, std::size_t seed)
{
    return ::qHash(value.id, seed) ^ ::qHash(value.templateId, seed)
           ^ qHash(value.scheduledDate, seed);
}

common::Result<PlanningSettings, QString> PlanningSettings::fromMap(const Json &map)
{
    if (!map.is_object())
        return ReadFailure{QStringLiteral("planning settings: expected a map")};
    PlanningSettings read;
    for (const auto &[key, field] : switches) {
        auto value = readOptionalBool(presentValue(map, key), key);
        if (!value)
            return ReadFailure{value.error()};
        // The result wraps an optional, so a missing switch passes the failure check above and
        // becomes false only here.
        read.*field = value->value_or(false);
    }
    auto updated = readIsoTime(map, "updatedAt");
    if (!updated)
        return ReadFailure{updated.error()};
    auto created = readIsoTime(map, "createdAt");
    if (!created)
        return ReadFailure{created.error()};
    read.updatedAt = *updated;
    read.createdAt = *created;
    return read;
}

// Writes every switch, false ones included, but leaves out a time that is not set, unlike the
// session map with its nulls. fromMap reads both forms as none.
Json PlanningSettings::toMap() const
{
    Json map = Json::object();
    for (const auto &[key, field] : switches)
        map[key] = this->*field;
    if (updatedAt)
        map["updatedAt"] = updatedAt->toIso8601String().toStdString();
    if (createdAt)
        map["createdAt"] = createdAt->toIso8601String().toStdString();
    return map;
}

QString PlanningSettings::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

PlanningSettings PlanningSettings::copyWith(const PlanningSettingsChanges &changes) const
{
    PlanningSettings copy = *this;
    common::replace(copy.garminExportEnabled, changes.garminExportEnabled);
    common::replace(copy.garminApiExportEnabled, changes.garminApiExportEnabled);
    common::replace(copy.intervalsPlannedSessionSyncEnabled,
                    changes.intervalsPlannedSessionSyncEnabled);
    common::replace(copy.appleWatchAutoExportEnabled, changes.appleWatchAutoExportEnabled);
    common::replace(copy.updatedAt, changes.updatedAt);
    common::replace(copy.createdAt, changes.createdAt);
    return copy;
}

// Expects the base folder without a trailing slash, as one is always added: "/data" gives
// "/data/GarminPlannedWorkoutFitFiles".
QString PlanningSettings::getGarminExportPath(const QString &baseFolder)
{
    return baseFolder + u'/' + QString::fromLatin1(garminExportFolderName);
}

QString PlanningSettings::toString() const
{
    return QStringLiteral("PlanningSettings(garminExportEnabled: %1, garminApiExportEnabled: %2, "
                          "intervalsPlannedSessionSyncEnabled: %3, appleWatchAutoExportEnabled: "
                          "%4)")
        .arg(boolText(garminExportEnabled),
             boolText(garminApiExportEnabled),
             boolText(intervalsPlannedSessionSyncEnabled),
             boolText(appleWatchAutoExportEnabled));
}

} // namespace tavrolo::planning
