#pragma once

// The core library's native members: dart:core, dart:math, dart:convert and dart:async, as
// tables of functions over the program's values. The evaluator asks these before it reports a
// member as missing.

#include "interpreter/runtime.h"
#include "interpreter/value.h"

#include <QHash>
#include <QString>

#include <exception>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tavrolo::interpreter {

struct Node;

namespace internal {

/// What a library member needs of the run it is called in.
class LibraryContext
{
public:
    virtual ~LibraryContext() = default;
    /// Calls a function value of the program with positional arguments.
    virtual Value call(const Value &function, const std::vector<Value> &arguments) = 0;
    /// Calls a method of any value, the program's own classes' too.
    virtual Value
    callMethod(const Value &target, const QString &name, const std::vector<Value> &arguments) = 0;

    /// Throws an instance of a core error class with a message, catchable by the program.
    [[noreturn]] void fail(const char *className, const QString &message)
    {
        raise(className, message);
        // raise always throws; the compiler cannot see that through a virtual call.
        std::terminate();
    }

    /// Ends the run when its abort flag is set; members that loop call it as they go.
    virtual void checkAbort() = 0;
    /// Ends the run when a collection would outgrow the run's cap.
    virtual void checkCollectionSize(std::size_t size) = 0;
    /// Counts a collection the library made or grew against the run's memory cap.
    virtual void account(const Value &value) = 0;
    /// A string value, ending the run when it outgrows the run's cap.
    virtual Value string(QString text) = 0;
    /// Its text as `toString()` gives it, the program's own `toString` for its instances.
    virtual QString textOf(const Value &value) = 0;
    /// The value of a future, waiting for it; a failed future throws its error.
    virtual Value await(const Value &value) = 0;
    /// Whether `value` is of the declared type `type` (as `is` tests it).
    virtual bool isOfType(const Value &value, const Node *type) = 0;
    [[nodiscard]] virtual RuntimeType runtimeTypeOf(const Node *type) const = 0;
    [[nodiscard]] virtual const RunLimits &limits() const = 0;

protected:
    /// Throws the error `fail` describes.
    virtual void raise(const char *className, const QString &message) = 0;
};

/// The arguments of one call to a library member.
struct Arguments
{
    std::span<const Value> positional;
    const std::vector<std::pair<QString, Value>> &named;
    /// The call's node, for its type arguments (`whereType<int>()`); may be null.
    const Node *call = nullptr;

    [[nodiscard]] std::size_t size() const { return positional.size(); }

    /// The positional argument `index`, or null when not given.
    [[nodiscard]] const Value &operator[](std::size_t index) const;
    /// The named argument `name`, or null when not given.
    [[nodiscard]] const Value *namedArgument(QStringView name) const;
    /// The call's first type argument, or null.
    [[nodiscard]] const Node *typeArgument() const;
};

using Member = Value (*)(LibraryContext &context, const Value &self, const Arguments &arguments);
using StaticFunction = Value (*)(LibraryContext &context, const Arguments &arguments);
using Constant = Value (*)();

struct MemberRow
{
    /// The class whose values have the member: "num", "int", "String", "Iterable", "List",
    /// "Map", "DateTime", ... and "Object" for every value.
    const char16_t *owner;
    const char16_t *name;
    Member member;
};

struct FunctionRow
{
    /// A top-level name ("pow"), a class's constructor ("Duration", "DateTime.utc") or static
    /// ("int.parse").
    const char16_t *name;
    StaticFunction function;
};

struct ConstantRow
{
    const char16_t *name;
    Constant constant;
};

/// The rows one library file contributes; the dispatch gathers them once.
struct LibraryRows
{
    std::vector<MemberRow> methods;
    std::vector<MemberRow> getters;
    std::vector<FunctionRow> functions;
    std::vector<ConstantRow> constants;
};

LibraryRows objectRows();
LibraryRows numberRows();
LibraryRows mathRows();
LibraryRows stringRows();
LibraryRows iterableRows();
LibraryRows mapRows();
LibraryRows dateRows();
LibraryRows regExpRows();
LibraryRows jsonRows();
LibraryRows futureRows();

/// `list.add(element)`: the element checked against the list's element type and added.
void addToList(LibraryContext &context, ListValue &list, Value element);

/// The number of the core library's methods and getters named `name`, the same in every run;
/// -1 when no class has one of that name.
[[nodiscard]] std::int32_t libraryMemberId(QStringView name);

/// `target.name(arguments)` for a value of the core library, or none when it has no such method.
/// `member` is the name's number when it is known.
std::optional<Value> callLibraryMethod(LibraryContext &context,
                                       const Value &target,
                                       const QString &name,
                                       const Arguments &arguments,
                                       std::int32_t member = -2);
/// `target.name` for a value of the core library, or none.
std::optional<Value> libraryGetter(LibraryContext &context,
                                   const Value &target,
                                   const QString &name,
                                   std::int32_t member = -2);
/// A top-level function, constructor or static by its qualified name, or none.
std::optional<Value>
callLibraryFunction(LibraryContext &context, const QString &name, const Arguments &arguments);
/// Whether `target` has a core library method `name`, as a tear-off reads it.
[[nodiscard]] bool
hasLibraryMethod(const Value &target, const QString &name, std::int32_t member = -2);
/// Whether a top-level function, constructor or static of that qualified name exists.
[[nodiscard]] bool hasLibraryFunction(const QString &name);
/// A library constant ("pi", "double.infinity"), or none.
std::optional<Value> libraryConstant(const QString &name);
/// Dart's operators on library values that are not two numbers: durations, `List + List`.
std::optional<Value>
libraryOperator(LibraryContext &context, QStringView op, const Value &left, const Value &right);

// Shared by the library files.

/// A new list of `element` values.
Value makeList(std::vector<Value> items, RuntimeType element = {});
Value makeMap(RuntimeType key = {}, RuntimeType value = {});
Value makeSet(RuntimeType element = {});
RuntimeType typeNamed(const char16_t *name, bool nullable = false);
/// Removes the entry at `index` of a map or set, keeping the others in their order.
void eraseEntry(MapValue &map, std::size_t index);
/// Dart's `Comparable.compare` over numbers, strings, booleans, dates and durations.
int compareValues(LibraryContext &context, const Value &a, const Value &b);
/// The elements of a list or a set (a map's keys never), or a TypeError.
std::vector<Value> elementsOf(LibraryContext &context, const Value &iterable);
/// The argument as an int, or an ArgumentError naming `what`.
std::int64_t intArgument(LibraryContext &context, const Value &value, const char *what);
/// The argument as a function, or an ArgumentError naming `what`.
const Value &functionArgument(LibraryContext &context, const Value &value, const char *what);

/// One match of a pattern in a text: UTF-16 positions of the whole match and of each group
/// (-1 for a group that took no part).
struct PatternMatch
{
    std::vector<std::pair<qsizetype, qsizetype>> groups;

    [[nodiscard]] qsizetype start() const { return groups[0].first; }

    [[nodiscard]] qsizetype end() const { return groups[0].second; }
};

/// The matches of a String or RegExp `pattern` in `text` from `start`: the first one, or all
/// of them (an empty match moves on by one). Anything else is a TypeError.
std::vector<PatternMatch> findMatches(
    LibraryContext &context, const Value &pattern, const QString &text, qsizetype start, bool all);
/// A `RegExpMatch` (or a String pattern's `Match`) over `text`.
Value matchValue(const Value &pattern, const QString &text, PatternMatch match);

/// The microseconds a Duration value holds, or none.
std::optional<std::int64_t> durationMicroseconds(const Value &value);

/// A TypeError: "type 'X' is not a subtype of type 'Y'".
[[noreturn]] void failType(LibraryContext &context, const Value &value, const QString &expected);

} // namespace internal
} // namespace tavrolo::interpreter
