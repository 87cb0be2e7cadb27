/*
 * Builds SQLite files in the layout of an earlier schema version and inspects files with plain
 * SQL, without the database object. buildFileAt takes the tables from tablesAt, creates them and
 * their indexes, puts one row from sampleValue in each and stamps the version, all in one
 * transaction on a RawFile. It returns the written rows, so a caller can compare them with what an
 * upgrade leaves. A statement that SQLite refuses ends in std::runtime_error with the SQL text in
 * its message.
 */
#pragma once

// Database files as an older schema version left them, written with SQLite directly: the
// tables of that version's snapshot, one row in each, and its stored version.
#include "data/database/schema_snapshot.h"
#include "data/database/schema_sql.h"
#include "data/database/sql_value.h"
#include "data/database/upgrade_steps.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace tavrolo::database::testing {

/// One SQLite handle on a file, for building and inspecting files beside the database object.
class RawFile final
{
public:
    explicit RawFile(const QString &path)
    {
        // sqlite3_open creates a file that does not exist yet, so a new path yields an empty
        // database.
        if (sqlite3_open(path.toUtf8().constData(), &m_handle) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path.toStdString());
    }

    ~RawFile() { sqlite3_close(m_handle); }

    // The destructor closes the handle, so a copy would close the same handle twice.
    RawFile(const RawFile &) = delete;
    RawFile &operator=(const RawFile &) = delete;

    void exec(const QString &sql) { rows(sql); }

    using Row = std::map<QString, SqlValue>;

    // Each row maps column names to values, so two result columns with the same name collapse into
    // one entry, the later one.
    std::vector<Row> rows(const QString &sql, const std::vector<SqlValue> &args = {})
    {
        sqlite3_stmt *statement = nullptr;
        // Compiles only the first statement of the text, because the tail pointer is null; several
        // statements need several calls.
        if (sqlite3_prepare_v2(m_handle, sql.toUtf8().constData(), -1, &statement, nullptr)
            != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_handle) + (": " + sql.toStdString()));
        }
        // SQLite counts parameters from 1, so args[0] goes to index 1.
        for (std::size_t i = 0; i < args.size(); ++i)
            bind(statement, static_cast<int>(i) + 1, args[i]);
        std::vector<Row> result;
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            Row row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row[QString::fromUtf8(sqlite3_column_name(statement, column))] =
                    read(statement, column);
            result.push_back(std::move(row));
        }
        // Finalized before the result code is checked, so the statement is released on the
        // throwing path too. An open statement would keep the handle from closing.
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_handle) + (": " + sql.toStdString()));
        return result;
    }

    [[nodiscard]] std::int64_t userVersion()
    {
        return std::get<std::int64_t>(
            rows(QStringLiteral("PRAGMA user_version")).front().begin()->second);
    }

    [[nodiscard]] std::vector<QString> columnNames(const QString &table)
    {
        std::vector<QString> names;
        for (const Row &row :
             rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
            names.push_back(std::get<QString>(row.at(QStringLiteral("name"))));
        return names;
    }

    [[nodiscard]] std::vector<QString> schemaNames(const QString &type)
    {
        std::vector<QString> names;
        // An underscore matches any one character in LIKE, so it is escaped to hide only names
        // that really start with sqlite_, such as automatic indexes. Sorting makes the list
        // comparable between files.
        for (const Row &row :
             rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT "
                                 "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                  {type}))
            names.push_back(std::get<QString>(row.at(QStringLiteral("name"))));
        return names;
    }

private:
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the UTF-8
    // buffer is a temporary that is gone before the statement is stepped.
    static void bind(sqlite3_stmt *statement, int index, const SqlValue &value)
    {
        if (const auto *integer = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(statement, index, *integer);
        else if (const auto *real = std::get_if<double>(&value))
            sqlite3_bind_double(statement, index, *real);
        else if (const auto *text = std::get_if<QString>(&value))
            sqlite3_bind_text(statement, index, text->toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, index);
    }

    static SqlValue read(sqlite3_stmt *statement, int column)
    {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(statement, column)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_NULL:
            return {};
        // Text lands here, and so would a blob, which is then read as text.
        default:
            return QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
        }
    }

    sqlite3 *m_handle = nullptr;
};

/// The tables of a file at `version` (4 to 45), in list order. A version-4 file is the
/// version-5 schema without the columns that the step into 5 adds.
inline std::vector<SnapshotTable> tablesAt(int version)
{
    // Version 4 starts from the version-5 snapshot; later versions use their own, so 4 gives 5 and
    // 30 gives 30.
    const SchemaSnapshot snapshot(std::max(version, 5));
    std::vector<SnapshotTable> tables;
    for (const SnapshotEntity &entity : snapshot.entities()) {
        if (!entity.isIndex)
            tables.push_back(snapshot.table(entity.name));
    }
    if (version != 4)
        return tables;
    // Relies on the first operation of the first upgrade step being the one that adds these
    // columns. Another operation placed in front of it would take the wrong columns away here.
    const UpgradeOperation &added = upgradeSteps().front().operations.front();
    for (SnapshotTable &table : tables) {
        if (table.name() != QLatin1String(added.table))
            continue;
        std::vector<SnapshotColumn> kept;
        for (const SnapshotColumn &column : table.columns()) {
            const bool isAdded =
                std::any_of(added.names.begin(), added.names.end(), [&](const char *name) {
                    return column.name == QLatin1String(name);
                });
            if (!isAdded)
                kept.push_back(column);
        }
        // The table is rebuilt from the kept columns, with its constraints unchanged.
        table = SnapshotTable(table.name(), kept, table.constraints());
    }
    return tables;
}

/// The value a filled row holds in a column: references and keys meet their parent rows
/// ("k" or 1), flags are 1, everything else is told apart by its column.
inline SqlValue sampleValue(const SnapshotColumn &column, int position)
{
    // With one row per table, the shared key cannot collide, and a reference finds its parent row.
    // A TEXT id gives "k", a TEXT title gives "title-value", a REAL at position 4 gives 4.5 and a
    // plain INTEGER at position 3 gives 103.
    const bool joins = column.name == QLatin1String("id")
                       || column.definition.contains(QLatin1String("REFERENCES"));
    if (column.sqlType == QLatin1String("TEXT"))
        return joins ? QStringLiteral("k") : column.name + QStringLiteral("-value");
    if (column.sqlType == QLatin1String("REAL"))
        return position + 0.5;
    // The value 1 satisfies a check such as IN (0, 1), where 100 + position would be refused.
    if (joins || column.definition.contains(QLatin1String("CHECK")))
        return std::int64_t{1};
    return std::int64_t{100 + position};
}

/// Writes the schema of `version` with one row per table; returns the rows by table.
inline std::map<QString, RawFile::Row> buildFileAt(const QString &path, int version)
{
    RawFile file(path);
    // If a later statement throws, the handle closes without a commit and SQLite rolls everything
    // back, so no half-built schema stays in the file.
    file.exec(QStringLiteral("BEGIN"));
    std::map<QString, RawFile::Row> filled;
    const std::vector<SnapshotTable> tables = tablesAt(version);
    for (const SnapshotTable &table : tables)
        file.exec(table.createStatement());
    // Indexes come after the tables because SQLite cannot index a table that does not exist. A
    // version-4 file gets no indexes from a snapshot.
    if (version >= 5) {
        const SchemaSnapshot listed(version);
        for (const SnapshotEntity &entity : listed.entities()) {
            if (entity.isIndex)
                file.exec(entity.createStatement);
        }
    }
    // Files of these versions got the zone-revision indexes when they were made.
    if (version >= 39) {
        for (const char *statement : zoneRevisionIndexStatements())
            file.exec(QString::fromLatin1(statement));
    }
    for (const SnapshotTable &table : tables) {
        RawFile::Row row;
        QStringList names;
        QStringList marks;
        std::vector<SqlValue> values;
        // Counts from 0 again in each table, so a sample value depends on the column's place in
        // its own table.
        int position = 0;
        for (const SnapshotColumn &column : table.columns()) {
            const SqlValue value = sampleValue(column, position++);
            row[column.name] = value;
            names << quoteIdentifier(column.name);
            marks << QStringLiteral("?");
            values.push_back(value);
        }
        // Names cannot be bound and are quoted into the text, while values go through parameters.
        // One arg call with three strings replaces all markers in a single pass, so a percent sign
        // in a name is not taken for a marker.
        file.rows(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(table.name()),
                           names.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", "))),
                  values);
        filled[table.name()] = std::move(row);
    }
    file.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    file.exec(QStringLiteral("COMMIT"));
    return filled;
}

} // namespace tavrolo::database::testing
