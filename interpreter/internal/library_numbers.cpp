// num, int and double: rounding, clamping, parsing and the fixed, precision and exponent texts.

#include "common/number_format.h"
#include "interpreter/internal/library.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace tavrolo::interpreter::internal {
namespace numbers {
namespace {

using Kind = Value::Kind;

// Exactly representable as a double, unlike the largest 64-bit int, 2^63 - 1, which would round up
// to this value. The bounds in toIntValue are therefore written against 2^63.
constexpr double twoTo63 = 9223372036854775808.0;

const Value &numberArgument(LibraryContext &context, const Value &value)
{
    if (!value.isNumber())
        failType(context, value, QStringLiteral("num"));
    return value;
}

// Dart's toInt of a double: NaN and the infinities fail, values beyond 64 bits saturate.
Value toIntValue(LibraryContext &context, double value)
{
    // These tests must come before the cast: converting NaN, an infinity or an out-of-range double
    // to an integer is undefined behaviour in C++.
    if (!std::isfinite(value))
        context.fail("UnsupportedError", QStringLiteral("Infinity or NaN toInt"));
    if (value >= twoTo63)
        return Value::ofInt(std::numeric_limits<std::int64_t>::max());
    // Strictly below, as -2^63 is itself a valid int and can go through the cast.
    if (value < -twoTo63)
        return Value::ofInt(std::numeric_limits<std::int64_t>::min());
    return Value::ofInt(static_cast<std::int64_t>(value));
}

// The exact decimal digits of a finite double's magnitude and the position of its point:
// value = 0.d1d2d3... × 10^point.
struct Digits
{
    std::string digits;
    // 123.5 has the digits 1235 and point 3; 0.03125 has the digits 3125 and point -1. A point of
    // 0 or below means zeros follow the decimal point before or at the first digit's place.
    int point = 0;
};

Digits exactDigits(double magnitude)
{
    // A double's exact expansion has at most 767 significant digits; %e writes them all.
    std::string text(1200, '\0');
    // The output has the shape d.ddd...e±xx. One leading digit, the point, 800 decimals and the
    // exponent fit well inside the 1200 characters.
    const int length = std::snprintf(text.data(), text.size(), "%.800e", magnitude);
    text.resize(std::size_t(length));
    const std::size_t e = text.find('e');
    Digits result;
    // Drops the point after the first digit. The exponent counts from behind that digit while
    // `point` counts from before it, hence the + 1: 12.5 prints as 1.25...e+01 and becomes digits
    // 125 with point 2.
    result.digits = text.substr(0, 1) + text.substr(2, e - 2);
    result.point = std::stoi(text.substr(e + 1)) + 1;
    // Trailing zeros are removed, but one digit always stays, so later code can read the first
    // digit.
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

// Keeps the first `count` digits (count may be 0 or below), rounding half up as JavaScript's
// and Dart's number texts do.
void roundDigits(Digits &value, int count)
{
    // The cut lies at least one place before the first digit, so the value is below a tenth of the
    // last kept unit and rounds to zero.
    if (count < 0) {
        value.digits = "0";
        return;
    }
    // Nothing to cut off. The digits are not padded here; callers that need a set length do that
    // themselves.
    if (std::size_t(count) >= value.digits.size())
        return;
    // One digit decides, because the digits are exact and not already rounded. 1.005 is stored as
    // 1.00499..., so two decimals give 1.00.
    const bool up = value.digits[std::size_t(count)] >= '5';
    value.digits.resize(std::size_t(count));
    if (up) {
        int i = count - 1;
        // Carries through trailing nines. Cutting 996 to two digits turns 99 into 00, i ends at
        // -1, and a 1 is put in front: digits 100, with the point one place further right. After
        // such a carry there is one digit more than `count`. With a count of 0 the loop does not
        // run and 0.75 becomes 1.
        for (; i >= 0; --i) {
            if (value.digits[std::size_t(i)] == '9') {
                value.digits[std::size_t(i)] = '0';
            } else {
                ++value.digits[std::size_t(i)];
                break;
            }
        }
        if (i < 0) {
            value.digits.insert(value.digits.begin(), '1');
            ++value.point;
        }
    }
    // Rounding down with a count of 0 leaves no digits at all.
    if (value.digits.empty())
        value.digits = "0";
}

// Takes the sign from the sign bit, not from a comparison with zero, so -0.0 keeps its minus and
// -0.001 with two decimals gives -0.00.
QString signed_(double value, const std::string &text)
{
    return (std::signbit(value) ? QStringLiteral("-") : QString()) + QString::fromStdString(text);
}

QString fixedText(double value, int fractionDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    // Infinities also leave here, since their magnitude passes the test. NaN would not, as it
    // fails every comparison, so it is handled first.
    if (std::fabs(value) >= 1e21)
        return common::formatDoubleShortest(value, common::ExponentForm::OutsidePlainRange);
    Digits digits = exactDigits(std::fabs(value));
    if (value == 0)
        digits = {"0", 1};
    // The digits before the point plus the requested decimals are kept: 3.14159 with two decimals
    // keeps 1 + 2 digits, 314. The rounding may move digits.point, so the loop below reads it
    // afterwards.
    roundDigits(digits, digits.point + fractionDigits);
    // Lay the digits out around the point, padding with zeros on both sides.
    std::string whole;
    std::string fraction;
    // Starts one place early so that `whole` receives at least one zero. 0.03125 with three
    // decimals has digits 31 and point -1 after rounding: position -2 gives the whole 0, and
    // positions -1 to 1 give 031, hence 0.031.
    for (int position = std::min(digits.point, 0) - 1; position < digits.point + fractionDigits;
         ++position) {
        const int index = position;
        const char digit = index >= 0 && std::size_t(index) < digits.digits.size()
                               ? digits.digits[std::size_t(index)]
                               : '0';
        if (position < digits.point)
            whole += digit;
        else
            fraction += digit;
    }
    // Removes the extra zero that the early start put before a real whole part: 12.5 is first laid
    // out as 012.
    while (whole.size() > 1 && whole.front() == '0')
        whole.erase(whole.begin());
    return signed_(value, fraction.empty() ? whole : whole + '.' + fraction);
}

// The plus sign is written out, and the exponent is not padded: e+2, not e+02.
QString exponentText(int exponent)
{
    return (exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+"))
           + QString::number(std::abs(exponent));
}

// `significant` digits in the exponent form ("1.23e+2"); none keeps the shortest digits.
QString exponentialText(double value, std::optional<int> significant)
{
    if (!std::isfinite(value))
        return common::formatDoubleShortest(value);
    Digits digits;
    if (value == 0) {
        digits = {"0", 1};
    } else if (significant) {
        digits = exactDigits(std::fabs(value));
        // `significant` counts the digit before the point too, so it is one more than the number
        // of decimals asked for.
        roundDigits(digits, *significant);
    } else {
        // The shortest round-trip digits.
        char buffer[40];
        // Tries one digit, then two, and so on, until the text reads back as the same double. 0.1
        // stops at the first try. Seventeen digits are enough for any double, so the last round
        // always ends with a usable text.
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
            if (std::strtod(buffer, nullptr) == std::fabs(value))
                break;
        }
        const std::string text(buffer);
        const std::size_t e = text.find('e');
        // With a single digit the text has no point, as in 1e-01, where e stands at index 1. Then
        // there is nothing behind it to take, and e - 2 would wrap around.
        digits.digits = text.substr(0, 1) + (e > 1 ? text.substr(2, e - 2) : std::string());
        digits.point = std::stoi(text.substr(e + 1)) + 1;
        while (digits.digits.size() > 1 && digits.digits.back() == '0')
            digits.digits.pop_back();
    }
    // Pads short digits with zeros and cuts the extra one a full carry leaves: 9.96 to two digits
    // rounds to 100 with point 2, is cut to 10, and prints as 1.0e+1.
    if (significant)
        digits.digits.resize(std::size_t(*significant), '0');
    std::string mantissa = digits.digits.substr(0, 1);
    if (digits.digits.size() > 1)
        mantissa += '.' + digits.digits.substr(1);
    return signed_(value, mantissa) + exponentText(value == 0 ? 0 : digits.point - 1);
}

QString precisionText(double value, int precision)
{
    if (!std::isfinite(value))
        return common::formatDoubleShortest(value);
    Digits digits = value == 0 ? Digits{"0", 1} : exactDigits(std::fabs(value));
    roundDigits(digits, precision);
    digits.digits.resize(std::size_t(precision), '0');
    // Read after rounding, since a carry can raise it and so change which form is chosen: 99.6 at
    // precision 2 becomes 1.0e+2.
    const int exponent = value == 0 ? 0 : digits.point - 1;
    // Very small values, and values with more whole digits than the precision covers, take the
    // exponent form: 1234.5 at precision 2 has exponent 3 and gives 1.2e+3.
    if (exponent < -6 || exponent >= precision) {
        std::string mantissa = digits.digits.substr(0, 1);
        if (precision > 1)
            mantissa += '.' + digits.digits.substr(1);
        return signed_(value, mantissa) + exponentText(exponent);
    }
    // Converts significant digits into decimals for fixedText, which rounds the original value at
    // the same place. For 0.00001234 at precision 2 the exponent is -5, so six decimals give
    // 0.000012.
    return fixedText(value, precision - 1 - exponent);
}

std::int64_t digitsArgument(LibraryContext &context, const Value &value, int low, int high)
{
    const std::int64_t digits = intArgument(context, value, "fractionDigits");
    // Checked while still 64 bits wide, so the callers can narrow the result to int without losing
    // anything.
    if (digits < low || digits > high)
        context.fail("RangeError",
                     QStringLiteral("Value not in range: ") + QString::number(digits));
    return digits;
}

// The rounding members, each with its int and double form.
template<double (*round)(double)>
Value roundToInt(LibraryContext &context, const Value &self, const Arguments &)
{
    // An int is returned as it is, without a detour through double, which cannot hold every int
    // beyond 2^53.
    return self.kind == Kind::Int ? self : toIntValue(context, round(self.doubleValue));
}

template<double (*round)(double)>
Value roundToDouble(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofDouble(round(self.asDouble()));
}

// Dart's round rounds half away from zero, as std::round does.
double roundHalfAway(double value)
{
    return std::round(value);
}

// The wrappers exist to be template arguments of roundToInt and roundToDouble: each has one double
// signature, whereas std::floor and its relatives are overloaded.
double floorOf(double value)
{
    return std::floor(value);
}

double ceilingOf(double value)
{
    return std::ceil(value);
}

double truncationOf(double value)
{
    return std::trunc(value);
}

Value absolute(LibraryContext &, const Value &self, const Arguments &)
{
    // Negating in unsigned arithmetic avoids signed overflow for the smallest int. Its magnitude,
    // 2^63, does not fit, so that one value comes back unchanged.
    if (self.kind == Kind::Int)
        return Value::ofInt(self.intValue < 0 ? std::int64_t(0 - std::uint64_t(self.intValue))
                                              : self.intValue);
    return Value::ofDouble(std::fabs(self.doubleValue));
}

Value toInt(LibraryContext &context, const Value &self, const Arguments &)
{
    return self.kind == Kind::Int ? self : toIntValue(context, self.doubleValue);
}

Value toDouble(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofDouble(self.asDouble());
}

Value clamp(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &lower = numberArgument(context, arguments[0]);
    const Value &upper = numberArgument(context, arguments[1]);
    // Crossed limits are refused before `self` is looked at, so they fail for every receiver.
    if (compareValues(context, lower, upper) > 0)
        context.fail("ArgumentError", upper.text());
    // The limit itself is returned with its own kind: 5.clamp(1.0, 3.0) gives the double 3.0,
    // while an int within the limits stays an int.
    if (compareValues(context, self, lower) < 0)
        return lower;
    if (compareValues(context, self, upper) > 0)
        return upper;
    if (self.kind == Kind::Double && std::isnan(self.doubleValue))
        return lower;
    return self;
}

Value remainder(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &other = numberArgument(context, arguments[0]);
    if (self.kind == Kind::Int && other.kind == Kind::Int) {
        if (other.intValue == 0)
            context.fail("IntegerDivisionByZeroException", QString());
        // Dividing by -1 never leaves a remainder, and the smallest int % -1 overflows in C++, so
        // the operation is skipped.
        if (other.intValue == -1)
            return Value::ofInt(0);
        // The result takes the sign of the dividend: -7 and 3 give -1. std::fmod below does the
        // same for doubles, and gives NaN for a zero divisor instead of failing.
        return Value::ofInt(self.intValue % other.intValue);
    }
    return Value::ofDouble(std::fmod(self.asDouble(), other.asDouble()));
}

Value compareTo(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofInt(compareValues(context, self, numberArgument(context, arguments[0])));
}

Value toStringAsFixed(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const auto digits = digitsArgument(context, arguments[0], 0, 20);
    return Value::ofString(fixedText(self.asDouble(), int(digits)));
}

Value toStringAsPrecision(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const auto precision = digitsArgument(context, arguments[0], 1, 21);
    return Value::ofString(precisionText(self.asDouble(), int(precision)));
}

Value toStringAsExponential(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    std::optional<int> significant;
    // Null means that no digit count was asked for and selects the shortest digits. Otherwise one
    // is added for the digit before the point: three decimals are four significant digits.
    if (!arguments[0].isNull())
        significant = int(digitsArgument(context, arguments[0], 0, 20)) + 1;
    return Value::ofString(exponentialText(self.asDouble(), significant));
}

Value toRadixString(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::int64_t radix = intArgument(context, arguments[0], "radix");
    if (radix < 2 || radix > 36)
        context.fail("RangeError",
                     QStringLiteral("Invalid value: Not in inclusive range 2..36: ")
                         + QString::number(radix));
    // The sign is written separately and the magnitude taken as unsigned, which also covers the
    // smallest int. -255 in radix 16 gives -ff.
    if (self.intValue < 0)
        return Value::ofString(u'-'
                               + QString::number(0 - std::uint64_t(self.intValue), int(radix)));
    return Value::ofString(QString::number(self.intValue, int(radix)));
}

Value greatestCommonDivisor(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // Magnitudes are unsigned so that the smallest int has one too, and the result does not depend
    // on the signs.
    std::uint64_t a = self.intValue < 0 ? 0 - std::uint64_t(self.intValue) : self.intValue;
    const std::int64_t other = intArgument(context, arguments[0], "other");
    std::uint64_t b = other < 0 ? 0 - std::uint64_t(other) : std::uint64_t(other);
    // Euclid's algorithm: a % b is computed before exchange overwrites b, and the old b becomes a.
    // From 12 and 18 the pairs are (18, 12), (12, 6), (6, 0), so the result is 6. If both are 0,
    // so is the result.
    while (b != 0)
        a = std::exchange(b, a % b);
    return Value::ofInt(std::int64_t(a));
}

Value isNaN(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(self.kind == Kind::Double && std::isnan(self.doubleValue));
}

Value isInfinite(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(self.kind == Kind::Double && std::isinf(self.doubleValue));
}

Value isFinite(LibraryContext &, const Value &self, const Arguments &)
{
    // The kind is tested first because doubleValue is meant for doubles; an int is finite by
    // nature.
    return Value::ofBool(self.kind == Kind::Int || std::isfinite(self.doubleValue));
}

Value isNegative(LibraryContext &, const Value &self, const Arguments &)
{
    // Uses the sign bit, so -0.0 counts as negative although it equals 0.
    return Value::ofBool(self.kind == Kind::Int ? self.intValue < 0
                                                : std::signbit(self.doubleValue));
}

Value sign(LibraryContext &, const Value &self, const Arguments &)
{
    if (self.kind == Kind::Int)
        return Value::ofInt(self.intValue < 0 ? -1 : self.intValue > 0 ? 1 : 0);
    const double value = self.doubleValue;
    // Returning `self` keeps NaN as NaN and preserves the sign of a zero: the sign of -0.0 is
    // -0.0.
    if (std::isnan(value) || value == 0)
        return self;
    return Value::ofDouble(value < 0 ? -1.0 : 1.0);
}

Value isEven(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(self.intValue % 2 == 0);
}

Value isOdd(LibraryContext &, const Value &self, const Arguments &)
{
    // Compared with 0 and not with 1, because -3 % 2 is -1 in C++.
    return Value::ofBool(self.intValue % 2 != 0);
}

// The text a parse reads: a String, else a TypeError.
QString sourceArgument(LibraryContext &context, const Value &value)
{
    if (value.kind != Kind::String)
        failType(context, value, QStringLiteral("String"));
    return value.string();
}

// Returns no value for text that is not a number and for one outside 64 bits, rather than wrapping
// or saturating. A radix of 0 means that the caller gave none.
std::optional<std::int64_t> parseInt(const QString &source, int radix)
{
    const QString text = source.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    if (radix == 0) {
        radix = 10;
        // The 0x prefix is recognised only without an explicit radix. With radix 16 given, 0x1F
        // fails, because x counts as digit 33.
        if (text.mid(at, 2).compare(QStringLiteral("0x"), Qt::CaseInsensitive) == 0) {
            radix = 16;
            at += 2;
        }
    }
    // Covers empty text, a sign alone and a bare 0x, which would otherwise parse as 0.
    if (at >= text.size())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    // The negative side reaches one further: 2^63 is allowed after a minus, 2^63 - 1 otherwise.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].toLower().unicode();
        // Letters continue after 9, so a is 10 and z is 35. Other characters become 99, above the
        // largest radix of 36, and fail the next test.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : 99;
        if (digit >= radix)
            return std::nullopt;
        // Tests before multiplying, so magnitude never passes the limit. In radix 10, after
        // 922337203685477580, a further 7 still passes, as (limit - 7) / 10 is that same number;
        // with 8 the quotient is one lower and the text is refused.
        if (magnitude > (limit - std::uint64_t(digit)) / std::uint64_t(radix))
            return std::nullopt;
        magnitude = magnitude * std::uint64_t(radix) + std::uint64_t(digit);
    }
    return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

// Dart's double syntax: digits with an optional fraction and exponent, "NaN", "Infinity".
std::optional<double> parseDouble(const QString &source)
{
    const QString text = source.trimmed();
    // A view without ownership, so `text` must outlive it. The sign is removed from the view only;
    // strtod at the end reads `text`, sign included.
    QStringView body(text);
    const bool negative = body.startsWith(u'-');
    if (body.startsWith(u'-') || body.startsWith(u'+'))
        body = body.mid(1);
    if (body == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (body == u"Infinity")
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    qsizetype at = 0;
    // Counts digits on both sides of the point together, so .5 is accepted while a lone point or
    // empty text is not.
    qsizetype digits = 0;
    const auto isDigit = [&](qsizetype i) { return i < body.size() && body[i].isDigit(); };
    while (isDigit(at))
        ++at, ++digits;
    if (at < body.size() && body[at] == u'.') {
        ++at;
        while (isDigit(at))
            ++at, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (at < body.size() && (body[at] == u'e' || body[at] == u'E')) {
        ++at;
        if (at < body.size() && (body[at] == u'+' || body[at] == u'-'))
            ++at;
        // An exponent mark needs at least one digit after it, so 1e and 1e+ are refused.
        if (!isDigit(at))
            return std::nullopt;
        while (isDigit(at))
            ++at;
    }
    // The whole body must have been used up, which rejects trailing characters as in 1.5x.
    if (at != body.size())
        return std::nullopt;
    return std::strtod(text.toLatin1().constData(), nullptr);
}

int radixOf(LibraryContext &context, const Arguments &arguments)
{
    const Value *radix = arguments.namedArgument(u"radix");
    // 0 stands for "no radix given" and cannot be mistaken for a real one, as those run from 2 to
    // 36. parseInt uses it to allow the 0x prefix.
    if (!radix || radix->isNull())
        return 0;
    const std::int64_t value = intArgument(context, *radix, "radix");
    if (value < 2 || value > 36)
        context.fail("RangeError",
                     QStringLiteral("Invalid value: Not in inclusive range 2..36: ")
                         + QString::number(value));
    return int(value);
}

// Marked noreturn so that intParse can end with this call and no return statement. A radix of 0 is
// reported as 10.
[[noreturn]] void failIntParse(LibraryContext &context, const QString &source, int radix)
{
    context.fail("FormatException",
                 QStringLiteral("Invalid radix-") + QString::number(radix == 0 ? 10 : radix)
                     + QStringLiteral(" number (at character 1)\n") + source
                     + QStringLiteral("\n^\n"));
}

Value intParse(LibraryContext &context, const Arguments &arguments)
{
    const QString source = sourceArgument(context, arguments[0]);
    const int radix = radixOf(context, arguments);
    if (std::optional<std::int64_t> value = parseInt(source, radix))
        return Value::ofInt(*value);
    failIntParse(context, source, radix);
}

// Null is returned for unreadable text alone: a source that is not a String or a radix out of
// range still fails, as in intParse.
Value intTryParse(LibraryContext &context, const Arguments &arguments)
{
    const std::optional<std::int64_t> value =
        parseInt(sourceArgument(context, arguments[0]), radixOf(context, arguments));
    return value ? Value::ofInt(*value) : Value::null();
}

Value doubleParse(LibraryContext &context, const Arguments &arguments)
{
    const QString source = sourceArgument(context, arguments[0]);
    if (std::optional<double> value = parseDouble(source))
        return Value::ofDouble(*value);
    context.fail("FormatException", QStringLiteral("Invalid double\n") + source);
}

Value doubleTryParse(LibraryContext &context, const Arguments &arguments)
{
    const std::optional<double> value = parseDouble(sourceArgument(context, arguments[0]));
    return value ? Value::ofDouble(*value) : Value::null();
}

// Tries int first, so 42 becomes an int and 42.0 a double. Whole numbers beyond 64 bits are
// refused by parseInt and then read as doubles, as happens to 9223372036854775808.
Value numTryParse(LibraryContext &context, const Arguments &arguments)
{
    const QString source = sourceArgument(context, arguments[0]);
    if (std::optional<std::int64_t> value = parseInt(source, 0))
        return Value::ofInt(*value);
    const std::optional<double> value = parseDouble(source);
    return value ? Value::ofDouble(*value) : Value::null();
}

Value numParse(LibraryContext &context, const Arguments &arguments)
{
    Value value = numTryParse(context, arguments);
    // Null can only mean a failed parse, since a successful one gives an int or a double.
    if (value.isNull())
        context.fail("FormatException", arguments[0].string());
    return value;
}

Value infinity()
{
    return Value::ofDouble(std::numeric_limits<double>::infinity());
}

Value negativeInfinity()
{
    return Value::ofDouble(-std::numeric_limits<double>::infinity());
}

Value notANumber()
{
    return Value::ofDouble(std::numeric_limits<double>::quiet_NaN());
}

Value maxFinite()
{
    return Value::ofDouble(std::numeric_limits<double>::max());
}

Value minPositive()
{
    // denorm_min is the smallest double above zero; numeric_limits::min() would be the much larger
    // smallest normal one.
    return Value::ofDouble(std::numeric_limits<double>::denorm_min());
}

} // namespace
} // namespace numbers

// Members under "num" handle ints as well as doubles. Those under "int" read self.intValue without
// looking at the kind, so they must not be moved to "num".
LibraryRows numberRows()
{
    using namespace numbers;
    return {
        .methods = {{u"num", u"abs", absolute},
                    {u"num", u"round", roundToInt<roundHalfAway>},
                    {u"num", u"floor", roundToInt<floorOf>},
                    {u"num", u"ceil", roundToInt<ceilingOf>},
                    {u"num", u"truncate", roundToInt<truncationOf>},
                    {u"num", u"roundToDouble", roundToDouble<roundHalfAway>},
                    {u"num", u"floorToDouble", roundToDouble<floorOf>},
                    {u"num", u"ceilToDouble", roundToDouble<ceilingOf>},
                    {u"num", u"truncateToDouble", roundToDouble<truncationOf>},
                    {u"num", u"toInt", toInt},
                    {u"num", u"toDouble", toDouble},
                    {u"num", u"clamp", clamp},
                    {u"num", u"remainder", remainder},
                    {u"num", u"compareTo", compareTo},
                    {u"num", u"toStringAsFixed", toStringAsFixed},
                    {u"num", u"toStringAsPrecision", toStringAsPrecision},
                    {u"num", u"toStringAsExponential", toStringAsExponential},
                    {u"int", u"toRadixString", toRadixString},
                    {u"int", u"gcd", greatestCommonDivisor}},
        .getters = {{u"num", u"isNaN", isNaN},
                    {u"num", u"isInfinite", isInfinite},
                    {u"num", u"isFinite", isFinite},
                    {u"num", u"isNegative", isNegative},
                    {u"num", u"sign", sign},
                    {u"int", u"isEven", isEven},
                    {u"int", u"isOdd", isOdd}},
        .functions = {{u"int.parse", intParse},
                      {u"int.tryParse", intTryParse},
                      {u"double.parse", doubleParse},
                      {u"double.tryParse", doubleTryParse},
                      {u"num.parse", numParse},
                      {u"num.tryParse", numTryParse}},
        .constants = {{u"double.infinity", infinity},
                      {u"double.negativeInfinity", negativeInfinity},
                      {u"double.nan", notANumber},
                      {u"double.maxFinite", maxFinite},
                      {u"double.minPositive", minPositive}},
    };
}

} // namespace tavrolo::interpreter::internal
