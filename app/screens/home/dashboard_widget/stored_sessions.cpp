/*
 * Tells whether the training session table is empty by asking for at most one row, which spares a
 * count over the whole table.
 */
#include "screens/home/dashboard_widget/stored_sessions.h"

#include "data/database/tavrolo_database.h"

namespace tavrolo::home {

QCoro::Task<bool> noTrainingSessionStored(std::shared_ptr<database::TavroloDatabase> database)
{
    if (!database)
        co_return false;
    const database::ResultRows rows = co_await database->customSelect(
        QStringLiteral("SELECT 1 AS stored FROM training_sessions LIMIT 1"));
    co_return rows.empty();
}

} // namespace tavrolo::home
