#include "features/training/race/sqlite_race_results_repository.h"

#include "data/database/race_results_table.h"
#include "data/database/tavrolo_database.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <chrono>
#include <cstdint>

namespace tavrolo::race {

namespace {

using database::RaceResultEntity;
using database::RaceResultSourceEntity;

/// Reloads the list on every committed write to race_results.
class SqliteRaceResultsWatch final : public RaceResultsWatch
{
public:
    explicit SqliteRaceResultsWatch(std::shared_ptr<database::TavroloDatabase> database)
        : m_database(std::move(database))
    {
        // Subscribing before the first load means that a write landing while that load runs still
        // starts another one. With the watch as context object, Qt drops the connection when the
        // watch is destroyed.
        connect(m_database.get(),
                &database::TavroloDatabase::tablesUpdated,
                this,
                [this](const database::TableUpdates &updates) {
                    if (database::touchesTable(updates, QStringLiteral("race_results"))) {
                        reload();
                    }
                });
        reload();
    }

private:
    // Raising the counter as the load starts makes older loads stale at once: if load 1 is still
    // waiting when a write starts load 2, load 1 finds 1 against 2 and drops its rows or its
    // error.
    void reload() { runtime::fireAndForget(load(++m_generation), QStringLiteral("race results")); }

    QCoro::Task<void> load(std::uint64_t generation)
    {
        // The coroutine can outlive the watch. After the await it reaches the watch through this
        // pointer, which turns null on destruction, while the local database handle keeps the
        // database alive until the query is done.
        const QPointer<SqliteRaceResultsWatch> self(this);
        const std::shared_ptr<database::TavroloDatabase> database = m_database;
        database::Query query;
        query.orderBy = {
            database::orderBy(&RaceResultEntity::date, database::SortOrder::Descending)};
        std::vector<RaceResultEntity> rows;
        try {
            rows = co_await database->select(database::RaceResultsTable{}, query);
        } catch (...) {
            const QString message = runtime::describeError(std::current_exception()).message;
            // The null test must come before the generation is read. A stale load fails silently,
            // since the newer one reports its own outcome.
            if (self && generation == self->m_generation) {
                emit self->failed(message);
            }
            co_return;
        }
        // Only the newest load may publish, and only while the watch lives.
        if (!self || generation != self->m_generation) {
            co_return;
        }
        std::vector<RaceResult> results;
        results.reserve(rows.size());
        for (const auto &row : rows) {
            results.push_back(SqliteRaceResultsRepository::toDomain(row));
        }
        self->publish(std::move(results));
    }

    std::shared_ptr<database::TavroloDatabase> m_database;
    std::uint64_t m_generation = 0;
};

} // namespace

SqliteRaceResultsRepository::SqliteRaceResultsRepository(
    std::shared_ptr<database::TavroloDatabase> database)
    : m_database(std::move(database))
{}

std::unique_ptr<RaceResultsWatch> SqliteRaceResultsRepository::watchAll()
{
    return std::make_unique<SqliteRaceResultsWatch>(m_database);
}

QCoro::Task<void> SqliteRaceResultsRepository::upsert(RaceResult result)
{
    // Held in the coroutine frame before the first suspension, so the write does not need the
    // repository to live until it completes.
    const std::shared_ptr<database::TavroloDatabase> database = m_database;
    // The whole row, NULLs included, so that a replaced result loses the optional values it
    // no longer has.
    database::RaceResultsCompanion companion =
        database::RaceResultsCompanion::wholeRow(toRow(result));
    co_await database->upsert(std::move(companion));
}

QCoro::Task<void> SqliteRaceResultsRepository::deleteResult(QString id)
{
    const std::shared_ptr<database::TavroloDatabase> database = m_database;
    database::Where where = database::equals(&RaceResultEntity::id, id);
    co_await database->deleteWhere(database::RaceResultsTable{}, std::move(where));
}

RaceResultEntity SqliteRaceResultsRepository::toRow(const RaceResult &result)
{
    RaceResultEntity row;
    row.id = result.id;
    row.name = result.name;
    row.distanceMeters = result.distanceMeters;
    row.timeSeconds = database::RaceResults::timeSecondsOf(result.time);
    row.date = result.date;
    row.overallRank = result.overallRank;
    row.ageGroupRank = result.ageGroupRank;
    row.fieldSize = result.fieldSize;
    row.linkedSessionId = result.linkedSessionId;
    row.source = result.source == RaceResultSource::AutoDetected
                     ? RaceResultSourceEntity::AutoDetected
                     : RaceResultSourceEntity::Manual;
    row.createdAt = result.createdAt;
    return row;
}

RaceResult SqliteRaceResultsRepository::toDomain(const RaceResultEntity &row)
{
    RaceResult result;
    result.id = row.id;
    result.name = row.name;
    result.distanceMeters = row.distanceMeters;
    // A round trip is not exact: a time of 3725.9 s is stored as 3725 and comes back as 3725 s.
    result.time = std::chrono::seconds(row.timeSeconds);
    result.date = row.date;
    result.overallRank = row.overallRank;
    result.ageGroupRank = row.ageGroupRank;
    result.fieldSize = row.fieldSize;
    result.linkedSessionId = row.linkedSessionId;
    result.source = row.source == RaceResultSourceEntity::AutoDetected
                        ? RaceResultSource::AutoDetected
                        : RaceResultSource::Manual;
    result.createdAt = row.createdAt;
    return result;
}

} // namespace tavrolo::race
