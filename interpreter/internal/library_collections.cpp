// Iterable, List and Set: element access, the add and remove families, stable sorting and the
// higher-order members. Iterables are evaluated eagerly: `map` and `where` give lists.

#include "interpreter/internal/library.h"

#include <QStringList>

#include <algorithm>

namespace tavrolo::interpreter::internal {
namespace collections {
namespace {

using Kind = Value::Kind;

// The StateError text shared by reads of an empty collection and searches that match nothing.
const QString noElement = QStringLiteral("No element");

// Index 5 in a list of three gives "(index): Index out of range: index should be less than 3: 5".
[[noreturn]] void failIndex(LibraryContext &context, std::int64_t index, std::size_t size)
{
    context.fail("RangeError",
                 QStringLiteral("(index): Index out of range: index should be less than ")
                     + QString::number(size) + QStringLiteral(": ") + QString::number(index));
}

// Both bounds are inclusive. Value 5 for `index` within 0 to 3 gives "(index): Invalid value: Not
// in inclusive range 0..3: 5"; when the bounds meet at 0, as for an insert into an empty list, the
// middle part becomes "Only valid value is 0".
[[noreturn]] void failRange(LibraryContext &context,
                            const char *name,
                            std::int64_t value,
                            std::int64_t low,
                            std::int64_t high)
{
    context.fail(
        "RangeError",
        u'(' + QString::fromLatin1(name) + QStringLiteral("): Invalid value: ")
            + (low == high
                   ? QString(QStringLiteral("Only valid value is ") + QString::number(low))
                   : QString(QStringLiteral("Not in inclusive range ") + QString::number(low)
                             + QStringLiteral("..") + QString::number(high)))
            + QStringLiteral(": ") + QString::number(value));
}

// Gives the argument back once it is an int from `low` to `high`, both included. Callers turn the
// result into an unsigned size or an iterator offset with no further test, so they must pass a
// `low` that is not negative.
std::int64_t rangeArgument(LibraryContext &context,
                           const Value &value,
                           const char *name,
                           std::int64_t low,
                           std::int64_t high)
{
    // The kind is settled before the range, so an argument that is not an int gives an
    // ArgumentError and not a RangeError.
    const std::int64_t index = intArgument(context, value, name);
    if (index < low || index > high)
        failRange(context, name, index, low, high);
    return index;
}

// Whether `name` is `literal`, its length compared first.
template<std::size_t N>
bool isNamed(const QString &name, const char16_t (&literal)[N])
{
    // Compared here, unit by unit: the names are a few units long.
    const auto *units = reinterpret_cast<const char16_t *>(name.constData());
    // N counts the literal's closing zero, so u"int" has N = 4 and is compared over three units.
    // The size test must stay on the left: std::equal reads N - 1 units of the name and would run
    // past a shorter one.
    return name.size() == qsizetype(N - 1) && std::equal(literal, literal + N - 1, units);
}

// Dart checks what goes into a typed collection; the core types are checked here, a class's
// instances are left to the program's own declarations.
void checkElement(LibraryContext &context, const RuntimeType &type, const Value &value)
{
    // The common cases first: an element of the list's own core type.
    if ((value.kind == Kind::Int && isNamed(type.name, u"int"))
        || (value.kind == Kind::String && isNamed(type.name, u"String"))
        || (value.kind == Kind::Double && isNamed(type.name, u"double")))
        return;
    // These types take anything, null included. A plain `Object` is not among them and goes on to
    // the null test.
    if (type.name == u"dynamic" || (type.name == u"Object" && type.nullable))
        return;
    // Null is settled before the subtype test: a `List<int?>` takes it, a `List<int>` fails, and
    // the code below deals with values that are not null.
    if (value.isNull()) {
        // failType puts its text between quotes, so this text closes the quote early and opens
        // another: the message ends "of type 'int' of 'value'".
        if (!type.nullable && type.name != u"Null")
            failType(context, value, type.text() + QStringLiteral("' of 'value"));
        return;
    }
    static const QStringList checked = {QStringLiteral("int"),
                                        QStringLiteral("double"),
                                        QStringLiteral("num"),
                                        QStringLiteral("String"),
                                        QStringLiteral("bool"),
                                        QStringLiteral("List"),
                                        QStringLiteral("Map"),
                                        QStringLiteral("Set")};
    // An int going into a `List<num>` reaches this line, since the shortcuts at the top match
    // exact names, and passes as a subtype. A String going into a `List<int>` fails here.
    if (checked.contains(type.name) && !isSubtype(value.runtimeType(), type))
        failType(context, value, type.text() + QStringLiteral("' of 'value"));
}

// A set is a MapValue whose keys are the elements, so its key type is the element type. For a
// value that is neither a list nor a set the default type comes back, and callers leave it to
// elementsOf to reject the value.
RuntimeType elementTypeOf(const Value &iterable)
{
    if (const ListValue *list = iterable.list())
        return list->element;
    if (const MapValue *set = iterable.set())
        return set->key;
    return {};
}

Value listOf(std::vector<Value> items, RuntimeType element = {})
{
    return makeList(std::move(items), std::move(element));
}

// Dart has no truthy values: a test function that answers null or 1 gives a TypeError and is not
// taken as false or true.
bool truthOf(LibraryContext &context, const Value &value)
{
    if (value.kind != Kind::Bool)
        failType(context, value, QStringLiteral("bool"));
    return value.boolValue;
}

// Iterable members.

Value length(LibraryContext &, const Value &self, const Arguments &)
{
    // Whatever is not a list is taken for a set without a test, so `self` must be one of the two.
    return Value::ofInt(self.list() ? std::int64_t(self.list()->items.size())
                                    : std::int64_t(self.set()->entries.size()));
}

Value isEmpty(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(length(context, self, arguments).intValue == 0);
}

Value isNotEmpty(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return Value::ofBool(length(context, self, arguments).intValue != 0);
}

Value first(LibraryContext &context, const Value &self, const Arguments &)
{
    // A list is read in place, which avoids copying all its items to return one of them. A set
    // takes the longer way through elementsOf's copy.
    if (const ListValue *list = self.list()) {
        if (list->items.empty())
            context.fail("StateError", noElement);
        return list->items.front();
    }
    const std::vector<Value> items = elementsOf(context, self);
    if (items.empty())
        context.fail("StateError", noElement);
    return items.front();
}

Value last(LibraryContext &context, const Value &self, const Arguments &)
{
    // As in `first`, the emptiness test must come before the read: back() of an empty container is
    // undefined.
    if (const ListValue *list = self.list()) {
        if (list->items.empty())
            context.fail("StateError", noElement);
        return list->items.back();
    }
    const std::vector<Value> items = elementsOf(context, self);
    if (items.empty())
        context.fail("StateError", noElement);
    return items.back();
}

// [7] gives 7, while [] and [7, 8] both fail, each with its own message.
Value single(LibraryContext &context, const Value &self, const Arguments &)
{
    const std::vector<Value> items = elementsOf(context, self);
    if (items.empty())
        context.fail("StateError", noElement);
    if (items.size() > 1)
        context.fail("StateError", QStringLiteral("Too many elements"));
    return items.front();
}

// Dart 3's null-giving forms of first, last and single.
Value firstOrNull(LibraryContext &context, const Value &self, const Arguments &)
{
    // A null result does not prove the collection empty: the first element may itself be null.
    const std::vector<Value> items = elementsOf(context, self);
    return items.empty() ? Value::null() : items.front();
}

Value lastOrNull(LibraryContext &context, const Value &self, const Arguments &)
{
    const std::vector<Value> items = elementsOf(context, self);
    return items.empty() ? Value::null() : items.back();
}

Value singleOrNull(LibraryContext &context, const Value &self, const Arguments &)
{
    const std::vector<Value> items = elementsOf(context, self);
    // One null answers two cases, no element and more than one, where `single` throws a different
    // message for each.
    return items.size() == 1 ? items.front() : Value::null();
}

// Reverses a copy, so `self` keeps its order and later changes to it do not show in the result.
Value reversed(LibraryContext &context, const Value &self, const Arguments &)
{
    std::vector<Value> items = elementsOf(context, self);
    std::reverse(items.begin(), items.end());
    return listOf(std::move(items), elementTypeOf(self));
}

Value contains(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // A set answers by lookup instead of a walk. The const_cast is there because `find` is not a
    // const member.
    if (const MapValue *set = self.set())
        return Value::ofBool(const_cast<MapValue *>(set)->find(arguments[0]) != nullptr);
    // elementsOf returns its own vector, so a program `==` run by dartEquals may change the list
    // while the loop goes on over the old elements.
    for (const Value &item : elementsOf(context, self)) {
        if (dartEquals(item, arguments[0]))
            return Value::ofBool(true);
    }
    return Value::ofBool(false);
}

// Works by position on sets too, which is why it goes through elementsOf instead of reading list
// storage.
Value elementAt(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::vector<Value> items = elementsOf(context, self);
    const std::int64_t index = intArgument(context, arguments[0], "index");
    // Compared as signed numbers and tested for negatives: converted to size_t first, -1 would
    // become a huge index.
    if (index < 0 || index >= std::int64_t(items.size()))
        failIndex(context, index, items.size());
    return items[std::size_t(index)];
}

// Calls the function once per element, in order. The loop runs over elementsOf's copy, so a
// function that adds to the same list does not lengthen the loop. The result gets the default
// element type, because the function's results need not share the source's type.
Value map(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &function = functionArgument(context, arguments[0], "toElement");
    std::vector<Value> result;
    for (const Value &item : elementsOf(context, self))
        result.push_back(context.call(function, {item}));
    return listOf(std::move(result));
}

// Keeps elements in their order and carries the source's element type over, since what passes the
// test was already in the source.
Value where(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    std::vector<Value> result;
    for (const Value &item : elementsOf(context, self)) {
        if (truthOf(context, context.call(test, {item})))
            result.push_back(item);
    }
    return listOf(std::move(result), elementTypeOf(self));
}

// Without a type argument at the call there is nothing to test against, so all elements are kept
// and the result has the default element type.
Value whereType(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Node *type = arguments.typeArgument();
    std::vector<Value> result;
    for (const Value &item : elementsOf(context, self)) {
        if (!type || context.isOfType(item, type))
            result.push_back(item);
    }
    return listOf(std::move(result), type ? context.runtimeTypeOf(type) : RuntimeType{});
}

// Each call must give a list or a set, whose elements are joined on one level: a function giving
// [n, n] turns [1, 2] into [1, 1, 2, 2]. Any other result is a TypeError from elementsOf.
Value expand(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &function = functionArgument(context, arguments[0], "toElements");
    std::vector<Value> result;
    for (const Value &item : elementsOf(context, self)) {
        const std::vector<Value> inner = elementsOf(context, context.call(function, {item}));
        // The cap is tested before the insert, so an oversized result ends the run before the
        // memory for it is taken.
        context.checkCollectionSize(result.size() + inner.size());
        result.insert(result.end(), inner.begin(), inner.end());
    }
    return listOf(std::move(result));
}

// The running value is the first argument of `combine` and the element the second: starting from
// 10 and adding, [1, 2] goes through 11 to 13. An empty collection gives the starting value back
// with no call.
Value fold(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    Value value = arguments[0];
    const Value &combine = functionArgument(context, arguments[1], "combine");
    for (const Value &item : elementsOf(context, self))
        value = context.call(combine, {value, item});
    return value;
}

// The first element is the starting value, so an empty collection has no answer and fails, unlike
// `fold`. A single element comes back without a call to `combine`.
Value reduce(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &combine = functionArgument(context, arguments[0], "combine");
    const std::vector<Value> items = elementsOf(context, self);
    if (items.empty())
        context.fail("StateError", noElement);
    Value value = items.front();
    // Starts at 1 because element 0 is already in `value`.
    for (std::size_t i = 1; i < items.size(); ++i)
        value = context.call(combine, {value, items[i]});
    return value;
}

// Stops at the first element that passes, so the test is not called for those after it. An empty
// collection gives false.
Value any(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    for (const Value &item : elementsOf(context, self)) {
        if (truthOf(context, context.call(test, {item})))
            return Value::ofBool(true);
    }
    return Value::ofBool(false);
}

// Stops at the first element that fails the test. An empty collection gives true, as no element
// fails.
Value every(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    for (const Value &item : elementsOf(context, self)) {
        if (!truthOf(context, context.call(test, {item})))
            return Value::ofBool(false);
    }
    return Value::ofBool(true);
}

// What the action returns is dropped, whatever its kind; an error it throws ends the loop.
Value forEach(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &action = functionArgument(context, arguments[0], "action");
    for (const Value &item : elementsOf(context, self))
        context.call(action, {item});
    return Value::null();
}

// The first (or last) element that passes the test, else `orElse()`, else "No element".
Value findWhere(LibraryContext &context,
                const Value &self,
                const Arguments &arguments,
                bool fromEnd)
{
    // The test is checked to be a function before any element is read, so a wrong argument fails
    // for an empty collection too.
    const Value &test = functionArgument(context, arguments[0], "test");
    std::vector<Value> items = elementsOf(context, self);
    // Reversing the copy makes the last match the first one met, so `lastWhere` calls the test
    // from the end and stops at the first hit: in [1, 4, 6, 3] with n > 3 it tests 3, then 6, and
    // returns 6.
    if (fromEnd)
        std::reverse(items.begin(), items.end());
    for (const Value &item : items) {
        if (truthOf(context, context.call(test, {item})))
            return item;
    }
    // An `orElse` passed as null counts as not given. Its result is returned as it is, without a
    // check against the element type.
    if (const Value *orElse = arguments.namedArgument(u"orElse"); orElse && !orElse->isNull())
        return context.call(*orElse, {});
    context.fail("StateError", noElement);
}

Value firstWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return findWhere(context, self, arguments, false);
}

Value lastWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return findWhere(context, self, arguments, true);
}

Value singleWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    // An optional and not a null Value, because a matching element may itself be null and must
    // still count as found.
    std::optional<Value> found;
    for (const Value &item : elementsOf(context, self)) {
        if (!truthOf(context, context.call(test, {item})))
            continue;
        // The walk goes on after a match to look for a second one, and a second one fails even
        // when `orElse` is given: [1, 3, 4] with n > 2 finds 3, then fails at 4.
        if (found)
            context.fail("StateError", QStringLiteral("Too many elements"));
        found = item;
    }
    if (found)
        return *found;
    if (const Value *orElse = arguments.namedArgument(u"orElse"); orElse && !orElse->isNull())
        return context.call(*orElse, {});
    context.fail("StateError", noElement);
}

Value take(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    std::vector<Value> items = elementsOf(context, self);
    // With the largest int as upper bound a negative count is the one value out of range.
    const std::int64_t count =
        rangeArgument(context, arguments[0], "count", 0, std::numeric_limits<std::int64_t>::max());
    // A count past the end keeps everything: take(5) of three elements gives all three. The count
    // is known not to be negative here, so the unsigned comparison is exact.
    if (std::uint64_t(count) < items.size())
        items.resize(std::size_t(count));
    return listOf(std::move(items), elementTypeOf(self));
}

Value skip(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    std::vector<Value> items = elementsOf(context, self);
    const std::int64_t count =
        rangeArgument(context, arguments[0], "count", 0, std::numeric_limits<std::int64_t>::max());
    // The count is cut to the size before it becomes an iterator offset, as an offset past the end
    // would be undefined: skip(5) of three elements erases min(5, 3) = 3 and gives an empty list.
    items.erase(items.begin(),
                items.begin()
                    + std::ptrdiff_t(std::min<std::uint64_t>(std::uint64_t(count), items.size())));
    return listOf(std::move(items), elementTypeOf(self));
}

// Ends at the first element that fails, even if later ones would pass: [1, 5, 2] with n < 3 gives
// [1], where `where` would give [1, 2].
Value takeWhile(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    std::vector<Value> result;
    for (const Value &item : elementsOf(context, self)) {
        if (!truthOf(context, context.call(test, {item})))
            break;
        result.push_back(item);
    }
    return listOf(std::move(result), elementTypeOf(self));
}

Value skipWhile(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    std::vector<Value> result;
    bool skipping = true;
    for (const Value &item : elementsOf(context, self)) {
        // Once one element has failed the test, `skipping` is false and the test is not called
        // again, so later elements are kept even if they would pass: [1, 5, 2] with n < 3 gives
        // [5, 2].
        if (skipping && truthOf(context, context.call(test, {item})))
            continue;
        skipping = false;
        result.push_back(item);
    }
    return listOf(std::move(result), elementTypeOf(self));
}

// Has two ways to the same text: a single sized buffer for a list of nothing but strings, and a
// growing text for all the rest, where each element's `toString` may run program code. A separator
// that is missing or null is the empty text.
Value join(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    QString separator;
    if (arguments.size() > 0 && !arguments[0].isNull()) {
        if (arguments[0].kind != Kind::String)
            failType(context, arguments[0], QStringLiteral("String"));
        separator = arguments[0].string();
    }
    // A list of texts, whose joining runs no program code, is joined into one buffer of the
    // whole size when that fits the cap.
    if (ListValue *list = self.list(); list && list->items.general()) {
        const std::vector<Value> &items = *list->items.general();
        qsizetype size = 0;
        bool texts = true;
        for (const Value &item : items) {
            if (item.kind != Kind::String) {
                texts = false;
                break;
            }
            size += item.string().size();
        }
        // One separator fewer than there are items: "ab", "c" and "def" joined with ", " take 6 +
        // 2 * 2 = 10 units. The empty list is set apart because size() - 1 is unsigned and would
        // wrap round.
        size += items.empty() ? 0 : separator.size() * qsizetype(items.size() - 1);
        // A UTF-16 unit is two bytes, hence the factor. A text over the cap is not refused here
        // but falls through to the loop below, which reports it.
        if (texts && size * 2 <= context.limits().maxStringBytes) {
            QString text;
            text.reserve(size);
            if (size == 0) {
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (i > 0)
                        text += separator;
                    text += items[i].string();
                }
                return Value::ofString(std::move(text));
            }
            // Each piece copied into the text of the whole size, made once.
            text.resize(size);
            // `out` moves on by what each copy wrote, so the pieces must add up to exactly the
            // size counted above. Both loops read the same items with no program code between
            // them, which keeps the count true.
            QChar *out = text.data();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    out = std::copy_n(separator.constData(), separator.size(), out);
                const QString &piece = items[i].string();
                out = std::copy_n(piece.constData(), piece.size(), out);
            }
            return Value::ofString(std::move(text));
        }
    }
    QString text;
    bool firstItem = true;
    for (const Value &item : elementsOf(context, self)) {
        // The first item is told by a flag and not by an empty `text`, since the first item's own
        // text may be empty and still needs a separator after it.
        if (!firstItem)
            text += separator;
        firstItem = false;
        text += context.textOf(item);
        // Tested after each item, so the text stops growing soon after it passes the cap;
        // context.string then ends the run.
        if (text.size() * 2 > context.limits().maxStringBytes)
            return context.string(std::move(text));
    }
    return Value::ofString(std::move(text));
}

// The result has its own elements: adding to it leaves the source as it was. The element type is
// carried over.
Value toList(LibraryContext &context, const Value &self, const Arguments &)
{
    return listOf(elementsOf(context, self), elementTypeOf(self));
}

Value toSet(LibraryContext &context, const Value &self, const Arguments &)
{
    Value set = makeSet(elementTypeOf(self));
    // Elements become the keys, with null as the value of each entry; equal elements share one
    // entry.
    for (const Value &item : elementsOf(context, self))
        set.set()->set(item, Value::null());
    return set;
}

Value followedBy(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    std::vector<Value> items = elementsOf(context, self);
    const std::vector<Value> more = elementsOf(context, arguments[0]);
    // Both parts are counted before they are joined. The result is typed after the first
    // collection, not after `arguments[0]`.
    context.checkCollectionSize(items.size() + more.size());
    items.insert(items.end(), more.begin(), more.end());
    return listOf(std::move(items), elementTypeOf(self));
}

// List members.

ListValue &listOfSelf(const Value &self)
{
    // The const of `self` covers the value and not the list behind it, so the mutating members
    // write through this reference. The pointer is not tested: a function using it belongs in a
    // "List" row.
    return *self.list();
}

Value add(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    addToList(context, listOfSelf(self), arguments[0]);
    return Value::null();
}

Value addAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    ListValue &list = listOfSelf(self);
    // Taken as a separate vector before the list is touched, so `list.addAll(list)` doubles the
    // list and does not chase its own growing end.
    const std::vector<Value> items = elementsOf(context, arguments[0]);
    // All the elements are checked before any is inserted: one of a wrong type leaves the list
    // unchanged.
    for (const Value &item : items)
        checkElement(context, list.element, item);
    context.checkCollectionSize(list.items.size() + items.size());
    list.items.insert(list.items.size(), items);
    return Value::null();
}

Value insert(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    ListValue &list = listOfSelf(self);
    // The size itself is a valid index and means the end, so a list of three takes 0 to 3.
    const std::int64_t index =
        rangeArgument(context, arguments[0], "index", 0, std::int64_t(list.items.size()));
    checkElement(context, list.element, arguments[1]);
    context.checkCollectionSize(list.items.size() + 1);
    list.items.insert(std::size_t(index), {arguments[1]});
    return Value::null();
}

Value insertAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    ListValue &list = listOfSelf(self);
    const std::int64_t index =
        rangeArgument(context, arguments[0], "index", 0, std::int64_t(list.items.size()));
    // Copied first, as in `addAll`, so a list can be inserted into itself. The type and size
    // checks also come before the insert, so a failure changes nothing.
    const std::vector<Value> items = elementsOf(context, arguments[1]);
    for (const Value &item : items)
        checkElement(context, list.element, item);
    context.checkCollectionSize(list.items.size() + items.size());
    list.items.insert(std::size_t(index), items);
    return Value::null();
}

// A class's own == may run program code that changes the list: the search walks a copy.
std::optional<std::size_t>
firstEqual(const std::vector<Value> &items, std::size_t from, const Value &wanted)
{
    // A `from` at or past the end finds nothing, as the loop does not start.
    for (std::size_t i = from; i < items.size(); ++i) {
        if (dartEquals(items[i], wanted))
            return i;
    }
    return std::nullopt;
}

Value remove(LibraryContext &, const Value &self, const Arguments &arguments)
{
    const std::vector<Value> items = listOfSelf(self).items.values();
    const std::optional<std::size_t> found = firstEqual(items, 0, arguments[0]);
    // The list is looked at again after the search, and the index is tested against its present
    // size, because a program `==` may have shortened it. Without that test the erase could run
    // past the end.
    auto &live = listOfSelf(self).items;
    if (!found || *found >= live.size())
        return Value::ofBool(false);
    live.erase(*found, *found + 1);
    return Value::ofBool(true);
}

Value removeAt(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    auto &items = listOfSelf(self).items;
    const std::int64_t index = intArgument(context, arguments[0], "index");
    if (index < 0 || index >= std::int64_t(items.size()))
        failIndex(context, index, items.size());
    // Taken out before the erase, which destroys the element in its place.
    Value removed = items.at(std::size_t(index));
    items.erase(std::size_t(index), std::size_t(index) + 1);
    return removed;
}

Value removeLast(LibraryContext &context, const Value &self, const Arguments &)
{
    auto &items = listOfSelf(self).items;
    // Tested here because back() and pop_back() need an element to work on.
    if (items.empty())
        context.fail("RangeError", QStringLiteral("Value not in range: -1"));
    Value removed = items.back();
    items.pop_back();
    return removed;
}

Value removeRange(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    auto &items = listOfSelf(self).items;
    const std::int64_t start =
        rangeArgument(context, arguments[0], "start", 0, std::int64_t(items.size()));
    // `start` is the lower bound for `end`, so the two cannot cross: in a list of five, start 2
    // allows end 2 to 5. The element at `end` stays, and equal bounds remove nothing.
    const std::int64_t end =
        rangeArgument(context, arguments[1], "end", start, std::int64_t(items.size()));
    items.erase(std::size_t(start), std::size_t(end));
    return Value::null();
}

// Keeps the elements whose test answers `keep`; a throwing test leaves the list as it was.
void filterInPlace(LibraryContext &context, const Value &self, const Value &test, bool keep)
{
    // The kept elements are gathered apart and put in place after the last test has run. A change
    // the test itself makes to the collection is therefore overwritten by the result.
    std::vector<Value> kept;
    for (const Value &item : elementsOf(context, self)) {
        if (truthOf(context, context.call(test, {item})) == keep)
            kept.push_back(item);
    }
    if (ListValue *list = self.list()) {
        list->items.assign(std::move(kept));
        return;
    }
    // The set object stays and its contents are exchanged. A second MapValue is filled so that
    // `entries` and `positions` are built together; both have to be moved over, or lookups would
    // work from the old positions.
    MapValue &set = *self.set();
    MapValue rebuilt;
    rebuilt.key = set.key;
    for (const Value &item : kept)
        rebuilt.set(item, Value::null());
    set.entries = std::move(rebuilt.entries);
    set.positions = std::move(rebuilt.positions);
}

// Elements that pass the test are the ones to drop, so those answering false are kept;
// `retainWhere` is the same pass with true.
Value removeWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    filterInPlace(context, self, functionArgument(context, arguments[0], "test"), false);
    return Value::null();
}

Value retainWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    filterInPlace(context, self, functionArgument(context, arguments[0], "test"), true);
    return Value::null();
}

Value clear(LibraryContext &, const Value &self, const Arguments &)
{
    if (ListValue *list = self.list()) {
        list->items.clear();
    } else {
        // Entries and positions describe the same elements, so both are cleared together.
        self.set()->entries.clear();
        self.set()->positions.clear();
    }
    return Value::null();
}

Value indexOf(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::vector<Value> items = listOfSelf(self).items.values();
    std::int64_t start = arguments.size() > 1 ? intArgument(context, arguments[1], "start") : 0;
    // A negative start counts as 0, and one past the end gives -1. For [4, 7, 4], looking for 4
    // from 1 gives 2.
    const std::optional<std::size_t> found =
        firstEqual(items, std::size_t(std::max<std::int64_t>(start, 0)), arguments[0]);
    return Value::ofInt(found ? std::int64_t(*found) : -1);
}

Value lastIndexOf(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const std::vector<Value> items = listOfSelf(self).items.values();
    std::int64_t start = arguments.size() > 1 && !arguments[1].isNull()
                             ? intArgument(context, arguments[1], "start")
                             : std::int64_t(items.size()) - 1;
    // The search runs down from the start, cut to the last index: in [4, 7, 4] a start of 9
    // becomes 2. The empty list begins at -1, as does a negative start below it, so the loop does
    // not run and the answer is -1. The counter is signed so that it can pass below 0.
    for (std::int64_t i = std::min<std::int64_t>(start, std::int64_t(items.size()) - 1); i >= 0;
         --i) {
        if (dartEquals(items[std::size_t(i)], arguments[0]))
            return Value::ofInt(i);
    }
    return Value::ofInt(-1);
}

Value indexWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    // Walks a copy, so a test that changes the list does not affect the indices visited; the index
    // returned belongs to the list as it was at the call.
    const std::vector<Value> items = listOfSelf(self).items.values();
    std::int64_t start = arguments.size() > 1 ? intArgument(context, arguments[1], "start") : 0;
    for (std::size_t i = std::size_t(std::max<std::int64_t>(start, 0)); i < items.size(); ++i) {
        if (truthOf(context, context.call(test, {items[i]})))
            return Value::ofInt(std::int64_t(i));
    }
    return Value::ofInt(-1);
}

Value lastIndexWhere(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Value &test = functionArgument(context, arguments[0], "test");
    const std::vector<Value> items = listOfSelf(self).items.values();
    // Signed on purpose: an unsigned counter would never fall below 0, and an empty list starts
    // this loop at -1.
    for (std::int64_t i = std::int64_t(items.size()) - 1; i >= 0; --i) {
        if (truthOf(context, context.call(test, {items[std::size_t(i)]})))
            return Value::ofInt(i);
    }
    return Value::ofInt(-1);
}

Value sublist(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const ListValue &list = listOfSelf(self);
    const auto size = std::int64_t(list.items.size());
    const std::int64_t start = rangeArgument(context, arguments[0], "start", 0, size);
    // `end` is exclusive and, when missing or null, is the size. For [a, b, c, d], start 1 and end
    // 3 give [b, c]; start 4 gives an empty list.
    const std::int64_t end =
        arguments[1].isNull() ? size : rangeArgument(context, arguments[1], "end", start, size);
    std::vector<Value> items;
    items.reserve(std::size_t(end - start));
    for (std::int64_t i = start; i < end; ++i)
        items.push_back(list.items.at(std::size_t(i)));
    return listOf(std::move(items), list.element);
}

Value getRange(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // Ranges are made eagerly like the other results, so this is the same copy that `sublist`
    // gives.
    return sublist(context, self, arguments);
}

// A merge sort: stable, and sound whatever the comparator answers.
void mergeSort(LibraryContext &context,
               std::vector<Value> &items,
               std::vector<Value> &buffer,
               std::size_t begin,
               std::size_t end,
               const std::function<bool(const Value &, const Value &)> &before)
{
    // Ranges of none or one are sorted already and end the recursion.
    if (end - begin < 2)
        return;
    // Asked once per range of two or more elements, so a long sort can be stopped even when its
    // comparisons run no program code.
    context.checkAbort();
    const std::size_t middle = begin + (end - begin) / 2;
    // Both halves are sorted before the merge: [3, 1, 2] splits into [3] and [1, 2], and merging
    // takes 1, 2, then 3. `buffer` must be as long as `items`, as each range is merged at its own
    // positions.
    mergeSort(context, items, buffer, begin, middle, before);
    mergeSort(context, items, buffer, middle, end, before);
    std::size_t left = begin;
    std::size_t right = middle;
    std::size_t out = begin;
    while (left < middle && right < end)
        buffer[out++] = before(items[right], items[left]) ? items[right++] : items[left++];
    while (left < middle)
        buffer[out++] = items[left++];
    while (right < end)
        buffer[out++] = items[right++];
    // Copied back because the merge one level up reads `items`, not `buffer`.
    std::copy(buffer.begin() + std::ptrdiff_t(begin),
              buffer.begin() + std::ptrdiff_t(end),
              items.begin() + std::ptrdiff_t(begin));
}

Value sort(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    ListValue &list = listOfSelf(self);
    const Value compare = arguments[0];
    // Both comparators capture locals by reference, so `before` must not outlive this call.
    std::function<bool(const Value &, const Value &)> before;
    if (compare.isNull()) {
        before = [&](const Value &a, const Value &b) { return compareValues(context, a, b) < 0; };
    } else {
        // Called for its check: a `compare` that is not a function fails here, even for a list too
        // short to need a comparison.
        functionArgument(context, compare, "compare");
        before = [&](const Value &a, const Value &b) {
            const Value order = context.call(compare, {a, b});
            // The answer must be an int, as Dart's comparators give; a bool or a double is a
            // TypeError. Negative means `a` goes before `b`, while zero and positive both count as
            // not before.
            if (order.kind != Kind::Int)
                failType(context, order, QStringLiteral("int"));
            return order.intValue < 0;
        };
    }
    // Numbers in natural order, the common case, sort in place: no comparison can throw.
    if (std::vector<Scalar> *scalars = list.items.scalars(); scalars && compare.isNull()) {
        const bool numbers = std::all_of(scalars->begin(), scalars->end(), [](const Scalar &s) {
            return s.kind == Kind::Int || s.kind == Kind::Double;
        });
        const bool ints = std::all_of(
            scalars->begin(), scalars->end(), [](const Scalar &s) { return s.kind == Kind::Int; });
        // Equal ints cannot be told apart, so std::sort, which does not keep the order of equals,
        // is enough here. An empty scalar list also ends here, since all_of is true for it.
        if (ints) {
            std::sort(scalars->begin(), scalars->end(), [](const Scalar &a, const Scalar &b) {
                return a.intValue < b.intValue;
            });
            return Value::null();
        }
        // Where doubles are present, elements may compare equal and still differ in kind, so this
        // sort is the stable one. Scalars of another kind, such as booleans, go on to the merge
        // sort.
        if (numbers) {
            std::stable_sort(
                scalars->begin(), scalars->end(), [&](const Scalar &a, const Scalar &b) {
                    return compareValues(context, a.value(), b.value()) < 0;
                });
            return Value::null();
        }
    }
    // Sorted on a copy, so that a comparator that throws leaves the list as it was.
    std::vector<Value> items = list.items.values();
    std::vector<Value> buffer(items.size());
    mergeSort(context, items, buffer, 0, items.size(), before);
    // Replaces the whole contents, so what a comparator did to the list during the sort is
    // overwritten.
    list.items.assign(std::move(items));
    return Value::null();
}

Value asMap(LibraryContext &, const Value &self, const Arguments &)
{
    const ListValue &list = listOfSelf(self);
    // Filled from the list as it is now, with the positions as keys: ['a', 'b'] gives {0: 'a', 1:
    // 'b'}.
    Value map = makeMap(typeNamed(u"int"), list.element);
    for (std::size_t i = 0; i < list.items.size(); ++i)
        map.map()->set(Value::ofInt(std::int64_t(i)), list.items.at(i));
    return map;
}

Value plus(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The right side must be a list; a set is refused, unlike in `followedBy`. The left list's
    // element type names what was expected and types the result.
    if (!arguments[0].list())
        failType(context,
                 arguments[0],
                 QStringLiteral("List<") + listOfSelf(self).element.text() + u'>');
    std::vector<Value> items = listOfSelf(self).items.values();
    const std::vector<Value> more = arguments[0].list()->items.values();
    context.checkCollectionSize(items.size() + more.size());
    items.insert(items.end(), more.begin(), more.end());
    return listOf(std::move(items), listOfSelf(self).element);
}

// Set members.

MapValue &setOfSelf(const Value &self)
{
    // As for listOfSelf, the pointer is not tested, so functions using it belong in "Set" rows.
    return *self.set();
}

Value setAdd(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    MapValue &set = setOfSelf(self);
    checkElement(context, set.key, arguments[0]);
    // Looked up first because the answer tells whether the set changed, and because an element
    // already there needs no room under the cap.
    if (set.find(arguments[0]))
        return Value::ofBool(false);
    context.checkCollectionSize(set.entries.size() + 1);
    set.set(arguments[0], Value::null());
    return Value::ofBool(true);
}

Value setAddAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    MapValue &set = setOfSelf(self);
    // Runs over a copy, so `set.addAll(set)` ends. Elements are checked and added one at a time:
    // those before a failing element are already in the set.
    for (const Value &item : elementsOf(context, arguments[0])) {
        checkElement(context, set.key, item);
        if (!set.find(item))
            context.checkCollectionSize(set.entries.size() + 1);
        set.set(item, Value::null());
    }
    return Value::null();
}

Value setRemove(LibraryContext &, const Value &self, const Arguments &arguments)
{
    MapValue &set = setOfSelf(self);
    const auto *entry = set.find(arguments[0]);
    if (!entry)
        return Value::ofBool(false);
    // `find` gives a pointer into `entries`, so its distance from the start is the index
    // eraseEntry needs. The pointer must be used before anything changes the set.
    eraseEntry(set, std::size_t(entry - set.entries.data()));
    return Value::ofBool(true);
}

// Stops at the first missing element. An empty argument gives true.
Value setContainsAll(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    MapValue &set = setOfSelf(self);
    for (const Value &item : elementsOf(context, arguments[0])) {
        if (!set.find(item))
            return Value::ofBool(false);
    }
    return Value::ofBool(true);
}

// The elements of this set that are (or are not) in `other`, in this set's order.
Value setFilter(LibraryContext &context, const Value &self, const Value &other, bool inOther)
{
    // `other` may be a list as well; turning it into a set makes each test a lookup instead of a
    // walk. toSet does not read its arguments, so empty ones will do.
    Value lookup = toSet(context, other, {{}, {}, nullptr});
    Value result = makeSet(setOfSelf(self).key);
    // Walks a copy of the entries, so a change to this set during the lookups does not disturb the
    // loop.
    for (const auto &entry : std::vector(setOfSelf(self).entries)) {
        // One comparison serves both callers: for {1, 2, 3} and {2, 4}, `inOther` true keeps 2 and
        // false keeps 1 and 3.
        if ((lookup.set()->find(entry.first) != nullptr) == inOther)
            result.set()->set(entry.first, Value::null());
    }
    return result;
}

Value setIntersection(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return setFilter(context, self, arguments[0], true);
}

Value setDifference(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    return setFilter(context, self, arguments[0], false);
}

Value setUnion(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // Starts from a copy of this set, so neither operand changes and the result has this set's
    // element type. The argument is added afterwards, with the cap tested for new elements.
    Value result = toSet(context, self, arguments);
    for (const Value &item : elementsOf(context, arguments[0])) {
        if (!result.set()->find(item))
            context.checkCollectionSize(result.set()->entries.size() + 1);
        result.set()->set(item, Value::null());
    }
    return result;
}

// Constructors.

RuntimeType typeArgumentOf(LibraryContext &context, const Arguments &arguments)
{
    const Node *type = arguments.typeArgument();
    return type ? context.runtimeTypeOf(type) : RuntimeType{};
}

Value listFilled(LibraryContext &context, const Arguments &arguments)
{
    const std::int64_t length = intArgument(context, arguments[0], "length");
    // Tested before the conversion to size_t below, where -1 would turn into a huge size.
    if (length < 0)
        failRange(context, "length", length, 0, std::numeric_limits<std::int64_t>::max());
    // Comes before the vector is made, so a length beyond the cap ends the run without taking the
    // memory.
    context.checkCollectionSize(std::size_t(length));
    RuntimeType element = typeArgumentOf(context, arguments);
    // With no type argument the fill value gives the type: `List.filled(3, 0)` becomes a list of
    // int.
    if (!arguments.typeArgument())
        element = arguments[1].runtimeType();
    return listOf(std::vector<Value>(std::size_t(length), arguments[1]), std::move(element));
}

Value listGenerate(LibraryContext &context, const Arguments &arguments)
{
    const std::int64_t length = intArgument(context, arguments[0], "length");
    if (length < 0)
        failRange(context, "length", length, 0, std::numeric_limits<std::int64_t>::max());
    context.checkCollectionSize(std::size_t(length));
    // The generator is called with 0 up to length - 1, in order: length 3 and a generator giving i
    // * i make [0, 1, 4].
    const Value &generator = functionArgument(context, arguments[1], "generator");
    std::vector<Value> items;
    for (std::int64_t i = 0; i < length; ++i)
        items.push_back(context.call(generator, {Value::ofInt(i)}));
    return listOf(std::move(items), typeArgumentOf(context, arguments));
}

Value listFrom(LibraryContext &context, const Arguments &arguments)
{
    // An explicit type argument wins over the source's type and is what the elements are checked
    // against: `List<int>.from` on a dynamic list holding a String gives a TypeError.
    RuntimeType element =
        arguments.typeArgument() ? typeArgumentOf(context, arguments) : elementTypeOf(arguments[0]);
    std::vector<Value> items = elementsOf(context, arguments[0]);
    for (const Value &item : items)
        checkElement(context, element, item);
    return listOf(std::move(items), std::move(element));
}

Value listEmpty(LibraryContext &context, const Arguments &arguments)
{
    return listOf({}, typeArgumentOf(context, arguments));
}

Value setFrom(LibraryContext &context, const Arguments &arguments)
{
    // The type is chosen as in `listFrom`. The set is returned after all elements have passed, so
    // a failing one leaves no partly filled set behind.
    RuntimeType element =
        arguments.typeArgument() ? typeArgumentOf(context, arguments) : elementTypeOf(arguments[0]);
    Value set = makeSet(element);
    for (const Value &item : elementsOf(context, arguments[0])) {
        checkElement(context, element, item);
        set.set()->set(item, Value::null());
    }
    return set;
}

// `cast<T>()`: a copy typed T, whose elements are checked now rather than at each read.
Value cast(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    const Node *type = arguments.typeArgument();
    // With no type to check against, the same collection comes back and not a copy.
    if (!type)
        return self;
    std::vector<Value> items = elementsOf(context, self);
    // isOfType is the test behind `is`, so the program's own classes are checked here too, which
    // checkElement does not do.
    for (const Value &item : items) {
        if (!context.isOfType(item, type))
            failType(context,
                     item,
                     context.runtimeTypeOf(type).text() + QStringLiteral("' in type cast"));
    }
    // The result stays the kind of collection it was: a set gives a set, a list a list.
    if (self.set()) {
        Value set = makeSet(context.runtimeTypeOf(type));
        for (const Value &item : items)
            set.set()->set(item, Value::null());
        return set;
    }
    return listOf(std::move(items), context.runtimeTypeOf(type));
}

Value newSet(LibraryContext &context, const Arguments &arguments)
{
    return makeSet(typeArgumentOf(context, arguments));
}

} // namespace
} // namespace collections

// Type first, then cap, then the append: a refused element leaves the list as it was.
void addToList(LibraryContext &context, ListValue &list, Value element)
{
    collections::checkElement(context, list.element, element);
    context.checkCollectionSize(list.items.size() + 1);
    list.items.push_back(std::move(element));
}

LibraryRows iterableRows()
{
    using namespace collections;
    // The owner has to fit what the function reads. "Iterable" rows serve lists and sets, so their
    // functions handle both; "List" and "Set" rows use the list or set pointer untested. `add`,
    // `addAll` and `remove` therefore have one row for each owner. The designated initializers
    // must keep the order of the fields in LibraryRows.
    return {
        .methods = {{u"Iterable", u"contains", contains},
                    {u"Iterable", u"elementAt", elementAt},
                    {u"Iterable", u"map", map},
                    {u"Iterable", u"where", where},
                    {u"Iterable", u"whereType", whereType},
                    {u"Iterable", u"expand", expand},
                    {u"Iterable", u"fold", fold},
                    {u"Iterable", u"reduce", reduce},
                    {u"Iterable", u"any", any},
                    {u"Iterable", u"every", every},
                    {u"Iterable", u"forEach", forEach},
                    {u"Iterable", u"firstWhere", firstWhere},
                    {u"Iterable", u"lastWhere", lastWhere},
                    {u"Iterable", u"singleWhere", singleWhere},
                    {u"Iterable", u"take", take},
                    {u"Iterable", u"skip", skip},
                    {u"Iterable", u"takeWhile", takeWhile},
                    {u"Iterable", u"skipWhile", skipWhile},
                    {u"Iterable", u"join", join},
                    {u"Iterable", u"toList", toList},
                    {u"Iterable", u"toSet", toSet},
                    {u"Iterable", u"followedBy", followedBy},
                    {u"Iterable", u"removeWhere", removeWhere},
                    {u"Iterable", u"retainWhere", retainWhere},
                    {u"Iterable", u"clear", clear},
                    {u"Iterable", u"cast", cast},
                    {u"List", u"add", add},
                    {u"List", u"addAll", addAll},
                    {u"List", u"insert", insert},
                    {u"List", u"insertAll", insertAll},
                    {u"List", u"remove", remove},
                    {u"List", u"removeAt", removeAt},
                    {u"List", u"removeLast", removeLast},
                    {u"List", u"removeRange", removeRange},
                    {u"List", u"indexOf", indexOf},
                    {u"List", u"lastIndexOf", lastIndexOf},
                    {u"List", u"indexWhere", indexWhere},
                    {u"List", u"lastIndexWhere", lastIndexWhere},
                    {u"List", u"sublist", sublist},
                    {u"List", u"getRange", getRange},
                    {u"List", u"sort", sort},
                    {u"List", u"asMap", asMap},
                    {u"List", u"+", plus},
                    {u"Set", u"add", setAdd},
                    {u"Set", u"addAll", setAddAll},
                    {u"Set", u"remove", setRemove},
                    {u"Set", u"containsAll", setContainsAll},
                    {u"Set", u"union", setUnion},
                    {u"Set", u"intersection", setIntersection},
                    {u"Set", u"difference", setDifference}},
        .getters = {{u"Iterable", u"length", length},
                    {u"Iterable", u"isEmpty", isEmpty},
                    {u"Iterable", u"isNotEmpty", isNotEmpty},
                    {u"Iterable", u"first", first},
                    {u"Iterable", u"last", last},
                    {u"Iterable", u"single", single},
                    {u"Iterable", u"firstOrNull", firstOrNull},
                    {u"Iterable", u"lastOrNull", lastOrNull},
                    {u"Iterable", u"singleOrNull", singleOrNull},
                    {u"List", u"reversed", reversed}},
        .functions = {{u"List.filled", listFilled},
                      {u"List.generate", listGenerate},
                      {u"List.from", listFrom},
                      {u"List.of", listFrom},
                      {u"List.unmodifiable", listFrom},
                      {u"List.empty", listEmpty},
                      {u"Set", newSet},
                      {u"Set.from", setFrom},
                      {u"Set.of", setFrom}},
        .constants = {},
    };
}

} // namespace tavrolo::interpreter::internal
