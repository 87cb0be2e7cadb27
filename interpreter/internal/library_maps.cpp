// Map and MapEntry: lookups, the put and update family, entries, and the Map constructors.
// Maps keep their keys in insertion order.

#include "interpreter/internal/library.h"

namespace tavrolo::interpreter::internal {
namespace maps {
namespace {

using Kind = Value::Kind;

// Holds an entry together with the texts of its key and value. text() takes no LibraryContext, so
// makeEntry works the two strings out beforehand: keyText "a" and valueText "1" print as
// MapEntry(a: 1). typeName(), by contrast, is built on demand from the runtime types of the held
// key and value.
struct MapEntryValue final : NativeValue
{
    Value key;
    Value value;
    QString keyText;
    QString valueText;

    [[nodiscard]] QString typeName() const override
    {
        return QStringLiteral("MapEntry<") + key.runtimeType().text() + QStringLiteral(", ")
               + value.runtimeType().text() + u'>';
    }

    [[nodiscard]] QString text() const override
    {
        return QStringLiteral("MapEntry(") + keyText + QStringLiteral(": ") + valueText + u')';
    }
};

Value makeEntry(LibraryContext &context, Value key, Value value)
{
    auto entry = std::make_shared<MapEntryValue>();
    // Both texts are taken before the moves below, since a moved-from key or value could no longer
    // be read. They are a snapshot: text() returns these strings even if the key or value changes
    // afterwards.
    entry->keyText = context.textOf(key);
    entry->valueText = context.textOf(value);
    entry->key = std::move(key);
    entry->value = std::move(value);
    return Value::ofNative(std::move(entry));
}

// The reference points into the native object that `value` holds, so the caller must keep that
// Value alive while using it. Anything that is not a map entry ends in a type failure, and the
// dereference below relies on failType not returning.
const MapEntryValue &entryOf(LibraryContext &context, const Value &value)
{
    const auto *entry = value.nativeAs<MapEntryValue>();
    if (!entry)
        failType(context, value, QStringLiteral("MapEntry<dynamic, dynamic>"));
    return *entry;
}

// Expects `self` to be a map already, as it is for receivers reached through the "Map" rows; there
// is no check before the dereference. Arguments can be of another kind, so addAll and mapFrom test
// map() on them first. The result is mutable although `self` is const.
MapValue &mapOf(const Value &self)
{
    return *self.map();
}

// The key and value checks of a typed map, on the core types only (as for lists).
void checkEntry(LibraryContext &context, const MapValue &map, const Value &key, const Value &value)
{
    const auto check = [&](const RuntimeType &type, const Value &item) {
        if (type.name == u"dynamic" || (type.name == u"Object" && type.nullable))
            return;
        // Null is refused unless the declared type is nullable or is Null itself. A non-null item
        // is compared only when the declared type is one of the five names listed. In a
        // Map<String, int>, a null value and the value 'x' both fail, while 3 passes.
        if (item.isNull() ? !type.nullable && type.name != u"Null"
                          : (type.name == u"int" || type.name == u"double" || type.name == u"num"
                             || type.name == u"String" || type.name == u"bool")
                                && !isSubtype(item.runtimeType(), type))
            failType(context, item, type.text());
    };
    // The key is checked first, so when both are wrong the failure names the key.
    check(map.key, key);
    check(map.value, value);
}

// The common way in for every insertion here, from update to the constructors. The types are
// checked before the map is touched, so a refused entry leaves it as it was.
void put(LibraryContext &context, MapValue &map, const Value &key, Value value)
{
    checkEntry(context, map, key, value);
    // Overwriting an existing key does not make the map grow, so the size limit is tested just for
    // a new key, against the size the map is about to reach.
    if (!map.find(key))
        context.checkCollectionSize(map.entries.size() + 1);
    map.set(key, std::move(value));
}

// Rebuilds the map from the entries that `keep` accepts.
template<typename Keep>
void keepEntries(MapValue &map, Keep keep)
{
    // From a copy: a key's own == may change the map while the rebuilt one is filled.
    MapValue rebuilt;
    for (const auto &entry : std::vector(map.entries)) {
        if (keep(entry))
            rebuilt.set(entry.first, entry.second);
    }
    // Entries and positions belong together and are replaced as a pair. Assigning the whole
    // rebuilt map would also overwrite the key and value types declared on the original.
    map.entries = std::move(rebuilt.entries);
    map.positions = std::move(rebuilt.positions);
}

Value length(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofInt(std::int64_t(mapOf(self).entries.size()));
}

Value isEmpty(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(mapOf(self).entries.empty());
}

Value isNotEmpty(LibraryContext &, const Value &self, const Arguments &)
{
    return Value::ofBool(!mapOf(self).entries.empty());
}

// The list gets the map's declared key type rather than one inferred from the items, so it is
// typed correctly even when the map is empty.
Value keys(LibraryContext &, const Value &self, const Arguments &)
{
    std::vector<Value> items;
    items.reserve(mapOf(self).entries.size());
    for (const auto &entry : mapOf(self).entries)
        items.push_back(entry.first);
    return makeList(std::move(items), mapOf(self).key);
}

Value values(LibraryContext &, const Value &self, const Arguments &)
{
    std::vector<Value> items;
    items.reserve(mapOf(self).entries.size());
    for (const auto &entry : mapOf(self).entries)
        items.push_back(entry.second);
    return makeList(std::move(items), mapOf(self).value);
}

Value entries(LibraryContext &context, const Value &self, const Arguments &)
{
    std::vector<Value> items;
    // Iterates over a copy, so the loop stays valid whatever making an entry's text does to the
    // map.
    for (const auto &[key, value] : std::vector(mapOf(self).entries))
        items.push_back(makeEntry(context, key, value));
    // The type arguments come from the map's declaration, not from the entries: a Map<String, int>
    // gives a list of MapEntry<String, int>, even with no items.
    RuntimeType type = typeNamed(u"MapEntry");
    type.arguments = {mapOf(self).key, mapOf(self).value};
    return makeList(std::move(items), std::move(type));
}

Value containsKey(LibraryContext &, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(mapOf(self).find(arguments[0]) != nullptr);
}

Value containsValue(LibraryContext &, const Value &self, const Arguments &arguments)
{
    // A copy: a class's own == may change the map while it is compared.
    for (const auto &entry : std::vector(mapOf(self).entries)) {
        if (dartEquals(entry.second, arguments[0]))
            return Value::ofBool(true);
    }
    return Value::ofBool(false);
}

Value remove(LibraryContext &, const Value &self, const Arguments &arguments)
{
    MapValue &map = mapOf(self);
    // A missing key and a key stored with null both give null to the caller, but only the second
    // changes the map.
    const auto *entry = map.find(arguments[0]);
    if (!entry)
        return Value::null();
    // `entry` points into the vector, so the value is copied out before eraseEntry invalidates it.
    // The distance from data() gives the index that eraseEntry needs.
    Value removed = entry->second;
    eraseEntry(map, std::size_t(entry - map.entries.data()));
    return removed;
}

// A key that is present returns its value at once, even a null one, and the callback is then
// neither called nor checked for being a function.
Value putIfAbsent(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    if (const auto *entry = mapOf(self).find(arguments[0]))
        return entry->second;
    const Value value = context.call(functionArgument(context, arguments[1], "ifAbsent"), {});
    // The callback may itself have changed the map, so put looks the key up afresh instead of
    // relying on the earlier miss.
    put(context, mapOf(self), arguments[0], value);
    return value;
}

// Replaces the value of an existing key with the callback's result, or inserts the result of
// `ifAbsent` when the key is missing. The callback is checked before the lookup, so a non-function
// fails in both cases.
Value update(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &key = arguments[0];
    const Value &change = functionArgument(context, arguments[1], "update");
    if (const auto *entry = mapOf(self).find(key)) {
        // `entry` is not used after this call: the callback may add or remove entries and move the
        // vector's storage. put finds the key again.
        const Value value = context.call(change, {entry->second});
        put(context, mapOf(self), key, value);
        return value;
    }
    const Value *ifAbsent = arguments.namedArgument(u"ifAbsent");
    // An explicit null for `ifAbsent` counts as leaving it out, so either way a missing key raises
    // an ArgumentError.
    if (!ifAbsent || ifAbsent->isNull())
        context.fail("ArgumentError",
                     context.textOf(key) + QStringLiteral(" (key): Key not in map."));
    const Value value = context.call(*ifAbsent, {});
    put(context, mapOf(self), key, value);
    return value;
}

Value updateAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &change = functionArgument(context, arguments[0], "update");
    // The loop runs over a copy because the callback may change the map and put writes to it. Each
    // result is stored before the next call, so a callback that throws on the third entry leaves
    // the first two updated.
    const auto entries = mapOf(self).entries;
    for (const auto &[key, value] : entries)
        put(context, mapOf(self), key, context.call(change, {key, value}));
    return Value::null();
}

Value removeWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    // The test runs over a copy first, so that one that throws removes nothing.
    std::vector<bool> removed;
    for (const auto &[key, value] : std::vector(mapOf(self).entries)) {
        const Value answer = context.call(test, {key, value});
        if (answer.kind != Kind::Bool)
            failType(context, answer, QStringLiteral("bool"));
        // Answers are stored by position, one for each entry of the copy, and are matched up again
        // by order below.
        removed.push_back(answer.boolValue);
    }
    // keepEntries visits the entries in order, so `index` walks along the stored answers. For a,
    // b, c with answers false, true, false, b is dropped. Had the test itself added d, index 3
    // would lie past the three answers and d would be kept.
    std::size_t index = 0;
    keepEntries(mapOf(self),
                [&](const auto &) { return index < removed.size() ? !removed[index++] : true; });
    return Value::null();
}

Value forEach(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &action = functionArgument(context, arguments[0], "action");
    // The copy lets the action add or remove entries: the loop still visits those present at the
    // start.
    for (const auto &[key, value] : std::vector(mapOf(self).entries))
        context.call(action, {key, value});
    return Value::null();
}

Value map(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &convert = functionArgument(context, arguments[0], "convert");
    // The callback may return keys and values of other types, so the result does not take over the
    // types of `self`.
    Value result = makeMap();
    for (const auto &[key, value] : std::vector(mapOf(self).entries)) {
        // Kept in a named local because `entry` on the next line refers into it and must stay
        // valid through put.
        const Value converted = context.call(convert, {key, value});
        const MapEntryValue &entry = entryOf(context, converted);
        put(context, mapOf(result), entry.key, entry.value);
    }
    return result;
}

Value addAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    if (!arguments[0].map())
        failType(context, arguments[0], QStringLiteral("Map<dynamic, dynamic>"));
    // The copy matters when a map is added to itself, as the loop would otherwise read the vector
    // that put writes to. Each entry is checked against the receiver's types, so those before a
    // refused one stay added.
    for (const auto &[key, value] : std::vector(arguments[0].map()->entries))
        put(context, mapOf(self), key, value);
    return Value::null();
}

Value addEntries(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // Items are added one by one: an item that is not a MapEntry fails when it is reached, after
    // the earlier ones have gone in.
    for (const Value &item : elementsOf(context, arguments[0])) {
        const MapEntryValue &entry = entryOf(context, item);
        put(context, mapOf(self), entry.key, entry.value);
    }
    return Value::null();
}

Value clear(LibraryContext &, const Value &self, const Arguments &)
{
    // Both containers must be emptied together, or positions would still describe entries that are
    // gone.
    mapOf(self).entries.clear();
    mapOf(self).positions.clear();
    return Value::null();
}

Value entryKey(LibraryContext &context, const Value &self, const Arguments &)
{
    return entryOf(context, self).key;
}

Value entryValue(LibraryContext &context, const Value &self, const Arguments &)
{
    return entryOf(context, self).value;
}

// Constructors.

// The key and value types of `Map<K, V>.from(...)` style calls, else those of `source`.
void typesFrom(LibraryContext &context,
               const Arguments &arguments,
               Value &result,
               const Value *source)
{
    // Must run before the first put, which checks each entry against the types set here. With
    // neither two type arguments nor a source map, the types given by makeMap stay.
    MapValue &map = mapOf(result);
    if (arguments.call && arguments.call->type && arguments.call->type->children.size() == 2) {
        map.key = context.runtimeTypeOf(arguments.call->type->children[0]);
        map.value = context.runtimeTypeOf(arguments.call->type->children[1]);
    } else if (source && source->map()) {
        map.key = source->map()->key;
        map.value = source->map()->value;
    }
}

Value mapFrom(LibraryContext &context, const Arguments &arguments)
{
    if (!arguments[0].map())
        failType(context, arguments[0], QStringLiteral("Map<dynamic, dynamic>"));
    Value result = makeMap();
    // Explicit type arguments win over those of the source: Map<String, int>.from({'a': 'x'})
    // fails in put on 'x', whereas without them the copy takes the source's own types.
    typesFrom(context, arguments, result, &arguments[0]);
    for (const auto &[key, value] : arguments[0].map()->entries)
        put(context, mapOf(result), key, value);
    return result;
}

Value mapFromEntries(LibraryContext &context, const Arguments &arguments)
{
    Value result = makeMap();
    typesFrom(context, arguments, result, nullptr);
    for (const Value &item : elementsOf(context, arguments[0])) {
        const MapEntryValue &entry = entryOf(context, item);
        put(context, mapOf(result), entry.key, entry.value);
    }
    return result;
}

Value mapFromIterables(LibraryContext &context, const Arguments &arguments)
{
    const std::vector<Value> keys = elementsOf(context, arguments[0]);
    const std::vector<Value> values = elementsOf(context, arguments[1]);
    // Both arguments are read out in full first, so a difference in length is found before any map
    // is built.
    if (keys.size() != values.size())
        context.fail("ArgumentError", QStringLiteral("Iterables do not have same length."));
    Value result = makeMap();
    typesFrom(context, arguments, result, nullptr);
    // A repeated key goes through put again: keys [1, 1] with values ['a', 'b'] give {1: 'b'}.
    for (std::size_t i = 0; i < keys.size(); ++i)
        put(context, mapOf(result), keys[i], values[i]);
    return result;
}

Value newMap(LibraryContext &context, const Arguments &arguments)
{
    Value result = makeMap();
    typesFrom(context, arguments, result, nullptr);
    return result;
}

Value newMapEntry(LibraryContext &context, const Arguments &arguments)
{
    return makeEntry(context, arguments[0], arguments[1]);
}

} // namespace
} // namespace maps

// Ties the names seen by interpreted code to the functions above. Named constructors are listed as
// functions under their full name, such as Map.from. Map.of shares mapFrom and so has the same
// typing and checks.
LibraryRows mapRows()
{
    using namespace maps;
    return {
        .methods = {{u"Map", u"containsKey", containsKey},
                    {u"Map", u"containsValue", containsValue},
                    {u"Map", u"remove", remove},
                    {u"Map", u"putIfAbsent", putIfAbsent},
                    {u"Map", u"update", update},
                    {u"Map", u"updateAll", updateAll},
                    {u"Map", u"removeWhere", removeWhere},
                    {u"Map", u"forEach", forEach},
                    {u"Map", u"map", map},
                    {u"Map", u"addAll", addAll},
                    {u"Map", u"addEntries", addEntries},
                    {u"Map", u"clear", clear}},
        .getters = {{u"Map", u"length", length},
                    {u"Map", u"isEmpty", isEmpty},
                    {u"Map", u"isNotEmpty", isNotEmpty},
                    {u"Map", u"keys", keys},
                    {u"Map", u"values", values},
                    {u"Map", u"entries", entries},
                    {u"MapEntry", u"key", entryKey},
                    {u"MapEntry", u"value", entryValue}},
        .functions = {{u"Map", newMap},
                      {u"Map.from", mapFrom},
                      {u"Map.of", mapFrom},
                      {u"Map.fromEntries", mapFromEntries},
                      {u"Map.fromIterables", mapFromIterables},
                      {u"MapEntry", newMapEntry}},
        .constants = {},
    };
}

} // namespace tavrolo::interpreter::internal
