/*
 * Maps a whole training session to the `training_sessions` table, the parent row that
 * sub-sessions, laps and devices name by id. The record carries the values, the definition lists
 * the columns and keys, and the `Definition` and `Row` aliases link the two. SaveTrainingSession
 * tries an insert first and otherwise updates the stored row in place, leaving three columns as
 * they are. The companion serves partial updates, where only the columns that were set are
 * written.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/session_summary_columns.h"
#include "data/database/table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tavrolo::database {

// Only the name is needed for the alias inside the record; the full definition has to wait until
// the record's members can be pointed to.
struct TrainingSessions;

/// One recorded training session with its summary metrics. Its sub-sessions and laps are
/// rows of their own tables, tied to it by `id` value only.
struct TrainingSessionEntity : StoredSessionSummary
{
    using Definition = TrainingSessions;

    // Sub-session, lap and device rows repeat this value in their `sessionId`. Changing it on a
    // stored session would leave the sub-sessions and laps behind, since no foreign key ties them
    // to it.
    QString id;
    QString type;
    QString integration;
    // Held apart from `startTime`: nothing here derives one from the other, so whoever fills the
    // record sets both.
    std::optional<QString> day;
    std::optional<common::DateTime> startTime;
    std::optional<std::int64_t> startTimeUtcOffset;
    std::optional<common::DateTime> endTime;
    // A save over a stored session leaves this column alone, so a value set here reaches the table
    // only when the row is first inserted.
    std::optional<QString> name;
    // Not optional, so a record that never sets it refers to device 0. With foreign keys enforced,
    // a `devices` row with that id must exist or the write fails.
    std::int64_t deviceId = 0;
    std::optional<double> polarCardioLoad;
    std::optional<double> polarMuscleLoad;
    std::optional<double> polarPerceivedLoad;
    // Kept by a save over a stored session, like `name`. `userRpe` below is not on that list, so
    // such a save overwrites it with what the record holds.
    std::optional<std::int64_t> polarRpe;
    std::optional<QString> polarCardioLoadInterpretation;
    std::optional<QString> polarMuscleLoadInterpretation;
    std::optional<QString> polarPerceivedLoadInterpretation;
    std::optional<QString> userRpe;
    // The sub-session record has members of the same names from here to `vo2Max`. Saving writes
    // both sets as given and computes neither from the other, so the two can differ.
    std::optional<double> exerciseLoad;
    std::optional<QString> primaryBenefit;
    std::optional<double> anaerobicTrainingEffect;
    std::optional<double> aerobicTrainingEffect;
    std::optional<double> vo2Max;
    std::optional<double> proteinPercentage;
    std::optional<double> fatPercentage;
    std::optional<double> carbsPercentage;
    std::optional<std::int64_t> runningIndex;
    std::optional<double> hrPaceFactor;
    std::optional<double> hrPowerFactor;
    std::optional<double> decoupling;
    std::optional<double> runningEconomy;
    // Each zone is a column of its own. A further one needs a member here, an entry in `columns`
    // and a schema upgrade for existing files.
    std::optional<std::int64_t> hrZone1;
    std::optional<std::int64_t> hrZone2;
    std::optional<std::int64_t> hrZone3;
    std::optional<std::int64_t> hrZone4;
    std::optional<std::int64_t> hrZone5;
    std::optional<std::int64_t> hrZone6;
    std::optional<std::int64_t> hrZone7;
    std::optional<std::int64_t> hrZone8;
    // Empty means NULL, which the foreign key accepts; any other value must name a row of
    // `zone_revisions`. Saving over a stored session keeps the stored link.
    std::optional<QString> zoneRevisionId;
};

/// The `training_sessions` table. Rows are written by insert only, never replaced whole.
struct TrainingSessions
{
    using Row = TrainingSessionEntity;
    // The foreign key of `training_session_devices` spells this name out in its constraint text,
    // so a rename has to be made there too.
    static constexpr const char *tableName = "training_sessions";
    static constexpr const char *rowClassName = "TrainingSessionEntity";
    static constexpr const char *companionClassName = "TrainingSessionsCompanion";

    // Each entry pairs a member with its SQL name and its camel-case name, and may add SQL
    // constraints. The inherited summary columns come between `name` and `device_id`. The SQL
    // names `name`, `polar_rpe` and `zone_revision_id` are repeated as strings in the list of
    // columns a save keeps, so they must change together.
    static constexpr auto columns = std::tuple_cat(
        std::tuple{
            column(&TrainingSessionEntity::id, "id", "id"),
            column(&TrainingSessionEntity::type, "type", "type"),
            column(&TrainingSessionEntity::integration, "integration", "integration"),
            column(&TrainingSessionEntity::day, "day", "day"),
            column(&TrainingSessionEntity::startTime, "start_time", "startTime"),
            column(&TrainingSessionEntity::startTimeUtcOffset,
                   "start_time_utc_offset",
                   "startTimeUtcOffset"),
            column(&TrainingSessionEntity::endTime, "end_time", "endTime"),
            column(&TrainingSessionEntity::name, "name", "name"),
        },
        sessionSummaryColumnsOf<TrainingSessionEntity>(),
        std::tuple{
            column(&TrainingSessionEntity::deviceId,
                   "device_id",
                   "deviceId",
                   {.constraints = "REFERENCES devices (id)"}),
            column(&TrainingSessionEntity::polarCardioLoad, "polar_cardio_load", "polarCardioLoad"),
            column(&TrainingSessionEntity::polarMuscleLoad, "polar_muscle_load", "polarMuscleLoad"),
            column(&TrainingSessionEntity::polarPerceivedLoad,
                   "polar_perceived_load",
                   "polarPerceivedLoad"),
            column(&TrainingSessionEntity::polarRpe, "polar_rpe", "polarRpe"),
            column(&TrainingSessionEntity::polarCardioLoadInterpretation,
                   "polar_cardio_load_interpretation",
                   "polarCardioLoadInterpretation"),
            column(&TrainingSessionEntity::polarMuscleLoadInterpretation,
                   "polar_muscle_load_interpretation",
                   "polarMuscleLoadInterpretation"),
            column(&TrainingSessionEntity::polarPerceivedLoadInterpretation,
                   "polar_perceived_load_interpretation",
                   "polarPerceivedLoadInterpretation"),
            column(&TrainingSessionEntity::userRpe, "user_rpe", "userRpe"),
            column(&TrainingSessionEntity::exerciseLoad, "exercise_load", "exerciseLoad"),
            column(&TrainingSessionEntity::primaryBenefit, "primary_benefit", "primaryBenefit"),
            column(&TrainingSessionEntity::anaerobicTrainingEffect,
                   "anaerobic_training_effect",
                   "anaerobicTrainingEffect"),
            column(&TrainingSessionEntity::aerobicTrainingEffect,
                   "aerobic_training_effect",
                   "aerobicTrainingEffect"),
            column(&TrainingSessionEntity::vo2Max, "vo2_max", "vo2Max"),
            column(&TrainingSessionEntity::proteinPercentage,
                   "protein_percentage",
                   "proteinPercentage"),
            column(&TrainingSessionEntity::fatPercentage, "fat_percentage", "fatPercentage"),
            column(&TrainingSessionEntity::carbsPercentage, "carbs_percentage", "carbsPercentage"),
            column(&TrainingSessionEntity::runningIndex, "running_index", "runningIndex"),
            column(&TrainingSessionEntity::hrPaceFactor, "hr_pace_factor", "hrPaceFactor"),
            column(&TrainingSessionEntity::hrPowerFactor, "hr_power_factor", "hrPowerFactor"),
            column(&TrainingSessionEntity::decoupling, "decoupling", "decoupling"),
            column(&TrainingSessionEntity::runningEconomy, "running_economy", "runningEconomy"),
            column(&TrainingSessionEntity::hrZone1, "hr_zone1", "hrZone1"),
            column(&TrainingSessionEntity::hrZone2, "hr_zone2", "hrZone2"),
            column(&TrainingSessionEntity::hrZone3, "hr_zone3", "hrZone3"),
            column(&TrainingSessionEntity::hrZone4, "hr_zone4", "hrZone4"),
            column(&TrainingSessionEntity::hrZone5, "hr_zone5", "hrZone5"),
            column(&TrainingSessionEntity::hrZone6, "hr_zone6", "hrZone6"),
            column(&TrainingSessionEntity::hrZone7, "hr_zone7", "hrZone7"),
            column(&TrainingSessionEntity::hrZone8, "hr_zone8", "hrZone8"),
            column(&TrainingSessionEntity::zoneRevisionId,
                   "zone_revision_id",
                   "zoneRevisionId",
                   {.constraints = "REFERENCES zone_revisions (id)"}),
        });
    // Device rows refer to this key with ON DELETE CASCADE. Deleting a session and inserting it
    // again under the same id would lose them, which is why a save updates the row in place.
    static constexpr Key primaryKey{{"id"}};
};

using TrainingSessionsTable = Table<TrainingSessions>;

// TavroloDatabase::update takes its companion as a `Companion<D>` by value, so only the base part
// of this object gets through. Data members added here would be cut off there; the class should
// add nothing but ways to fill the base.
class TrainingSessionsCompanion final : public Companion<TrainingSessions>
{
public:
    /// Writes only `zone_revision_id` = NULL: how sessions let go of a deleted zone revision.
    static TrainingSessionsCompanion clearZoneRevision()
    {
        // Starts with no column set, so the update leaves the others as stored.
        TrainingSessionsCompanion companion;
        // Setting `std::nullopt` is not the same as leaving the column unset: it writes NULL. The
        // foreign key has no ON DELETE action, so with enforcement on, a revision cannot be
        // deleted while sessions still point to it.
        companion.set(&TrainingSessionEntity::zoneRevisionId, std::nullopt);
        // Names no session itself; the `Where` passed with the update chooses which rows are
        // cleared.
        return companion;
    }
};

} // namespace tavrolo::database
