#pragma once

#include "data/database/database_fwd.h"
#include "data/database/saved_filters_table.h"
#include "features/filter/repository/tavrolo_filter_repository.h"

#include <functional>
#include <memory>

namespace tavrolo::filter {

/// The filter sets in the table saved_filters. Before its first operation it imports the
/// sets of the older "saved_filters.json" in the settings folder once per database; a file
/// that cannot be read as such is logged, left in place without a marker, and skipped for the
/// rest of this run. Storage errors reach the caller.
class SqliteTavroloFilterRepository final : public AbstractTavroloFilterRepository
{
public:
    /// `newId` makes the ids of saved sets (random UUIDs when not given).
    SqliteTavroloFilterRepository(std::shared_ptr<database::TavroloDatabase> database,
                                  QString settingsDirectory,
                                  std::function<QString()> newId = {});
    ~SqliteTavroloFilterRepository() override;

    QCoro::Task<std::vector<SavedTavroloFilter>> getFilters() override;
    QCoro::Task<void> saveFilter(QString name,
                                 std::vector<widget_spec::TavroloFilter> filters) override;
    QCoro::Task<void> deleteFilter(QString id) override;

    [[nodiscard]] static database::SavedFilterEntity toRow(const SavedTavroloFilter &filter);
    /// Fails on filters_json that is not a JSON list of filter maps.
    [[nodiscard]] static SavedTavroloFilter fromRow(const database::SavedFilterEntity &row);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::filter
