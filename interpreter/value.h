#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tavrolo::interpreter {

struct ListValue;
struct Node;
struct Scope;
struct Value;

namespace internal {
struct ClassInfo;
}

/// The live bytes of one run's values and their cap; values give their bytes back when they are
/// destroyed, on whatever thread that happens. Each thread takes bytes from the meter in chunks
/// and keeps what it has not used as its credit; when a chunk would pass the cap, a charge takes
/// exactly what it needs, so that the cap holds exactly where it is checked.
class MemoryMeter final
{
public:
    /// A meter of `limit` bytes that its maker holds until it calls release().
    [[nodiscard]] static MemoryMeter *make(std::int64_t limit);
    /// The maker lets go: the meter goes once no bytes are charged to it either.
    void release() noexcept;
    /// Takes `bytes` more; false, taking none, when they would pass the limit.
    [[nodiscard]] bool take(std::int64_t bytes);
    void give(std::int64_t bytes) noexcept;

    /// The bytes counted now, a thread's credit among them.
    [[nodiscard]] std::int64_t live() const { return m_state.load(std::memory_order_relaxed) / 2; }

    MemoryMeter(const MemoryMeter &) = delete;
    MemoryMeter &operator=(const MemoryMeter &) = delete;

private:
    explicit MemoryMeter(std::int64_t limit)
        : m_limit(limit)
    {}

    friend struct MeterCredit;
    // Counts given back; the meter is deleted when the state reaches 0.
    void drop(std::int64_t units) noexcept;

    // Twice the bytes counted, plus one while its maker holds it: one atomic keeps both, so a
    // charge holds the meter alive by its bytes alone, without a reference of its own.
    std::atomic<std::int64_t> m_state{1};
    std::int64_t m_limit;
};

/// The bytes of a run's meter that one value holds. A copy holds none until it is counted.
class MemoryCharge final
{
public:
    MemoryCharge() = default;

    MemoryCharge(const MemoryCharge &) {}

    MemoryCharge &operator=(const MemoryCharge &) { return *this; }

    ~MemoryCharge()
    {
        if (m_bytes != 0)
            m_meter->give(m_bytes);
    }

    [[nodiscard]] std::int64_t bytes() const { return m_bytes; }

    /// Holds `bytes` of `meter` from now on; false, holding what it held, when that would pass
    /// the meter's limit.
    [[nodiscard]] bool resize(MemoryMeter *meter, std::int64_t bytes)
    {
        // A collection counted again after a change that kept its storage holds what it held.
        if (bytes == m_bytes && m_meter == meter)
            return true;
        return change(meter, bytes);
    }

private:
    bool change(MemoryMeter *meter, std::int64_t bytes);

    // Valid while it holds bytes of it, which keep the meter alive.
    MemoryMeter *m_meter = nullptr;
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
    /// The instance `this` is in a method, and in a closure made in one.
    std::shared_ptr<void> self = nullptr;
    /// A core library function or method read as a value (`int.parse`, `list.add`): its
    /// qualified name, and for a method the receiver it stays bound to.
    QString libraryName = {};
    std::shared_ptr<const Value> receiver = nullptr;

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

/// Where a map's entries are by the hash of their key: an open-addressed table of (hash, entry
/// index) pairs, found by a multiply and a shift, with no node per entry. Entries are only
/// added; a removal rebuilds the table.
class EntryPositions final
{
public:
    struct Slot
    {
        std::size_t hash;
        // The entry's index plus one; 0 for an empty slot.
        std::size_t position;
    };

    /// The indexes of the entries of one hash, as `second`.
    class Iterator
    {
    public:
        Iterator(const EntryPositions *table, std::size_t at, std::size_t hash)
            : m_table(table)
            , m_at(at)
            , m_hash(hash)
        {
            settle();
        }

        struct Found
        {
            std::size_t second;
        };

        Found operator*() const { return {m_table->m_slots[m_at].position - 1}; }

        const Found *operator->() const
        {
            m_found = {m_table->m_slots[m_at].position - 1};
            return &m_found;
        }

        Iterator &operator++()
        {
            m_at = (m_at + 1) & m_table->mask();
            settle();
            return *this;
        }

        bool operator!=(const Iterator &other) const { return m_at != other.m_at; }

        bool operator==(const Iterator &other) const { return m_at == other.m_at; }

    private:
        friend class EntryPositions;

        // On the next slot of the hash from here, or the end at the first empty slot.
        void settle()
        {
            if (m_at == end)
                return;
            while (m_table->m_slots[m_at].position != 0) {
                if (m_table->m_slots[m_at].hash == m_hash)
                    return;
                m_at = (m_at + 1) & m_table->mask();
            }
            m_at = end;
        }

        static constexpr std::size_t end = std::size_t(-1);
        const EntryPositions *m_table;
        std::size_t m_at;
        std::size_t m_hash;
        mutable Found m_found{};
    };

    [[nodiscard]] std::pair<Iterator, Iterator> equal_range(std::size_t hash) const
    {
        if (m_slots.empty())
            return {Iterator(this, Iterator::end, hash), Iterator(this, Iterator::end, hash)};
        return {Iterator(this, home(hash), hash), Iterator(this, Iterator::end, hash)};
    }

    void emplace(std::size_t hash, std::size_t position);
    void reserve(std::size_t count);

    void clear()
    {
        m_slots.clear();
        m_size = 0;
    }

    [[nodiscard]] std::size_t size() const { return m_size; }

    /// The bytes its table holds, for the memory count.
    [[nodiscard]] std::int64_t bytes() const
    {
        return std::int64_t(m_slots.capacity() * sizeof(Slot));
    }

private:
    [[nodiscard]] std::size_t mask() const { return m_slots.size() - 1; }

    // Fibonacci hashing spreads the hashes of consecutive or aligned ints over the table.
    [[nodiscard]] std::size_t home(std::size_t hash) const
    {
        return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void rehash(std::size_t slotCount);

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    int m_shift = 64;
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
    EntryPositions positions;
    // The entry the last look-up of an int or string key found: `m[k] = (m[k] ?? 0) + 1` finds
    // it again without hashing. Checked against the key before use, so any change of the
    // entries leaves it harmless.
    std::size_t lastFound = 0;

    /// The entry of a key equal to `key` in Dart's sense, or null.
    [[nodiscard]] std::pair<Value, Value> *find(const Value &key);
    /// Sets the value of `key`, adding it last when it is new.
    void set(const Value &key, Value value);

    ~MapValue();
};

/// The bytes after a text made in one block with its string part that the part's shared count
/// takes.
inline constexpr std::size_t stringPartRoom = 72;

/// A string value's text, shared by the copies of the value, and the bytes of the run's meter it
/// holds (none for a literal's text, which the tree holds).
struct StringValue
{
    QString text;
    MemoryCharge charge = {};

    /// A part of the text `pieces` make one after the other, made in one allocation: the text in
    /// Qt's own block of it, this part's shared count after the text. The block holds a
    /// reference of its own to the text, so a copy of the text may outlive the part; the text
    /// reads as shared and is never changed in place.
    [[nodiscard]] static std::shared_ptr<StringValue>
    inOneBlock(std::initializer_list<QStringView> pieces);
};

/// A program's value: Dart's null, bool, int (64 bits, wrapping), double, String (UTF-16 code
/// units), functions and objects. A number, a bool or null is held inline; every other kind
/// keeps its part behind one shared pointer, so that a value is 32 bytes and copying or
/// destroying a number touches no counter.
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

    // The one of these that `kind` names; reading another reads the same bits.
    union {
        std::int64_t intValue = 0;
        double doubleValue;
        bool boolValue;
    };

    // The StringValue, FunctionValue, ObjectValue, ... of those kinds.
    std::shared_ptr<void> heap;

    // Inlined: values are copied and moved at every step of a run.
    [[gnu::always_inline]] Value() = default;
    [[gnu::always_inline]] Value(const Value &) = default;
    [[gnu::always_inline]] Value(Value &&) noexcept = default;
    [[gnu::always_inline]] Value &operator=(const Value &) = default;
    [[gnu::always_inline]] Value &operator=(Value &&) noexcept = default;
    [[gnu::always_inline]] ~Value() = default;

    /// The text of a string; empty for any other kind.
    [[nodiscard]] const QString &string() const
    {
        static const QString none;
        return kind == Kind::String && heap ? static_cast<const StringValue *>(heap.get())->text
                                            : none;
    }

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

    static Value ofBool(bool value)
    {
        Value v;
        v.kind = Kind::Bool;
        v.intValue = value ? 1 : 0;
        return v;
    }

    static Value ofInt(std::int64_t value)
    {
        Value v;
        v.kind = Kind::Int;
        v.intValue = value;
        return v;
    }

    static Value ofDouble(double value)
    {
        Value v;
        v.kind = Kind::Double;
        v.doubleValue = value;
        return v;
    }

    static Value ofString(QString value);
    /// A string of the text `part` holds, sharing it.
    static Value ofString(std::shared_ptr<StringValue> part);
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

/// Gives up the shared part of a value held in a collection, an instance or a scope: a text's or
/// a core object's at once, as they hold no values, any other through releaseShared.
inline void releaseHeld(Value &value) noexcept
{
    if (value.kind == Value::Kind::String || value.kind == Value::Kind::Object)
        value.heap.reset();
    else
        releaseShared(std::move(value.heap));
}

/// One element of a list of scalars: null, a bool, an int or a double, without a Value's text
/// and heap parts.
struct Scalar
{
    union {
        std::int64_t intValue;
        double doubleValue;
        bool boolValue;
    };

    Value::Kind kind;

    /// Whether `value` can be held as a scalar.
    [[nodiscard]] static bool holds(const Value &value)
    {
        return value.kind == Value::Kind::Int || value.kind == Value::Kind::Double
               || value.kind == Value::Kind::Bool || value.kind == Value::Kind::Null;
    }

    [[nodiscard]] static Scalar of(const Value &value)
    {
        // The bits as they are: a bool holds 0 or 1 and null holds 0 in all eight bytes.
        Scalar scalar;
        scalar.kind = value.kind;
        scalar.intValue = value.intValue;
        return scalar;
    }

    [[nodiscard]] Value value() const
    {
        Value result;
        result.kind = kind;
        result.intValue = intValue;
        return result;
    }
};

/// A list's elements. While every element is a number, a bool or null they are held as scalars
/// of 16 bytes each; the first other element turns the list into values. Elements are read and
/// written by index: there is no reference to an element that a write could leave dangling.
class ListItems final
{
public:
    ListItems() = default;
    /// Scalars when every value is one.
    explicit ListItems(std::vector<Value> values);

    [[nodiscard]] std::size_t size() const { return m_packed ? m_scalars.size() : m_values.size(); }

    [[nodiscard]] bool empty() const { return size() == 0; }

    [[nodiscard]] std::size_t capacity() const
    {
        return m_packed ? m_scalars.capacity() : m_values.capacity();
    }

    /// The bytes its storage holds, for the memory count.
    [[nodiscard]] std::int64_t bytes() const
    {
        return m_packed ? std::int64_t(m_scalars.capacity() * sizeof(Scalar))
                        : std::int64_t(m_values.capacity() * sizeof(Value));
    }

    [[nodiscard]] Value at(std::size_t index) const
    {
        return m_packed ? m_scalars[index].value() : m_values[index];
    }

    [[nodiscard]] Value front() const { return at(0); }

    [[nodiscard]] Value back() const { return at(size() - 1); }

    void set(std::size_t index, Value value);
    void push_back(Value value);
    void pop_back();
    void reserve(std::size_t count);
    void clear();
    /// Puts `values` before the element at `index`.
    void insert(std::size_t index, const std::vector<Value> &values);
    /// Removes the elements from `begin` up to `end`.
    void erase(std::size_t begin, std::size_t end);
    void resize(std::size_t count);
    void assign(std::vector<Value> values);

    /// A copy of the elements as values.
    [[nodiscard]] std::vector<Value> values() const;

    /// The scalars while every element is one, else null.
    [[nodiscard]] std::vector<Scalar> *scalars() { return m_packed ? &m_scalars : nullptr; }

    /// The values once an element is not a scalar, else null.
    [[nodiscard]] std::vector<Value> *general() { return m_packed ? nullptr : &m_values; }

private:
    void unpack();

    std::vector<Scalar> m_scalars;
    std::vector<Value> m_values;
    bool m_packed = true;
};

struct ListValue
{
    MemoryCharge charge;
    RuntimeType element;
    ListItems items;
    /// Its element type was inferred from a literal's elements, so a declared type it is passed
    /// to or returned as still types it, as Dart's inference from that context would.
    bool inferred = false;

    ~ListValue();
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
