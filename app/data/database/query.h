#pragma once

#include "data/database/schema_sql.h"
#include "data/database/table_definition.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::database {

/// A bound condition: SQL built only from declared identifiers, values as parameters.
struct Where
{
    QString sql;
    std::vector<SqlValue> args;

    [[nodiscard]] bool isEmpty() const { return sql.isEmpty(); }
};

enum class SortOrder { Ascending, Descending };

struct OrderTerm
{
    QString sql;
};

/// What a select over one table filters, orders and limits.
struct Query
{
    Where where = {};
    std::vector<OrderTerm> orderBy = {};
    std::optional<std::int64_t> limit = {};
    std::optional<std::int64_t> offset = {};
};

enum class LikeMatch { Exact, StartsWith, EndsWith, Contains };

/// The pattern for LIKE ... ESCAPE '\' that matches `text` literally (%, _ and \ escaped).
[[nodiscard]] QString likePattern(const QString &text, LikeMatch match);

namespace detail {
template<typename Row, typename F>
QString columnReference(F Row::*member)
{
    using D = typename Row::Definition;
    const int index = columnIndexOf<D>(member);
    if (index < 0)
        throw std::logic_error("member is not a declared column");
    return quoteIdentifier(QString::fromLatin1(D::tableName)) + u'.'
           + quoteIdentifier(columnSqlNames<D>()[static_cast<std::size_t>(index)]);
}

template<typename F>
SqlValue boundValue(const typename OptionalTraits<F>::Value &value)
{
    return FieldTraits<typename OptionalTraits<F>::Value>::toSql(value);
}

template<typename Row, typename F>
Where compare(F Row::*member, const char *op, const typename OptionalTraits<F>::Value &value)
{
    return {columnReference(member) + u' ' + QLatin1String(op) + QStringLiteral(" ?"),
            {boundValue<F>(value)}};
}

Where combine(std::initializer_list<Where> parts, const char *glue);
Where inJsonArray(const QString &reference, const std::vector<SqlValue> &values);
} // namespace detail

/// `"table"."column" = ?` and friends; the value is converted like the column's values.
template<TableRow Row, typename F>
Where equals(F Row::*member, const typename OptionalTraits<F>::Value &value)
{
    return detail::compare(member, "=", value);
}

template<TableRow Row, typename F>
Where notEquals(F Row::*member, const typename OptionalTraits<F>::Value &value)
{
    return detail::compare(member, "<>", value);
}

template<TableRow Row, typename F>
Where lessThan(F Row::*member, const typename OptionalTraits<F>::Value &value)
{
    return detail::compare(member, "<", value);
}

template<TableRow Row, typename F>
Where lessOrEqual(F Row::*member, const typename OptionalTraits<F>::Value &value)
{
    return detail::compare(member, "<=", value);
}

template<TableRow Row, typename F>
Where greaterThan(F Row::*member, const typename OptionalTraits<F>::Value &value)
{
    return detail::compare(member, ">", value);
}

template<TableRow Row, typename F>
Where greaterOrEqual(F Row::*member, const typename OptionalTraits<F>::Value &value)
{
    return detail::compare(member, ">=", value);
}

template<TableRow Row, typename F>
Where isNull(F Row::*member)
{
    return {detail::columnReference(member) + QStringLiteral(" IS NULL"), {}};
}

template<TableRow Row, typename F>
Where isNotNull(F Row::*member)
{
    return {detail::columnReference(member) + QStringLiteral(" IS NOT NULL"), {}};
}

/// The column's value is one of `values`: the whole list is one JSON parameter read with
/// json_each, so any number of ids costs one placeholder.
template<TableRow Row, typename F>
Where isIn(F Row::*member, const std::vector<typename OptionalTraits<F>::Value> &values)
{
    std::vector<SqlValue> bound;
    bound.reserve(values.size());
    for (const auto &value : values)
        bound.push_back(detail::boundValue<F>(value));
    return detail::inJsonArray(detail::columnReference(member), bound);
}

/// A text column LIKE the caller's text taken literally, with ESCAPE '\'.
template<TableRow Row, typename F>
Where like(F Row::*member, const QString &text, LikeMatch match = LikeMatch::Contains)
{
    return {detail::columnReference(member) + QStringLiteral(" LIKE ? ESCAPE '\\'"),
            {likePattern(text, match)}};
}

/// All parts hold (empty parts are skipped).
[[nodiscard]] Where allOf(std::initializer_list<Where> parts);
/// Any part holds (empty parts are skipped).
[[nodiscard]] Where anyOf(std::initializer_list<Where> parts);
[[nodiscard]] Where negate(const Where &condition);

template<TableRow Row, typename F>
OrderTerm orderBy(F Row::*member, SortOrder order = SortOrder::Ascending)
{
    return {detail::columnReference(member)
            + (order == SortOrder::Ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"))};
}

/// The rows whose `member` lies from `first` to `last`, both included, ordered by it.
template<TableRow Row, typename F>
Query within(F Row::*member,
             const typename OptionalTraits<F>::Value &first,
             const typename OptionalTraits<F>::Value &last,
             SortOrder order = SortOrder::Ascending)
{
    return {.where = allOf({greaterOrEqual(member, first), lessOrEqual(member, last)}),
            .orderBy = {orderBy(member, order)}};
}

/// The select list `"t"."c" AS "prefix.c", ...` for reading a table's columns under a prefix
/// (joins); mapRow(row, prefix) reads them back.
template<TableDefinition D>
QString prefixedColumns(const QString &prefix)
{
    QStringList parts;
    const QString table = quoteIdentifier(QString::fromLatin1(D::tableName));
    for (const QString &name : columnSqlNames<D>())
        parts << table + u'.' + quoteIdentifier(name) + QStringLiteral(" AS ")
                     + quoteIdentifier(prefix + u'.' + name);
    return parts.join(QStringLiteral(", "));
}

} // namespace tavrolo::database
