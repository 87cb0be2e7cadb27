#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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

/// The live bytes of one run's values and their cap; values give their bytes back when they are
/// destroyed, on whatever thread that happens.
struct MemoryMeter
{
    std::atomic<std::int64_t> live{0};
    std::int64_t limit = 0;
};

/// The bytes of a run's meter that one value holds. A copy holds none until it is counted.
class MemoryCharge final
{
public:
    MemoryCharge() = default;

    MemoryCharge(const MemoryCharge &) {}

    MemoryCharge &operator=(const MemoryCharge &) { return *this; }

    ~MemoryCharge();

    [[nodiscard]] std::int64_t bytes() const { return m_bytes; }

    /// Holds `bytes` of `meter` from now on; false, holding what it held, when that would pass
    /// the meter's limit.
    [[nodiscard]] bool resize(const std::shared_ptr<MemoryMeter> &meter, std::int64_t bytes);

private:
    std::shared_ptr<MemoryMeter> m_meter;
    std::int64_t m_bytes = 0;
};

/// Gives up one shared part of a value. What that part held is given up after it, one part at a
/// time, so that destroying a deep chain of lists, instances or closures does not recurse.
void releaseShared(std::shared_ptr<void> held) noexcept;

/// A function of the embedding that the program calls like one of its own, with the call's
/// positional arguments. It runs on the program's thread and does not call back into the run.
/// Work that ends later answers a future (`Value::ofFuture`) that any thread may complete.
using HostCallable = std::function<Value(const std::vector<Value> &arguments)>;

/// A function value: a declaration and, for a closure, the scope it captured; or a host function.
struct FunctionValue
{
    const Node *function = nullptr;
    std::shared_ptr<Scope> scope;
    QString name;
    QString libraryUri;
    /// The class a method, constructor or a closure made in one belongs to.
    const internal::ClassInfo *owner = nullptr;
    std::shared_ptr<const HostCallable> host = nullptr;
    MemoryCharge charge = {};

    ~FunctionValue();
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
    MemoryCharge charge;
    RuntimeType element;
    std::vector<Value> items;
    /// Its element type was inferred from a literal's elements, so a declared type it is passed
    /// to or returned as still types it, as Dart's inference from that context would.
    bool inferred = false;

    ~ListValue();
};

struct MapValue
{
    MemoryCharge charge;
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

    ~MapValue();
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
    static Value ofList(std::vector<Value> items, RuntimeType element = {});
    /// Later entries of an equal key replace earlier ones, as in a map literal.
    static Value ofMap(const std::vector<std::pair<Value, Value>> &entries,
                       RuntimeType key = {},
                       RuntimeType value = {});
    static Value ofHostFunction(QString name, HostCallable call);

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
    MemoryCharge charge;
    const internal::ClassInfo *type = nullptr;
    QString className;
    std::vector<std::pair<QString, Value>> fields;
    /// An enum value's name, empty for a class instance.
    QString enumName;

    [[nodiscard]] Value *field(const QString &name);

    ~InstanceValue();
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

/// Dart's `==` for these values: numbers by value (`1 == 1.0`), texts by content, instances by
/// their class's own `==` on the thread that runs the program.
[[nodiscard]] bool dartEquals(const Value &a, const Value &b);
/// The text of a list, set or map as Dart writes it, each element's text from `elementText`;
/// a collection met again inside itself reads "[...]" or "{...}". Throws `TextTooLong` once the
/// texts of its elements outgrow the thread's `TextLengthScope`, before the text is built.
[[nodiscard]] QString collectionText(const Value &value,
                                     const std::function<QString(const Value &)> &elementText);
/// A hash that agrees with `dartEquals`.
[[nodiscard]] std::size_t dartHash(const Value &value);

/// What the program's own classes define for their instances (`operator ==`, `toString`), for the
/// maps, sets and texts made on the thread that runs the program.
class InstanceBehaviour
{
public:
    virtual ~InstanceBehaviour() = default;
    [[nodiscard]] virtual bool declaresEquality(const Value &instance) const = 0;
    [[nodiscard]] virtual bool equal(const Value &instance, const Value &other) = 0;
    /// Its text through its class's `toString`; null when the class declares none.
    [[nodiscard]] virtual QString text(const Value &instance) = 0;
};

/// Makes `behaviour` that of the current thread while it lives.
class InstanceBehaviourScope final
{
public:
    explicit InstanceBehaviourScope(InstanceBehaviour *behaviour);
    ~InstanceBehaviourScope();
    InstanceBehaviourScope(const InstanceBehaviourScope &) = delete;
    InstanceBehaviourScope &operator=(const InstanceBehaviourScope &) = delete;

private:
    InstanceBehaviour *m_previous;
};

/// A collection's text would be longer than the current thread's cap allows.
struct TextTooLong
{};

/// Caps the length, in UTF-16 units, of the collection texts made on the current thread while it
/// lives; a negative cap is none.
class TextLengthScope final
{
public:
    explicit TextLengthScope(qsizetype maxLength);
    ~TextLengthScope();
    TextLengthScope(const TextLengthScope &) = delete;
    TextLengthScope &operator=(const TextLengthScope &) = delete;

private:
    qsizetype m_previous;
};

/// Thrown by a host function: `value` is thrown in the program, where a `catch` may handle it.
struct HostThrow
{
    Value value;
};

} // namespace tavrolo::interpreter
