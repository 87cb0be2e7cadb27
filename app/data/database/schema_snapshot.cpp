/*
 * Builds the tables and indexes of one schema version from the version ranges in the history
 * lists. A SchemaSnapshot checks its version on construction, then builds each table on first
 * request and caches it, as it does the full entity list. Lookups pass through tableAt, which
 * filters whole tables, and buildTable, which filters columns and constraints; SnapshotTable then
 * turns the result into SQL.
 */
#include "data/database/schema_snapshot.h"

#include "data/database/schema_history.h"
#include "data/database/schema_sql.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace tavrolo::database {

namespace {
using namespace schema_history;

// Both ends count: the range 5 to 22 holds version 22 but not 23.
bool holds(int first, int last, int version)
{
    return first <= version && version <= last;
}

// The older notation quotes the column inside a check and writes a blank before the
// referenced column list; SQLite reads both forms alike.
QString inOlderNotation(QString definition, const QString &column)
{
    // Matches up to the opening parenthesis, so REFERENCES devices(id) becomes REFERENCES devices
    // (id). Text that already has the blank does not match and stays unchanged.
    static const QRegularExpression reference(QStringLiteral("REFERENCES (\\w+)\\("));
    definition.replace(reference, QStringLiteral("REFERENCES \\1 ("));
    // Only a check that begins with this column and IN is rewritten; other checks keep their text.
    definition.replace(QStringLiteral("CHECK (") + column + QStringLiteral(" IN"),
                       QStringLiteral("CHECK (") + quoteIdentifier(column) + QStringLiteral(" IN"));
    return definition;
}

SnapshotTable buildTable(const HistoryTable &history, int version)
{
    std::vector<SnapshotColumn> columns;
    for (const HistoryColumn &column : history.columns) {
        if (!holds(column.firstVersion, column.lastVersion, version))
            continue;
        const QString name = QString::fromLatin1(column.name);
        QString definition = QString::fromLatin1(column.definition);
        if (version < newerNotationVersion)
            definition = inOlderNotation(definition, name);
        columns.push_back({name, QString::fromLatin1(column.sqlType), definition});
    }
    std::vector<QString> constraints;
    for (const HistoryConstraint &constraint : history.constraints) {
        if (holds(constraint.firstVersion, constraint.lastVersion, version))
            constraints.push_back(QString::fromLatin1(constraint.text));
    }
    return {QString::fromLatin1(history.name), std::move(columns), std::move(constraints)};
}

const HistoryTable *tableAt(const QString &name, int version)
{
    // The temporary byte array lives until the end of this statement, long enough for the lookup.
    const HistoryTable *history = findTable(name.toLatin1().constData());
    if (!history || !holds(history->firstVersion, history->lastVersion, version))
        return nullptr;
    return history;
}
} // namespace

QString SnapshotColumn::sql() const
{
    QString text = quoteIdentifier(name) + u' ' + sqlType;
    if (!definition.isEmpty())
        text += u' ' + definition;
    return text;
}

SnapshotTable::SnapshotTable(QString name,
                             std::vector<SnapshotColumn> columns,
                             std::vector<QString> constraints)
    : m_name(std::move(name))
    , m_columns(std::move(columns))
    , m_constraints(std::move(constraints))
{}

// The name must match exactly, including case. The reference is valid as long as this table
// exists.
const SnapshotColumn &SnapshotTable::column(const QString &name) const
{
    for (const SnapshotColumn &column : m_columns) {
        if (column.name == name)
            return column;
    }
    throw std::out_of_range("The snapshot table " + m_name.toStdString() + " has no column "
                            + name.toStdString());
}

// Constraints follow the columns because SQLite's grammar allows no column after a table
// constraint.
QString SnapshotTable::createStatement() const
{
    QStringList parts;
    for (const SnapshotColumn &column : m_columns)
        parts << column.sql();
    for (const QString &constraint : m_constraints)
        parts << constraint;
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quoteIdentifier(m_name)
           + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QStringLiteral(");");
}

// Only the table's own name changes; references inside definitions and constraints stay as they
// are.
SnapshotTable SnapshotTable::copiedAs(const QString &name) const
{
    return {name, m_columns, m_constraints};
}

SchemaSnapshot::SchemaSnapshot(int version)
    : m_version(version)
{
    if (version < oldestSnapshotVersion || version > newestSnapshotVersion)
        throw std::out_of_range("No schema snapshot of version " + std::to_string(version));
}

bool SchemaSnapshot::hasTable(const QString &name) const
{
    return tableAt(name, m_version) != nullptr;
}

const SnapshotTable &SchemaSnapshot::table(const QString &name) const
{
    auto found = m_tables.find(name);
    if (found != m_tables.end())
        return *found->second;
    const HistoryTable *history = tableAt(name, m_version);
    if (!history) {
        throw std::out_of_range("The schema of version " + std::to_string(m_version)
                                + " has no table " + name.toStdString());
    }
    // Held through a pointer, the table keeps its address when others are added to the cache, so
    // references returned earlier stay valid.
    auto built = std::make_unique<SnapshotTable>(buildTable(*history, m_version));
    return *m_tables.emplace(name, std::move(built)).first->second;
}

// Tables come before indexes, since CREATE INDEX fails without its table.
const std::vector<SnapshotEntity> &SchemaSnapshot::entities() const
{
    if (m_entities)
        return *m_entities;
    std::vector<SnapshotEntity> list;
    for (const ListedTable &listed : tableOrder()) {
        const QString name = QString::fromLatin1(listed.name);
        // hasTable is asked first because table throws for a name that this version lacks.
        if (holds(listed.firstVersion, listed.lastVersion, m_version) && hasTable(name))
            list.push_back({name, table(name).createStatement()});
    }
    for (const HistoryIndex &index : indexes()) {
        if (holds(index.firstVersion, index.lastVersion, m_version)) {
            list.push_back(
                {QString::fromLatin1(index.name), QString::fromLatin1(index.statement), true});
        }
    }
    m_entities = std::move(list);
    return *m_entities;
}

} // namespace tavrolo::database
