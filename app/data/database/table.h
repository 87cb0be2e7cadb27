#pragma once

#include "data/database/schema_sql.h"
#include "data/database/validation.h"

#include <QString>

#include <vector>

namespace tavrolo::database {

/// The table object of one declaration: its names, columns and keys, reading rows and
/// checking writes. A plain value; the database object hands out one per table.
template<TableDefinition D>
class Table final
{
    static_assert(keysAreDeclared<D>(), "a primary or unique key names an undeclared column");

public:
    using Definition = D;
    using Row = typename D::Row;

    Table() = default;

    [[nodiscard]] QString actualTableName() const { return QString::fromLatin1(D::tableName); }

    /// The alias when made for one, else the table's name.
    [[nodiscard]] QString aliasedName() const
    {
        return m_alias.isEmpty() ? actualTableName() : m_alias;
    }

    /// The same table under another name ("excluded" in an insert-or-update).
    [[nodiscard]] Table createAlias(const QString &alias) const
    {
        Table aliased;
        aliased.m_alias = alias;
        return aliased;
    }

    [[nodiscard]] static std::vector<ColumnInfo> columns() { return columnInfos<D>(); }

    /// The kind of the column named `sqlName`; text for a name that is no column here (raw
    /// SQL results read such a column as text).
    [[nodiscard]] static ValueKind columnKind(QStringView sqlName)
    {
        ValueKind found = ValueKind::Text;
        forEachColumn<D>([&]<typename C>(const C &column, auto) {
            if (sqlName == QLatin1String(column.sqlName))
                found = C::kind;
        });
        return found;
    }

    [[nodiscard]] static std::vector<QString> primaryKey()
    {
        return keyColumnNames<D>(D::primaryKey);
    }

    [[nodiscard]] static std::vector<std::vector<QString>> uniqueKeys()
    {
        std::vector<std::vector<QString>> keys;
        for (const Key &key : uniqueKeysOf<D>())
            keys.push_back(keyColumnNames<D>(key));
        return keys;
    }

    [[nodiscard]] static Row map(const ResultRow &row, const QString &tablePrefix = {})
    {
        return mapRow<D>(row, tablePrefix);
    }

    [[nodiscard]] static VerificationContext validateIntegrity(const Row &row,
                                                               bool isInserting = false)
    {
        return database::validateIntegrity(row, isInserting);
    }

    [[nodiscard]] static VerificationContext validateIntegrity(const Companion<D> &companion,
                                                               bool isInserting = false)
    {
        return database::validateIntegrity(companion, isInserting);
    }

    /// Checks a plain column map, where a NULL in a NOT NULL column can occur.
    [[nodiscard]] static VerificationContext validateColumns(const ColumnMap &columns,
                                                             bool isInserting)
    {
        return database::validateColumns<D>(columns, isInserting);
    }

    [[nodiscard]] static QString createTableStatement() { return createTableSql<D>(); }

    bool operator==(const Table &) const = default;

private:
    QString m_alias;
};

} // namespace tavrolo::database
