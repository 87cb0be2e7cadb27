/*
 * Answers whether a known library declares a name by searching fixed tables of names. A lookup
 * first finds the row whose address equals the given one, then walks that row's names one after
 * another until one matches. The tables are constants built at compile time, so a lookup changes
 * no state and allocates nothing. A name becomes known by being added to its library's table, and
 * a new library also needs a row of its own.
 */
#include "interpreter/library_names.h"

#include <iterator>
#include <string_view>

namespace tavrolo::interpreter {
namespace {

// The order of the names carries no meaning, since the search is linear. Spelling and case do:
// "Null" is found here, while "null" is not.
constexpr std::string_view coreNames[] = {"print",
                                          "identical",
                                          "identityHashCode",
                                          "Object",
                                          "dynamic",
                                          "Null",
                                          "Never",
                                          "bool",
                                          "num",
                                          "int",
                                          "double",
                                          "String",
                                          "List",
                                          "Map",
                                          "Set",
                                          "Iterable",
                                          "Iterator",
                                          "MapEntry",
                                          "Function",
                                          "Future",
                                          "Type",
                                          "Symbol",
                                          "Enum",
                                          "Comparable",
                                          "Pattern",
                                          "Match",
                                          "RegExp",
                                          "RegExpMatch",
                                          "StringBuffer",
                                          "DateTime",
                                          "Duration",
                                          "Stopwatch",
                                          "Uri",
                                          "StackTrace",
                                          "Exception",
                                          "FormatException",
                                          "Error",
                                          "StateError",
                                          "ArgumentError",
                                          "RangeError",
                                          "IndexError",
                                          "TypeError",
                                          "UnsupportedError",
                                          "UnimplementedError",
                                          "AssertionError",
                                          "NoSuchMethodError",
                                          "ConcurrentModificationError",
                                          "IntegerDivisionByZeroException",
                                          "Record",
                                          "BigInt",
                                          "Runes",
                                          "Sink",
                                          "override",
                                          "deprecated"};

constexpr std::string_view mathNames[] = {"pi",      "e",     "ln2",   "ln10",   "log2e", "log10e",
                                          "sqrt1_2", "sqrt2", "min",   "max",    "sqrt",  "pow",
                                          "exp",     "log",   "sin",   "cos",    "tan",   "asin",
                                          "acos",    "atan",  "atan2", "Random", "Point"};

constexpr std::string_view convertNames[] = {"json",
                                             "jsonEncode",
                                             "jsonDecode",
                                             "JsonEncoder",
                                             "JsonDecoder",
                                             "JsonCodec",
                                             "utf8",
                                             "base64",
                                             "base64Encode",
                                             "base64Decode",
                                             "LineSplitter"};

// "Future" stands both here and among the core names because each library is searched alone:
// without this entry a lookup of "Future" under "dart:async" would fail, whatever the core table
// holds.
constexpr std::string_view asyncNames[] = {
    "Future", "FutureOr", "Completer", "Timer", "TimeoutException", "Stream"};

// One row of the lookup: an address with the range of names it declares. Pointers are used because
// the name arrays differ in length and so in type. The row owns nothing and relies on the arrays'
// static lifetime.
struct LibraryNames
{
    std::string_view uri;
    const std::string_view *begin;
    const std::string_view *end;
};

// Each address may appear in one row only, since the lookup settles on the first row that matches
// and would not reach names listed under a second one.
constexpr LibraryNames libraries[] = {
    {"dart:core", std::begin(coreNames), std::end(coreNames)},
    {"dart:math", std::begin(mathNames), std::end(mathNames)},
    {"dart:convert", std::begin(convertNames), std::end(convertNames)},
    {"dart:async", std::begin(asyncNames), std::end(asyncNames)},
};

bool equals(QStringView text, std::string_view latin)
{
    // The length is passed along because a string view need not end in a null character. Latin-1
    // covers the plain ASCII of the tables, and the comparison needs no converted copy of either
    // side.
    return text == QLatin1StringView(latin.data(), static_cast<qsizetype>(latin.size()));
}

} // namespace

// For "dart:math" and "pi" the core row is skipped and the first name of the math row matches,
// giving true. For "dart:core" and "Timer" the whole core table is walked and the answer is false,
// although the async table has that name.
bool libraryDeclares(QStringView uri, QStringView name)
{
    for (const LibraryNames &library : libraries) {
        if (!equals(uri, library.uri))
            continue;
        for (const std::string_view *declared = library.begin; declared != library.end;
             ++declared) {
            if (equals(name, *declared))
                return true;
        }
        // The library is known but lacks the name, so the remaining rows, which have other
        // addresses, are not tried.
        return false;
    }
    // An address outside the table, an empty one included, declares nothing.
    return false;
}

} // namespace tavrolo::interpreter
