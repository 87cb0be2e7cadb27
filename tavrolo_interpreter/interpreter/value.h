#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace tavrolo::interpreter {

struct Node;
struct Scope;

/// A function value: a declaration and, for a closure, the scope it captured.
struct FunctionValue
{
    const Node *function = nullptr;
    std::shared_ptr<Scope> scope;
    QString name;
    QString libraryUri;
};

/// An instance of a class known to the runtime itself (the core library's exceptions).
struct ObjectValue
{
    QString className;
    QString message;
};

/// A program's value: Dart's null, bool, int (64 bits, wrapping), double, String (UTF-16 code
/// units), functions and objects.
struct Value
{
    enum class Kind : std::uint8_t { Null, Bool, Int, Double, String, Function, Object };

    Kind kind = Kind::Null;
    bool boolValue = false;
    std::int64_t intValue = 0;
    double doubleValue = 0;
    QString stringValue;
    // The FunctionValue or ObjectValue of those kinds: one pointer keeps values small to copy.
    std::shared_ptr<const void> heap;

    [[nodiscard]] const FunctionValue *function() const
    {
        return kind == Kind::Function ? static_cast<const FunctionValue *>(heap.get()) : nullptr;
    }

    [[nodiscard]] const ObjectValue *object() const
    {
        return kind == Kind::Object ? static_cast<const ObjectValue *>(heap.get()) : nullptr;
    }

    static Value null() { return {}; }

    static Value ofBool(bool value);
    static Value ofInt(std::int64_t value);
    static Value ofDouble(double value);
    static Value ofString(QString value);
    static Value ofObject(QString className, QString message);

    [[nodiscard]] bool isNull() const { return kind == Kind::Null; }

    [[nodiscard]] bool isNumber() const { return kind == Kind::Int || kind == Kind::Double; }

    [[nodiscard]] double asDouble() const
    {
        return kind == Kind::Int ? static_cast<double>(intValue) : doubleValue;
    }

    /// Dart's `toString()`: "null", "true", "1", "1.0", the text, "Exception: message".
    [[nodiscard]] QString text() const;
    /// The name of its runtime type: "Null", "bool", "int", "double", "String", ...
    [[nodiscard]] QString typeName() const;
};

/// Dart's `==` for these values: numbers by value (`1 == 1.0`), texts by content.
[[nodiscard]] bool dartEquals(const Value &a, const Value &b);

} // namespace tavrolo::interpreter
