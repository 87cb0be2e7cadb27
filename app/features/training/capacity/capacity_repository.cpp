/*
 * Writes rows to the capacity estimates log and reads back the VO2max of the latest sessions. Both
 * operations come in two forms: a coroutine that works on the database, and a static function that
 * runs on a session the caller already holds. The two forms share one row builder, one query and
 * one conversion of rows to values, so a change to any of these reaches both.
 */
#include "features/training/capacity/capacity_repository.h"

#include "data/database/capacity_estimates_table.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/training/capacity/uuid_generator.h"

#include <algorithm>

namespace tavrolo::training {

namespace {

constexpr std::int64_t recentVo2MaxLimit = 10;

database::Query recentVo2MaxQuery()
{
    using database::TrainingSessionEntity;
    // Sessions without a VO2max are filtered out before the limit applies, so they don't use up
    // any of the ten places. The descending order makes the limit keep the newest sessions rather
    // than the oldest.
    return database::Query{.where = database::isNotNull(&TrainingSessionEntity::vo2Max),
                           .orderBy = {database::orderBy(&TrainingSessionEntity::startTime,
                                                         database::SortOrder::Descending)},
                           .limit = recentVo2MaxLimit};
}

} // namespace

// The database is held by reference and must outlive the repository. The generator must not be
// null when the coroutine insertEstimate runs, as it is used there unchecked.
CapacityRepository::CapacityRepository(database::TavroloDatabase &database,
                                       std::shared_ptr<UuidGenerator> uuid)
    : m_database(database)
    , m_uuid(std::move(uuid))
{}

namespace {

// The argument order differs from that of the companion's insert, where the value and source come
// before the time. Several arguments are QStrings, so a swap of two would still compile.
database::CapacityEstimatesCompanion estimateRow(QString id,
                                                 QString metricType,
                                                 common::DateTime recordedAt,
                                                 std::optional<QString> sessionId,
                                                 QString source,
                                                 double value)
{
    return database::CapacityEstimatesCompanion::insert(
        std::move(id),
        std::move(metricType),
        value,
        std::move(source),
        recordedAt,
        database::Value<std::optional<QString>>(std::move(sessionId)));
}

std::vector<double>
vo2MaxValuesOldestFirst(const std::vector<database::TrainingSessionEntity> &rows)
{
    std::vector<double> values;
    values.reserve(rows.size());
    for (const auto &row : rows) {
        if (row.vo2Max) {
            values.push_back(*row.vo2Max);
        }
    }
    // The query delivers newest first: 52, 50, 49 becomes 49, 50, 52, the order in which the
    // VO2max median expects its values.
    std::reverse(values.begin(), values.end());
    return values;
}

} // namespace

// The arguments are taken by value so that the coroutine owns them, even when the caller's own
// strings are gone before the insert finishes.
QCoro::Task<void> CapacityRepository::insertEstimate(QString metricType,
                                                     common::DateTime recordedAt,
                                                     std::optional<QString> sessionId,
                                                     QString source,
                                                     double value)
{
    auto companion = estimateRow(m_uuid->v4(),
                                 std::move(metricType),
                                 recordedAt,
                                 std::move(sessionId),
                                 std::move(source),
                                 value);
    co_await m_database.insert(std::move(companion));
}

QCoro::Task<std::vector<double>> CapacityRepository::getRecentSessionVo2MaxValues()
{
    // As a local of the coroutine, the query stays alive while the select is suspended.
    const database::Query query = recentVo2MaxQuery();
    const auto rows = co_await m_database.select(database::TrainingSessionsTable{}, query);
    co_return vo2MaxValuesOldestFirst(rows);
}

// The caller supplies the row id, since a static function has no generator to ask. The row stands
// or falls with the caller's transaction.
void CapacityRepository::insertEstimate(database::Session &session,
                                        QString id,
                                        QString metricType,
                                        common::DateTime recordedAt,
                                        std::optional<QString> sessionId,
                                        QString source,
                                        double value)
{
    session.insert(estimateRow(std::move(id),
                               std::move(metricType),
                               recordedAt,
                               std::move(sessionId),
                               std::move(source),
                               value));
}

std::vector<double> CapacityRepository::recentSessionVo2MaxValues(database::Session &session)
{
    return vo2MaxValuesOldestFirst(
        session.selectRows<database::TrainingSessions>(recentVo2MaxQuery()));
}

} // namespace tavrolo::training
