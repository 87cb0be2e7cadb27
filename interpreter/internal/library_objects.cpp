// Members every value has, the core errors' fields, and Dart's ordering of comparable values.

#include "interpreter/internal/library.h"

#include <cmath>
#include <cstring>

namespace tavrolo::interpreter::internal {
namespace objects {
namespace {

using Kind = Value::Kind;

// The mask clears the top two bits of dartHash, so the cast to a signed integer can't turn
// negative: a hash of 64 one bits becomes 4611686018427387903.
Value hashCode(LibraryContext &, const Value &self, const Arguments &)
{
    // Dart's hash codes are non-negative ints that fit in 62 bits on the VM.
    return Value::ofInt(static_cast<std::int64_t>(dartHash(self) & ((std::uint64_t(1) << 62) - 1)));
}

Value runtimeType(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofString(self.typeName());
}

Value errorMessage(LibraryContext &, const Value &self, const Arguments &)
{
    // A null QString means the error carries no message and reads as Dart's null. An empty string
    // that isn't null comes back as an empty String.
    const QString &message = self.object()->message;
    return message.isNull() ? Value::null() : Value::ofString(message);
}

Value equalsOperator(LibraryContext &, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(dartEquals(self, arguments[0]));
}

Value identical(LibraryContext &, const Arguments &arguments)
{
    const Value &a = arguments[0];
    const Value &b = arguments[1];
    // Kinds must agree before contents count, so identical(1, 1.0) is false although the numbers
    // are equal.
    if (a.kind != b.kind)
        return Value::ofBool(false);
    switch (a.kind) {
    case Kind::Null:
    case Kind::Bool:
    case Kind::Int:
    case Kind::String:
        return Value::ofBool(dartEquals(a, b));
    case Kind::Double:
        // Identical doubles have the same bits: NaN is identical to itself, -0.0 is not 0.0.
        return Value::ofBool(std::memcmp(&a.doubleValue, &b.doubleValue, sizeof(double)) == 0);
    // The remaining kinds are compared by heap pointer: two separately made objects with the same
    // contents are not identical.
    default:
        return Value::ofBool(a.heap == b.heap);
    }
}

// A NaN would give 0 here because both comparisons are false, so compareValues deals with NaN and
// with equal infinities before it subtracts.
int signOf(double difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

Value compare(LibraryContext &context, const Arguments &arguments)
{
    return Value::ofInt(compareValues(context, arguments[0], arguments[1]));
}

} // namespace
} // namespace objects

int compareValues(LibraryContext &context, const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber()) {
        // Two ints stay ints, since doubles would merge neighbours above 2^53, such as
        // 9007199254740992 and 9007199254740993.
        if (a.kind == Value::Kind::Int && b.kind == Value::Kind::Int)
            return a.intValue < b.intValue ? -1 : a.intValue > b.intValue ? 1 : 0;
        const double x = a.asDouble();
        const double y = b.asDouble();
        // Dart orders NaN after every number and -0.0 before 0.0.
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) ? (std::isnan(y) ? 0 : 1) : -1;
        // The == holds for -0.0 and 0.0, so the sign bit decides: -0.0 against 0.0 gives -1. An
        // int 0 becomes 0.0 and also sorts after -0.0.
        if (x == y)
            return std::signbit(x) == std::signbit(y) ? 0 : std::signbit(x) ? -1 : 1;
        return objects::signOf(x - y);
    }
    if (a.kind == Value::Kind::String && b.kind == Value::Kind::String)
        return objects::signOf(a.string().compare(b.string()));
    // False counts as 0 and true as 1, so false sorts first.
    if (a.kind == Value::Kind::Bool && b.kind == Value::Kind::Bool)
        return int(a.boolValue) - int(b.boolValue);
    // Native values are ordered just within one type name. A type without a compareTo, or one
    // whose result is no int, falls through to the type error at the end.
    if (a.kind == Value::Kind::Native && b.kind == Value::Kind::Native
        && a.native()->typeName() == b.native()->typeName()) {
        const std::vector<Value> other{b};
        const std::vector<std::pair<QString, Value>> none;
        if (std::optional<Value> result =
                callLibraryMethod(context, a, QStringLiteral("compareTo"), {other, none, nullptr});
            result && result->kind == Value::Kind::Int)
            return int(result->intValue);
    }
    if (a.kind == Value::Kind::Instance) {
        // A class of the program that implements compareTo.
        const Value order = context.callMethod(a, QStringLiteral("compareTo"), {b});
        if (order.kind != Value::Kind::Int)
            failType(context, order, QStringLiteral("int"));
        // Reduced to its sign before it becomes an int: an order of 4294967296 cast directly would
        // lose its high bits and read as 0.
        return order.intValue < 0 ? -1 : order.intValue > 0 ? 1 : 0;
    }
    failType(context, a, QStringLiteral("Comparable<dynamic>"));
}

// Method and getter rows name functions that receive the value as self. Function rows have no
// receiver, so identical and compare take both operands from the arguments.
LibraryRows objectRows()
{
    using namespace objects;
    return {
        .methods = {{u"Object", u"==", equalsOperator}},
        .getters = {{u"Object", u"hashCode", hashCode},
                    {u"Object", u"runtimeType", runtimeType},
                    {u"Error", u"message", errorMessage}},
        .functions = {{u"identical", identical}, {u"Comparable.compare", compare}},
        .constants = {},
    };
}

} // namespace tavrolo::interpreter::internal
