/*
 * Sorts rows by the value under one key, or fails when those values have no order or differ in
 * kind. commonSortKind() checks all rows before anything moves, so a failure leaves them untouched
 * and valueLess() can rely on a single kind. Rows whose value is null or absent go last in both
 * directions, and ties keep their earlier order.
 */
#include "core/metric_query/order_by_list.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::metric_query {

namespace {
enum class SortKind { Number, Text, DateTime };

std::optional<SortKind> sortKindOf(const Value &value)
{
    // Integers and reals share one kind, so a column holding 2 and 2.5 can be sorted.
    if (value.isNumber())
        return SortKind::Number;
    if (value.isText())
        return SortKind::Text;
    if (value.isDateTime())
        return SortKind::DateTime;
    return std::nullopt;
}

QString kindText(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Double:
        return QStringLiteral("number");
    case Value::Kind::Text:
        return QStringLiteral("text");
    case Value::Kind::DateTime:
        return QStringLiteral("date-time");
    case Value::Kind::Bool:
        return QStringLiteral("boolean");
    case Value::Kind::List:
        return QStringLiteral("list");
    case Value::Kind::Map:
        return QStringLiteral("map");
    case Value::Kind::Null:
        break;
    }
    return QStringLiteral("null");
}

// A strict weak order on numbers that also places NaN (after every other number).
bool numberLess(double left, double right)
{
    // A plain < is false whenever NaN takes part, which would make NaN tie with every number and
    // break the order the sort needs. Here 5 comes before NaN, NaN does not come before 5, and two
    // NaNs tie.
    if (std::isnan(left) || std::isnan(right))
        return !std::isnan(left) && std::isnan(right);
    return left < right;
}

bool valueLess(const Value &left, const Value &right, SortKind kind)
{
    switch (kind) {
    case SortKind::Number:
        return numberLess(left.toDouble(), right.toDouble());
    case SortKind::Text:
        // Compares character codes, case-sensitively and without a locale, so "B" sorts before
        // "a".
        return QStringView(left.toText()).compare(right.toText()) < 0;
    case SortKind::DateTime:
        return left.toDateTime() < right.toDateTime();
    }
    return false;
}

// Checks that every present value has one orderable kind, the kind to sort by.
common::Result<std::optional<SortKind>, OrderingError> commonSortKind(const QString &orderBy,
                                                                      const Rows &rows)
{
    std::optional<SortKind> common;
    const Value *first = nullptr;
    for (const Row &row : rows) {
        const Value &value = row.value(orderBy);
        // A stored null and an absent key look the same here, and neither affects the kind.
        if (value.isNull())
            continue;
        const auto kind = sortKindOf(value);
        if (!kind)
            return common::Failure{OrderingError{QStringLiteral("Cannot order rows by \"%1\": a %2 "
                                                                "value has no order")
                                                     .arg(orderBy, kindText(value))}};
        // After 3 and 2.5 the kind is Number, so a following text fails with "number and text".
        if (common && *common != *kind)
            return common::Failure{OrderingError{
                QStringLiteral("Cannot order rows by \"%1\": it holds values of different kinds "
                               "(%2 and %3)")
                    .arg(orderBy, kindText(*first), kindText(value))}};
        common = kind;
        first = first ? first : &value;
    }
    return common;
}
} // namespace

QString orderTypeName(OrderType type)
{
    return type == OrderType::Ascending ? QStringLiteral("ascending")
                                        : QStringLiteral("descending");
}

common::Result<void, OrderingError>
orderMapsBy(const QString &orderBy, std::optional<OrderType> direction, Rows &rows)
{
    const auto kind = commonSortKind(orderBy, rows);
    if (!kind)
        return common::Failure{kind.error()};
    // No row has a value under the key, so the rows keep their order and the call succeeds.
    if (!*kind)
        return {};
    const bool ascending = direction.value_or(OrderType::Descending) == OrderType::Ascending;
    const SortKind sortKind = **kind;

    // Sort positions by their looked-up values, then move the rows once.
    std::vector<std::pair<const Value *, std::size_t>> order;
    order.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // These pointers lead into the rows' entries, so no row may be changed until the sort is
        // done.
        const Value &value = rows[i].value(orderBy);
        order.emplace_back(value.isNull() ? nullptr : &value, i);
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
        // Decided before the direction is looked at, which keeps missing values last; two missing
        // ones tie.
        if (!a.first || !b.first)
            return a.first && !b.first;
        // Descending swaps the operands instead of negating the result, since a negated < would
        // call equal values less than each other. Values 2, none, 5, 2 become 5, 2, 2, none, with
        // the two 2s in their earlier order. The swap also puts NaN first.
        return ascending ? valueLess(*a.first, *b.first, sortKind)
                         : valueLess(*b.first, *a.first, sortKind);
    });
    Rows sorted;
    sorted.reserve(rows.size());
    // Each position occurs once in the order, so no row is read after it was moved from.
    for (const auto &entry : order)
        sorted.push_back(std::move(rows[entry.second]));
    rows = std::move(sorted);
    return {};
}

} // namespace tavrolo::metric_query
