/*
 * Sorts table cells of mixed kinds by reducing each value to a CellSortKey and comparing keys. The
 * group decides first, then text or amount within it. Sorting many cells can build each key once
 * and use compareCellSortKeys directly.
 */
#include "ui_kit/content_widgets/cell_value_order.h"

#include <cmath>

namespace tavrolo::content_widgets {

namespace {

using metric_query::Value;

template<typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

CellSortKey CellSortKey::of(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        // The default key is group 0 with amount 0, so a null ties with the number 0.
        return {};
    case Value::Kind::Int:
    case Value::Kind::Double: {
        const double amount = value.toDouble();
        return {.group = 0, .amount = amount, .isNaN = std::isnan(amount)};
    }
    case Value::Kind::DateTime:
        return {.group = 0,
                .amount = static_cast<double>(value.toDateTime().millisecondsSinceEpoch())};
    case Value::Kind::Bool:
        return {.group = 1, .amount = value.toBool() ? 1.0 : 0.0};
    case Value::Kind::Text:
        return {.group = 2, .text = value.toText()};
    case Value::Kind::List:
    case Value::Kind::Map:
        break;
    }
    // Lists and maps share the text group and mix with real texts there.
    return {.group = 2, .text = metric_query::textForm(value)};
}

int compareCellSortKeys(const CellSortKey &a, const CellSortKey &b)
{
    if (a.group != b.group)
        return threeWay(a.group, b.group);
    if (a.group == 2)
        return threeWay(QStringView(a.text).compare(b.text, Qt::CaseSensitive), 0);
    // Must come before the amounts: threeWay would call NaN equal to every number, which breaks
    // the order.
    if (a.isNaN || b.isNaN)
        return threeWay(a.isNaN, b.isNaN);
    return threeWay(a.amount, b.amount);
}

int compareTavroloDataTableCellValues(const Value &a, const Value &b)
{
    return compareCellSortKeys(CellSortKey::of(a), CellSortKey::of(b));
}

} // namespace tavrolo::content_widgets
