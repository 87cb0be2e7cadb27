/*
 * Stores capacity values estimated from training sessions, one row per estimate, and offers a
 * typed way to build an insert. The companion takes the required values as arguments, so
 * forgetting one fails to compile, and leaves the insert time to the database.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct CapacityEstimates;

/// A capacity estimated from one saved session ("ftpa", "lthr" or "vo2max") and how.
struct CapacityEstimate
{
    using Definition = CapacityEstimates;

    QString id;
    QString metricType;
    double value = 0;
    QString source;
    /// Null once the session is deleted (ON DELETE SET NULL).
    std::optional<QString> sessionId;
    // Given by the caller, unlike createdAt, which the database fills in; the two can differ.
    common::DateTime recordedAt;
    common::DateTime createdAt;
};

/// The `capacity_estimates` table: a log that is only appended to.
struct CapacityEstimates
{
    using Row = CapacityEstimate;
    static constexpr const char *tableName = "capacity_estimates";
    static constexpr const char *rowClassName = "CapacityEstimate";
    static constexpr const char *companionClassName = "CapacityEstimatesCompanion";

    // The foreign key on session_id works only with an optional member: ON DELETE SET NULL would
    // fail on a NOT NULL column and so block the deletion of the session.
    static constexpr auto columns = std::tuple{
        column(&CapacityEstimate::id, "id", "id"),
        column(&CapacityEstimate::metricType, "metric_type", "metricType"),
        column(&CapacityEstimate::value, "value", "value"),
        column(&CapacityEstimate::source, "source", "source"),
        column(&CapacityEstimate::sessionId,
               "session_id",
               "sessionId",
               {.constraints = "REFERENCES training_sessions (id) ON DELETE SET NULL"}),
        column(&CapacityEstimate::recordedAt, "recorded_at", "recordedAt"),
        column(&CapacityEstimate::createdAt,
               "created_at",
               "createdAt",
               {.defaultValue = ColumnDefault::currentTime()}),
    };
    static constexpr Key primaryKey{{"id"}};
};

using CapacityEstimatesTable = Table<CapacityEstimates>;

// The static insert below hides the base class's insert(const Row &), so a call through this class
// has to name the values one by one.
class CapacityEstimatesCompanion final : public Companion<CapacityEstimates>
{
public:
    /// `createdAt` stays absent: the database stamps the insert time.
    static CapacityEstimatesCompanion
    insert(QString id,
           QString metricType,
           double value,
           QString source,
           common::DateTime recordedAt,
           Value<std::optional<QString>> sessionId = Value<std::optional<QString>>::absent())
    {
        // Starts with every column absent; only what is set below gets written.
        CapacityEstimatesCompanion companion;
        // set() returns a reference to the base class, so the chain's result is not this type and
        // the named object is returned instead.
        companion.set(&CapacityEstimate::id, std::move(id))
            .set(&CapacityEstimate::metricType, std::move(metricType))
            .set(&CapacityEstimate::value, value)
            .set(&CapacityEstimate::source, std::move(source))
            .set(&CapacityEstimate::recordedAt, recordedAt);
        // get() may be called only on a present value. When absent, the column is left out and,
        // having no default, becomes NULL; a present std::nullopt writes that NULL explicitly.
        if (sessionId.isPresent())
            companion.set(&CapacityEstimate::sessionId, sessionId.get());
        return companion;
    }
};

} // namespace tavrolo::database
