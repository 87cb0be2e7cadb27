#pragma once

#include "data/database/database_fwd.h"
#include "features/training/race/race_results_repository.h"

#include <memory>

namespace tavrolo::database {
struct RaceResultEntity;
} // namespace tavrolo::database

namespace tavrolo::race {

/// Race results in the relational table race_results.
class SqliteRaceResultsRepository final : public RaceResultsRepository
{
public:
    explicit SqliteRaceResultsRepository(std::shared_ptr<database::TavroloDatabase> database);

    [[nodiscard]] std::unique_ptr<RaceResultsWatch> watchAll() override;
    QCoro::Task<void> upsert(RaceResult result) override;
    QCoro::Task<void> deleteResult(QString id) override;

    /// The stored row of a result: the time in whole seconds, the fraction dropped.
    [[nodiscard]] static database::RaceResultEntity toRow(const RaceResult &result);
    [[nodiscard]] static RaceResult toDomain(const database::RaceResultEntity &row);

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
};

} // namespace tavrolo::race
