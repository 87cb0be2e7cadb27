/*
 * Builds the runtime's scalar, string and object values and answers three questions about a value:
 * its text, its type name and whether it equals another. The kind tag says which member holds the
 * payload, so each factory sets both together and the readers switch on the tag. Object texts take
 * a detour through a table of error classes before falling back to the class name and message.
 */
#include "tavrolo_interpreter/interpreter/value.h"

#include "common/number_format.h"

namespace tavrolo::interpreter {
namespace {

// A row swaps the class name for a prefix; an empty prefix leaves the bare message.
struct ErrorText
{
    const char16_t *className;
    const char16_t *prefix;
};

// The core errors' texts; any other class reads "<class>: <message>".
constexpr ErrorText errorTexts[] = {{u"TypeError", u""},
                                    {u"StateError", u"Bad state: "},
                                    {u"ArgumentError", u"Invalid argument(s): "},
                                    {u"UnsupportedError", u"Unsupported operation: "},
                                    {u"UnimplementedError", u"UnimplementedError: "},
                                    {u"AssertionError", u"Assertion failed: "}};

QString objectText(const ObjectValue &object)
{
    // The class name must match exactly. StateError with message "No element" reads "Bad state: No
    // element".
    for (const ErrorText &error : errorTexts) {
        if (object.className == error.className)
            return QString::fromUtf16(error.prefix) + object.message;
    }
    // Null and empty differ here: an Exception with a null message reads "Exception", with an
    // empty one "Exception: ".
    if (object.message.isNull())
        return object.className;
    return object.className + QStringLiteral(": ") + object.message;
}

} // namespace

Value Value::ofBool(bool value)
{
    Value v;
    v.kind = Kind::Bool;
    v.boolValue = value;
    return v;
}

Value Value::ofInt(std::int64_t value)
{
    Value v;
    v.kind = Kind::Int;
    v.intValue = value;
    return v;
}

Value Value::ofDouble(double value)
{
    Value v;
    v.kind = Kind::Double;
    v.doubleValue = value;
    return v;
}

Value Value::ofString(QString value)
{
    Value v;
    v.kind = Kind::String;
    v.stringValue = std::move(value);
    return v;
}

Value Value::ofObject(QString className, QString message)
{
    Value v;
    v.kind = Kind::Object;
    // Copies of the value share this one object, and its address is its identity in dartEquals.
    v.heap =
        std::make_shared<const ObjectValue>(ObjectValue{std::move(className), std::move(message)});
    return v;
}

QString Value::text() const
{
    switch (kind) {
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Bool:
        return boolValue ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Int:
        return QString::number(intValue);
    case Kind::Double:
        return common::formatDoubleShortest(doubleValue);
    case Kind::String:
        return stringValue;
    case Kind::Function:
        return QStringLiteral("Closure: ") + function()->name;
    case Kind::Object:
        return objectText(*object());
    }
    return {};
}

QString Value::typeName() const
{
    switch (kind) {
    case Kind::Null:
        return QStringLiteral("Null");
    case Kind::Bool:
        return QStringLiteral("bool");
    case Kind::Int:
        return QStringLiteral("int");
    case Kind::Double:
        return QStringLiteral("double");
    case Kind::String:
        return QStringLiteral("String");
    case Kind::Function:
        return QStringLiteral("Function");
    case Kind::Object:
        return object()->className;
    }
    return {};
}

bool dartEquals(const Value &a, const Value &b)
{
    // Numbers come before the kind check, which would otherwise make int 1 and double 1.0 unequal.
    if (a.isNumber() && b.isNumber()) {
        // Two ints are compared as integers because a double cannot tell 9007199254740992 from
        // 9007199254740993. A mixed pair goes through double, and NaN equals nothing, itself
        // included.
        if (a.kind == Value::Kind::Int && b.kind == Value::Kind::Int)
            return a.intValue == b.intValue;
        return a.asDouble() == b.asDouble();
    }
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Value::Kind::Null:
        return true;
    case Value::Kind::Bool:
        return a.boolValue == b.boolValue;
    case Value::Kind::String:
        return a.stringValue == b.stringValue;
    case Value::Kind::Function:
        return a.heap == b.heap;
    // Identity, not content: two objects with the same class name and message are unequal unless
    // one value was copied from the other.
    case Value::Kind::Object:
        return a.heap == b.heap;
    default:
        return false;
    }
}

} // namespace tavrolo::interpreter
