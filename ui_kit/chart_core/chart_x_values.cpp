/*
 * Turns processed chart rows into x values and x values into label text. The mapper chosen for an
 * axis type reads rows through the small entry helpers, and the formatter must be given the same
 * axis type, because an integer means an index on the record axis and epoch milliseconds
 * elsewhere. Reading falls back to the row index or the current time, while formatting falls back
 * to the caller's text. The two pattern reducers work by regular expression on the pattern text
 * and hand back their input rather than an empty pattern.
 */
#include "ui_kit/chart_core/chart_x_values.h"

#include "common/date_format.h"
#include "core/metric_query/row_dates.h"
#include "ui_kit/chart_core/json_row_dates.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>

namespace tavrolo::chart_core {

using common::DateTime;
using metric_query::Value;
using widget_spec::Json;
using widget_spec::XAxisType;

namespace {

// A row that is no object, a missing key and a null entry all give nullptr, so callers have one
// case to handle. The pointer refers into the row and must not outlive it.
const Json *entryOf(const Json &row, const char *key)
{
    if (!row.is_object())
        return nullptr;
    const auto found = row.find(key);
    return found == row.end() || found->is_null() ? nullptr : &*found;
}

// A missing entry and one that cannot be read as a date both end at the current time, so repeated
// calls on such a row can give different values.
DateTime dateTimeEntry(const Json &row, const char *key)
{
    if (const Json *entry = entryOf(row, key)) {
        if (auto parsed = rowDateTimeOf(*entry))
            return *parsed;
    }
    return DateTime::now();
}

// Arrays and objects give none, which lets the caller try its next key.
std::optional<Value> scalarEntry(const Json &row, const char *key)
{
    const Json *entry = entryOf(row, key);
    if (!entry)
        return std::nullopt;
    if (entry->is_string())
        return Value(QString::fromStdString(entry->get<std::string>()));
    // Integers are tested first because is_number() holds for them too; the other order would turn
    // them into doubles.
    if (entry->is_number_integer())
        return Value(entry->get<std::int64_t>());
    if (entry->is_number())
        return Value(entry->get<double>());
    if (entry->is_boolean())
        return Value(entry->get<bool>());
    return std::nullopt;
}

Value recordIndex(const Json &row, int index)
{
    if (const Json *entry = entryOf(row, "index")) {
        if (entry->is_number_integer())
            return Value(entry->get<std::int64_t>());
        const double number = entry->is_number() ? entry->get<double>() : std::nan("");
        // The bound keeps the cast inside the range of a 64-bit integer, which ends near 9.22e18.
        // A fraction is cut toward zero, so 2.9 gives 2; NaN, infinite and larger numbers fall
        // through to the row index.
        if (std::isfinite(number) && std::abs(number) < 9e18)
            return Value(static_cast<std::int64_t>(std::trunc(number)));
    }
    return Value(index);
}

// Doubles are rounded here, not truncated: 2.6 becomes 3, which the record axis prints as "4".
std::optional<std::int64_t> recordValue(const Value &value)
{
    if (value.isInt())
        return value.toInt();
    if (value.isDouble() && std::isfinite(value.toDouble()) && std::abs(value.toDouble()) < 9e18)
        return static_cast<std::int64_t>(std::llround(value.toDouble()));
    return std::nullopt;
}

// Numbers are taken as epoch milliseconds, with any fraction dropped. Text and booleans give none,
// so their labels become the fallback text.
std::optional<DateTime> dateValue(const Value &value)
{
    if (value.isDateTime())
        return value.toDateTime();
    if (value.isInt())
        return DateTime::fromMillisecondsSinceEpoch(value.toInt());
    if (value.isDouble() && std::isfinite(value.toDouble()) && std::abs(value.toDouble()) < 9e18)
        return DateTime::fromMillisecondsSinceEpoch(
            static_cast<std::int64_t>(std::trunc(value.toDouble())));
    return std::nullopt;
}

bool isTimeOfDayAxis(XAxisType axisType)
{
    return axisType == XAxisType::IntraDay || axisType == XAxisType::Minute
           || axisType == XAxisType::Hour;
}

// The pattern of a date axis, or none where the label is a month or week name.
std::optional<QString> patternFor(XAxisType axisType, const ChartXLabelOptions &options)
{
    if (axisType == XAxisType::Month || axisType == XAxisType::Week)
        return std::nullopt;
    if (options.dateFormat) {
        // Only the Date axis reduces the given pattern; on the other axes it is used whole and
        // omitYear has no effect. On the Date axis "MMM d, yyyy HH:mm" becomes "MMM d, yyyy", and
        // with omitYear "MMM d".
        if (axisType != XAxisType::Date)
            return *options.dateFormat;
        const QString dateOnly = getDateOnlyFormat(*options.dateFormat);
        return options.omitYear ? stripYearFromFormat(dateOnly) : dateOnly;
    }
    if (isTimeOfDayAxis(axisType))
        return QStringLiteral("HH:mm");
    if (axisType == XAxisType::Date)
        return options.omitYear ? QStringLiteral("MMM d") : QStringLiteral("MMM d, yyyy");
    return std::nullopt;
}

QString removedOrKept(const QString &pattern, QString reduced)
{
    return reduced.isEmpty() ? pattern : reduced;
}

} // namespace

ChartXValueMapper graphXValueMapper(XAxisType axisType)
{
    switch (axisType) {
    case XAxisType::Category:
        return [](const Json &row, int index) {
            // A category that is null, an array or an object counts as absent, so the name is
            // tried next and the row index last.
            if (auto category = scalarEntry(row, "category"))
                return *category;
            if (auto name = scalarEntry(row, "name"))
                return *name;
            return Value(index);
        };
    case XAxisType::Record:
        return &recordIndex;
    default:
        // The row key is looked up once, when the mapper is made, and captured for all rows.
        return [key = rowDateKeyOf(axisType)](const Json &row, int /*index*/) {
            return Value(dateTimeEntry(row, key));
        };
    }
}

QString
formatGraphXAxisValue(const Value &value, XAxisType axisType, const ChartXLabelOptions &options)
{
    // The record axis must be handled before dateValue, which would read its integer index as
    // milliseconds since the epoch. Indices count from 0 and labels from 1.
    if (axisType == XAxisType::Record) {
        const auto index = recordValue(value);
        return index ? QString::number(*index + 1) : options.fallbackText;
    }
    const auto date = dateValue(value);
    if (!date)
        return options.fallbackText;
    if (axisType == XAxisType::Month)
        return formatMonthLabel(*date);
    if (axisType == XAxisType::Week)
        return formatWeekLabel(*date);
    const auto pattern = patternFor(axisType, options);
    return pattern ? common::DateFormat(*pattern).format(*date) : options.fallbackText;
}

QString formatWeekLabel(const DateTime &date)
{
    // The label carries no year, so the same week of two years reads the same.
    return u'W' + QString::number(metric_query::getIsoWeekAndYear(date).week);
}

QString formatMonthLabel(const DateTime &date)
{
    static const common::DateFormat shortMonth(u"MMM", l10n::Language::English);
    return shortMonth.format(date);
}

QString getDateOnlyFormat(const QString &pattern)
{
    // One match spans up to three time fields with the separators around them and an "a" marker: "
    // h:mm a" goes from "MMM d, yyyy h:mm a" in one piece. Capital M is not in the class, so
    // months survive while minutes are removed.
    static const QRegularExpression timeFields(
        QStringLiteral(R"([ ,:.\-/]*[HhmsS]+[ ,:.\-/]*[HhmsS]*[ ,:.\-/]*[HhmsS]*[ ]*a?)"));
    static const QRegularExpression trailingSeparators(QStringLiteral(R"([ ,:.\-/]+$)"));
    QString reduced = pattern;
    reduced.remove(timeFields);
    reduced = reduced.trimmed();
    reduced.remove(trailingSeparators);
    return removedOrKept(pattern, reduced);
}

QString stripYearFromFormat(const QString &pattern)
{
    static const QRegularExpression leadingYear(QStringLiteral("^y+[^A-Za-z]*"));
    static const QRegularExpression yearWithSeparators(QStringLiteral("[^A-Za-z]*y+"));
    QString reduced = pattern;
    // The leading year goes first, together with the separators after it: "yyyy-MM-dd" becomes
    // "MM-dd". The second expression alone takes only separators before a year and would leave
    // "-MM-dd".
    reduced.remove(leadingYear);
    reduced.remove(yearWithSeparators);
    return removedOrKept(pattern, reduced.trimmed());
}

} // namespace tavrolo::chart_core
