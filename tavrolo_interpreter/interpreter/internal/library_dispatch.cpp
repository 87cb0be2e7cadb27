// Finds a library member by its owner's class and name, in tables gathered once.

#include "tavrolo_interpreter/interpreter/internal/library.h"
#include "tavrolo_interpreter/interpreter/syntax_tree.h"

#include <QStringList>

namespace tavrolo::interpreter::internal {
namespace dispatch {
namespace {

using Kind = Value::Kind;

// Two key forms live side by side here: methods and getters are stored under owner and name
// together, functions and constants under the row's name exactly as it is written.
struct Tables
{
    QHash<QString, Member> methods;
    QHash<QString, Member> getters;
    QHash<QString, StaticFunction> functions;
    QHash<QString, Constant> constants;
};

// Joins with a dot, so owner "List" and name "add" give "List.add". findMember builds its look-up
// key in the same form; change one and the other must follow, or no member is found.
QString keyOf(const char16_t *owner, const char16_t *name)
{
    return QString::fromUtf16(owner) + u'.' + QString::fromUtf16(name);
}

// The tables are filled on the first call and only read afterwards. A function-local static is
// initialised once even when several threads arrive together, so the readers need no lock.
const Tables &tables()
{
    static const Tables gathered = [] {
        Tables result;
        // QHash::insert replaces the value of a key it already holds, so if two groups define the
        // same key, the group later in this list wins.
        for (LibraryRows (*rows)() : {objectRows,
                                      numberRows,
                                      mathRows,
                                      stringRows,
                                      iterableRows,
                                      mapRows,
                                      dateRows,
                                      regExpRows,
                                      jsonRows,
                                      futureRows}) {
            const LibraryRows library = rows();
            for (const MemberRow &row : library.methods)
                result.methods.insert(keyOf(row.owner, row.name), row.member);
            for (const MemberRow &row : library.getters)
                result.getters.insert(keyOf(row.owner, row.name), row.member);
            for (const FunctionRow &row : library.functions)
                result.functions.insert(QString::fromUtf16(row.name), row.function);
            for (const ConstantRow &row : library.constants)
                result.constants.insert(QString::fromUtf16(row.name), row.constant);
        }
        return result;
    }();
    return gathered;
}

// The classes whose members a value has, most specific first.
QStringList ownersOf(const Value &value)
{
    // The order of each list is the order of the search, so a more specific class can override a
    // member that Object also has. A kind outside the cases gets an empty list and therefore no
    // members.
    switch (value.kind) {
    case Kind::Int:
        return {QStringLiteral("int"), QStringLiteral("num"), QStringLiteral("Object")};
    case Kind::Double:
        return {QStringLiteral("double"), QStringLiteral("num"), QStringLiteral("Object")};
    case Kind::String:
        return {QStringLiteral("String"), QStringLiteral("Object")};
    case Kind::Bool:
        return {QStringLiteral("bool"), QStringLiteral("Object")};
    case Kind::List:
        return {QStringLiteral("List"), QStringLiteral("Iterable"), QStringLiteral("Object")};
    case Kind::Set:
        return {QStringLiteral("Set"), QStringLiteral("Iterable"), QStringLiteral("Object")};
    case Kind::Map:
        return {QStringLiteral("Map"), QStringLiteral("Object")};
    case Kind::Future:
        return {QStringLiteral("Future"), QStringLiteral("Object")};
    case Kind::Native:
        // A generic class's members are those of its name without the type arguments.
        return {value.native()->typeName().section(u'<', 0, 0), QStringLiteral("Object")};
    case Kind::Object:
        return {QStringLiteral("Error"), QStringLiteral("Object")};
    // Null has no Object fallback: a member is found on it only if a row names "Null" as its
    // owner.
    case Kind::Null:
        return {QStringLiteral("Null")};
    case Kind::Function:
    case Kind::Instance:
        return {QStringLiteral("Object")};
    }
    return {};
}

// Returns the first hit along ownersOf. For an int and the name "abs" the keys tried are
// "int.abs", "num.abs" and "Object.abs", in that order. A miss gives a default-constructed entry,
// which the callers test as false.
template<typename Table>
auto findMember(const Table &table, const Value &value, const QString &name)
{
    for (const QString &owner : ownersOf(value)) {
        if (auto found = table.find(owner + u'.' + name); found != table.end())
            return found.value();
    }
    return typename Table::mapped_type{};
}

} // namespace
} // namespace dispatch

// An index past the end yields a shared default Value instead of reading out of bounds, so a
// member can read an optional positional argument without checking the count first.
const Value &Arguments::operator[](std::size_t index) const
{
    static const Value none;
    return index < positional.size() ? positional[index] : none;
}

// A null pointer means the name was not passed at all, which differs from a pointer to a value
// that is itself null. The pointer leads into the argument list and is good only as long as that
// list is.
const Value *Arguments::namedArgument(QStringView name) const
{
    for (const auto &[key, value] : this->named) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// Gives the first type argument as its syntax node, not as a resolved type. A missing call, a call
// without type arguments and an empty list of them all end in nullptr.
const Node *Arguments::typeArgument() const
{
    if (!call || !call->type || call->type->children.empty())
        return nullptr;
    return call->type->children[0];
}

// An empty optional says that the library has no such method for this target; a method that yields
// a null value still returns a filled one. Callers must keep the two apart.
std::optional<Value> callLibraryMethod(LibraryContext &context,
                                       const Value &target,
                                       const QString &name,
                                       const Arguments &arguments)
{
    if (Member member = dispatch::findMember(dispatch::tables().methods, target, name))
        return member(context, target, arguments);
    return std::nullopt;
}

std::optional<Value>
libraryGetter(LibraryContext &context, const Value &target, const QString &name)
{
    // Getters share the signature of methods, so they are handed empty arguments. The empty lists
    // are static, which spares building them per read and keeps them alive for the whole run.
    static const std::vector<Value> noValues;
    static const std::vector<std::pair<QString, Value>> noNames;
    if (Member member = dispatch::findMember(dispatch::tables().getters, target, name))
        return member(context, target, Arguments{noValues, noNames, nullptr});
    return std::nullopt;
}

std::optional<Value>
callLibraryFunction(LibraryContext &context, const QString &name, const Arguments &arguments)
{
    // QHash::value returns a default-constructed function for an unknown name and inserts nothing,
    // so a miss tests as false here and the shared tables stay unchanged.
    if (StaticFunction function = dispatch::tables().functions.value(name))
        return function(context, arguments);
    return std::nullopt;
}

std::optional<Value> libraryConstant(const QString &name)
{
    // The table holds a function for each constant, not its value, so the value is produced anew
    // on each read.
    if (Constant constant = dispatch::tables().constants.value(name))
        return constant();
    return std::nullopt;
}

Value makeList(std::vector<Value> items, RuntimeType element)
{
    auto list = std::make_shared<ListValue>();
    list->element = std::move(element);
    list->items = std::move(items);
    Value value;
    value.kind = Value::Kind::List;
    value.heap = std::move(list);
    return value;
}

Value makeMap(RuntimeType key, RuntimeType value)
{
    auto map = std::make_shared<MapValue>();
    map->key = std::move(key);
    map->value = std::move(value);
    Value result;
    result.kind = Value::Kind::Map;
    result.heap = std::move(map);
    return result;
}

// A set is stored as a MapValue whose keys are the elements, so it shares the map's hashing and
// its insertion order. Only the key type is filled in; elementsOf reads the elements back from
// each entry's first half.
Value makeSet(RuntimeType element)
{
    auto set = std::make_shared<MapValue>();
    set->key = std::move(element);
    Value result;
    result.kind = Value::Kind::Set;
    result.heap = std::move(set);
    return result;
}

// Positions refer to entries by index, so taking one out shifts those behind it: erasing index 1
// of three moves the last entry from 2 to 1. Hence the whole index is rebuilt through set.
void eraseEntry(MapValue &map, std::size_t index)
{
    // Rebuilt aside, so that a key's own hashCode or == that throws leaves the map whole.
    // From a copy: a key's own == may change the map while the rebuilt one is filled.
    const auto entries = map.entries;
    MapValue rebuilt;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i != index)
            rebuilt.set(entries[i].first, entries[i].second);
    }
    // The map is touched only now, when nothing that runs script code is left to do. Its key and
    // value types stay as they were.
    map.entries = std::move(rebuilt.entries);
    map.positions = std::move(rebuilt.positions);
}

RuntimeType typeNamed(const char16_t *name, bool nullable)
{
    RuntimeType type;
    type.name = QString::fromUtf16(name);
    type.nullable = nullable;
    return type;
}

// Hands out a copy of the elements, so a caller may run script code that changes the collection
// while it goes through the result.
std::vector<Value> elementsOf(LibraryContext &context, const Value &iterable)
{
    if (const ListValue *list = iterable.list())
        return list->items;
    if (const MapValue *set = iterable.set()) {
        std::vector<Value> items;
        items.reserve(set->entries.size());
        for (const auto &entry : set->entries)
            items.push_back(entry.first);
        return items;
    }
    // Control must not come back from this call, as there is no value left to return.
    failType(context, iterable, QStringLiteral("Iterable<dynamic>"));
}

std::int64_t intArgument(LibraryContext &context, const Value &value, const char *what)
{
    // The odd quotes fit the pair that failType puts around its text: for what = "index" the
    // message ends in type 'int' of 'index'. A double is refused even when it holds a whole
    // number.
    if (value.kind != Value::Kind::Int)
        failType(context, value, QStringLiteral("int' of '") + QString::fromLatin1(what));
    return value.intValue;
}

const Value &functionArgument(LibraryContext &context, const Value &value, const char *what)
{
    if (value.kind != Value::Kind::Function)
        failType(context, value, QStringLiteral("Function' of '") + QString::fromLatin1(what));
    return value;
}

void failType(LibraryContext &context, const Value &value, const QString &expected)
{
    context.fail("TypeError",
                 QStringLiteral("type '") + value.typeName()
                     + QStringLiteral("' is not a subtype of type '") + expected + u'\'');
}

} // namespace tavrolo::interpreter::internal
