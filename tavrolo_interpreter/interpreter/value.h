#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tavrolo::interpreter {

struct Node;
struct Scope;
struct Value;

namespace internal {
struct ClassInfo;
}

/// A function value: a declaration and, for a closure, the scope it captured.
struct FunctionValue
{
    const Node *function = nullptr;
    std::shared_ptr<Scope> scope;
    QString name;
    QString libraryUri;
    /// The class a method, constructor or a closure made in one belongs to.
    const internal::ClassInfo *owner = nullptr;
};

/// An instance of a class known to the runtime itself (the core library's exceptions).
struct ObjectValue
{
    QString className;
    QString message;
};

/// A type as the runtime keeps it on collections: a name, its arguments and `?`.
struct RuntimeType
{
    QString name = QStringLiteral("dynamic");
    std::vector<RuntimeType> arguments;
    bool nullable = false;

    [[nodiscard]] QString text() const;
};

/// Whether a value of type `a` is a value of type `b` (covariant collections, as in Dart).
[[nodiscard]] bool isSubtype(const RuntimeType &a, const RuntimeType &b);

struct FutureValue;

/// A value of a core library class kept in native form (a date, a duration, a pattern).
struct NativeValue
{
    virtual ~NativeValue() = default;
    [[nodiscard]] virtual QString typeName() const = 0;
    [[nodiscard]] virtual QString text() const = 0;

    /// Dart's `==`; by identity unless the class defines it.
    [[nodiscard]] virtual bool equals(const NativeValue &other) const { return this == &other; }

    [[nodiscard]] virtual std::size_t hash() const { return std::hash<const void *>{}(this); }
};

struct ListValue
{
    RuntimeType element;
    std::vector<Value> items;
    /// Its element type was inferred from a literal's elements, so a declared type it is passed
    /// to or returned as still types it, as Dart's inference from that context would.
    bool inferred = false;
};

struct MapValue
{
    RuntimeType key;
    RuntimeType value;
    bool inferred = false;
    // In insertion order.
    std::vector<std::pair<Value, Value>> entries;
    // Entry positions by the hash of their key.
    std::unordered_multimap<std::size_t, std::size_t> positions;

    /// The entry of a key equal to `key` in Dart's sense, or null.
    [[nodiscard]] std::pair<Value, Value> *find(const Value &key);
    /// Sets the value of `key`, adding it last when it is new.
    void set(const Value &key, Value value);
};

/// A program's value: Dart's null, bool, int (64 bits, wrapping), double, String (UTF-16 code
/// units), functions and objects.
struct Value
{
    enum class Kind : std::uint8_t {
        Null,
        Bool,
        Int,
        Double,
        String,
        Function,
        Object,
        List,
        Map,
        Instance,
        Future,
        Set,
        Native
    };

    Kind kind = Kind::Null;
    bool boolValue = false;
    std::int64_t intValue = 0;
    double doubleValue = 0;
    QString stringValue;
    // The FunctionValue or ObjectValue of those kinds: one pointer keeps values small to copy.
    std::shared_ptr<void> heap;

    [[nodiscard]] const FunctionValue *function() const
    {
        return kind == Kind::Function ? static_cast<const FunctionValue *>(heap.get()) : nullptr;
    }

    [[nodiscard]] ListValue *list() const
    {
        return kind == Kind::List ? static_cast<ListValue *>(heap.get()) : nullptr;
    }

    [[nodiscard]] MapValue *map() const
    {
        return kind == Kind::Map ? static_cast<MapValue *>(heap.get()) : nullptr;
    }

    [[nodiscard]] struct InstanceValue *instance() const;
    [[nodiscard]] struct FutureValue *future() const;

    /// A set keeps its elements as the keys of a map, in insertion order.
    [[nodiscard]] MapValue *set() const
    {
        return kind == Kind::Set ? static_cast<MapValue *>(heap.get()) : nullptr;
    }

    [[nodiscard]] const ObjectValue *object() const
    {
        return kind == Kind::Object ? static_cast<const ObjectValue *>(heap.get()) : nullptr;
    }

    [[nodiscard]] const NativeValue *native() const
    {
        return kind == Kind::Native ? static_cast<const NativeValue *>(heap.get()) : nullptr;
    }

    /// The native value of class `T`, or null.
    template<typename T>
    [[nodiscard]] const T *nativeAs() const
    {
        return dynamic_cast<const T *>(native());
    }

    static Value null() { return {}; }

    static Value ofBool(bool value);
    static Value ofInt(std::int64_t value);
    static Value ofDouble(double value);
    static Value ofString(QString value);
    static Value ofObject(QString className, QString message);
    static Value ofFuture(std::shared_ptr<FutureValue> future);
    static Value ofNative(std::shared_ptr<const NativeValue> native);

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
    /// Its runtime type with a collection's type arguments.
    [[nodiscard]] RuntimeType runtimeType() const;
};

/// An instance of a program's class or enum: its fields by name.
struct InstanceValue
{
    const internal::ClassInfo *type = nullptr;
    QString className;
    std::vector<std::pair<QString, Value>> fields;
    /// An enum value's name, empty for a class instance.
    QString enumName;

    [[nodiscard]] Value *field(const QString &name);
};

inline InstanceValue *Value::instance() const
{
    return kind == Kind::Instance ? static_cast<InstanceValue *>(heap.get()) : nullptr;
}

/// A future: completed by the program's async functions, or by the host from any thread.
struct FutureValue
{
    RuntimeType type;

    void complete(Value value);
    void fail(Value error, QStringList stackTrace);

    std::mutex mutex;
    std::condition_variable completed;
    bool done = false;
    bool failed = false;
    Value result;
    QStringList stackTrace;
};

inline FutureValue *Value::future() const
{
    return kind == Kind::Future ? static_cast<FutureValue *>(heap.get()) : nullptr;
}

/// Dart's `==` for these values: numbers by value (`1 == 1.0`), texts by content.
[[nodiscard]] bool dartEquals(const Value &a, const Value &b);
/// A hash that agrees with `dartEquals`.
[[nodiscard]] std::size_t dartHash(const Value &value);

} // namespace tavrolo::interpreter
