// Finds a library member by its owner's class and name, in tables gathered once.

#include "interpreter/internal/library.h"
#include "interpreter/syntax_tree.h"

#include <QStringList>

#include <array>

namespace tavrolo::interpreter::internal {
namespace dispatch {
namespace {

using Kind = Value::Kind;

// The classes whose members values of a kind have, most specific first; a native value's own
// class comes before these.
enum Owner : std::uint8_t {
    // The values serve as indexes into ownerNames and into each ByOwner row, so a new class needs
    // its name at the same position in ownerNames. OwnerCount stays last: it sizes both arrays and
    // also ends the owner lists in fixedOwnersOf.
    IntOwner,
    DoubleOwner,
    NumOwner,
    StringOwner,
    BoolOwner,
    ListOwner,
    SetOwner,
    IterableOwner,
    MapOwner,
    FutureOwner,
    ErrorOwner,
    ObjectOwner,
    NullOwner,
    OwnerCount
};

// Entries stand in the order of Owner, because ownerIndex turns a position found here straight
// into an Owner. A swapped pair would file one class's members under another.
constexpr const char16_t *ownerNames[OwnerCount] = {u"int",
                                                    u"double",
                                                    u"num",
                                                    u"String",
                                                    u"bool",
                                                    u"List",
                                                    u"Set",
                                                    u"Iterable",
                                                    u"Map",
                                                    u"Future",
                                                    u"Error",
                                                    u"Object",
                                                    u"Null"};

// A member name's entries for each fixed owner, by the name's number.
using ByOwner = std::array<Member, OwnerCount>;

// Holds the same members in two forms: hashes keyed by "Owner.name", which cover every owner, and
// rows indexed by a name's number, which cover the fixed owners alone. methodsById and gettersById
// have equal length, so a number from memberIds is a valid index into both.
struct Tables
{
    QHash<QString, Member> methods;
    QHash<QString, Member> getters;
    QHash<QString, StaticFunction> functions;
    QHash<QString, Constant> constants;
    // One number for each member name, shared by methods and getters and by every owner that has a
    // member of that name.
    QHash<QString, std::int32_t> memberIds;
    std::vector<ByOwner> methodsById;
    std::vector<ByOwner> gettersById;
};

// Returns -1 for an owner outside the fixed list, such as "JsonEncoder", which is reached through
// the string-keyed tables instead.
int ownerIndex(const char16_t *owner)
{
    for (int i = 0; i < OwnerCount; ++i) {
        if (QStringView(owner) == QStringView(ownerNames[i]))
            return i;
    }
    return -1;
}

// The pointer to member selects which of the two row tables receives the entry; the name's number
// is the same for both.
void addById(Tables &tables, std::vector<ByOwner> Tables::*byId, const MemberRow &row)
{
    const QString name = QString::fromUtf16(row.name);
    auto found = tables.memberIds.find(name);
    if (found == tables.memberIds.end()) {
        // The number is the row count before the push, so the first name gets 0 and its row lands
        // at index 0. Both tables grow together, even though one entry is filled, to keep the
        // number valid in each.
        found = tables.memberIds.insert(name, std::int32_t(tables.methodsById.size()));
        tables.methodsById.push_back({});
        tables.gettersById.push_back({});
    }
    // A row of a native class still gives its name a number but leaves no entry here, so
    // findMemberById sends native values to the string-keyed table.
    if (const int owner = ownerIndex(row.owner); owner >= 0)
        (tables.*byId)[std::size_t(found.value())][std::size_t(owner)] = row.member;
}

// Builds keys such as "Future.then". findMember composes its look-up keys in the same form, so the
// two must change together.
QString keyOf(const char16_t *owner, const char16_t *name)
{
    return QString::fromUtf16(owner) + u'.' + QString::fromUtf16(name);
}

// The tables are built on the first call, under the language's guarantee that a local static is
// initialised once even when threads race. They stay constant afterwards, so member numbers handed
// out earlier remain valid.
const Tables &tables()
{
    static const Tables gathered = [] {
        Tables result;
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
            for (const MemberRow &row : library.methods) {
                // A repeated owner and name replaces the earlier row, here and in addById alike,
                // so both look-ups give the last one gathered.
                result.methods.insert(keyOf(row.owner, row.name), row.member);
                addById(result, &Tables::methodsById, row);
            }
            for (const MemberRow &row : library.getters) {
                result.getters.insert(keyOf(row.owner, row.name), row.member);
                addById(result, &Tables::gettersById, row);
            }
            for (const FunctionRow &row : library.functions)
                result.functions.insert(QString::fromUtf16(row.name), row.function);
            for (const ConstantRow &row : library.constants)
                result.constants.insert(QString::fromUtf16(row.name), row.constant);
        }
        return result;
    }();
    return gathered;
}

// The fixed classes whose members a value has, most specific first, ending in OwnerCount.
const Owner *fixedOwnersOf(Value::Kind kind)
{
    // Each list ends in OwnerCount because the search loops stop at that value and have no other
    // bound. An int tries int, then num, then Object.
    static constexpr Owner ints[] = {IntOwner, NumOwner, ObjectOwner, OwnerCount};
    static constexpr Owner doubles[] = {DoubleOwner, NumOwner, ObjectOwner, OwnerCount};
    static constexpr Owner strings[] = {StringOwner, ObjectOwner, OwnerCount};
    static constexpr Owner bools[] = {BoolOwner, ObjectOwner, OwnerCount};
    static constexpr Owner lists[] = {ListOwner, IterableOwner, ObjectOwner, OwnerCount};
    static constexpr Owner sets[] = {SetOwner, IterableOwner, ObjectOwner, OwnerCount};
    static constexpr Owner maps[] = {MapOwner, ObjectOwner, OwnerCount};
    static constexpr Owner futures[] = {FutureOwner, ObjectOwner, OwnerCount};
    static constexpr Owner errors[] = {ErrorOwner, ObjectOwner, OwnerCount};
    // Null is the one kind without Object behind it, so a member found on null must have a row
    // under "Null" itself.
    static constexpr Owner nulls[] = {NullOwner, OwnerCount};
    static constexpr Owner objects[] = {ObjectOwner, OwnerCount};
    switch (kind) {
    case Kind::Int:
        return ints;
    case Kind::Double:
        return doubles;
    case Kind::String:
        return strings;
    case Kind::Bool:
        return bools;
    case Kind::List:
        return lists;
    case Kind::Set:
        return sets;
    case Kind::Map:
        return maps;
    case Kind::Future:
        return futures;
    // Values of this kind try the Error members before those of Object.
    case Kind::Object:
        return errors;
    case Kind::Null:
        return nulls;
    // findMember tries a native value's own class before it asks for this list, which leaves
    // Object as the fallback.
    case Kind::Native:
    case Kind::Function:
    case Kind::Instance:
        return objects;
    }
    return objects;
}

// A native value's own class: a generic class's members are those of its name without the
// type arguments.
QString nativeOwnerOf(const Value &value)
{
    // A type name such as "Box<int>" gives "Box"; one without a '<' comes back whole.
    return value.native()->typeName().section(u'<', 0, 0);
}

// Serves any hash keyed by "Owner.name". When no owner has the member it returns a
// default-constructed entry, which callers test as a null function.
template<typename Table>
auto findMember(const Table &table, const Value &value, const QString &name)
{
    if (value.kind == Kind::Native) {
        if (auto found = table.find(nativeOwnerOf(value) + u'.' + name); found != table.end())
            return found.value();
    }
    for (const Owner *owner = fixedOwnersOf(value.kind); *owner != OwnerCount; ++owner) {
        if (auto found = table.find(QStringView(ownerNames[*owner]) + u'.' + name);
            found != table.end())
            return found.value();
    }
    return typename Table::mapped_type{};
}

// By the name's number: a look-up in a row for the fixed classes.
Member findMemberById(const std::vector<ByOwner> &byId,
                      const QHash<QString, Member> &table,
                      const Value &value,
                      const QString &name,
                      std::int32_t member)
{
    // -2 selects the look-up by name. Native values go that way too, whatever their number, since
    // the rows have no column for their own classes.
    if (member == -2 || value.kind == Kind::Native)
        return findMember(table, value, name);
    // The -1 from libraryMemberId means that no class in the tables has a member of this name, so
    // the search ends without hashing a string.
    if (member < 0)
        return nullptr;
    // The number indexes directly, so it must be one that libraryMemberId gave.
    const ByOwner &row = byId[std::size_t(member)];
    for (const Owner *owner = fixedOwnersOf(value.kind); *owner != OwnerCount; ++owner) {
        // An empty entry means this class lacks the member; the walk then goes on to the next,
        // less specific one.
        if (Member found = row[*owner])
            return found;
    }
    return nullptr;
}

} // namespace
} // namespace dispatch

// An argument that was not passed reads as a shared default value, so library functions can index
// optional positions without checking the count. It is static because a reference to it is
// returned.
const Value &Arguments::operator[](std::size_t index) const
{
    static const Value none;
    return index < positional.size() ? positional[index] : none;
}

// A null pointer means the name was not passed, which differs from a pointer to a null value;
// callers that treat both alike test both. The pointer leads into the argument list and must not
// outlive it.
const Value *Arguments::namedArgument(QStringView name) const
{
    for (const auto &[key, value] : this->named) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// Gives the first type argument written at the call, or null when there is no call node, no type
// on it or no arguments in that type.
const Node *Arguments::typeArgument() const
{
    if (!call || !call->type || call->type->children.empty())
        return nullptr;
    return call->type->children[0];
}

// Function and constant names have no number here, only methods and getters, so for those the
// answer is -1 unless a member shares the name.
std::int32_t libraryMemberId(QStringView name)
{
    return dispatch::tables().memberIds.value(name.toString(), -1);
}

// An empty result means that the target has no such method, which a caller can tell apart from a
// method that returned null.
std::optional<Value> callLibraryMethod(LibraryContext &context,
                                       const Value &target,
                                       const QString &name,
                                       const Arguments &arguments,
                                       std::int32_t member)
{
    const dispatch::Tables &tables = dispatch::tables();
    if (Member found =
            dispatch::findMemberById(tables.methodsById, tables.methods, target, name, member))
        return found(context, target, arguments);
    return std::nullopt;
}

std::optional<Value> libraryGetter(LibraryContext &context,
                                   const Value &target,
                                   const QString &name,
                                   std::int32_t member)
{
    // One empty list serves every getter call, so none is built for each read.
    static const std::vector<std::pair<QString, Value>> noNames;
    const dispatch::Tables &tables = dispatch::tables();
    if (Member found =
            dispatch::findMemberById(tables.gettersById, tables.getters, target, name, member))
        return found(context, target, Arguments{{}, noNames, nullptr});
    return std::nullopt;
}

// Runs the same search as callLibraryMethod, so the two agree on whether a method exists. Getters
// are not considered.
bool hasLibraryMethod(const Value &target, const QString &name, std::int32_t member)
{
    const dispatch::Tables &tables = dispatch::tables();
    return dispatch::findMemberById(tables.methodsById, tables.methods, target, name, member)
           != nullptr;
}

bool hasLibraryFunction(const QString &name)
{
    return dispatch::tables().functions.contains(name);
}

// Functions are keyed by their full name, such as "Future.wait". An unknown name yields a null
// function from the hash and so an empty result.
std::optional<Value>
callLibraryFunction(LibraryContext &context, const QString &name, const Arguments &arguments)
{
    if (StaticFunction function = dispatch::tables().functions.value(name))
        return function(context, arguments);
    return std::nullopt;
}

// The table holds a function for each constant, and it runs on every read: reading "json" twice
// makes two codec objects.
std::optional<Value> libraryConstant(const QString &name)
{
    if (Constant constant = dispatch::tables().constants.value(name))
        return constant();
    return std::nullopt;
}

// Takes over the items but does not report the list to the context; toValue, for one, calls
// account on it afterwards.
Value makeList(std::vector<Value> items, RuntimeType element)
{
    auto list = std::make_shared<ListValue>();
    list->element = std::move(element);
    list->items.assign(std::move(items));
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

// A set shares the map's storage, with its elements as the keys; the kind alone tells them apart.
// elementsOf therefore reads the first half of each entry.
Value makeSet(RuntimeType element)
{
    auto set = std::make_shared<MapValue>();
    set->key = std::move(element);
    Value result;
    result.kind = Value::Kind::Set;
    result.heap = std::move(set);
    return result;
}

// Copies every entry but the one at index, so an index past the end drops nothing. The positions
// are rebuilt along with the entries, as later entries move down by one.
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
    // Just these two fields are replaced, so the map keeps its key and value types.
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

// Returns a copy in the collection's own order, so a caller may run script code for each element
// while that code changes the collection.
std::vector<Value> elementsOf(LibraryContext &context, const Value &iterable)
{
    if (const ListValue *list = iterable.list())
        return list->items.values();
    if (const MapValue *set = iterable.set()) {
        std::vector<Value> items;
        items.reserve(set->entries.size());
        for (const auto &entry : set->entries)
            items.push_back(entry.first);
        return items;
    }
    failType(context, iterable, QStringLiteral("Iterable<dynamic>"));
}

// The quotes inside the text pair up with those failType puts around it: for a String passed as
// "count" the message ends in "type 'int' of 'count'".
std::int64_t intArgument(LibraryContext &context, const Value &value, const char *what)
{
    if (value.kind != Value::Kind::Int)
        failType(context, value, QStringLiteral("int' of '") + QString::fromLatin1(what));
    return value.intValue;
}

// Hands back the reference it was given, without a copy, so the result lives only as long as the
// argument.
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
