#pragma once

#include "data/database/column.h"

#include <QString>

#include <concepts>
#include <cstddef>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace tavrolo::database {

/// A table declaration: the row type, the names, the columns and the keys. See README.md.
template<typename D>
concept TableDefinition = requires
{
    typename D::Row;
    {
        D::tableName
        } -> std::convertible_to<const char *>;
    {
        D::rowClassName
        } -> std::convertible_to<const char *>;
    {
        D::companionClassName
        } -> std::convertible_to<const char *>;
    D::columns;
    {
        D::primaryKey
        } -> std::convertible_to<Key>;
};

/// A row type declares its table with `using Definition = ...;`.
template<typename Row>
concept TableRow = requires
{
    typename Row::Definition::Row;
}
&&std::same_as<typename Row::Definition::Row, Row>;

template<TableDefinition D>
inline constexpr std::size_t columnCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(D::columns)>>;

/// Calls fn(column, index) for each column in column order. The index is a plain number, so a
/// generic fn is instantiated once per distinct column type rather than once per column: the
/// table code is compiled in many files, and that keeps it several times smaller.
template<TableDefinition D, typename Fn>
constexpr void forEachColumn(Fn &&fn)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (fn(std::get<I>(D::columns), std::size_t{I}), ...);
    }
    (std::make_index_sequence<columnCount<D>>{});
}

template<TableDefinition D>
constexpr std::span<const Key> uniqueKeysOf()
{
    if constexpr (requires { D::uniqueKeys; })
        return std::span<const Key>(D::uniqueKeys);
    else
        return {};
}

namespace detail {
constexpr bool sameName(const char *a, const char *b)
{
    return std::string_view(a) == std::string_view(b);
}

template<TableDefinition D>
constexpr bool hasColumn(const char *sqlName)
{
    bool found = false;
    forEachColumn<D>(
        [&](const auto &column, auto) { found = found || sameName(column.sqlName, sqlName); });
    return found;
}

template<TableDefinition D>
constexpr bool keyIsDeclared(const Key &key)
{
    if (key.size() == 0)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (!hasColumn<D>(key.columns[i]))
            return false;
    }
    return true;
}
} // namespace detail

/// True when every key names declared columns; checked at compile time by Table<D>.
template<TableDefinition D>
constexpr bool keysAreDeclared()
{
    if (!detail::keyIsDeclared<D>(D::primaryKey))
        return false;
    for (const Key &key : uniqueKeysOf<D>()) {
        if (!detail::keyIsDeclared<D>(key))
            return false;
    }
    return true;
}

/// A single-column INTEGER primary key is SQLite's row id: an insert may leave it out.
template<TableDefinition D, typename C>
constexpr bool isRowIdAlias(const C &column)
{
    return C::kind == ValueKind::Integer && D::primaryKey.size() == 1
           && detail::sameName(D::primaryKey.columns[0], column.sqlName);
}

/// Not nullable, no default and not numbered by SQLite.
template<TableDefinition D, typename C>
constexpr bool isRequiredOnInsert(const C &column)
{
    return !C::nullable && !column.hasDefault() && !isRowIdAlias<D>(column);
}

/// Tables without an INTEGER row-id key carry an extra, always absent `rowid` companion value.
template<TableDefinition D>
constexpr bool hasRowIdValue()
{
    bool alias = false;
    forEachColumn<D>([&](const auto &column, auto) { alias = alias || isRowIdAlias<D>(column); });
    return !alias;
}

/// A column's declaration as plain data, for schema text and schema checks.
struct ColumnInfo
{
    QString sqlName;
    QString fieldName;
    ValueKind kind;
    bool nullable;
    bool requiredOnInsert;
    bool autoIncrement;
    ColumnDefault defaultValue;
    QString constraints;
};

template<TableDefinition D>
std::vector<ColumnInfo> columnInfos()
{
    std::vector<ColumnInfo> infos;
    infos.reserve(columnCount<D>);
    forEachColumn<D>([&]<typename C>(const C &column, auto) {
        infos.push_back(
            {QString::fromLatin1(column.sqlName),
             QString::fromLatin1(column.fieldName),
             C::kind,
             C::nullable,
             isRequiredOnInsert<D>(column),
             column.options.autoIncrement,
             column.options.defaultValue,
             QString::fromLatin1(column.options.constraints ? column.options.constraints : "")});
    });
    return infos;
}

/// The SQL names in column order, made once per table.
template<TableDefinition D>
const std::vector<QString> &columnSqlNames()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> result;
        forEachColumn<D>([&](const auto &column, auto) {
            result.push_back(QString::fromLatin1(column.sqlName));
        });
        return result;
    }();
    return names;
}

/// The column of a row member; -1 when the member is not a column of the table.
template<TableDefinition D, typename F>
int columnIndexOf(F D::Row::*member)
{
    int found = -1;
    forEachColumn<D>([&]<typename C>(const C &column, std::size_t index) {
        if constexpr (std::is_same_v<typename C::Field, F>) {
            if (column.member == member)
                found = static_cast<int>(index);
        }
    });
    return found;
}

template<TableDefinition D>
std::vector<QString> keyColumnNames(const Key &key)
{
    std::vector<QString> names;
    for (std::size_t i = 0; i < key.size(); ++i)
        names.push_back(QString::fromLatin1(key.columns[i]));
    return names;
}

} // namespace tavrolo::database
