/*
 * Reads typed values and simple statistics out of rows. findValueFromMap finds an entry by a part
 * of its key, then either renders it as text or demands the exact kind of the requested type. The
 * statistics work differently: they look up the exact key in each row, collect the finite numbers
 * and reduce them to one.
 */
#include "core/metric_query/row_values.h"

#include "common/number_list.h"

#include <cmath>

namespace tavrolo::metric_query {

namespace {

// Every finite number under key: plain numbers and the values of a sample map.
std::vector<double> finiteNumbersUnder(QStringView key, const Rows &rows)
{
    std::vector<double> numbers;
    numbers.reserve(rows.size());
    const auto take = [&numbers](const Value &value) {
        // A single NaN would otherwise turn the sum and the average into NaN.
        if (value.isNumber() && std::isfinite(value.toDouble()))
            numbers.push_back(value.toDouble());
    };
    for (const Row &row : rows) {
        const Value *value = row.find(key);
        if (value == nullptr)
            continue;
        if (!value->isMap()) {
            take(*value);
            continue;
        }
        // Goes one level deep: a map inside the sample map is not a number and is skipped. Rows
        // holding 3 and a map of 4 and null give 3 and 4.
        for (const RowEntry &sample : value->toMap())
            take(sample.value);
    }
    return numbers;
}

QString kindName(Value::Kind kind)
{
    // Indexed by the value of Value::Kind, so the order must match that enum, and a new kind needs
    // a name here.
    static const char16_t *const names[] = {
        u"null", u"boolean", u"integer", u"real", u"text", u"date-time", u"list", u"map"};
    return QString::fromUtf16(names[static_cast<int>(kind)]);
}

// Types not listed fall through to Map, which is right for Row. QString must not get here;
// findValueFromMap handles it earlier.
template<typename T>
constexpr Value::Kind kindOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return Value::Kind::Bool;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return Value::Kind::Int;
    else if constexpr (std::is_same_v<T, double>)
        return Value::Kind::Double;
    else if constexpr (std::is_same_v<T, common::DateTime>)
        return Value::Kind::DateTime;
    else
        return Value::Kind::Map;
}

// The caller must have checked that the value's kind is kindOf<T>(), so the branches here and
// there have to match.
template<typename T>
T valueOfKind(const Value &value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value.toBool();
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return value.toInt();
    else if constexpr (std::is_same_v<T, double>)
        return value.toDouble();
    else if constexpr (std::is_same_v<T, common::DateTime>)
        return value.toDateTime();
    else
        return value.toMap();
}

} // namespace

// The first match in row order wins, so "hr" can find "max_HR". The pointer is into the row and
// lasts only while the row is unchanged.
const RowEntry *findEntryByPartialKey(const Row &row, QStringView key)
{
    for (const RowEntry &entry : row) {
        if (entry.key.contains(key, Qt::CaseInsensitive))
            return &entry;
    }
    return nullptr;
}

template<typename T>
common::Result<std::optional<T>, ValueKindError> findValueFromMap(const Row &row, QStringView key)
{
    const RowEntry *entry = findEntryByPartialKey(row, key);
    if (entry == nullptr)
        return std::optional<T>();
    if constexpr (std::is_same_v<T, QString>) {
        // Text accepts every kind, so a null yields its text form here, while the other types
        // yield none.
        return std::optional<T>(textForm(entry->value));
    } else {
        if (entry->value.isNull())
            return std::optional<T>();
        // Kinds are not converted: an integer 5 requested as double is a failure, not 5.0.
        if (entry->value.kind() != kindOf<T>())
            return common::Failure{ValueKindError{
                QStringLiteral("The value under \"%1\" is a %2, not a %3")
                    .arg(entry->key, kindName(entry->value.kind()), kindName(kindOf<T>()))}};
        return std::optional<T>(valueOfKind<T>(entry->value));
    }
}

// The template body is only in this file, so other files can link just the types instantiated
// here. A new type needs a line here and a branch in kindOf and valueOfKind.
template common::Result<std::optional<QString>, ValueKindError>
findValueFromMap<QString>(const Row &, QStringView);
template common::Result<std::optional<bool>, ValueKindError> findValueFromMap<bool>(const Row &,
                                                                                    QStringView);
template common::Result<std::optional<std::int64_t>, ValueKindError>
findValueFromMap<std::int64_t>(const Row &, QStringView);
template common::Result<std::optional<double>, ValueKindError>
findValueFromMap<double>(const Row &, QStringView);
template common::Result<std::optional<common::DateTime>, ValueKindError>
findValueFromMap<common::DateTime>(const Row &, QStringView);
template common::Result<std::optional<Row>, ValueKindError> findValueFromMap<Row>(const Row &,
                                                                                  QStringView);

double getMaxForVariable(QStringView key, const Rows &rows)
{
    // The span views a temporary vector that lives until this full expression ends, long enough
    // for the call. The minimum and average below rely on the same.
    return common::getMaxForNumberList(std::span<const double>(finiteNumbersUnder(key, rows)));
}

double getMinForVariable(QStringView key, const Rows &rows)
{
    return common::getMinForNumberList(std::span<const double>(finiteNumbersUnder(key, rows)));
}

double getAverageForVariable(QStringView key, const Rows &rows)
{
    return common::getAverageForNumberList(std::span<const double>(finiteNumbersUnder(key, rows)));
}

double getSumForVariable(QStringView key, const Rows &rows)
{
    // Stays 0.0 when no row has a finite number under the key.
    double sum = 0.0;
    for (const double number : finiteNumbersUnder(key, rows))
        sum += number;
    return sum;
}

} // namespace tavrolo::metric_query
