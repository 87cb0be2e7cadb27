/*
 * Runs small Dart programs through the interpreter and checks what its core libraries answer:
 * numbers, math, strings, collections, dates, regular expressions, JSON, futures and errors. Most
 * tests are tables of cases: `expectCases` hands each source to `evaluated`, which runs it and
 * folds the result, or the error that ended the run, into one line of text to compare. Tests that
 * need a memory cap, an abort flag or a print log call `runScript` with their own `RunLimits`. Two
 * larger programs are compiled and called through `Runtime` instead, with host functions standing
 * in for tools; these record their calls in locals that are read once the call has returned. The
 * last test converts dates and durations between C++ and script values without running a script.
 */
#include "interpreter/library_values.h"
#include "script_programs.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tavrolo::interpreter {
namespace {

// One row of a table. The members are plain pointers and own nothing, which works because the rows
// are built from string literals that live as long as the program.
struct Case
{
    // Shown only when the case fails, so it should say which behaviour the row pins down.
    const char *name;
    // Script text placed after the three imports that `evaluated` writes. It must define `main`,
    // and imports of its own have to come first.
    const char *source;
    // The type name, one space, then the printed text, as in "int 1024". The type is part of the
    // check: `pow(2.0, 2)` giving 4 instead of 4.0 would fail on it. A run that ends in an error
    // reads "error: " and the message instead.
    const char *outcome;
};

// Runs `main` with the core libraries imported; a completed future reads as its value, so
// async members are checked the same way.
std::string evaluated(const char *source, RunLimits limits = {})
{
    // The imports go first because Dart allows no import after a declaration. A source may
    // therefore still open with its own import, as the `math.max` case does. They also shift line
    // positions by three, which matters if a case ever expects a line number.
    const QString program = QStringLiteral("import 'dart:math';\nimport 'dart:convert';\n"
                                           "import 'dart:async';\n")
                            + QString::fromUtf8(source);
    // The limits are handed over here and not read again below.
    const auto result = testing::runScript(program, std::move(limits));
    // An error the script did not catch becomes ordinary text, so a table can expect a failed run
    // just as it expects a value. The pad case that hits the string cap relies on this.
    if (!result)
        return "error: " + result.error().message.toStdString();
    Value value = *result;
    // Only one level is unwrapped, and a future that is still pending keeps its own type name and
    // so fails the comparison. A failed future turns into a String starting with "failed ", which
    // keeps an error value from passing for a normal result. Both branches produce a new Value
    // before the assignment replaces the one that holds the future.
    if (value.future() && value.future()->done)
        value = value.future()->failed
                    ? Value::ofString(QStringLiteral("failed ") + value.future()->result.text())
                    : value.future()->result;
    // The type comes first so that values with the same text stay apart: the int 3 gives "int 3"
    // and the text '3' gives "String 3".
    return QString(value.typeName() + u' ' + value.text()).toStdString();
}

// Checks the rows in order, with a fresh run per row, so no script variable carries over from one
// case to the next.
void expectCases(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        // Adds the case name to a failure message. Without it, failures would all point at the
        // same comparison below.
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run shows
        // every broken case in the table.
        EXPECT_EQ(evaluated(c.source), std::string(c.outcome));
    }
}

// Covers where Dart's number texts and rounding differ from the usual C++ formatting: a whole
// double keeps its ".0", the exponent starts at 1e21 and below 1e-6, and halves round away from
// zero, so 2.5 gives 3 and -2.5 gives -3.
TEST(CoreLibraryTest, NumbersPrintRoundAndParseAsInDart)
{
    // Some rows turn on a detail. 1.005 is stored as a double slightly below 1.005, so two digits
    // give 1.00 and not 1.01. `remainder` takes the sign of the dividend, so -7 by 3 is -1.
    // `5.5.clamp(0, 5)` returns the bound itself, an int, which keeps the list a List<int>.
    // 9223372036854775808 is one more than the largest 64-bit int, so `tryParse` gives null
    // instead of wrapping.
    expectCases({
        {"a whole double keeps .0", "main() => 1.0.toString();", "String 1.0"},
        {"1e21 switches to the exponent", "main() => 1e21.toString();", "String 1e+21"},
        {"below 1e-6 too", "main() => 0.00000015.toString();", "String 1.5e-7"},
        {"a plain 100000.0 stays plain",
         "main() => '${100000.0} ${123456.0}';",
         "String 100000.0 123456.0"},
        {"fixed rounds half up", "main() => 2.5.toStringAsFixed(0);", "String 3"},
        {"fixed reads the exact binary value",
         "main() => 1.005.toStringAsFixed(2);",
         "String 1.00"},
        {"fixed of a negative", "main() => (-1.5).toStringAsFixed(0);", "String -2"},
        {"fixed pads", "main() => 3.toStringAsFixed(2);", "String 3.00"},
        {"precision",
         "main() => '${123.456.toStringAsPrecision(4)} ${1234567.0.toStringAsPrecision(3)} "
         "${0.000001234.toStringAsPrecision(2)}';",
         "String 123.5 1.23e+6 0.0000012"},
        {"exponential",
         "main() => '${123.456.toStringAsExponential(2)} ${1.toStringAsExponential()}';",
         "String 1.23e+2 1e+0"},
        {"round half away from zero",
         "main() => [3.7.round(), (-2.5).round(), 2.5.floor(), 2.1.ceil(), (-2.7).truncate()];",
         "List<int> [4, -3, 2, 3, -2]"},
        {"clamp and remainder",
         "main() => [7.clamp(1, 5), (-7).remainder(3), 5.5.clamp(0, 5)];",
         "List<int> [5, -1, 5]"},
        {"toDouble and toInt", "main() => '${5.toDouble()} ${7.9.toInt()}';", "String 5.0 7"},
        {"parse forms",
         "main() => [int.parse(' 42 '), int.parse('0x1F'), int.parse('ff', radix: 16), "
         "int.parse('-12')];",
         "List<int> [42, 31, 255, -12]"},
        {"tryParse gives null",
         "main() => [int.tryParse('x'), double.tryParse('1.2.3'), "
         "int.tryParse('9223372036854775808')];",
         "List<Null> [null, null, null]"},
        {"double and num parse",
         "main() => '${double.parse('1e3')} ${num.parse('7')} ${double.parse('-Infinity')}';",
         "String 1000.0 7 -Infinity"},
        {"int.parse refuses with a FormatException",
         "main() { try { int.parse('x'); return 'no'; } on FormatException catch (e) { return "
         "e.toString(); } }",
         "String FormatException: Invalid radix-10 number (at character 1)\nx\n^\n"},
        {"constants",
         "main() => '${double.infinity} ${double.nan.isNaN} ${(-0.0).isNegative}';",
         "String Infinity true true"},
        {"NaN to int",
         "main() { try { double.nan.round(); } catch (e) { return '$e'; } }",
         "String Unsupported operation: Infinity or NaN toInt"},
    });
}

// Result types matter here as much as values: `pow` stays an int only for an int base with a
// non-negative int exponent, so 2 to the -1 is the double 0.5, while `max` and `min` return the
// winning argument unchanged.
TEST(CoreLibraryTest, MathGivesIntPowersDoublesAndASeededSequence)
{
    // The seed case compares two generators with the same seed against each other and pins no
    // actual numbers, so it holds for whatever algorithm `Random` uses. In the min and max case
    // the winners are the double 2.5 and the int 1, which is why the list is a List<num>. The last
    // two rows show that a wrong argument raises an error the script itself can catch.
    expectCases({
        {"an int power is an int", "main() => pow(2, 10);", "int 1024"},
        {"other powers are doubles",
         "main() => [pow(2, 0.5), pow(2, -1), pow(2.0, 2)];",
         "List<double> [1.4142135623730951, 0.5, 4.0]"},
        {"roots and logs",
         "main() => [sqrt(16), log(e), exp(0), atan2(1, 1) * 4];",
         "List<double> [4.0, 1.0, 1.0, 3.141592653589793]"},
        {"min and max keep the winner's type",
         "main() => [max(1, 2.5), min(3, 1)];",
         "List<num> [2.5, 1]"},
        {"NaN wins min", "main() => min(1.0, double.nan).isNaN;", "bool true"},
        {"a seed repeats its sequence",
         "main() { final a = Random(42); final b = Random(42);\n"
         "  return [for (var i = 0; i < 5; i++) a.nextInt(1000) == b.nextInt(1000)]"
         ".every((same) => same) && a.nextDouble() < 1.0; }",
         "bool true"},
        {"a bad bound",
         "main() { try { Random(1).nextInt(0); } on RangeError { return 'range'; } }",
         "String range"},
        {"a math call on a text",
         "main() { try { sqrt('4'); } catch (e) { return '$e'; } }",
         "String type 'String' is not a subtype of type 'num'"},
    });
}

// Backslashes pass through two readers, C++ and then the script: `\\n` in a source here reaches
// the script as `\n`, while `\n` in an expected outcome is a real line break.
TEST(CoreLibraryTest, StringsSearchSplitTrimReplaceAndPad)
{
    // Edge cases decide most rows. Splitting 'a,b,,c' keeps the empty third part, and splitting an
    // empty text gives one empty part, not none. Padding to a width below the length changes
    // nothing: 'abc' to 2 stays 'abc'. `indexOf('l', 3)` on 'hello' may match at the start index
    // itself, so it answers 3. The buffer holds 'a', '1', a line break and '2,3', which makes 6
    // characters.
    expectCases({
        {"split keeps empty parts", "main() => 'a,b,,c'.split(',');", "List<String> [a, b, , c]"},
        {"split into characters", "main() => 'abc'.split('').length;", "int 3"},
        {"an empty text splits into one part", "main() => ''.split(',').length;", "int 1"},
        {"trim family",
         "main() => '[${'  a b \\n'.trim()}|${' x '.trimLeft()}|${' x '.trimRight()}]';",
         "String [a b|x | x]"},
        {"case", "main() => 'MiXed'.toUpperCase() + 'MiXed'.toLowerCase();", "String MIXEDmixed"},
        {"replace",
         "main() => ['aXbXc'.replaceAll('X', '-'), 'aXbXc'.replaceFirst('X', '-')];",
         "List<String> [a-b-c, a-bXc]"},
        {"pad",
         "main() => '${'7'.padLeft(3, '0')}|${'ab'.padRight(4)}|${'abc'.padLeft(2)}';",
         "String 007|ab  |abc"},
        {"search",
         "main() => ['hello'.indexOf('l'), 'hello'.lastIndexOf('l'), 'hello'.indexOf('z'), "
         "'hello'.indexOf('l', 3)];",
         "List<int> [2, 3, -1, 3]"},
        {"tests",
         "main() => ['hello'.contains('ell'), 'hello'.startsWith('he'), 'hello'.endsWith('lo'), "
         "''.isEmpty, 'a'.isNotEmpty];",
         "List<bool> [true, true, true, true, true]"},
        {"substring and code units",
         "main() => '${'hello'.substring(1, 3)} ${'hello'.substring(3)} ${'A'.codeUnitAt(0)} "
         "${'abc'[1]} ${'ab' * 3} ${'b'.compareTo('a')}';",
         "String el lo 65 b ababab 1"},
        {"substring out of range",
         "main() { try { 'abc'.substring(2, 5); } on RangeError { return 'range'; } }",
         "String range"},
        {"a string buffer",
         "main() { final b = StringBuffer('a'); b.write(1); b.writeln(); b.writeAll([2, 3], ','); "
         "return '${b.length} ${b.toString()}'; }",
         "String 6 a1\n2,3"},
        {"a member outside the library",
         "main() { try { 'a'.frobnicate(); } catch (e) { return '$e'; } }",
         "String NoSuchMethodError: Class 'String' has no instance method 'frobnicate'."},
    });
}

// Members such as `where`, `expand`, `take` and `skip` hand back real lists, so they print in
// square brackets without a `toList()`. The table also fixes how a list behaves when a callback
// throws or changes it in mid-walk.
TEST(CoreLibraryTest, ListsAddRemoveSortAndTransformEagerly)
{
    // Some rows call script code while the library is walking a list. In the `remove` case the
    // first `==` empties the list, so the walk has to look at the current length after each
    // comparison; the answer is false with length 0. In the `forEach` case the walk sees only 1
    // and 2, so n is 3 while the list grows to 4; following the live list would never end. A
    // comparator that throws must leave [2, 1] as it was. The stable sort keeps b before d and a
    // before c, hence "bdac".
    expectCases({
        {"a cascade sort", "main() => [3, 1, 2]..sort();", "List<int> [1, 2, 3]"},
        {"sort is stable under a comparator",
         "main() { final rows = [{'k': 1, 'n': 'a'}, {'k': 0, 'n': 'b'}, {'k': 1, 'n': 'c'}, "
         "{'k': 0, 'n': 'd'}];\n"
         "  rows.sort((x, y) => (x['k'] as int) - (y['k'] as int));\n"
         "  return rows.map((r) => r['n']).join(); }",
         "String bdac"},
        {"sort orders strings and numbers",
         "main() => '${['b', 'a']..sort()} ${[2.5, -1, 0]..sort()}';",
         "String [a, b] [-1, 0, 2.5]"},
        {"a throwing comparator leaves the list",
         "main() { final l = [2, 1]; try { l.sort((a, b) => throw 'x'); } catch (e) {} "
         "return l; }",
         "List<int> [2, 1]"},
        {"sort uses a class's compareTo",
         "class V implements Comparable<V> { final int n; V(this.n); "
         "int compareTo(V other) => other.n - n; }\n"
         "main() => ([V(1), V(3), V(2)]..sort()).map((v) => v.n).join();",
         "String 321"},
        {"elements print as Dart",
         "main() => [1, 2.0, 'a', null, true];",
         "List<Object?> [1, 2.0, a, null, true]"},
        {"first, last and single",
         "main() => [[1, 2].first, [1, 2].last, [7].single];",
         "List<int> [1, 2, 7]"},
        {"the null-giving forms",
         "main() => [[].firstOrNull, [1, 2].lastOrNull, [1, 2].singleOrNull, [3].singleOrNull];",
         "List<int?> [null, 2, null, 3]"},
        {"first of an empty list",
         "main() { try { [].first; } on StateError catch (e) { return '$e'; } }",
         "String Bad state: No element"},
        {"the add family",
         "main() { final l = [1]; l.add(2); l.addAll([5, 6]); l.insert(0, 0); "
         "l.insertAll(1, [9]); return l; }",
         "List<int> [0, 9, 1, 2, 5, 6]"},
        {"the remove family",
         "main() { final l = [1, 2, 3, 4, 5, 6]; final removed = [l.remove(2), l.removeAt(0), "
         "l.removeLast()]; l.removeWhere((x) => x == 4); return '$removed $l'; }",
         "String [true, 1, 6] [3, 5]"},
        {"an element's own == that empties the list",
         "class K { final List<Object> owner; K(this.owner); "
         "bool operator ==(Object other) { owner.clear(); return false; } "
         "int get hashCode => 0; }\n"
         "main() { final l = <Object>[]; l.add(K(l)); l.add(K(l)); "
         "return '${l.remove(3)} ${l.length} ${[K(l), K(l)].indexOf(3)}'; }",
         "String false 0 -1"},
        {"a typed list refuses another type",
         "main() { List<int> l = [1]; try { l.add('x'); } catch (e) { return '$e'; } }",
         "String type 'String' is not a subtype of type 'int' of 'value'"},
        {"an index out of range",
         "main() { try { [1][5]; } catch (e) { return '$e'; } }",
         "String RangeError (index): Index out of range: index should be less than 1: 5"},
        {"higher-order members",
         "main() => [[1, 2, 3].map((x) => x * 2).toList(), [1, 2, 3, 4].where((x) => x.isEven), "
         "[[1], [2, 3]].expand((x) => x), [1, 2, 3].take(2), [1, 2, 3].skip(2)];",
         "List<Object> [[2, 4, 6], [2, 4], [1, 2, 3], [1, 2], [3]]"},
        {"folds and tests",
         "main() => '${[1, 2, 3].fold(10, (a, b) => a + b)} ${[1, 2, 3].reduce((a, b) => a * b)} "
         "${[1, 2].any((x) => x > 1)} ${[1, 2].every((x) => x > 1)}';",
         "String 16 6 true false"},
        {"firstWhere with orElse",
         "main() => [1, 2].firstWhere((x) => x > 5, orElse: () => -1);",
         "int -1"},
        {"whereType", "main() => [1, 'a', 2.0, 3].whereType<int>();", "List<int> [1, 3]"},
        {"join, sets and sublists",
         "main() => '${[1, 2, 3].join('-')} ${[1, 1, 2].toSet()} ${[1, 2, 3, 4].sublist(1, 3)} "
         "${[1, 2, 3].indexOf(3)} ${[1, 2] + [3]}';",
         "String 1-2-3 {1, 2} [2, 3] 2 [1, 2, 3]"},
        {"constructors",
         "main() => '${List.filled(3, 0)} ${List.generate(3, (i) => i * i)} "
         "${List.from([1, 2])}';",
         "String [0, 0, 0] [0, 1, 4] [1, 2]"},
        {"cast, empty typed collections and iterables",
         "main() { final List<dynamic> raw = [{'a': 1}]; final typed = raw.cast<Map<String, "
         "dynamic>>(); "
         "final m = Map<String, int>(); final s = Set<int>(); "
         "return '${typed.runtimeType} ${m.runtimeType} ${s.runtimeType} ${[1] is Iterable<int>} "
         "${{1} is Iterable} ${Comparable.compare('a', 'b')}'; }",
         "String List<Map<String, dynamic>> Map<String, int> Set<int> true true -1"},
        {"forEach walks a copy",
         "main() { final l = [1, 2]; var n = 0; l.forEach((x) { n += x; l.add(x); }); "
         "return '$n ${l.length}'; }",
         "String 3 4"},
    });
}

// A library function or bound method named without a call becomes a function value, which scripts
// can store, pass on and call later. An error raised inside it must still reach the script's own
// `catch`.
TEST(CoreLibraryTest, LibraryFunctionsAndMethodsTearOffAsFunctions)
{
    // The expected types show where inference stops: `map` with a torn-off function yields
    // List<dynamic>, while `where` keeps the element type of its source, so filtering by `{2,
    // 3}.contains` stays List<int>. A bound method keeps its receiver: `5.compareTo` over 1, 5, 9
    // gives 1, 0, -1. `out.add` goes on filling the same list.
    expectCases({
        {"a static",
         "main() => ['1', '22', '-3'].map(int.parse).toList();",
         "List<dynamic> [1, 22, -3]"},
        {"a top-level function", "main() => [3, 9, 4].reduce(max);", "int 9"},
        {"a function with an import prefix",
         "import 'dart:math' as math;\nmain() => [3, 9, 4].fold(0, math.max);",
         "int 9"},
        {"a method bound to its list",
         "main() { final out = <int>[]; [1, 2, 3].forEach(out.add); return out; }",
         "List<int> [1, 2, 3]"},
        {"a method of a text",
         "main() => ['x', 'q'].map('x-y'.contains).toList();",
         "List<dynamic> [true, false]"},
        {"a failing call throws in the program",
         "main() { try { ['x'].map(int.parse).toList(); } on FormatException { return 'caught'; }"
         " return 'no'; }",
         "String caught"},
        {"a tear-off is a function", "main() => int.parse is Function;", "bool true"},
        {"print", "main() { [1, 2].forEach(print); return 'printed'; }", "String printed"},
        {"a static of double",
         "main() => ['1.5', '2'].map(double.parse).toList();",
         "List<dynamic> [1.5, 2.0]"},
        {"a nullable parse",
         "main() => ['7', 'x'].map(int.tryParse).toList();",
         "List<dynamic> [7, null]"},
        {"a method of a set",
         "main() => [1, 2, 3].where({2, 3}.contains).toList();",
         "List<int> [2, 3]"},
        {"a method of a number",
         "main() => [1, 5, 9].map(5.compareTo).toList();",
         "List<dynamic> [1, 0, -1]"},
        {"a method of a map",
         "main() { final m = {'a': 1}; return ['a', 'b'].map(m.containsKey).toList(); }",
         "List<dynamic> [true, false]"},
        {"kept in a variable",
         "main() { final parse = int.parse; return parse('12') + 1; }",
         "int 13"},
    });
}

// Order of insertion has to survive removals: after 'a' and 'c' are taken from a, b, c, d, a new
// 'e' lands behind b and d. Updating an existing key changes its value and not its place.
TEST(CoreLibraryTest, MapsKeepInsertionOrderAndSetsDoAlgebra)
{
    // In the growth case the keys are multiples of 4096, so their low 12 bits are all zero, and a
    // table that picked slots by those bits alone would put them in one chain. Removing 4096 must
    // not hide 8192, which still maps to 2. In the mixed key case `m[1.0]` overwrites the entry
    // under 1, so two entries remain and `m[1]` reads 'b'. `putIfAbsent` leaves an existing 'a' at
    // 1, which is why the update then gives 11.
    expectCases({
        {"insertion order",
         "main() { final m = {'b': 1, 'a': 2}; m['c'] = 3; return m.keys; }",
         "List<String> [b, a, c]"},
        {"a map prints as Dart",
         "main() => {'a': 1, 'b': null};",
         "Map<String, int?> {a: 1, b: null}"},
        {"putIfAbsent and update",
         "main() { final m = <String, int>{'a': 1}; m.putIfAbsent('a', () => 9); "
         "m.putIfAbsent('b', () => 2); m.update('a', (v) => v + 10); "
         "m.update('c', (v) => v, ifAbsent: () => 3); return m; }",
         "Map<String, int> {a: 11, b: 2, c: 3}"},
        {"update of a missing key",
         "main() { final m = {}; try { m.update('k', (v) => v); } on ArgumentError { return "
         "'argument'; } }",
         "String argument"},
        {"entries and MapEntry",
         "main() => '${{'a': 1}.entries.first} ${{'a': 1, 'b': 2}.map((k, v) => "
         "MapEntry(v, k))} ${Map.fromEntries([MapEntry('x', 1)])}';",
         "String MapEntry(a: 1) {1: a, 2: b} {x: 1}"},
        {"remove and removeWhere keep the order",
         "main() { final m = {'a': 1, 'b': 2, 'c': 3, 'd': 4}; m.remove('a'); "
         "m.removeWhere((k, v) => v == 3); m['e'] = 5; return m; }",
         "Map<String, int> {b: 2, d: 4, e: 5}"},
        {"lookups",
         "main() => [{'a': 1}.containsKey('a'), {'a': 1}.containsValue(2), {}.isEmpty, "
         "{'a': 1}.length == 1];",
         "List<bool> [true, false, true, true]"},
        {"Map.from copies",
         "main() { final a = {'k': 1}; final b = Map.from(a); b['k'] = 2; "
         "return '${a['k']} ${b['k']}'; }",
         "String 1 2"},
        {"set algebra",
         "main() => '${{1, 2, 3}.union({4})} ${{1, 2, 3}.intersection({2, 9})} "
         "${{1, 2, 3}.difference({1})} ${{1, 2}.contains(2)}';",
         "String {1, 2, 3, 4} {2} {2, 3} true"},
        {"set add answers whether it was new",
         "main() { final s = {1}; return [s.add(1), s.add(2), s.remove(1), s.length]; }",
         "List<Object> [false, true, true, 1]"},
        // Keys whose hashes share their low bits, through many growths and a removal.
        {"many keys a power of two apart",
         "main() { final m = <int, int>{}; for (var i = 0; i < 5000; i++) m[i * 4096] = i; "
         "var found = 0; for (var i = 0; i < 5000; i++) { if (m[i * 4096] == i) found++; } "
         "m.remove(4096); return [found, m.length, m[4096], m[8192], m[1]]; }",
         "List<int?> [5000, 4999, null, 2, null]"},
        {"an int and a double of the same value are one key",
         "main() { final m = <num, String>{1: 'a'}; m[1.0] = 'b'; m[2.5] = 'c'; "
         "return [m.length, m[1], m[2.5]]; }",
         "List<Object> [2, b, c]"},
    });
}

// Apart from the local time case, the dates are built in UTC or print nothing that depends on a
// zone, so the results do not change with the time zone of the machine. The local case compares
// moments, not clock fields, for the same reason.
TEST(CoreLibraryTest, DatesAndDurationsFollowTheDateModel)
{
    // From 1 January to 2 March 2025 is 31 + 28 + 1 = 60 days. 3723 seconds are 1 hour, 2 minutes
    // and 3 seconds. In the refusal case the five calls must each raise an ArgumentError: the two
    // dates in the last one are 17280000000000000000 microseconds apart, about twice what a signed
    // 64-bit integer holds, although both dates fit. The set case needs equal dates to hash alike
    // as well as compare equal.
    expectCases({
        {"ISO text",
         "main() => DateTime.parse('2025-03-30T07:00:00Z').toIso8601String();",
         "String 2025-03-30T07:00:00.000Z"},
        {"difference in days",
         "main() => DateTime.utc(2025, 3, 2).difference(DateTime.utc(2025, 1, 1)).inDays;",
         "int 60"},
        {"a duration's text",
         "main() => '${Duration(seconds: 3723)} ${Duration(minutes: -90)} "
         "${Duration(milliseconds: 1500)}';",
         "String 1:02:03.000000 -1:30:00.000000 0:00:01.500000"},
        {"fields",
         "main() { final d = DateTime.utc(2025, 3, 30, 7, 5, 9, 123); "
         "return [d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond, "
         "d.weekday]; }",
         "List<int> [2025, 3, 30, 7, 5, 9, 123, 7]"},
        {"calendar arithmetic",
         "main() => DateTime.utc(2025, 1, 31).add(Duration(days: 1)).toString();",
         "String 2025-02-01 00:00:00.000Z"},
        {"month overflow normalises",
         "main() => DateTime.utc(2025, 13, 1).toIso8601String();",
         "String 2026-01-01T00:00:00.000Z"},
        {"comparisons",
         "main() { final a = DateTime.utc(2025); final b = DateTime.utc(2026); "
         "return [a.isBefore(b), a.isAfter(b), a.compareTo(b), a == DateTime.utc(2025), "
         "a.subtract(Duration(days: 1)).year]; }",
         "List<Object> [true, false, -1, true, 2024]"},
        {"epoch forms",
         "main() => [DateTime.fromMillisecondsSinceEpoch(0, isUtc: true).year, "
         "DateTime.utc(1970, 1, 2).millisecondsSinceEpoch];",
         "List<int> [1970, 86400000]"},
        {"utc and local are the same moment",
         "main() { final d = DateTime.utc(2025, 6, 1); return d.toLocal().isAtSameMomentAs(d) && "
         "d.toLocal().toUtc() == d && !d.toLocal().isUtc; }",
         "bool true"},
        {"a refused text",
         "main() { try { DateTime.parse('nope'); } on FormatException catch (e) { return '$e'; } }",
         "String FormatException: Invalid date format\nnope"},
        {"duration arithmetic",
         "main() => '${Duration(hours: 1) + Duration(minutes: 30)} ${Duration(hours: 1) * 2} "
         "${Duration(minutes: 1) < Duration(seconds: 61)} ${Duration(days: 1).inHours}';",
         "String 1:30:00.000000 2:00:00.000000 true 24"},
        {"a negated duration", "main() => -Duration(minutes: 90);", "Duration -1:30:00.000000"},
        {"dates far out of range are refused, not overflowed",
         "main() { final refused = []; for (final make in [() => DateTime.utc(500000000), "
         "() => DateTime.utc(2025, 1, 1, 2000000000), "
         "() => DateTime.utc(2025).add(Duration(microseconds: 9223372036854775807)), "
         "() => DateTime.utc(2025).subtract(Duration(days: 200000000)), "
         "() => DateTime.fromMicrosecondsSinceEpoch(8640000000000000000).difference("
         "DateTime.fromMicrosecondsSinceEpoch(-8640000000000000000))]) {\n"
         "  try { make(); } on ArgumentError { refused.add(true); } }\n"
         "  return refused.length; }",
         "int 5"},
        {"dates sort",
         "main() => ([DateTime.utc(2025, 2), DateTime.utc(2024)]..sort()).first.year;",
         "int 2024"},
        {"equal dates are one set element",
         "main() => {DateTime.utc(2025), DateTime.utc(2025)}.length;",
         "int 1"},
    });
}

// Matching time has to grow in step with the text, so constructs such as backreferences and
// lookaheads are turned down with a FormatException when the RegExp is built, before any matching
// starts.
TEST(CoreLibraryTest, RegExpsMatchOnALinearTimeEngine)
{
    // The pattern `^(a+)+$` over 100000 letters and a final b would keep a backtracking matcher
    // busy for exponential time, so a regression there shows up as a hang. Positions are UTF-16
    // units: in 'é€-12' the first digit is at 3, where UTF-8 bytes would give 6. In 'on 2025-03'
    // the match starts at 3 and ends at 10, one past its last character. A group that took no part
    // reads as null, not as an empty text.
    expectCases({
        {"a group",
         "main() => RegExp(r'(\\d+)-(\\d+)').firstMatch('10-20')!.group(2);",
         "String 20"},
        {"all matches",
         "main() => RegExp(r'\\d+').allMatches('a1b22c333').map((m) => m[0]);",
         "List<dynamic> [1, 22, 333]"},
        {"tests and string members",
         "main() => [RegExp('^a', caseSensitive: false).hasMatch('Abc'), "
         "'a1b2'.replaceAll(RegExp(r'\\d'), '#'), 'a, b;c'.split(RegExp(r'[,;] ?'))];",
         "List<Object> [true, a#b#, [a, b, c]]"},
        {"named groups and positions",
         "main() { final m = RegExp(r'(?<year>\\d{4})-(?<month>\\d\\d)').firstMatch('on 2025-03')!;"
         " return [m.namedGroup('month'), m.start, m.end, m.groupCount]; }",
         "List<Object> [03, 3, 10, 2]"},
        {"positions count UTF-16 units", "main() => 'é€-12'.indexOf(RegExp(r'\\d'));", "int 3"},
        {"an optional group that took no part",
         "main() => RegExp(r'a(b)?').firstMatch('a')!.group(1);",
         "Null null"},
        {"replaceAllMapped",
         "main() => 'a1b2'.replaceAllMapped(RegExp(r'\\d'), (m) => '<${m[0]}>');",
         "String a<1>b<2>"},
        {"a backreference is refused",
         "main() { try { RegExp(r'(a)\\1'); } on FormatException { return 'refused'; } }",
         "String refused"},
        {"a lookahead is refused",
         "main() { try { RegExp(r'a(?=b)'); } on FormatException { return 'refused'; } }",
         "String refused"},
        {"a catastrophic pattern returns",
         "main() => RegExp(r'^(a+)+$').hasMatch('a' * 100000 + 'b');",
         "bool false"},
    });
}

// The encoder shares Dart's number texts, so 1.0 keeps its ".0" and 1e21 is written as 1e+21.
// Malformed or overly deep input to the decoder ends in a FormatException the script can catch.
TEST(CoreLibraryTest, JsonEncodesAndDecodesAsDartConvert)
{
    // The reviver runs from the inside out: for {"a": [1, 2]} it sees the indexes 0 and 1, then
    // the key a, then null for the whole, so a parent already holds its revised children. A lone
    // surrogate has no valid UTF-8 form and is written as an escape, while a full pair passes
    // through. The cycle case clears the list in its handler, so the list no longer contains
    // itself when the script ends.
    expectCases({
        {"encode", "main() => jsonEncode({'a': [1, 2.5, null]});", "String {\"a\":[1,2.5,null]}"},
        {"decoded maps are Map<String, dynamic>",
         "main() => jsonDecode('{\"x\":1}') is Map<String, dynamic>;",
         "bool true"},
        {"decoded values",
         "main() => jsonDecode('[1, 2.0, \"s\", true, null, {\"k\": []}]');",
         "List<dynamic> [1, 2.0, s, true, null, {k: []}]"},
        {"doubles in Dart's text",
         "main() => jsonEncode([1.0, 1e21, 0.00000015, -0.0]);",
         "String [1.0,1e+21,1.5e-7,-0.0]"},
        {"strings are escaped",
         "main() => jsonEncode('a\"b\\\\c\\n\\u0001é');",
         "String \"a\\\"b\\\\c\\n\\u0001é\""},
        {"a surrogate pair passes, a lone surrogate is escaped",
         "main() => jsonEncode(['😀', String.fromCharCode(0xD800)]);",
         "String [\"😀\",\"\\ud800\"]"},
        {"an indenting encoder",
         "main() => JsonEncoder.withIndent('  ').convert({'a': [1], 'b': {}});",
         "String {\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}"},
        {"the json codec", "main() => json.decode(json.encode({'k': 'v'}))['k'];", "String v"},
        {"a reviver sees each element, then the whole",
         "main() { final seen = []; final v = jsonDecode('{\"a\": [1, 2]}', reviver: (k, v) { "
         "seen.add(k); return (v is int) ? v * 10 : v; }); return '$v $seen'; }",
         "String {a: [10, 20]} [0, 1, a, null]"},
        {"a refused text",
         "main() { try { jsonDecode('{bad'); } on FormatException { return 'refused'; } }",
         "String refused"},
        {"too deep for the caps",
         "main() { try { jsonDecode('[' * 100 + ']' * 100); } on FormatException { "
         "return 'refused'; } }",
         "String refused"},
        {"NaN is not encodable",
         "main() { try { jsonEncode(double.nan); } catch (e) { return '$e'; } }",
         "String Converting object to an encodable object failed: NaN"},
        {"a cycle",
         "main() { final l = []; l.add(l); try { jsonEncode(l); } catch (e) { l.clear(); "
         "return '$e'; } }",
         "String Cyclic error in JSON stringify"},
        {"an object's toJson",
         "class P { final int x; P(this.x); Map<String, dynamic> toJson() => {'x': x}; }\n"
         "main() => jsonEncode([P(1)]);",
         "String [{\"x\":1}]"},
    });
}

// These rows lean on `evaluated` to unwrap a completed future, so `Future.value(3).then(...)` is
// expected as "int 6". A callback that was never run would leave the future pending and the row
// would show a future instead.
TEST(CoreLibraryTest, FuturesCompleteThenAndCatch)
{
    // An error travels like a value: `catchError` receives the StateError and its answer becomes
    // the result, while a throw inside `then` surfaces at the `await`. The delayed row also needs
    // the run to wait for its timer before it returns.
    expectCases({
        {"value and then", "main() => Future.value(3).then((v) => v * 2);", "int 6"},
        {"wait",
         "main() async => await Future.wait([Future.value(1), Future.value(2)]);",
         "List<dynamic> [1, 2]"},
        {"catchError",
         "main() => Future.error(StateError('x')).catchError((e) => 'caught $e');",
         "String caught Bad state: x"},
        {"a throw in then fails the future",
         "main() async { try { await Future.value(1).then((v) => throw 'bad'); } catch (e) { "
         "return 'caught $e'; } }",
         "String caught bad"},
        {"delayed",
         "main() async => await Future.delayed(Duration(milliseconds: 1), () => 'x');",
         "String x"},
    });
}

// The script announces that it is running, a second thread then raises the abort flag, and the run
// must end with an aborted error instead of sitting out its one-hour delay. A broken abort shows
// as a test that hangs, not as a quick failure.
TEST(CoreLibraryTest, ADelayEndsWhenTheRunIsAborted)
{
    RunLimits limits;
    // The flag is shared and atomic because the stopper thread writes it while the interpreter
    // reads it. It has to exist before the run starts, since the run gets these limits at its
    // call.
    limits.abort = std::make_shared<std::atomic<bool>>(false);
    std::mutex mutex;
    std::condition_variable printed;
    bool started = false;
    // Called when the script prints 'waiting'. It sets `started` under the mutex, so the stopper
    // cannot miss the change between testing the flag and going to sleep.
    limits.printLine = [&](const QString &) {
        const std::lock_guard lock(mutex);
        started = true;
        printed.notify_all();
    };
    // Started before the run, because `runScript` does not return until the script has ended. The
    // thread uses this function's locals by reference, so it must be joined before they go out of
    // scope.
    std::thread stopper([&] {
        std::unique_lock lock(mutex);
        // The predicate covers a print that came before this wait as well as spurious wake-ups.
        // There is no timeout, so the script has to print for the thread to finish.
        printed.wait(lock, [&] { return started; });
        limits.abort->store(true);
    });
    const auto result = testing::runScript(
        QStringLiteral("main() async {\n  print('waiting');\n"
                       "  await Future.delayed(Duration(hours: 1));\n  return 1;\n}\n"),
        limits);
    // The join comes before the assertions on purpose: a failing ASSERT returns from the function,
    // and destroying a thread that is still joinable terminates the whole test program.
    stopper.join();
    ASSERT_FALSE(result);
    // Tells an abort apart from an ordinary script error, which would also leave `result` without
    // a value.
    EXPECT_TRUE(result.error().aborted);
}

// Each `print` must reach the callback as one line in the same form `toString` gives, whether it
// is called directly or passed to `forEach` as a function.
TEST(CoreLibraryTest, PrintWritesALineToTheRunsLog)
{
    RunLimits limits;
    QStringList lines;
    limits.printLine = [&](const QString &line) { lines << line; };
    const auto result = testing::runScript(
        QStringLiteral("main() { print(1.0); print([1, 'a']); print({'k': null}); "
                       "['x', 2].forEach(print); }\n"),
        limits);
    // Checked before the lines so that a script that failed reports its own message rather than a
    // puzzling mismatch in the log.
    ASSERT_TRUE(result) << result.error().message.toStdString();
    // Four statements give five lines, because the `forEach` prints its two elements separately.
    // The double keeps its ".0" and the list shows its text without quotes.
    EXPECT_EQ(lines.join(u'|').toStdString(), "1.0|[1, a]|{k: null}|x|2");
}

// Brings together identity, hashing, type names and the texts of errors and nested collections.
// Printing has to cope with collections that contain themselves and with nesting far deeper than a
// plain recursive walk could be trusted to handle.
TEST(CoreLibraryTest, ObjectsAndErrorsReadAsInDart)
{
    // 1 and 1.0 must hash alike because they are equal, and a map relies on that to treat them as
    // one key. In the deep nesting case the text must end in "[...]" and at least 10000 closing
    // brackets, so the cut may not come sooner than that depth. The pad case expects "error:"
    // although the script has a `catch`: hitting the string cap ends the run and cannot be
    // swallowed by the program. Its width times a two-character pad does not fit a signed 64-bit
    // integer.
    expectCases({
        {"identical",
         "main() => [identical(1, 1), identical([], []), identical('a', 'a')];",
         "List<bool> [true, false, true]"},
        {"equal values hash alike",
         "main() => 1.hashCode == 1.0.hashCode && 'a'.hashCode == 'a'.hashCode;",
         "bool true"},
        {"runtimeType",
         "main() => '${1.runtimeType} ${[1].runtimeType} ${Duration().runtimeType}';",
         "String int List<int> Duration"},
        {"error texts",
         "main() => [FormatException('bad'), StateError('x'), ArgumentError('a'), "
         "UnsupportedError('u'), Exception('e'), RangeError('r')].join('|');",
         "String FormatException: bad|Bad state: x|Invalid argument(s): a|"
         "Unsupported operation: u|Exception: e|RangeError: r"},
        {"a list inside itself",
         "main() { final l = <Object>[1]; l.add(l); final m = {}; m['me'] = m; final text = '$l "
         "$m'; "
         "l.clear(); m.clear(); return text; }",
         "String [1, [...]] {me: {...}}"},
        {"a nesting too deep to write is cut short",
         "main() { var l = []; for (var i = 0; i < 100000; i++) { l = <dynamic>[l]; } "
         "return '$l'.endsWith('[...]' + ']' * 10000); }",
         "bool true"},
        {"elements print through their own toString",
         "class P { String toString() => 'p'; }\nmain() => '${[P()]} ${{'k': P()}}';",
         "String [p] {k: p}"},
        {"a pad too wide for the string cap",
         "main() { try { 'a'.padLeft(9223372036854775807, 'xy'); } catch (e) { return 'no'; } }",
         "error: Out of memory: a string is capped at 16 MiB"},
        {"an error's message",
         "main() { try { throw FormatException('m'); } on FormatException catch (e) { return "
         "e.message; } }",
         "String m"},
    });
}

// Lists built inside the library by `List.filled` must be charged to the run just like those the
// script builds itself, or a script could grow past its cap through library calls.
TEST(CoreLibraryTest, CollectionsTheLibraryMakesCountAgainstTheMemoryCap)
{
    RunLimits limits;
    // The script keeps 40 lists of 100000 elements, 4000000 in all. The cap of 8388608 bytes
    // leaves about 2 bytes for each, so the run must stop before the loop is done. Storing the
    // lists in `keep` holds them all alive, so freeing cannot bring the total down.
    limits.maxMemoryBytes = std::int64_t(8) * 1024 * 1024;
    const auto result = testing::runScript(
        QStringLiteral("main() {\n  final keep = [];\n"
                       "  for (var i = 0; i < 40; i++) keep.add(List.filled(100000, i));\n"
                       "  return keep.length;\n}\n"),
        limits);
    ASSERT_FALSE(result);
    // The plain message differs from the one for an oversized string, which names its own 16 MiB
    // cap, so this also checks which limit was hit.
    EXPECT_EQ(result.error().message.toStdString(), "Out of memory");
}

// Builds the type that the maps below declare for their keys. Only the name is set; String has no
// type arguments.
RuntimeType textType()
{
    RuntimeType type;
    type.name = QStringLiteral("String");
    return type;
}

// Lets a fake tool answer synchronously while the script still gets a future to `await`. The
// future is completed before it is wrapped, so the program never sees it pending.
Value completedFuture(Value value)
{
    auto future = std::make_shared<FutureValue>();
    future->complete(std::move(value));
    return Value::ofFuture(std::move(future));
}

// The sandbox's whole program: the model's code reads the tool's rows with `as num?`, reduces,
// takes a root and a power, formats, encodes JSON and calls two more tools.
TEST(CoreLibraryTest, AModelWrittenProgramRunsOnTheLibraryAgainstFakeTools)
{
    // The package name and file name given here form the address "package:sandbox/main.dart" used
    // in the call below, so the two must change together.
    auto program = compileProgram({{"sandbox", {{"main.dart", testing::sandboxProgram()}}}});
    ASSERT_TRUE(program) << program.error().text().toStdString();
    QStringList lines;
    QStringList calls;
    // Keeps the printed form of the first argument, so the script may log any value and not just a
    // text. Captures by reference, as the other fakes do, so the lists must outlive the runtime's
    // call.
    const Value log = Value::ofHostFunction(QStringLiteral("log"), [&](const auto &arguments) {
        lines << arguments.at(0).text();
        return Value::null();
    });
    // One entry point serves the different tools and picks its answer by the name in the first
    // argument. The names are recorded before the answer is chosen, so calls without a special
    // reply are counted too.
    const Value tool = Value::ofHostFunction(QStringLiteral("tool"), [&](const auto &arguments) {
        const QString name = arguments.at(0).string();
        calls << name;
        if (name == u"metric_query") {
            std::vector<Value> rows;
            // An int, a double and a null in the same column exercise the `as num?` cast in full.
            // The null must be skipped: 40 and 60 have a mean of 50, while counting it as zero
            // would give about 33.3.
            for (const Value &hrv : {Value::ofInt(40), Value::ofDouble(60), Value::null()}) {
                Value row =
                    Value::ofMap({{Value::ofString(QStringLiteral("hrv_rmssd")), hrv}}, textType());
                rows.push_back(row);
            }
            return completedFuture(Value::ofList(std::move(rows)));
        }
        if (name == u"create_tag")
            return completedFuture(Value::ofMap(
                {{Value::ofString(QStringLiteral("tagId")), Value::ofString(QStringLiteral("t1"))}},
                textType()));
        // Other tools, here `untag`, get a completed null.
        return completedFuture(Value::null());
    });
    int visualizations = 0;
    const Value visualization =
        Value::ofHostFunction(QStringLiteral("visualization"), [&](const auto &) {
            ++visualizations;
            return Value::null();
        });
    Runtime runtime(*program, {});
    // The arguments are matched by position, so their order has to follow the parameters of
    // `runMain`.
    const auto result = runtime.call(QStringLiteral("package:sandbox/main.dart"),
                                     QStringLiteral("runMain"),
                                     {log, tool, visualization});
    ASSERT_TRUE(result) << result.error().message.toStdString();
    // The checks build on one another: the call succeeded, it returned a future, the future is
    // done, and it did not fail. Only then is its result the program's output; on failure the same
    // member holds the error, which the last check prints.
    ASSERT_NE(result->future(), nullptr);
    ASSERT_TRUE(result->future()->done);
    ASSERT_FALSE(result->future()->failed) << result->future()->result.text().toStdString();
    EXPECT_EQ(result->future()->result.text().toStdString(),
              "{mean: 50.0, spread: 10.0, json: {\"mean\":50.0}, count: 2}");
    EXPECT_EQ(lines.join(u'|').toStdString(), "mean 50.0 ± 10.0");
    // Joined in call order, so a missing, repeated or reordered tool call fails here even when the
    // final result is right.
    EXPECT_EQ(calls.join(u',').toStdString(), "metric_query,create_tag,untag");
    EXPECT_EQ(visualizations, 1);
}

// A user's date script over two days of history, through the evaluator's entry function.
TEST(CoreLibraryTest, AUserScriptRunsOnTheLibraryOverItsHistory)
{
    auto program =
        compileProgram({{"custom_script", {{"main.dart", testing::userScriptProgram()}}}});
    ASSERT_TRUE(program) << program.error().text().toStdString();
    // Gives the list handed to the script a declared element type, a Map with String keys. The
    // arguments are in key, value order.
    RuntimeType rowType;
    rowType.name = QStringLiteral("Map");
    rowType.arguments = {textType(), RuntimeType{}};
    // Builds one day of history. A null `zone` leaves the key out altogether instead of storing a
    // null, so the script also meets a row without that entry.
    const auto day = [&](const char *date, std::int64_t minutes, const char *zone) {
        std::vector<std::pair<Value, Value>> entries = {
            {Value::ofString(QStringLiteral("date")), Value::ofString(QString::fromUtf8(date))},
            {Value::ofString(QStringLiteral("duration_minutes")), Value::ofInt(minutes)}};
        if (zone)
            entries.emplace_back(Value::ofString(QStringLiteral("zone")),
                                 Value::ofString(QString::fromUtf8(zone)));
        return Value::ofMap(entries, textType(), RuntimeType{});
    };
    // The first day has 70 minutes and a zone, the second has 0 minutes and no zone, so both the
    // full and the sparse shape pass through the script.
    const Value days =
        Value::ofList({day("2025-01-01", 70, "hard"), day("2025-01-02", 0, nullptr)}, rowType);
    QStringList lines;
    const Value log = Value::ofHostFunction(QStringLiteral("log"), [&](const auto &arguments) {
        lines << arguments.at(0).text();
        return Value::null();
    });
    // The script needs something to await when it calls a tool, but nothing it gets back matters
    // here.
    const Value tool = Value::ofHostFunction(
        QStringLiteral("tool"), [](const auto &) { return completedFuture(Value::null()); });
    Runtime runtime(*program, {});
    const auto result = runtime.call(QStringLiteral("package:custom_script/main.dart"),
                                     QStringLiteral("daily_load_with_logs"),
                                     {log, tool, days});
    ASSERT_TRUE(result) << result.error().message.toStdString();
    ASSERT_NE(result->future(), nullptr);
    ASSERT_FALSE(result->future()->failed) << result->future()->result.text().toStdString();
    // A raw pointer into the map held by the future in `result`, valid only while `result` lives.
    // It is null when the script returned something other than a map, which the next check
    // catches.
    MapValue *output = result->future()->result.map();
    ASSERT_NE(output, nullptr);
    // Reads an entry as text whatever its type, so numbers, lists and booleans can be compared the
    // same way. An absent key gives "missing", which shows up as a readable mismatch instead of a
    // null dereference.
    const auto field = [&](const char *key) {
        const auto *entry = output->find(Value::ofString(QString::fromUtf8(key)));
        return entry ? entry->second.text().toStdString() : std::string("missing");
    };
    EXPECT_EQ(field("summary"), "acute 21, chronic 4");
    EXPECT_EQ(field("flags"), "[spike]");
    EXPECT_EQ(field("trend"), "rising");
    EXPECT_EQ(field("weeks"), "25");
    EXPECT_EQ(field("average"), "175.0");
    EXPECT_EQ(field("typed"), "true");
    EXPECT_EQ(field("last"), "2025-01-02");
    EXPECT_EQ(field("days"), "2");
    // Checks the log as a whole, so the order of the lines counts, from the hard day found first
    // to the closing "done".
    EXPECT_EQ(lines.join(u'|').toStdString(),
              "hard day: 2025-01-01|2025-01-01: -20.8|2025-01-02: -17.4|peak 175.0|done");
}

// Wraps C++ dates and durations as script values and reads them back. The way back yields an
// optional, which stays empty when the value is of another kind.
TEST(CoreLibraryTest, HostsPassDatesAndDurationsInAndOut)
{
    const auto date = common::DateTime::utc(2025, 3, 30, 7);
    const Value value = dateTimeValue(date);
    EXPECT_EQ(value.typeName().toStdString(), "DateTime");
    EXPECT_EQ(value.text().toStdString(), "2025-03-30 07:00:00.000Z");
    // Has to stop the test if empty, because the next line dereferences the optional.
    ASSERT_TRUE(dateTimeOf(value).has_value());
    EXPECT_EQ(*dateTimeOf(value), date);
    // 3723000000 microseconds are 3723 seconds, which is 3600 + 120 + 3 and so prints as 1:02:03.
    const Value duration = durationValue(common::Microseconds(3723000000));
    EXPECT_EQ(duration.text().toStdString(), "1:02:03.000000");
    // Comparing the optional directly needs no check beforehand: an empty one simply differs from
    // the expected duration.
    EXPECT_EQ(durationOf(duration), common::Microseconds(3723000000));
    // A date must not pass for a duration, even though both describe time.
    EXPECT_FALSE(durationOf(value).has_value());
    // The two values are built separately from the same date, so this equality has to rest on the
    // moment and not on identity.
    EXPECT_TRUE(dartEquals(dateTimeValue(date), value));
}

} // namespace
} // namespace tavrolo::interpreter
