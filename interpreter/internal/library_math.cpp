// dart:math: min and max, the elementary functions, the constants and a seedable Random.

#include "interpreter/internal/library.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>
#include <random>

namespace tavrolo::interpreter::internal {
namespace math {
namespace {

using Kind = Value::Kind;

// Returns the argument itself, not a copy, so the caller still sees whether it was an int or a
// double.
const Value &numberAt(LibraryContext &context, const Arguments &arguments, std::size_t index)
{
    const Value &value = arguments[index];
    if (!value.isNumber())
        failType(context, value, QStringLiteral("num"));
    return value;
}

// min and max as Dart's: NaN wins, and -0.0 is below 0.0. `KeepFirst` is told the order of the
// first argument against the second (compareValues' sign against 0).
template<typename KeepFirst>
Value extremeOfTwo(LibraryContext &context, const Arguments &arguments)
{
    const Value &a = numberAt(context, arguments, 0);
    const Value &b = numberAt(context, arguments, 1);
    // NaN is dealt with before the comparison, which then has to order ordinary numbers only.
    if (a.kind == Kind::Double && std::isnan(a.doubleValue))
        return a;
    if (b.kind == Kind::Double && std::isnan(b.doubleValue))
        return b;
    // The winner is returned unchanged, keeping its kind: min(1, 2.5) is the int 1. On a tie both
    // less_equal and greater_equal hold, so the first argument is returned.
    return KeepFirst{}(compareValues(context, a, b), 0) ? a : b;
}

// An int to a non-negative int power stays an int (wrapping as Dart's ints do).
Value power(LibraryContext &context, const Arguments &arguments)
{
    const Value &base = numberAt(context, arguments, 0);
    const Value &exponent = numberAt(context, arguments, 1);
    if (base.kind == Kind::Int && exponent.kind == Kind::Int && exponent.intValue >= 0) {
        // Unsigned arithmetic, because overflow is then defined to wrap modulo 2^64; the cast at
        // the end brings back the signed value.
        std::uint64_t result = 1;
        std::uint64_t factor = std::uint64_t(base.intValue);
        // Square and multiply: each bit of the exponent decides whether the current square goes
        // into the result. For 3^5, bits 101, the result becomes 3, the factor passes through 9 to
        // 81, and 3 * 81 gives 243. An exponent of 0 skips the loop and leaves 1.
        for (std::int64_t e = exponent.intValue; e > 0; e >>= 1) {
            if (e & 1)
                result *= factor;
            factor *= factor;
        }
        return Value::ofInt(static_cast<std::int64_t>(result));
    }
    // Reached when either number is a double or the exponent is negative, so pow(2, -1) gives 0.5.
    return Value::ofDouble(std::pow(base.asDouble(), exponent.asDouble()));
}

// The function is a template parameter, so each instance is a plain function with the signature
// that a FunctionRow takes, and needs no captured state.
template<double (*function)(double)>
Value unary(LibraryContext &context, const Arguments &arguments)
{
    return Value::ofDouble(function(numberAt(context, arguments, 0).asDouble()));
}

// The order of the arguments matters: the first is y and the second x, as in std::atan2.
Value arcTangent2(LibraryContext &context, const Arguments &arguments)
{
    return Value::ofDouble(std::atan2(numberAt(context, arguments, 0).asDouble(),
                                      numberAt(context, arguments, 1).asDouble()));
}

/// A `Random`: seeded, it gives the same sequence on every run.
struct RandomValue final : NativeValue
{
    // Drawing a number advances the engine, and the draws below reach it from a const receiver, so
    // it has to be mutable.
    mutable std::mt19937_64 engine;

    [[nodiscard]] QString typeName() const override { return QStringLiteral("Random"); }

    [[nodiscard]] QString text() const override { return QStringLiteral("Instance of 'Random'"); }
};

Value newRandom(LibraryContext &context, const Arguments &arguments)
{
    auto random = std::make_shared<RandomValue>();
    // A missing seed and an explicit null are treated alike, and the engine is then seeded from
    // std::random_device.
    if (arguments.size() > 0 && !arguments[0].isNull())
        random->engine.seed(std::uint64_t(intArgument(context, arguments[0], "seed")));
    else
        random->engine.seed(std::random_device{}());
    return Value::ofNative(std::move(random));
}

Value nextInt(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::int64_t max = intArgument(context, arguments[0], "max");
    // The range is checked before the distribution is built, as an upper bound below the lower one
    // is undefined behaviour there. 2^32 itself is still accepted.
    if (max <= 0 || max > (std::int64_t(1) << 32))
        context.fail("RangeError",
                     QStringLiteral("max must be in range 0 < max ≤ 2^32, was ")
                         + QString::number(max));
    // Both ends of this distribution are inclusive, hence max - 1: a max of 6 gives 0 to 5, and a
    // max of 1 gives 0 each time.
    std::uniform_int_distribution<std::int64_t> distribution(0, max - 1);
    return Value::ofInt(distribution(self.nativeAs<RandomValue>()->engine));
}

Value nextDouble(LibraryContext &, const Value &self, const Arguments &)
{
    // The interval is half open: 0.0 belongs to it and 1.0 does not.
    std::uniform_real_distribution<double> distribution(0.0, 1.0);
    return Value::ofDouble(distribution(self.nativeAs<RandomValue>()->engine));
}

Value nextBool(LibraryContext &, const Value &self, const Arguments &)
{
    // One draw from the engine is used up for the single lowest bit.
    return Value::ofBool((self.nativeAs<RandomValue>()->engine() & 1) != 0);
}

// Turns a compile-time number into a function without parameters, the form in which the constants
// table holds its entries.
template<double value>
Value constant()
{
    return Value::ofDouble(value);
}

// The one-number functions; each std function goes in a lambda, as a std function cannot be
// taken by address.
const FunctionRow elementaryFunctions[] = {
    {u"sqrt", unary<[](double x) { return std::sqrt(x); }>},
    {u"exp", unary<[](double x) { return std::exp(x); }>},
    {u"log", unary<[](double x) { return std::log(x); }>},
    {u"sin", unary<[](double x) { return std::sin(x); }>},
    {u"cos", unary<[](double x) { return std::cos(x); }>},
    {u"tan", unary<[](double x) { return std::tan(x); }>},
    {u"asin", unary<[](double x) { return std::asin(x); }>},
    {u"acos", unary<[](double x) { return std::acos(x); }>},
    {u"atan", unary<[](double x) { return std::atan(x); }>},
};

} // namespace
} // namespace math

LibraryRows mathRows()
{
    using namespace math;
    LibraryRows rows{
        .methods = {{u"Random", u"nextInt", nextInt},
                    {u"Random", u"nextDouble", nextDouble},
                    {u"Random", u"nextBool", nextBool}},
        .getters = {},
        .functions = {{u"min", extremeOfTwo<std::less_equal<>>},
                      {u"max", extremeOfTwo<std::greater_equal<>>},
                      {u"pow", power},
                      {u"atan2", arcTangent2},
                      {u"Random", newRandom}},
        .constants = {{u"pi", constant<std::numbers::pi>},
                      {u"e", constant<std::numbers::e>},
                      {u"ln2", constant<std::numbers::ln2>},
                      {u"ln10", constant<std::numbers::ln10>},
                      {u"log2e", constant<std::numbers::log2e>},
                      {u"log10e", constant<std::numbers::log10e>},
                      {u"sqrt1_2", constant<0.7071067811865476>},
                      {u"sqrt2", constant<std::numbers::sqrt2>}},
    };
    // The one-number functions are kept in a table of their own and appended here, so a new one
    // needs a row in elementaryFunctions and no change to the list above.
    rows.functions.insert(
        rows.functions.end(), std::begin(elementaryFunctions), std::end(elementaryFunctions));
    return rows;
}

} // namespace tavrolo::interpreter::internal
