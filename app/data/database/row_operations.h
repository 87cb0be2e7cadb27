#pragma once

#include "data/database/companion.h"
#include "data/database/table_definition.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <set>
#include <string_view>

namespace tavrolo::database {

namespace detail {
template<typename C>
SqlValue fieldToSql(const typename C::Field &field)
{
    if constexpr (C::nullable) {
        if (!field)
            return {};
        return C::Traits::toSql(*field);
    } else {
        return C::Traits::toSql(field);
    }
}

template<typename C>
QString fieldText(const typename C::Field &field)
{
    if constexpr (C::nullable) {
        if (!field)
            return QStringLiteral("null");
        return C::Traits::text(*field);
    } else {
        return C::Traits::text(field);
    }
}

[[noreturn]] void failNullRead(const char *table, const char *column);
} // namespace detail

/// Every field under its SQL name, in column order. A null field is left out when omitNulls
/// is set (inserts, validation) and written as NULL otherwise (whole-row replace).
template<TableRow Row>
ColumnMap toColumns(const Row &row, bool omitNulls)
{
    using D = typename Row::Definition;
    ColumnMap columns;
    columns.reserve(columnCount<D>);
    const auto &names = columnSqlNames<D>();
    forEachColumn<D>([&]<typename C>(const C &column, std::size_t index) {
        const auto &field = row.*column.member;
        if constexpr (C::nullable) {
            if (omitNulls && !field)
                return;
        }
        columns.emplace_back(names[index], detail::fieldToSql<C>(field));
    });
    return columns;
}

/// The present values under their SQL names, in column order; `rowid` only when present.
template<TableDefinition D>
ColumnMap toColumns(const Companion<D> &companion)
{
    ColumnMap columns;
    const auto &names = columnSqlNames<D>();
    std::size_t index = 0;
    companion.forEachValue([&]<typename C>(const C &, const auto &value) {
        const QString &name = names[index++];
        if (value.isPresent())
            columns.emplace_back(name, detail::fieldToSql<C>(value.get()));
    });
    if (companion.rowid().isPresent())
        columns.emplace_back(QStringLiteral("rowid"), companion.rowid().get());
    return columns;
}

/// Field (or JSON) name → value: date-times as milliseconds, stored enums as their index.
template<TableRow Row>
nlohmann::ordered_json toJson(const Row &row)
{
    using D = typename Row::Definition;
    // Distinct keys are appended: the ordered object finds a key by a linear search, which
    // over a table's columns is most of the time of rows read by the thousand.
    static const bool keysAreDistinct = [] {
        std::set<std::string_view> keys;
        bool distinct = true;
        forEachColumn<D>([&]<typename C>(const C &column, auto) {
            distinct = keys.insert(column.jsonKey()).second && distinct;
        });
        return distinct;
    }();
    auto json = nlohmann::ordered_json::object();
    auto &entries = json.get_ref<nlohmann::ordered_json::object_t &>();
    entries.reserve(keysAreDistinct ? std::tuple_size_v<std::remove_cvref_t<decltype(D::columns)>>
                                    : 0);
    forEachColumn<D>([&]<typename C>(const C &column, auto) {
        const auto &field = row.*column.member;
        auto &slot = keysAreDistinct ? entries.emplace_back(column.jsonKey(), nullptr).second
                                     : json[column.jsonKey()];
        if constexpr (C::nullable) {
            if (field)
                slot = C::Traits::toJson(*field);
        } else {
            slot = C::Traits::toJson(field);
        }
    });
    return json;
}

/// "DeviceEntity(id: 1, serialNumber: ..., manufacturerId: null, ...)"; diagnostic only.
template<TableRow Row>
QString toString(const Row &row)
{
    using D = typename Row::Definition;
    QStringList entries;
    forEachColumn<D>([&]<typename C>(const C &column, auto) {
        entries << QString::fromLatin1(column.fieldName) + QStringLiteral(": ")
                       + detail::fieldText<C>(row.*column.member);
    });
    return QString::fromLatin1(D::rowClassName) + u'(' + entries.join(QStringLiteral(", ")) + u')';
}

/// "DevicesCompanion(id: Value.absent(), serialNumber: Value(x), ...)"; diagnostic only.
template<TableDefinition D>
QString toString(const Companion<D> &companion)
{
    QStringList entries;
    const auto wrap = [](bool present, const QString &text) -> QString {
        return present ? QStringLiteral("Value(") + text + u')' : QStringLiteral("Value.absent()");
    };
    companion.forEachValue([&]<typename C>(const C &column, const auto &value) {
        entries << QString::fromLatin1(column.fieldName) + QStringLiteral(": ")
                       + wrap(value.isPresent(),
                              value.isPresent() ? detail::fieldText<C>(value.get()) : QString());
    });
    if constexpr (hasRowIdValue<D>()) {
        const auto &rowid = companion.rowid();
        entries << QStringLiteral("rowid: ")
                       + wrap(rowid.isPresent(),
                              rowid.isPresent() ? QString::number(rowid.get()) : QString());
    }
    return QString::fromLatin1(D::companionClassName) + u'(' + entries.join(QStringLiteral(", "))
           + u')';
}

/// Field-by-field in column order: date-times as instants, reals numerically.
template<TableRow Row>
bool rowsEqual(const Row &a, const Row &b)
{
    using D = typename Row::Definition;
    bool equal = true;
    forEachColumn<D>([&]<typename C>(const C &column, auto) {
        if (!equal)
            return;
        const auto &left = a.*column.member;
        const auto &right = b.*column.member;
        if constexpr (C::nullable) {
            equal =
                left.has_value() == right.has_value() && (!left || C::Traits::equal(*left, *right));
        } else {
            equal = C::Traits::equal(left, right);
        }
    });
    return equal;
}

/// Combines every field in column order; equal rows hash alike.
template<TableRow Row>
std::size_t rowHash(const Row &row, std::size_t seed = 0)
{
    using D = typename Row::Definition;
    std::size_t hash = seed;
    forEachColumn<D>([&]<typename C>(const C &column, auto) {
        const auto &field = row.*column.member;
        if constexpr (C::nullable)
            hash = detail::combineHash(hash, field ? C::Traits::hash(*field) : 0x6e756c6cU);
        else
            hash = detail::combineHash(hash, C::Traits::hash(field));
    });
    return hash;
}

template<TableRow Row>
bool operator==(const Row &a, const Row &b)
{
    return rowsEqual(a, b);
}

template<TableRow Row>
std::size_t qHash(const Row &row, std::size_t seed = 0)
{
    return rowHash(row, seed);
}

/// For std::unordered_set / map of rows.
struct RowHasher
{
    template<TableRow Row>
    std::size_t operator()(const Row &row) const
    {
        return rowHash(row);
    }
};

/// Builds a row from a result row, each column read under its SQL name or, with a prefix,
/// under "prefix.sql_name". A NULL (or missing) non-nullable column fails the read.
template<TableDefinition D>
typename D::Row mapRow(const ResultRow &result, const QString &tablePrefix = {})
{
    typename D::Row row{};
    const auto &names = columnSqlNames<D>();
    forEachColumn<D>([&]<typename C>(const C &column, std::size_t index) {
        const QString &name = names[index];
        const SqlValue &value =
            result.value(tablePrefix.isEmpty() ? name : tablePrefix + u'.' + name);
        if (isNull(value)) {
            if constexpr (C::nullable)
                row.*column.member = std::nullopt;
            else
                detail::failNullRead(D::tableName, column.sqlName);
            return;
        }
        row.*column.member = C::Traits::fromSql(value, column.sqlName);
    });
    return row;
}

} // namespace tavrolo::database
