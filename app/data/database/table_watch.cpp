/*
 * Narrows the database's signal for all updated tables to a signal for a chosen set.
 */
#include "data/database/table_watch.h"

#include "data/database/tavrolo_database.h"

namespace tavrolo::database {

TableWatch::TableWatch(TavroloDatabase &database, QStringList tables, QObject *parent)
    : QObject(parent)
    , m_database(&database)
    , m_tables(std::move(tables))
{}

void TableWatch::start()
{
    // A second call emits again but must not connect again, or each matching commit would be
    // reported twice.
    if (!m_started && m_database) {
        m_started = true;
        connect(m_database.data(),
                &TavroloDatabase::tablesUpdated,
                this,
                [this](const TableUpdates &updates) {
                    for (const QString &table : std::as_const(m_tables)) {
                        if (touchesTable(updates, table)) {
                            emit changed();
                            // One signal per commit, even when several watched tables changed.
                            return;
                        }
                    }
                });
    }
    emit changed();
}

} // namespace tavrolo::database
