#include "interpreter/value.h"

#include "common/number_format.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace tavrolo::interpreter {
namespace {

thread_local InstanceBehaviour *currentBehaviour = nullptr;
thread_local qsizetype maxTextLength = -1;
// The length of the element texts of the outermost collection text being made on this thread.
thread_local qsizetype textLength = 0;

// Counts an element's text against the cap. Many references to one large text join into far
// more than any string may hold, so the sum is checked before anything is joined.
void countText(qsizetype length)
{
    textLength += length;
    if (maxTextLength >= 0 && textLength > maxTextLength)
        throw TextTooLong{};
}

bool isCollection(const Value &value)
{
    return value.kind == Value::Kind::List || value.kind == Value::Kind::Set
           || value.kind == Value::Kind::Map;
}

// An element's text, its length counted unless it is a collection, whose own elements count.
// What a program's toString writes on its way counts only through the text it gives.
QString countedText(const Value &element, const std::function<QString(const Value &)> &elementText)
{
    if (isCollection(element))
        return elementText(element);
    const qsizetype before = textLength;
    QString text = elementText(element);
    textLength = before;
    countText(text.size());
    return text;
}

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
                                    {u"AssertionError", u"Assertion failed: "},
                                    {u"JsonUnsupportedObjectError", u""},
                                    {u"JsonCyclicError", u""}};

QString objectText(const ObjectValue &object)
{
    for (const ErrorText &error : errorTexts) {
        if (object.className == error.className)
            return QString::fromUtf16(error.prefix) + object.message;
    }
    if (object.message.isNull())
        return object.className;
    // "RangeError (index): Index out of range: ..." names the argument before the colon.
    if (object.message.startsWith(u'('))
        return object.className + u' ' + object.message;
    return object.className + QStringLiteral(": ") + object.message;
}

} // namespace

namespace {

// The room after a text of `alloc` units (its null included) in its block, 8-aligned.
void *roomAfterText(QArrayData *header, qsizetype alloc)
{
    auto *data = reinterpret_cast<char *>(QTypedArrayData<char16_t>::dataStart(
        header, alignof(QTypedArrayData<char16_t>::AlignmentDummy)));
    return data + ((alloc * qsizetype(sizeof(char16_t)) + 7) & ~qsizetype(7));
}

// Hands out the room after a text in the text's block for a shared pointer's control block, and
// gives the block's own reference to the text back when the control block goes.
template<typename T>
struct InTextBlock
{
    using value_type = T;

    QArrayData *header;

    explicit InTextBlock(QArrayData *header)
        : header(header)
    {}

    template<typename U>
    InTextBlock(const InTextBlock<U> &other) // NOLINT(google-explicit-constructor)
        : header(other.header)
    {}

    T *allocate(std::size_t count)
    {
        static_assert(sizeof(T) <= stringPartRoom, "the control block outgrew its room");
        static_assert(alignof(T) <= 8);
        Q_ASSERT(count == 1);
        return static_cast<T *>(roomAfterText(header, header->alloc));
    }

    void deallocate(T *, std::size_t) noexcept
    {
        if (!header->deref())
            QTypedArrayData<char16_t>::deallocate(header);
    }

    template<typename U>
    bool operator==(const InTextBlock<U> &other) const
    {
        return header == other.header;
    }
};

} // namespace

std::shared_ptr<StringValue> StringValue::inOneBlock(std::initializer_list<QStringView> pieces)
{
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size();
    // The text and its terminating null, padded to 8 bytes, and the room.
    const qsizetype textUnits = ((size + 1 + 3) & ~qsizetype(3));
    constexpr qsizetype roomUnits = qsizetype(stringPartRoom / sizeof(char16_t));
    auto [header, data] = QTypedArrayData<char16_t>::allocate(textUnits + roomUnits);
    if (!header)
        throw std::bad_alloc();
    char16_t *end = data;
    for (QStringView piece : pieces) {
        std::copy(piece.utf16(), piece.utf16() + piece.size(), end);
        end += piece.size();
    }
    *end = u'\0';
    // Qt sees a block of the text's size: an append to the text can never reach the room.
    header->alloc = size + 1;
    // The block's own reference, given back by the control block's deallocation.
    header->ref();
    // Neither the allocation of the control block nor the move of the part can throw.
    return std::allocate_shared<StringValue>(
        InTextBlock<StringValue>(header), StringValue{QString(QStringPrivate(header, data, size))});
}

Value Value::ofString(QString value)
{
    return ofString(std::make_shared<StringValue>(StringValue{std::move(value)}));
}

Value Value::ofString(std::shared_ptr<StringValue> part)
{
    Value v;
    v.kind = Kind::String;
    v.heap = std::move(part);
    return v;
}

Value Value::ofObject(QString className, QString message)
{
    Value v;
    v.kind = Kind::Object;
    v.heap = std::make_shared<ObjectValue>(ObjectValue{std::move(className), std::move(message)});
    return v;
}

Value Value::ofFuture(std::shared_ptr<FutureValue> future)
{
    Value v;
    v.kind = Kind::Future;
    v.heap = std::move(future);
    return v;
}

Value Value::ofNative(std::shared_ptr<const NativeValue> native)
{
    Value v;
    v.kind = Kind::Native;
    v.heap = std::const_pointer_cast<NativeValue>(std::move(native));
    return v;
}

Value Value::ofList(std::vector<Value> items, RuntimeType element)
{
    auto list = std::make_shared<ListValue>();
    list->element = std::move(element);
    list->items.assign(std::move(items));
    Value v;
    v.kind = Kind::List;
    v.heap = std::move(list);
    return v;
}

Value Value::ofMap(const std::vector<std::pair<Value, Value>> &entries,
                   RuntimeType key,
                   RuntimeType value)
{
    auto map = std::make_shared<MapValue>();
    map->key = std::move(key);
    map->value = std::move(value);
    for (const auto &[entryKey, entryValue] : entries)
        map->set(entryKey, entryValue);
    Value v;
    v.kind = Kind::Map;
    v.heap = std::move(map);
    return v;
}

Value Value::ofHostFunction(QString name, HostCallable call)
{
    auto function = std::make_shared<FunctionValue>();
    function->name = std::move(name);
    function->host = std::make_shared<const HostCallable>(std::move(call));
    Value v;
    v.kind = Kind::Function;
    v.heap = std::move(function);
    return v;
}

void releaseShared(std::shared_ptr<void> held) noexcept
{
    // Parts given up while one is being destroyed wait here instead of being destroyed inside it.
    thread_local std::vector<std::shared_ptr<void>> *waiting = nullptr;
    if (!held)
        return;
    if (waiting) {
        try {
            waiting->push_back(std::move(held));
        } catch (...) { // NOLINT(bugprone-empty-catch): without room it is destroyed in place
        }
        return;
    }
    std::vector<std::shared_ptr<void>> queue;
    waiting = &queue;
    held.reset();
    while (!queue.empty()) {
        std::shared_ptr<void> next = std::move(queue.back());
        queue.pop_back();
        next.reset();
    }
    waiting = nullptr;
}

FunctionValue::~FunctionValue()
{
    releaseShared(std::move(scope));
    releaseShared(std::move(self));
    releaseShared(std::const_pointer_cast<Value>(std::move(receiver)));
}

ListItems::ListItems(std::vector<Value> values)
{
    assign(std::move(values));
}

void ListItems::assign(std::vector<Value> values)
{
    const bool scalars = std::all_of(values.begin(), values.end(), &Scalar::holds);
    m_scalars.clear();
    m_values.clear();
    m_packed = scalars;
    if (!scalars) {
        m_scalars.shrink_to_fit();
        m_values = std::move(values);
        return;
    }
    m_values.shrink_to_fit();
    m_scalars.reserve(values.size());
    for (const Value &value : values)
        m_scalars.push_back(Scalar::of(value));
}

void ListItems::unpack()
{
    if (!m_packed)
        return;
    std::vector<Value> values;
    values.reserve(std::max(m_scalars.capacity(), m_scalars.size() + 1));
    for (const Scalar &scalar : m_scalars)
        values.push_back(scalar.value());
    m_scalars = {};
    m_values = std::move(values);
    m_packed = false;
}

void ListItems::set(std::size_t index, Value value)
{
    if (m_packed && Scalar::holds(value)) {
        m_scalars[index] = Scalar::of(value);
        return;
    }
    unpack();
    m_values[index] = std::move(value);
}

void ListItems::push_back(Value value)
{
    if (m_packed && Scalar::holds(value)) {
        m_scalars.push_back(Scalar::of(value));
        return;
    }
    unpack();
    m_values.push_back(std::move(value));
}

void ListItems::pop_back()
{
    if (m_packed)
        m_scalars.pop_back();
    else
        m_values.pop_back();
}

void ListItems::reserve(std::size_t count)
{
    if (m_packed)
        m_scalars.reserve(count);
    else
        m_values.reserve(count);
}

void ListItems::clear()
{
    m_scalars.clear();
    m_values.clear();
}

void ListItems::insert(std::size_t index, const std::vector<Value> &values)
{
    if (m_packed && std::all_of(values.begin(), values.end(), &Scalar::holds)) {
        std::vector<Scalar> scalars;
        scalars.reserve(values.size());
        for (const Value &value : values)
            scalars.push_back(Scalar::of(value));
        m_scalars.insert(m_scalars.begin() + std::ptrdiff_t(index), scalars.begin(), scalars.end());
        return;
    }
    unpack();
    m_values.insert(m_values.begin() + std::ptrdiff_t(index), values.begin(), values.end());
}

void ListItems::erase(std::size_t begin, std::size_t end)
{
    if (m_packed)
        m_scalars.erase(m_scalars.begin() + std::ptrdiff_t(begin),
                        m_scalars.begin() + std::ptrdiff_t(end));
    else
        m_values.erase(m_values.begin() + std::ptrdiff_t(begin),
                       m_values.begin() + std::ptrdiff_t(end));
}

void ListItems::resize(std::size_t count)
{
    if (m_packed) {
        Scalar none{};
        none.intValue = 0;
        none.kind = Value::Kind::Null;
        m_scalars.resize(count, none);
    } else {
        m_values.resize(count);
    }
}

std::vector<Value> ListItems::values() const
{
    if (!m_packed)
        return m_values;
    std::vector<Value> values;
    values.reserve(m_scalars.size());
    for (const Scalar &scalar : m_scalars)
        values.push_back(scalar.value());
    return values;
}

ListValue::~ListValue()
{
    if (std::vector<Value> *values = items.general()) {
        for (Value &item : *values)
            releaseHeld(item);
    }
}

MapValue::~MapValue()
{
    for (auto &[key, value] : entries) {
        releaseHeld(key);
        releaseHeld(value);
    }
}

InstanceValue::~InstanceValue()
{
    for (auto &field : fields)
        releaseHeld(field.second);
}

namespace {

// The bytes a thread takes from a meter at a time beyond what a charge needs.
constexpr std::int64_t creditChunk = 64 * 1024;

} // namespace

// A thread's bytes taken from one meter and not used yet; given back when the thread turns to
// another meter or ends.
struct MeterCredit
{
    MemoryMeter *meter = nullptr;
    std::int64_t bytes = 0;

    void turnTo(MemoryMeter *next) noexcept
    {
        if (bytes != 0)
            meter->drop(2 * bytes);
        meter = next;
        bytes = 0;
    }

    ~MeterCredit() { turnTo(nullptr); }
};

namespace {

thread_local MeterCredit threadCredit;

} // namespace

MemoryMeter *MemoryMeter::make(std::int64_t limit)
{
    return new MemoryMeter(limit);
}

void MemoryMeter::release() noexcept
{
    drop(1);
}

void MemoryMeter::drop(std::int64_t units) noexcept
{
    if (m_state.fetch_sub(units, std::memory_order_acq_rel) == units)
        delete this;
}

bool MemoryMeter::take(std::int64_t bytes)
{
    MeterCredit &credit = threadCredit;
    if (credit.meter != this)
        credit.turnTo(this);
    if (credit.bytes >= bytes) {
        credit.bytes -= bytes;
        return true;
    }
    // The credit is counted already: only the rest is taken, with a chunk beyond it if it fits.
    const std::int64_t need = bytes - credit.bytes;
    const std::int64_t before =
        m_state.fetch_add(2 * (need + creditChunk), std::memory_order_relaxed) / 2;
    if (before + need + creditChunk <= m_limit) {
        credit.bytes = creditChunk;
        return true;
    }
    m_state.fetch_sub(2 * creditChunk, std::memory_order_relaxed);
    if (before + need <= m_limit) {
        credit.bytes = 0;
        return true;
    }
    m_state.fetch_sub(2 * need, std::memory_order_relaxed);
    return false;
}

void MemoryMeter::give(std::int64_t bytes) noexcept
{
    MeterCredit &credit = threadCredit;
    if (credit.meter != this) {
        drop(2 * bytes);
        return;
    }
    credit.bytes += bytes;
    if (credit.bytes > 2 * creditChunk) {
        const std::int64_t excess = credit.bytes - creditChunk;
        credit.bytes = creditChunk;
        drop(2 * excess);
    }
}

bool MemoryCharge::change(MemoryMeter *meter, std::int64_t bytes)
{
    if (m_meter != meter) {
        if (m_bytes != 0)
            m_meter->give(m_bytes);
        m_meter = meter;
        m_bytes = 0;
    }
    const std::int64_t delta = bytes - m_bytes;
    if (delta == 0 || !meter)
        return true;
    if (delta > 0 && !meter->take(delta))
        return false;
    if (delta < 0)
        meter->give(-delta);
    m_bytes = bytes;
    return true;
}

void FutureValue::complete(Value value)
{
    {
        const std::lock_guard lock(mutex);
        if (done)
            return;
        result = std::move(value);
        done = true;
    }
    completed.notify_all();
}

void FutureValue::fail(Value error, QStringList trace)
{
    {
        const std::lock_guard lock(mutex);
        if (done)
            return;
        result = std::move(error);
        stackTrace = std::move(trace);
        failed = true;
        done = true;
    }
    completed.notify_all();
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
        return common::formatDoubleShortest(doubleValue, common::ExponentForm::OutsidePlainRange);
    case Kind::String:
        return string();
    case Kind::Function:
        return QStringLiteral("Closure: ") + function()->name;
    case Kind::Object:
        return objectText(*object());
    case Kind::Instance: {
        if (!instance()->enumName.isEmpty())
            return instance()->className + u'.' + instance()->enumName;
        if (currentBehaviour) {
            if (QString own = currentBehaviour->text(*this); !own.isNull())
                return own;
        }
        return QStringLiteral("Instance of '") + instance()->className + u'\'';
    }
    case Kind::Future:
        return QStringLiteral("Instance of '") + typeName() + u'\'';
    case Kind::Native:
        return native()->text();
    case Kind::List:
    case Kind::Set:
    case Kind::Map:
        return collectionText(*this, [](const Value &item) { return item.text(); });
    }
    return {};
}

QString collectionText(const Value &value, const std::function<QString(const Value &)> &elementText)
{
    // The collections whose text is being written on this thread, outermost first.
    thread_local std::vector<const void *> open;
    const bool isList = value.kind == Value::Kind::List;
    // Deeper than any stack could write, the nesting is cut short as a cycle is.
    constexpr std::size_t deepest = 10000;
    const bool again = std::find(open.begin(), open.end(), value.heap.get()) != open.end();
    if (again || open.size() >= deepest)
        return isList ? QStringLiteral("[...]") : QStringLiteral("{...}");
    if (open.empty())
        textLength = 0;
    open.push_back(value.heap.get());

    struct Close
    {
        ~Close() { open.pop_back(); }
    } close;

    // Copies: an element's own toString may change the collection while it is written.
    QStringList parts;
    if (const ListValue *list = value.list()) {
        for (const Value &item : list->items.values())
            parts << countedText(item, elementText);
    } else if (const MapValue *set = value.set()) {
        for (const auto &entry : std::vector(set->entries))
            parts << countedText(entry.first, elementText);
    } else if (const MapValue *map = value.map()) {
        for (const auto &[key, item] : std::vector(map->entries))
            parts << countedText(key, elementText) + QStringLiteral(": ")
                         + countedText(item, elementText);
    }
    const QString inner = parts.join(QStringLiteral(", "));
    return isList ? u'[' + inner + u']' : u'{' + inner + u'}';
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
    case Kind::Instance:
        return instance()->className;
    case Kind::Native:
        return native()->typeName();
    case Kind::List:
    case Kind::Map:
    case Kind::Future:
    case Kind::Set:
        return runtimeType().text();
    }
    return {};
}

RuntimeType Value::runtimeType() const
{
    RuntimeType type;
    if (kind == Kind::List) {
        type.name = QStringLiteral("List");
        type.arguments = {list()->element};
    } else if (kind == Kind::Map) {
        type.name = QStringLiteral("Map");
        type.arguments = {map()->key, map()->value};
    } else if (kind == Kind::Set) {
        type.name = QStringLiteral("Set");
        type.arguments = {set()->key};
    } else if (kind == Kind::Future) {
        type.name = QStringLiteral("Future");
        type.arguments = {future()->type};
    } else {
        type.name = typeName();
    }
    return type;
}

QString RuntimeType::text() const
{
    QString result = name;
    if (!arguments.empty()) {
        QStringList parts;
        for (const RuntimeType &argument : arguments)
            parts << argument.text();
        result += u'<' + parts.join(QStringLiteral(", ")) + u'>';
    }
    return nullable && name != u"dynamic" && name != u"Null" ? result + u'?' : result;
}

bool isSubtype(const RuntimeType &a, const RuntimeType &b)
{
    if (b.name == u"dynamic" || (b.name == u"Object" && b.nullable))
        return true;
    if (a.name == u"Null")
        return b.nullable || b.name == u"Null";
    if (a.nullable && !b.nullable && a.name != u"dynamic")
        return false;
    if (b.name == u"Object")
        return a.name != u"dynamic";
    if (b.name == u"num")
        return a.name == u"int" || a.name == u"double" || a.name == u"num";
    // Lists and sets are iterables of their element type.
    if (b.name == u"Iterable" && (a.name == u"List" || a.name == u"Set"))
        return b.arguments.empty() || a.arguments.empty()
               || isSubtype(a.arguments[0], b.arguments[0]);
    if (a.name != b.name)
        return false;
    if (a.arguments.size() != b.arguments.size())
        return b.arguments.empty();
    for (std::size_t i = 0; i < a.arguments.size(); ++i) {
        if (!isSubtype(a.arguments[i], b.arguments[i]))
            return false;
    }
    return true;
}

namespace {

// Dart's `==` of the values the runtime itself knows; instances by identity.
bool builtInEquals(const Value &a, const Value &b);

// The program's behaviour for a key whose class declares `==`, else null.
InstanceBehaviour *userEquality(const Value &key)
{
    if (key.kind != Value::Kind::Instance || !currentBehaviour
        || !currentBehaviour->declaresEquality(key))
        return nullptr;
    return currentBehaviour;
}

// Equal values in Dart's sense hash alike: an int and the double of the same value too. Instances
// equal by their class's own `==` share one hash, which keeps them together without hashCode.
// A bit mixer (splitmix64's finaliser): a few instructions where hashing the bytes took a call.
std::size_t mixed(std::uint64_t x)
{
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return std::size_t(x ^ (x >> 31));
}

// Equal numbers hash alike: an int and the double it equals (compared as doubles) share one.
[[gnu::always_inline]] inline std::size_t numberHash(const Value &value)
{
    constexpr std::int64_t exact = std::int64_t(1) << 53;
    if (value.kind == Value::Kind::Int && value.intValue >= -exact && value.intValue <= exact)
        return mixed(std::uint64_t(value.intValue));
    const double number = value.asDouble();
    if (number >= -9223372036854775808.0 && number < 9223372036854775808.0
        && number == std::trunc(number))
        return mixed(std::uint64_t(std::int64_t(number)));
    // NaN and the doubles that are no int; 0.0 and -0.0 were taken above.
    return mixed(std::bit_cast<std::uint64_t>(number));
}

std::size_t hashWith(const Value &value, const InstanceBehaviour *userEquals)
{
    if (userEquals)
        return 0x9e3779b97f4a7c15u;
    switch (value.kind) {
    case Value::Kind::Int:
    case Value::Kind::Double:
        return numberHash(value);
    case Value::Kind::String:
        return qHash(value.string());
    case Value::Kind::Bool:
        return value.boolValue ? 1 : 2;
    case Value::Kind::Null:
        return 0;
    case Value::Kind::Native:
        return value.native()->hash();
    default:
        return std::hash<const void *>{}(value.heap.get());
    }
}

std::size_t hashOf(const Value &value)
{
    return hashWith(value, userEquality(value));
}

} // namespace

TextLengthScope::TextLengthScope(qsizetype maxLength)
    : m_previous(maxTextLength)
{
    maxTextLength = maxLength;
}

TextLengthScope::~TextLengthScope()
{
    maxTextLength = m_previous;
}

InstanceBehaviourScope::InstanceBehaviourScope(InstanceBehaviour *behaviour)
    : m_previous(currentBehaviour)
{
    currentBehaviour = behaviour;
}

InstanceBehaviourScope::~InstanceBehaviourScope()
{
    currentBehaviour = m_previous;
}

void EntryPositions::rehash(std::size_t slotCount)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(slotCount, Slot{0, 0});
    m_shift = 64 - std::countr_zero(slotCount);
    for (const Slot &slot : old) {
        if (slot.position == 0)
            continue;
        std::size_t at = home(slot.hash);
        while (m_slots[at].position != 0)
            at = (at + 1) & mask();
        m_slots[at] = slot;
    }
}

void EntryPositions::reserve(std::size_t count)
{
    // At most half full.
    std::size_t slotCount = 8;
    while (slotCount < count * 2)
        slotCount *= 2;
    if (slotCount > m_slots.size())
        rehash(slotCount);
}

void EntryPositions::emplace(std::size_t hash, std::size_t position)
{
    if ((m_size + 1) * 2 > m_slots.size())
        rehash(m_slots.empty() ? 8 : m_slots.size() * 2);
    std::size_t at = home(hash);
    while (m_slots[at].position != 0)
        at = (at + 1) & mask();
    m_slots[at] = {hash, position + 1};
    ++m_size;
}

std::pair<Value, Value> *MapValue::find(const Value &key)
{
    if (lastFound < entries.size()) {
        const Value &last = entries[lastFound].first;
        if (last.kind == key.kind
            && ((key.kind == Value::Kind::Int && last.intValue == key.intValue)
                || (key.kind == Value::Kind::String && last.heap == key.heap)))
            return &entries[lastFound];
    }
    if (key.kind == Value::Kind::Int) {
        // An int key equals an int of its value or a double of it; no program code runs.
        const auto [begin, end] = positions.equal_range(numberHash(key));
        for (auto it = begin; it != end; ++it) {
            const Value &candidate = entries[it->second].first;
            if ((candidate.kind == Value::Kind::Int && candidate.intValue == key.intValue)
                || (candidate.kind == Value::Kind::Double && builtInEquals(key, candidate))) {
                lastFound = it->second;
                return &entries[it->second];
            }
        }
        return nullptr;
    }
    InstanceBehaviour *userEquals = userEquality(key);
    const auto [begin, end] = positions.equal_range(hashWith(key, userEquals));
    if (!userEquals) {
        // `key ==` an entry's key: no program code runs while the positions are walked.
        for (auto it = begin; it != end; ++it) {
            if (builtInEquals(key, entries[it->second].first)) {
                lastFound = it->second;
                return &entries[it->second];
            }
        }
        return nullptr;
    }
    // The program's `==` may change this map: the candidates are taken before it runs.
    std::vector<std::size_t> candidates;
    for (auto it = begin; it != end; ++it)
        candidates.push_back(it->second);
    const Value wanted = key;
    for (const std::size_t candidate : candidates) {
        if (candidate >= entries.size())
            continue;
        const Value existing = entries[candidate].first;
        if (userEquals->equal(wanted, existing) && candidate < entries.size())
            return &entries[candidate];
    }
    return nullptr;
}

void MapValue::set(const Value &key, Value value)
{
    if (auto *entry = find(key)) {
        entry->second = std::move(value);
        return;
    }
    positions.emplace(hashOf(key), entries.size());
    lastFound = entries.size();
    entries.emplace_back(key, std::move(value));
}

std::size_t dartHash(const Value &value)
{
    return hashOf(value);
}

Value *InstanceValue::field(const QString &name)
{
    for (auto &[fieldName, value] : fields) {
        if (fieldName.constData() == name.constData() || fieldName == name)
            return &value;
    }
    return nullptr;
}

bool dartEquals(const Value &a, const Value &b)
{
    // An instance of a class with its own `==` is compared by it; null never reaches it.
    if (InstanceBehaviour *userEquals = userEquality(a); userEquals && !b.isNull())
        return userEquals->equal(a, b);
    return builtInEquals(a, b);
}

namespace {

bool builtInEquals(const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber()) {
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
        return a.string() == b.string();
    case Value::Kind::Function:
        return a.heap == b.heap;
    case Value::Kind::Object:
    case Value::Kind::Instance:
    case Value::Kind::Future:
    case Value::Kind::Set:
    case Value::Kind::List:
    case Value::Kind::Map:
        return a.heap == b.heap;
    case Value::Kind::Native:
        return a.native()->equals(*b.native());
    default:
        return false;
    }
}

} // namespace

} // namespace tavrolo::interpreter
