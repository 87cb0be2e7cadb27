// DateTime and Duration over the application's own date model: constructors, fields,
// arithmetic, comparisons and Dart's texts.

#include "common/date_time.h"
#include "interpreter/internal/library.h"
#include "interpreter/library_values.h"

#include <cmath>
#include <limits>

namespace tavrolo::interpreter::internal {
namespace dates {
namespace {

using Kind = Value::Kind;
using common::Microseconds;

// Dart's DateTime spans 100,000,000 days either side of the epoch.
constexpr std::int64_t maxMicroseconds = std::int64_t(8640000000000000) * 1000;

// Script-side DateTime: an immutable-by-use wrapper that lets a common::DateTime travel inside a
// Value. dateOf and dateTimeOf recognise dates by this exact type.
struct DateTimeValue final : NativeValue
{
    common::DateTime value;

    explicit DateTimeValue(common::DateTime dateTime)
        : value(dateTime)
    {}

    [[nodiscard]] QString typeName() const override { return QStringLiteral("DateTime"); }

    [[nodiscard]] QString text() const override { return value.toString(); }

    [[nodiscard]] bool equals(const NativeValue &other) const override
    {
        // The cast gives null for any other native type, so a DateTime compared with a Duration is
        // simply unequal rather than an error.
        const auto *date = dynamic_cast<const DateTimeValue *>(&other);
        return date && date->value == value;
    }

    // Has to agree with equals: two dates that compare equal must give the same hash, so a change
    // to one comparison needs a matching change to the other.
    [[nodiscard]] std::size_t hash() const override { return common::qHash(value); }
};

// Script-side Duration, held as one signed 64-bit count of microseconds. Every unit the script
// sees is derived from this count by division, so no separate day or hour fields can get out of
// step.
struct DurationValue final : NativeValue
{
    std::int64_t microseconds = 0;

    explicit DurationValue(std::int64_t micros)
        : microseconds(micros)
    {}

    [[nodiscard]] QString typeName() const override { return QStringLiteral("Duration"); }

    // "1:02:03.000000", hours unbounded, a leading "-" when negative.
    [[nodiscard]] QString text() const override
    {
        const bool negative = microseconds < 0;
        // The magnitude is taken in unsigned arithmetic because the smallest 64-bit value has no
        // positive signed counterpart. The steps below then peel off hours, minutes and seconds,
        // each leaving its remainder in rest. For -3723000001 the magnitude 3723000001 gives 1
        // hour, 2 minutes, 3 seconds and 1 microsecond, printed as "-1:02:03.000001".
        std::uint64_t rest = negative ? 0 - std::uint64_t(microseconds) : microseconds;
        const std::uint64_t hours = rest / 3600000000ULL;
        rest %= 3600000000ULL;
        const std::uint64_t minutes = rest / 60000000ULL;
        rest %= 60000000ULL;
        const std::uint64_t seconds = rest / 1000000ULL;
        rest %= 1000000ULL;
        return (negative ? QStringLiteral("-") : QString()) + QString::number(hours) + u':'
               + QString::number(minutes).rightJustified(2, u'0') + u':'
               + QString::number(seconds).rightJustified(2, u'0') + u'.'
               + QString::number(rest).rightJustified(6, u'0');
    }

    [[nodiscard]] bool equals(const NativeValue &other) const override
    {
        const auto *duration = dynamic_cast<const DurationValue *>(&other);
        return duration && duration->microseconds == microseconds;
    }

    [[nodiscard]] std::size_t hash() const override
    {
        // Hashes the same single field that equals compares, so equal durations land in the same
        // bucket.
        return std::hash<std::int64_t>{}(microseconds);
    }
};

// Common exit for the functions in this file that give a date back to a script. The range check
// sits here so that constructors, parsing, zone changes and arithmetic share one limit.
Value dateValue(LibraryContext &context, common::DateTime dateTime)
{
    const std::int64_t micros = dateTime.microsecondsSinceEpoch();
    // Both limits are inclusive: exactly 8640000000000000000 microseconds is accepted and one more
    // is refused. The error text carries the offending microsecond count.
    if (micros > maxMicroseconds || micros < -maxMicroseconds)
        context.fail("ArgumentError", QString::number(micros));
    return Value::ofNative(std::make_shared<DateTimeValue>(dateTime));
}

// Wraps without a check, since every 64-bit count is a valid duration. Callers that want overflow
// refused must detect it before coming here.
Value durationOfMicros(std::int64_t microseconds)
{
    return Value::ofNative(std::make_shared<DurationValue>(microseconds));
}

// Unwraps a receiver or argument that must be a DateTime. The result is a reference into the
// native object held by the value, so it must not be kept longer than that object lives.
const common::DateTime &dateOf(LibraryContext &context, const Value &value)
{
    const auto *date = value.nativeAs<DateTimeValue>();
    // The dereference below relies on failType not returning.
    if (!date)
        failType(context, value, QStringLiteral("DateTime"));
    return date->value;
}

// Duration counterpart of dateOf, returning the count by value, so nothing has to outlive the
// call.
std::int64_t microsOf(LibraryContext &context, const Value &value)
{
    const auto *duration = value.nativeAs<DurationValue>();
    if (!duration)
        failType(context, value, QStringLiteral("Duration"));
    return duration->microseconds;
}

// A calendar field: an int that fits the date model's fields.
int fieldArgument(LibraryContext &context, const Value &value, int otherwise, const char *name)
{
    // A null argument stands for an omitted one and takes the default chosen by the caller.
    if (value.isNull())
        return otherwise;
    const std::int64_t field = intArgument(context, value, name);
    // Half the int range, about 1073741823 either way, leaves room for int arithmetic on a field,
    // such as year - 1970 or month - 1 in newDateTime, without overflow. It also makes the
    // narrowing cast below exact.
    if (field > std::numeric_limits<int>::max() / 2 || field < std::numeric_limits<int>::min() / 2)
        context.fail("ArgumentError", QString::number(field));
    return int(field);
}

// One body for the local and the UTC constructor; the template flag only selects the factory at
// the end. Two instantiations are needed because the function table stores plain functions without
// extra state.
template<bool utc>
Value newDateTime(LibraryContext &context, const Arguments &arguments)
{
    const int year = fieldArgument(context, arguments[0], 1970, "year");
    // A braced list is evaluated left to right, so when several fields are bad the error concerns
    // the first one. Month and day default to 1 and the time fields to 0. Indexes below follow
    // this order: 0 is month, 1 is day, 2 is hour, 6 is microsecond.
    const int fields[] = {fieldArgument(context, arguments[1], 1, "month"),
                          fieldArgument(context, arguments[2], 1, "day"),
                          fieldArgument(context, arguments[3], 0, "hour"),
                          fieldArgument(context, arguments[4], 0, "minute"),
                          fieldArgument(context, arguments[5], 0, "second"),
                          fieldArgument(context, arguments[6], 0, "millisecond"),
                          fieldArgument(context, arguments[7], 0, "microsecond")};
    // Fields far outside Dart's range would overflow the date model's arithmetic: refused
    // before it runs, on an estimate with ample room.
    const long double days =
        (year - 1970) * 365.2425L + (fields[0] - 1) * 30.436875L + (fields[1] - 1);
    // Time fields may lie outside their usual ranges, so their total is estimated in microseconds
    // separately from the days. The products are computed in long double, where they cannot
    // overflow as integers would.
    const long double time =
        fields[2] * 3.6e9L + fields[3] * 6e7L + fields[4] * 1e6L + fields[5] * 1e3L + fields[6];
    // The two limits add up to 9.1e18, below the 64-bit maximum of about 9.22e18. Year 300000 is
    // roughly 1.0885e8 days or 9.4e18 microseconds and is refused here; year 275000 comes to about
    // 8.62e18 and passes. This is only a coarse filter, and dateValue applies the exact limit to
    // the finished date.
    if (std::fabs(days) * 8.64e10L > 8.7e18L || std::fabs(time) > 4e17L)
        context.fail("ArgumentError", QString::number(year));
    const auto make = utc ? common::DateTime::utc : common::DateTime::local;
    return dateValue(
        context,
        make(year, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]));
}

// The unnamed Arguments parameter is there to match the signature shared by the function table.
Value now(LibraryContext &context, const Arguments &)
{
    return dateValue(context, common::DateTime::now());
}

// Shared first half of parse and tryParse. A value that is not a string is a type failure for
// both; text that cannot be read gives an empty optional, and each caller decides what that means.
std::optional<common::DateTime> parsed(LibraryContext &context, const Value &text)
{
    if (text.kind != Kind::String)
        failType(context, text, QStringLiteral("String"));
    return common::DateTime::tryParse(text.string());
}

Value parse(LibraryContext &context, const Arguments &arguments)
{
    const std::optional<common::DateTime> dateTime = parsed(context, arguments[0]);
    // The dereference after this check relies on fail not returning. The message puts the rejected
    // source text on its own second line.
    if (!dateTime)
        context.fail("FormatException",
                     QStringLiteral("Invalid date format\n") + arguments[0].string());
    return dateValue(context, *dateTime);
}

Value tryParse(LibraryContext &context, const Arguments &arguments)
{
    const std::optional<common::DateTime> dateTime = parsed(context, arguments[0]);
    // Unreadable text becomes a null value here, where parse raises FormatException.
    return dateTime ? dateValue(context, *dateTime) : Value::null();
}

// Reads the optional named flag leniently: a missing argument, a null or a value that is not a
// bool all count as false, which selects a local date.
bool isUtcArgument(const Arguments &arguments)
{
    const Value *isUtc = arguments.namedArgument(u"isUtc");
    return isUtc && isUtc->kind == Kind::Bool && isUtc->boolValue;
}

Value fromMilliseconds(LibraryContext &context, const Arguments &arguments)
{
    const std::int64_t millis = intArgument(context, arguments[0], "millisecondsSinceEpoch");
    // Checked in milliseconds, before the conversion, because scaling a huge count by 1000 could
    // overflow 64 bits and the check in dateValue would then see a wrong number. The limit is
    // 8640000000000000 either way.
    if (millis > maxMicroseconds / 1000 || millis < -maxMicroseconds / 1000)
        context.fail("ArgumentError", QString::number(millis));
    return dateValue(
        context, common::DateTime::fromMillisecondsSinceEpoch(millis, isUtcArgument(arguments)));
}

Value fromMicroseconds(LibraryContext &context, const Arguments &arguments)
{
    // No check is needed ahead of this conversion: the input is already in microseconds, so
    // dateValue can judge it directly.
    return dateValue(context,
                     common::DateTime::fromMicrosecondsSinceEpoch(
                         intArgument(context, arguments[0], "microsecondsSinceEpoch"),
                         isUtcArgument(arguments)));
}

// Turns an int accessor of the date model into a getter with the table's signature. The member
// pointer is a template argument, so each row of the getter table gets its own plain function and
// no field needs a handwritten one.
template<int (common::DateTime::*field)() const>
Value dateField(LibraryContext &context, const Value &self, const Arguments &)
{
    return Value::ofInt((dateOf(context, self).*field)());
}

Value isUtc(LibraryContext &context, const Value &self, const Arguments &)
{
    return Value::ofBool(dateOf(context, self).isUtc());
}

Value millisecondsSinceEpoch(LibraryContext &context, const Value &self, const Arguments &)
{
    return Value::ofInt(dateOf(context, self).millisecondsSinceEpoch());
}

Value microsecondsSinceEpoch(LibraryContext &context, const Value &self, const Arguments &)
{
    return Value::ofInt(dateOf(context, self).microsecondsSinceEpoch());
}

Value timeZoneOffset(LibraryContext &context, const Value &self, const Arguments &)
{
    // The model's offset is converted to microseconds, the unit DurationValue stores. An offset of
    // two hours becomes 7200000000.
    return durationOfMicros(
        std::chrono::duration_cast<Microseconds>(dateOf(context, self).timeZoneOffset()).count());
}

// A date moved by `micros`, refused when it would leave Dart's range (or 64 bits).
Value moved(LibraryContext &context, const common::DateTime &date, std::int64_t micros)
{
    std::int64_t instant = 0;
    // The overflow test must come first, since instant is meaningful for the range tests only when
    // the addition fitted. Both tests run before date.add, so the model never computes an
    // out-of-range date. The error reports the requested shift, not the resulting instant.
    if (__builtin_add_overflow(date.microsecondsSinceEpoch(), micros, &instant)
        || instant > maxMicroseconds || instant < -maxMicroseconds)
        context.fail("ArgumentError", QString::number(micros));
    return dateValue(context, date.add(Microseconds(micros)));
}

Value add(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return moved(context, dateOf(context, self), microsOf(context, arguments[0]));
}

Value subtract(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::int64_t micros = microsOf(context, arguments[0]);
    // Subtraction is done by adding the negated duration, and the smallest 64-bit value cannot be
    // negated in signed arithmetic, so it is refused first.
    if (micros == std::numeric_limits<std::int64_t>::min())
        context.fail("ArgumentError", QString::number(micros));
    return moved(context, dateOf(context, self), -micros);
}

// Receiver minus argument, so the result is negative when the receiver is the earlier date. The
// two dates may differ in zone, because only their instants since the epoch are subtracted.
Value difference(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const common::DateTime &later = dateOf(context, self);
    const common::DateTime &earlier = dateOf(context, arguments[0]);
    std::int64_t micros = 0;
    // Dates at both ends of Dart's range are further apart than 64 bits of microseconds.
    if (__builtin_sub_overflow(
            later.microsecondsSinceEpoch(), earlier.microsecondsSinceEpoch(), &micros))
        context.fail("ArgumentError", QStringLiteral("Duration out of range"));
    return durationOfMicros(micros);
}

Value isBefore(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(dateOf(context, self).isBefore(dateOf(context, arguments[0])));
}

Value isAfter(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(dateOf(context, self).isAfter(dateOf(context, arguments[0])));
}

Value isAtSameMomentAs(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(dateOf(context, self).isAtSameMomentAs(dateOf(context, arguments[0])));
}

Value dateCompareTo(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const auto order = dateOf(context, self).compareInstant(dateOf(context, arguments[0]));
    // The ordering is reduced to exactly -1, 0 or 1, so scripts never see any other magnitude.
    return Value::ofInt(order < 0 ? -1 : order > 0 ? 1 : 0);
}

Value toUtc(LibraryContext &context, const Value &self, const Arguments &)
{
    // Goes back through dateValue like any new date; the receiver itself is left unchanged.
    return dateValue(context, dateOf(context, self).toUtc());
}

Value toLocal(LibraryContext &context, const Value &self, const Arguments &)
{
    return dateValue(context, dateOf(context, self).toLocal());
}

Value toIso8601String(LibraryContext &context, const Value &self, const Arguments &)
{
    return Value::ofString(dateOf(context, self).toIso8601String());
}

// Duration.

std::int64_t checkedMultiply(LibraryContext &context, std::int64_t a, std::int64_t b)
{
    // The builtin reports overflow instead of wrapping. For a count of days the last one that fits
    // is 106751991; 106751992 days fails here.
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        context.fail("ArgumentError", QStringLiteral("Duration out of range"));
    return product;
}

// Adds up whichever named units were given. Counts may be negative or exceed their usual range:
// days 1 with hours -1 gives 86400000000 - 3600000000 = 82800000000 microseconds, or 23 hours.
Value newDuration(LibraryContext &context, const Arguments &arguments)
{
    struct Unit
    {
        const char16_t *name;
        std::int64_t microseconds;
    };

    // Each name must match the argument name a script uses; the second column is the length of
    // that unit in microseconds.
    static constexpr Unit units[] = {{u"days", 86400000000},
                                     {u"hours", 3600000000},
                                     {u"minutes", 60000000},
                                     {u"seconds", 1000000},
                                     {u"milliseconds", 1000},
                                     {u"microseconds", 1}};
    std::int64_t total = 0;
    for (const Unit &unit : units) {
        const Value *count = arguments.namedArgument(unit.name);
        // An absent unit and an explicit null both contribute nothing, so a call without arguments
        // gives a zero duration.
        if (!count || count->isNull())
            continue;
        const std::int64_t part =
            checkedMultiply(context, intArgument(context, *count, "value"), unit.microseconds);
        // The running total is checked after each unit, in table order, so a sum that leaves 64
        // bits midway is refused even if a later negative unit would have brought it back.
        if (__builtin_add_overflow(total, part, &total))
            context.fail("ArgumentError", QStringLiteral("Duration out of range"));
    }
    return durationOfMicros(total);
}

// Whole units in the duration, truncated toward zero: minus 90 minutes is -5400000000
// microseconds, and divided by 3600000000 it gives -1 hour, not -2. These are totals rather than
// clock parts, so 25 hours reports 1500 minutes.
template<std::int64_t unit>
Value durationIn(LibraryContext &context, const Value &self, const Arguments &)
{
    return Value::ofInt(microsOf(context, self) / unit);
}

Value durationIsNegative(LibraryContext &context, const Value &self, const Arguments &)
{
    return Value::ofBool(microsOf(context, self) < 0);
}

Value durationAbs(LibraryContext &context, const Value &self, const Arguments &)
{
    const std::int64_t micros = microsOf(context, self);
    // Negating through unsigned avoids signed overflow, which is undefined behaviour. The smallest
    // 64-bit value has no positive counterpart and comes back as itself.
    return durationOfMicros(micros < 0 ? std::int64_t(0 - std::uint64_t(micros)) : micros);
}

Value durationNegated(LibraryContext &context, const Value &self, const Arguments &)
{
    return durationOfMicros(std::int64_t(0 - std::uint64_t(microsOf(context, self))));
}

Value durationCompareTo(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::int64_t a = microsOf(context, self);
    const std::int64_t b = microsOf(context, arguments[0]);
    return Value::ofInt(a < b ? -1 : a > b ? 1 : 0);
}

// Adds in unsigned arithmetic, so a sum beyond 64 bits wraps around with defined behaviour. This
// differs from newDuration and integer multiplication, which raise ArgumentError on overflow.
Value durationPlus(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return durationOfMicros(std::int64_t(std::uint64_t(microsOf(context, self))
                                         + std::uint64_t(microsOf(context, arguments[0]))));
}

Value durationMinus(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return durationOfMicros(std::int64_t(std::uint64_t(microsOf(context, self))
                                         - std::uint64_t(microsOf(context, arguments[0]))));
}

Value durationTimes(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &factor = arguments[0];
    // Integer factors stay in exact 64-bit arithmetic. Sending them through double would lose low
    // digits once the count passes 2 to the power 53.
    if (factor.kind == Kind::Int)
        return durationOfMicros(checkedMultiply(context, microsOf(context, self), factor.intValue));
    if (factor.kind != Kind::Double)
        failType(context, factor, QStringLiteral("num"));
    // std::round takes halves away from zero: 3 microseconds times 0.5 is 1.5 and becomes 2, and
    // -3 times 0.5 becomes -2.
    const double product = std::round(double(microsOf(context, self)) * factor.doubleValue);
    // Converting a double outside the 64-bit range to an integer is undefined, so the bound 9.2e18
    // stays just under the maximum of about 9.22e18. NaN needs the isfinite test, since the
    // comparison with the bound is false for it.
    if (!std::isfinite(product) || std::fabs(product) >= 9.2e18)
        context.fail("UnsupportedError", QStringLiteral("Infinity or NaN toInt"));
    return durationOfMicros(std::int64_t(product));
}

Value durationDivide(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::int64_t quotient = intArgument(context, arguments[0], "quotient");
    // Has to precede the division, because integer division by zero is undefined in C++ and would
    // not raise a script error.
    if (quotient == 0)
        context.fail("IntegerDivisionByZeroException", QString());
    const std::int64_t micros = microsOf(context, self);
    // Dividing the smallest 64-bit value by -1 overflows, so this divisor is handled as a wrapping
    // negation instead. Other divisors use plain division, which truncates toward zero: -7 divided
    // by 2 gives -3.
    if (quotient == -1)
        return durationOfMicros(std::int64_t(0 - std::uint64_t(micros)));
    return durationOfMicros(micros / quotient);
}

// The comparison is a template argument, so each of the four ordering operators becomes a distinct
// plain function that fits the method table.
template<bool (*compare)(std::int64_t, std::int64_t)>
Value durationOrder(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(compare(microsOf(context, self), microsOf(context, arguments[0])));
}

// This and the three comparisons below are named functions because durationOrder takes a function
// pointer as its template argument.
bool less(std::int64_t a, std::int64_t b)
{
    return a < b;
}

bool greater(std::int64_t a, std::int64_t b)
{
    return a > b;
}

bool lessOrEqual(std::int64_t a, std::int64_t b)
{
    return a <= b;
}

bool greaterOrEqual(std::int64_t a, std::int64_t b)
{
    return a >= b;
}

// Produces a function without parameters, which is the form the constants table holds; the number
// is fixed at compile time by the row that names it.
template<std::int64_t value>
Value intConstant()
{
    return Value::ofInt(value);
}

Value zeroDuration()
{
    return durationOfMicros(0);
}

} // namespace
} // namespace dates

// Binds the script-visible names to the functions above. A new member needs a function with the
// signature of its table plus a row here; without the row nothing in this file exposes it.
LibraryRows dateRows()
{
    using namespace dates;
    // Methods and getters are keyed by type and member name and receive the object as self;
    // functions and constants use one full name, with constructors written as "DateTime.utc".
    // Negation is listed as "unary-" to keep it apart from the two-operand "-". The designated
    // initialisers must follow the order in which LibraryRows declares its members.
    return {
        .methods = {{u"DateTime", u"add", add},
                    {u"DateTime", u"subtract", subtract},
                    {u"DateTime", u"difference", difference},
                    {u"DateTime", u"isBefore", isBefore},
                    {u"DateTime", u"isAfter", isAfter},
                    {u"DateTime", u"isAtSameMomentAs", isAtSameMomentAs},
                    {u"DateTime", u"compareTo", dateCompareTo},
                    {u"DateTime", u"toUtc", toUtc},
                    {u"DateTime", u"toLocal", toLocal},
                    {u"DateTime", u"toIso8601String", toIso8601String},
                    {u"Duration", u"abs", durationAbs},
                    {u"Duration", u"compareTo", durationCompareTo},
                    {u"Duration", u"unary-", durationNegated},
                    {u"Duration", u"+", durationPlus},
                    {u"Duration", u"-", durationMinus},
                    {u"Duration", u"*", durationTimes},
                    {u"Duration", u"~/", durationDivide},
                    {u"Duration", u"<", durationOrder<less>},
                    {u"Duration", u">", durationOrder<greater>},
                    {u"Duration", u"<=", durationOrder<lessOrEqual>},
                    {u"Duration", u">=", durationOrder<greaterOrEqual>}},
        .getters = {{u"DateTime", u"year", dateField<&common::DateTime::year>},
                    {u"DateTime", u"month", dateField<&common::DateTime::month>},
                    {u"DateTime", u"day", dateField<&common::DateTime::day>},
                    {u"DateTime", u"hour", dateField<&common::DateTime::hour>},
                    {u"DateTime", u"minute", dateField<&common::DateTime::minute>},
                    {u"DateTime", u"second", dateField<&common::DateTime::second>},
                    {u"DateTime", u"millisecond", dateField<&common::DateTime::millisecond>},
                    {u"DateTime", u"microsecond", dateField<&common::DateTime::microsecond>},
                    {u"DateTime", u"weekday", dateField<&common::DateTime::weekday>},
                    {u"DateTime", u"isUtc", isUtc},
                    {u"DateTime", u"millisecondsSinceEpoch", millisecondsSinceEpoch},
                    {u"DateTime", u"microsecondsSinceEpoch", microsecondsSinceEpoch},
                    {u"DateTime", u"timeZoneOffset", timeZoneOffset},
                    {u"Duration", u"inDays", durationIn<86400000000>},
                    {u"Duration", u"inHours", durationIn<3600000000>},
                    {u"Duration", u"inMinutes", durationIn<60000000>},
                    {u"Duration", u"inSeconds", durationIn<1000000>},
                    {u"Duration", u"inMilliseconds", durationIn<1000>},
                    {u"Duration", u"inMicroseconds", durationIn<1>},
                    {u"Duration", u"isNegative", durationIsNegative}},
        .functions = {{u"DateTime", newDateTime<false>},
                      {u"DateTime.utc", newDateTime<true>},
                      {u"DateTime.now", now},
                      {u"DateTime.parse", parse},
                      {u"DateTime.tryParse", tryParse},
                      {u"DateTime.fromMillisecondsSinceEpoch", fromMilliseconds},
                      {u"DateTime.fromMicrosecondsSinceEpoch", fromMicroseconds},
                      {u"Duration", newDuration}},
        .constants = {{u"DateTime.monday", intConstant<1>},
                      {u"DateTime.tuesday", intConstant<2>},
                      {u"DateTime.wednesday", intConstant<3>},
                      {u"DateTime.thursday", intConstant<4>},
                      {u"DateTime.friday", intConstant<5>},
                      {u"DateTime.saturday", intConstant<6>},
                      {u"DateTime.sunday", intConstant<7>},
                      {u"DateTime.daysPerWeek", intConstant<7>},
                      {u"DateTime.monthsPerYear", intConstant<12>},
                      {u"Duration.zero", zeroDuration},
                      {u"Duration.microsecondsPerSecond", intConstant<1000000>},
                      {u"Duration.millisecondsPerSecond", intConstant<1000>},
                      {u"Duration.secondsPerMinute", intConstant<60>},
                      {u"Duration.minutesPerHour", intConstant<60>},
                      {u"Duration.hoursPerDay", intConstant<24>}},
    };
}

// Lets other library code read a duration without seeing DurationValue. Unlike microsOf it needs
// no context and answers a value of another type with an empty optional instead of a failure.
std::optional<std::int64_t> durationMicroseconds(const Value &value)
{
    if (const auto *duration = value.nativeAs<dates::DurationValue>())
        return duration->microseconds;
    return std::nullopt;
}

} // namespace tavrolo::interpreter::internal

namespace tavrolo::interpreter {

// Entry for the application to hand a date to a script. It has no context through which to fail
// and applies no range check, unlike dateValue.
Value dateTimeValue(const common::DateTime &dateTime)
{
    return Value::ofNative(std::make_shared<internal::dates::DateTimeValue>(dateTime));
}

// Returns a copy, so the result stays valid after the script value is gone. Anything that is not a
// DateTime gives an empty optional.
std::optional<common::DateTime> dateTimeOf(const Value &value)
{
    if (const auto *date = value.nativeAs<internal::dates::DateTimeValue>())
        return date->value;
    return std::nullopt;
}

// Keeps the raw microsecond count, so durationOf gives back exactly the duration passed in here.
Value durationValue(common::Microseconds duration)
{
    return Value::ofNative(std::make_shared<internal::dates::DurationValue>(duration.count()));
}

std::optional<common::Microseconds> durationOf(const Value &value)
{
    if (const auto *duration = value.nativeAs<internal::dates::DurationValue>())
        return common::Microseconds(duration->microseconds);
    return std::nullopt;
}

} // namespace tavrolo::interpreter
