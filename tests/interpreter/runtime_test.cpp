#include "interpreter/runtime.h"

#include "script_run.h"

#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tavrolo::interpreter {
namespace {

common::Result<Value, RuntimeError> run(const QString &source, RunLimits limits = {})
{
    return testing::runScript(source, std::move(limits));
}

QString resultText(const QString &expression)
{
    const auto result =
        run(QStringLiteral("main() {\n  return ") + expression + QStringLiteral(";\n}\n"));
    if (!result)
        return QStringLiteral("error: ") + result.error().message;
    return result->typeName() + u' ' + result->text();
}

TEST(RuntimeTest, NumbersFollowDart)
{
    const struct
    {
        const char *expression;
        const char *result;
    } cases[] = {
        {"1 / 2", "double 0.5"},
        {"7 ~/ 2", "int 3"},
        {"-7 ~/ 2", "int -3"},
        {"-7 % 3", "int 2"},
        {"7 % -3", "int 1"},
        {"-7.5 % 2", "double 0.5"},
        {"9223372036854775807 + 1", "int -9223372036854775808"},
        {"-9223372036854775808 - 1", "int 9223372036854775807"},
        {"-9223372036854775808 ~/ -1", "int -9223372036854775808"},
        {"-(-9223372036854775808)", "int -9223372036854775808"},
        {"4611686018427387904 * 4", "int 0"},
        {"1 == 1.0", "bool true"},
        {"1 + 0.5", "double 1.5"},
        {"2.0 * 3", "double 6.0"},
        {"1 / 0", "double Infinity"},
        {"7.9 ~/ 2", "int 3"},
        {"1 << 64", "int 0"},
        {"-8 >> 1", "int -4"},
        {"-1 >>> 60", "int 15"},
        {"5 & 3 | 8 ^ 1", "int 9"},
        {"'ab' * 3 + 'c'", "String abababc"},
        {"null ?? 3", "int 3"},
        {"3 > 2 && !(1 >= 2) || false", "bool true"},
        {"'${1 + 1} and ${2.5}'", "String 2 and 2.5"},
        {"5 ~/ 0", "error: IntegerDivisionByZeroException"},
        {"5 % 0", "error: IntegerDivisionByZeroException"},
        {"1.0 ~/ 0", "error: Unsupported operation: Infinity or NaN toInt"},
        {"null + 1", "error: NoSuchMethodError: The method '+' was called on null."},
        {"1 + 'a'", "error: type 'String' is not a subtype of type 'num'"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(resultText(QString::fromUtf8(c.expression)).toStdString(), std::string(c.result));
    }
}

TEST(RuntimeTest, StatementsFunctionsAndClosuresRun)
{
    const auto result = run(QStringLiteral(R"(int counter = 10;
double d = 1;
int fib(int n) => n < 2 ? n : fib(n - 1) + fib(n - 2);
main() {
  var total = 0;
  outer:
  for (var i = 0; i < 10; i++) {
    if (i == 7) break outer;
    if (i % 2 == 0) continue;
    total += i;
  }
  var k = 3;
  while (k > 0) k--;
  do { k++; } while (k < 2);
  var add = (int a, [int b = 5]) => a + b;
  int twice(int v) { return v * 2; }
  final bump = () { counter++; return counter; };
  bump();
  var label = '';
  switch (total) {
    case 1:
    case 9:
      label = 'nine';
      break;
    default:
      label = 'other';
  }
  String? missing;
  missing ??= 'set';
  return '$total ${fib(10)} ${add(1)} ${twice(k)} $counter $label $missing $d ${d is double}';
}
)"));
    ASSERT_TRUE(result) << result.error().message.toStdString();
    EXPECT_EQ(result->text().toStdString(), "9 55 6 4 11 nine set 1.0 true");
}

TEST(RuntimeTest, ClosuresShareTheVariablesTheyCapture)
{
    testing::expectOutcomes({
        {"each turn of a for-in has its own variable",
         "main() { final fs = <Function>[]; for (final x in [1, 2, 3]) { fs.add(() => x); }\n"
         "  return fs.map((f) => f()).toList(); }",
         "List<dynamic> [1, 2, 3]"},
        {"each run of a block has its own variables",
         "main() { final fs = <Function>[]; var i = 0;\n"
         "  while (i < 3) { final v = i * 10; fs.add(() => v); i++; }\n"
         "  return fs.map((f) => f()).toList(); }",
         "List<dynamic> [0, 10, 20]"},
        {"a counter keeps its variable between calls",
         "makeCounter() { var n = 0; return () => ++n; }\n"
         "main() { final c = makeCounter(); final d = makeCounter(); c(); c(); d();\n"
         "  return '${c()} ${d()}'; }",
         "String 3 2"},
        {"a closure inside a closure writes the outer function's variable",
         "main() { var total = 0;\n"
         "  [1, 2, 3].forEach((x) { [x, x].forEach((y) { total += y; }); });\n"
         "  return total; }",
         "int 12"},
        {"a local function calls itself and sees a parameter of its function",
         "int scaled(int by) { int f(int n) => n == 0 ? 0 : by + f(n - 1); return f(4); }\n"
         "main() => scaled(3);",
         "int 12"},
        {"a method's closure sees this and its fields",
         "class Box { int v = 2; Function adder() => (int n) => v + n + this.v; }\n"
         "main() => Box().adder()(1);",
         "int 5"},
    });
}

TEST(RuntimeTest, TextsAndListsOfNumbersKeepTheirValues)
{
    testing::expectOutcomes({
        {"`s += e` reads s before e",
         "main() { var s = 'a'; s += (s = 'b'); return s; }",
         "String ab"},
        {"a copy of the text is not changed by `+=`",
         "main() { var s = 'x' * 3; final t = s; s += 'y'; s += 'z'; return '$t $s'; }",
         "String xxx xxxyz"},
        {"a text built piece by piece",
         "main() { var s = ''; for (var i = 0; i < 1000; i++) { s += '$i,'; }\n"
         "  return s.length; }",
         "int 3890"},
        {"the copies a list keeps are not changed by `+=`",
         "main() { var s = 'a'; final l = []; for (var i = 0; i < 3; i++) { s += '$i'; l.add(s); "
         "}\n"
         "  return l; }",
         "List<dynamic> [a0, a01, a012]"},
        {"a literal's text stays as written while a variable it went to grows",
         "main() { final l = []; for (var i = 0; i < 3; i++) { var s = 'ab'; s += '$i'; s += '!';\n"
         "  l.add(s); } return l; }",
         "List<dynamic> [ab0!, ab1!, ab2!]"},
        {"an interpolation writes each value as its toString",
         "main() { final m = -9223372036854775807 - 1; final z = 0;\n"
         "  return '$z ${-5} $m ${1.5} ${null} ${true} ${[1, 'x']}'; }",
         "String 0 -5 -9223372036854775808 1.5 null true [1, x]"},
        {"a list of numbers takes other elements",
         "main() { final l = <Object?>[1, 2.5, true, null]; l.add('x'); l[0] = [7];\n"
         "  return l; }",
         "List<Object?> [[7], 2.5, true, null, x]"},
        {"numbers sort as Dart orders them, equal ones in their order",
         "main() { final l = [3, 1.0, 1, -0.0, 0, double.nan, 2]; l.sort(); return l; }",
         "List<num> [-0.0, 0, 1.0, 1, 2, 3, NaN]"},
        {"ints sort in place",
         "main() { final l = [for (var i = 0; i < 100; i++) (i * 37) % 101]; l.sort();\n"
         "  return '${l.first} ${l[50]} ${l.last} ${l.length}'; }",
         "String 0 50 100 100"},
    });
}

// The shortcuts of the evaluator's common paths give what the general ones give.
TEST(RuntimeTest, ShortcutsOfCallsMapsListsAndTextsKeepTheirOutcomes)
{
    testing::expectOutcomes({
        {"a key found again after a removal moved the entries",
         "main() { final m = {1: 'a', 2: 'b', 3: 'c'}; final before = m[2]; m.remove(1);\n"
         "  return '$before ${m[2]} ${m[3]} ${m[1]} ${m.length}'; }",
         "String b b c null 2"},
        {"an int key finds the double key it equals",
         "main() { final m = <num, String>{1.0: 'x', 2: 'y'}; final a = m[1.0];\n"
         "  return '$a ${m[1]} ${m[2.0]}'; }",
         "String x x y"},
        {"a text grown after it became a key is another key",
         "main() { var s = 'k'; final m = {s: 1}; final first = m[s]; s += 'x';\n"
         "  return '$first ${m[s]} ${m['k']} ${m['kx']}'; }",
         "String 1 null 1 null"},
        {"counting by text and by int",
         "main() { final c = <String, int>{}; final n = <int, int>{};\n"
         "  for (final w in ['a', 'b', 'a', 'c', 'a']) { c[w] = (c[w] ?? 0) + 1; }\n"
         "  for (var i = 0; i < 10; i++) { final k = i % 3; n[k] = (n[k] ?? 0) + 1; }\n"
         "  return '$c $n'; }",
         "String {a: 3, b: 1, c: 1} {0: 4, 1: 3, 2: 3}"},
        {"an interpolation of texts, numbers and nothing",
         "main() { final e = ''; final t = 'ab'; return '$e${t}${-12}$e.${2.5}'; }",
         "String ab-12.2.5"},
        {"an interpolation of only an empty text",
         "main() { final e = ''; final s = '$e'; return s.isEmpty; }",
         "bool true"},
        {"add on a list, on an instance and through ?. on null",
         "class Bag { final items = []; void add(x) => items.add(x * 2); }\n"
         "main() { final l = <int>[]; final b = Bag(); List? none;\n"
         "  l.add(1); b.add(2); none?.add(3); return '$l ${b.items} $none'; }",
         "String [1] [4] null"},
        {"add of a wrong element to a typed list",
         "main() { final l = <int>[]; dynamic x = 'a'; l.add(x); }",
         "error: type 'String' is not a subtype of type 'int' of 'value'"},
        {"a direct call from a method, with a scope and `this` set aside",
         "int twice(int n) => n * 2;\n"
         "class A { int v = 2; int run() { final f = () => v; return twice(v) + f(); } }\n"
         "main() { var k = 1; final bump = () => k++; final r = A().run(); bump();\n"
         "  return '$r $k ${twice(k)}'; }",
         "String 6 2 4"},
        {"a generic function and a typed parameter given a wrong value",
         "T same<T>(T x) => x;\nint inc(int n) => n + 1;\n"
         "main() { dynamic s = 'a'; try { inc(s); } on TypeError catch (e) { return '${same(3)} "
         "$e'; } }",
         "String 3 type 'String' is not a subtype of type 'int'"},
        {"a new local of arithmetic replaces a text the slot held",
         "main() { final l = []; for (var i = 0; i < 2; i++) { if (i == 0) { final a = 'x'; "
         "l.add(a); }\n"
         "  else { final b = i * 3; l.add(b); } } return l; }",
         "List<dynamic> [x, 3]"},
        {"an int literal declared double is a double",
         "main() { double d = 2; num n = 3; int i = 4 % 3; return '$d $n $i'; }",
         "String 2.0 3 1"},
    });
}

// A loop body's `i++`, `--i` and `x op= y` on a local number change it where it is; each keeps
// Dart's arithmetic and leaves what is no number, or no local of the frame, to the full path.
TEST(RuntimeTest, ALoopsCounterAndSumChangeInPlaceAsDartComputesThem)
{
    const auto loop =
        [](const char *declarations, const char *body, const char *result) -> QString {
        return QStringLiteral("main() { %1\n  for (var k = 0; k < 2; k++) { %2 }\n  return %3; }")
            .arg(QString::fromUtf8(declarations),
                 QString::fromUtf8(body),
                 QString::fromUtf8(result));
    };

    const struct
    {
        const char *name;
        const char *declarations;
        const char *body;
        const char *result;
        const char *outcome;
    } cases[] = {
        {"a sum of the counter", "var s = 0;", "s += k;", "s", "int 1"},
        {"increments and decrements", "var i = 0;", "i++; ++i; i--; --i; i += 3;", "i", "int 6"},
        {"an increment past the largest int wraps",
         "var i = 9223372036854775806;",
         "i++;",
         "i",
         "int -9223372036854775808"},
        {"a sum and a product past the largest int wrap",
         "var a = 9223372036854775807; var m = 4611686018427387904;",
         "a += a; m *= 3;",
         "'$a $m'",
         "String -4 4611686018427387904"},
        {"a prefix minus and a negation change nothing",
         "var i = 3; var b = true;",
         "-i; !b;",
         "'$i $b'",
         "String 3 true"},
        {"Euclidean remainder, truncating and true division",
         "var r = -7; var t = 7; var d = 8;",
         "r %= 3; t ~/= 2; d /= 2;",
         "'$r $t $d'",
         "String 2 1 2.0"},
        {"a double added to an int", "num s = 1;", "s += 0.25;", "s", "double 1.5"},
        {"a double sum of the counter", "var s = 0.5;", "s += k * 2;", "s", "double 2.5"},
        {"a comparison with a double bound",
         "var n = 0;",
         "for (var j = 0; j < 2.5; j++) { n++; }",
         "n",
         "int 6"},
        {"a captured sum", "var s = 0; final f = () => s;", "s += k + 1;", "f()", "int 3"},
        {"a text grown", "var s = '';", "s += 'ab'; s += '';", "s", "String abab"},
        {"a null sum",
         "int? s;",
         "s += 1;",
         "s",
         "error: NoSuchMethodError: The method '+' was called on null."},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::outcomeOf(loop(c.declarations, c.body, c.result)), c.outcome);
    }
}

// Int arithmetic taken where it is read, as a direct call's argument, a loop's new local, or the
// right operand of an int a call gave, keeps Dart's wrapping, remainder and division; `??`,
// `&&` and `||` evaluate their right operand only when they need it.
TEST(RuntimeTest, IntArithmeticReadWhereItIsKeepsDartsResults)
{
    const auto program = [](const char *declarations, const char *expression) -> QString {
        return QStringLiteral("f(x) => x;\nint one() => 1;\nint dec(int n) => n;\n"
                              "main() { %1\n  final r = [];\n"
                              "  for (var k = 0; k < 1; k++) { final v = %2; r.add(v); }\n"
                              "  r.add(f(%2));\n  return '$r'; }")
            .arg(QString::fromUtf8(declarations), QString::fromUtf8(expression));
    };

    const struct
    {
        const char *name;
        const char *declarations;
        const char *expression;
        const char *outcome;
    } cases[] = {
        {"a difference past the smallest int wraps",
         "var a = -9223372036854775808;",
         "a - 1",
         "String [9223372036854775807, 9223372036854775807]"},
        {"a sum past the largest int wraps",
         "var a = 9223372036854775807; var b = 1;",
         "a + b",
         "String [-9223372036854775808, -9223372036854775808]"},
        {"a product past the largest int wraps",
         "var m = 4611686018427387904;",
         "m * 3",
         "String [-4611686018427387904, -4611686018427387904]"},
        {"the remainder of a negative int is Euclidean", "var a = -7;", "a % 3", "String [2, 2]"},
        {"a remainder by a negative int", "var a = -7; var b = -3;", "a % b", "String [2, 2]"},
        {"a remainder by zero",
         "var a = 7; var b = 0;",
         "a % b",
         "error: IntegerDivisionByZeroException"},
        {"an int division is a double", "var a = 7;", "a / 2", "String [3.5, 3.5]"},
        {"a truncating division", "var a = -7;", "a ~/ 2", "String [-3, -3]"},
        {"a double operand", "var a = 7; var d = 0.5;", "a - d", "String [6.5, 6.5]"},
        {"an int a call gave minus a local", "var b = -1;", "one() - b", "String [2, 2]"},
        {"an int a call gave shifted by a literal", "", "one() << 3", "String [8, 8]"},
        {"an int a call gave compared", "var b = 1;", "one() == b", "String [true, true]"},
        {"an int a call gave divided", "var b = 2;", "one() / b", "String [0.5, 0.5]"},
        {"an int a call gave plus a double", "var d = 0.25;", "one() + d", "String [1.25, 1.25]"},
        {"an int a call gave and a text",
         "var t = 'x';",
         "one() + t",
         "error: type 'String' is not a subtype of type 'num'"},
        {"a direct call's typed parameter given a double",
         "var d = 0.5;",
         "dec(d - 1)",
         "error: type 'double' is not a subtype of type 'int'"},
        {"a number ?? takes the number and evaluates no right operand",
         "var a = 3; var calls = 0; g() => ++calls;",
         "'${a ?? g()} $calls'",
         "String [3 0, 3 0]"},
        {"null ?? takes the right operand", "int? a; var b = 4;", "a ?? b", "String [4, 4]"},
        {"&& and || over comparisons of ints",
         "var a = 1; var b = 2;",
         "'${a < b && b < a} ${a < b || b < a}'",
         "String [false true, false true]"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::outcomeOf(program(c.declarations, c.expression)), c.outcome);
    }
}

// A map counted by a frame's local keeps Dart's keys: a double key finds the int it equals, and
// a line of the loop that fails is the line the error names.
TEST(RuntimeTest, AMapCountedByALocalKeyKeepsItsKeysAndErrorsTheirLine)
{
    testing::expectOutcomes({
        {"a double key counts on the int key it equals",
         "main() { final m = <num, int>{1: 5};\n"
         "  for (var i = 0; i < 2; i++) { final k = 1.0; m[k] = (m[k] ?? 0) + 1; }\n"
         "  return '$m'; }",
         "String {1: 7}"},
        {"a key made by arithmetic",
         "main() { final m = <int, int>{};\n"
         "  for (var i = -4; i < 4; i++) { final k = i % 3; m[k] = (m[k] ?? 0) + 1; }\n"
         "  return '$m'; }",
         "String {2: 3, 0: 3, 1: 2}"},
        {"a null map's index assignment",
         "main() { Map<int, int>? m; final k = 1; m?[k] = 2; return '$m'; }",
         "String null"},
    });
    const auto result = testing::runScript(
        QStringLiteral("main() {\n  var s = 0;\n  for (var i = 0; i < 3; i++) {\n"
                       "    s += i;\n    final v = s ~/ (i - 1);\n  }\n}\n"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message.toStdString(), "IntegerDivisionByZeroException");
    ASSERT_FALSE(result.error().stackTrace.isEmpty());
    EXPECT_TRUE(result.error().stackTrace.first().contains(QStringLiteral(":5:")))
        << result.error().stackTrace.first().toStdString();
}

// A list of texts is joined by copying each piece into a text of the whole size; an
// interpolation gathers its pieces in a buffer of its own, and goes on in a text once it outgrows
// that buffer.
TEST(RuntimeTest, AJoinAndAnInterpolationMakeTheirTextsAsDartDoes)
{
    testing::expectOutcomes({
        {"texts joined with and without a separator",
         "main() { final l = ['ab', '', 'c']; return '${l.join('-')}|${l.join()}|${l.join('<>')}'; "
         "}",
         "String ab--c|abc|ab<><>c"},
        {"empty texts and an empty list joined",
         "main() => '${['', ''].join().length} ${['', ''].join(',')} "
         "${<String>[].join(',').isEmpty}';",
         "String 0 , true"},
        {"texts and numbers joined",
         "main() => ['a', 1, 2.5, null].join('+');",
         "String a+1+2.5+null"},
        {"an interpolation longer than its buffer",
         "main() { final x = 'x' * 300; final s = '<$x>${-12}$x'; final t = '$s$s';\n"
         "  return '${s.length} ${s.substring(298, 307)} ${t.length} ${t.substring(603, 606)}'; }",
         "String 605 xxx>-12xx 1210 xx<"},
        {"an interpolation of doubles, lists, null and an instance",
         "class P { toString() => 'p'; }\n"
         "main() { final d = 0.5; final l = [1, 'a']; Object? n; return '$d$l$n${P()}'; }",
         "String 0.5[1, a]nullp"},
    });
}

// Dart evaluates the receiver of a call (or the function called) before the arguments, and
// `?.` on null evaluates no argument; an index assignment evaluates the target, the index and
// then the value.
TEST(RuntimeTest, ACallEvaluatesItsReceiverBeforeItsArguments)
{
    testing::expectOutcomes({
        {"add on a local reassigned by its argument",
         "main() { var l = [1]; final old = l; l.add((l = [9]).length); return '$old $l'; }",
         "String [1, 1] [9]"},
        {"add on a captured local reassigned by its argument",
         "main() { var l = [1]; final old = l; final now = () => l;\n"
         "  l.add((l = [9]).length); return '$old ${now()}'; }",
         "String [1, 1] [9]"},
        {"another member on a local reassigned by its argument",
         "main() { var s = 'ab'; return s.indexOf((s = 'b').isEmpty ? 'x' : 'b'); }",
         "int 1"},
        {"a member on an expression's value",
         "main() { var l = [1]; final old = l; (l).insert(0, (l = [9]).length);\n"
         "  return '$old $l'; }",
         "String [1, 1] [9]"},
        {"a function value reassigned by its argument",
         "main() { var f = (x) => 'a$x'; return f((f = (x) => 'b$x') == null ? 0 : 1); }",
         "String a1"},
        {"?. on null evaluates no argument",
         "main() { List? none; var n = 0; none?.add(n++); none?.insert(0, n++); return n; }",
         "int 0"},
        {"an index assignment into a map reassigned by its value",
         "main() { var m = {1: 1}; final old = m; m[2] = (m = {}).length; final mid = m;\n"
         "  m[(m = {5: 5}).length] = 7; return '$old $mid $m'; }",
         "String {1: 1, 2: 0} {1: 7} {5: 5}"},
        {"a static field holding a function reassigned by its argument",
         "class A { static Function f = (x) => 'a$x'; }\n"
         "main() => A.f((A.f = (x) => 'b$x') == null ? 0 : 1);",
         "String a1"},
        {"a static getter and a static field's first read before the arguments",
         "final log = <String>[];\nString made(String name) { log.add(name); return name; }\n"
         "class A { static get g { log.add('g'); return (x) => x; }\n"
         "  static final f = made('f').isEmpty ? null : (x) => x; }\n"
         "main() { A.g(made('1')); A.f(made('2')); return log.join(' '); }",
         "String g 1 f 2"},
        {"a static method and a named constructor",
         "class A { final int v; A.of(this.v); static int twice(int x) => 2 * x; }\n"
         "main() => A.twice(A.of(3).v);",
         "int 6"},
    });
}

// A text a run makes (an interpolation, a sum of texts) lives in one block with its part: a
// copy of the text outlives the run and its values, and `+=` on it leaves the copies as they
// were.
TEST(RuntimeTest, ATextARunMadeOutlivesTheRunInItsCopies)
{
    QStringList texts;
    {
        const auto result = run(QStringLiteral(
            "main() {\n  final parts = <String>[];\n  for (var i = 0; i < 300; i++) {\n"
            "    parts.add('piece $i ');\n  }\n  var s = parts[7] + parts[8];\n"
            "  final kept = s;\n  s += 'x';\n  s += parts[9];\n"
            "  return [parts[0], parts[299], kept, s, parts.join().length];\n}\n"));
        ASSERT_TRUE(result) << result.error().message.toStdString();
        ListValue &list = *result->list();
        for (std::size_t i = 0; i < 4; ++i)
            texts.push_back(list.items.at(i).string());
        EXPECT_EQ(list.items.at(4).intValue, 2890);
    }
    EXPECT_EQ(texts,
              QStringList({QStringLiteral("piece 0 "),
                           QStringLiteral("piece 299 "),
                           QStringLiteral("piece 7 piece 8 "),
                           QStringLiteral("piece 7 piece 8 xpiece 9 ")}));
    texts[0].append(u'!');
    EXPECT_EQ(texts[0], QStringLiteral("piece 0 !"));
}

TEST(RuntimeTest, AnIntLiteralInADoubleVariableIsADoubleAndAnyOtherIntIsATypeError)
{
    const auto literal = run(QStringLiteral("main() {\n  double d = 1;\n  return d;\n}\n"));
    ASSERT_TRUE(literal) << literal.error().message.toStdString();
    EXPECT_EQ(literal->kind, Value::Kind::Double);
    const auto computed = run(QStringLiteral("main() {\n  var i = 1;\n  double d = i;\n}\n"));
    ASSERT_FALSE(computed);
    EXPECT_EQ(computed.error().message, u"type 'int' is not a subtype of type 'double'");
    EXPECT_EQ(computed.error().stackTrace.value(0).toStdString(),
              "#0      main (package:sandbox/main.dart:3:14)");
}

TEST(RuntimeTest, CollectionsCarryTheirTypeArguments)
{
    const struct
    {
        const char *expression;
        const char *result;
    } cases[] = {
        {"{'a': 1} is Map<String, dynamic>", "bool true"},
        {"{'a': 1} is Map<String, int>", "bool true"},
        {"{'a': 1} is Map<String, String>", "bool false"},
        {"{} is Map<String, dynamic>", "bool false"},
        {"<String, dynamic>{} is Map<String, dynamic>", "bool true"},
        {"[1, 2.5] is List<num>", "bool true"},
        {"[1, 2.5] is List<int>", "bool false"},
        {"[1, null] is List<int?>", "bool true"},
        {"[1, null] is List<int>", "bool false"},
        {"[1, 'a'] is List<Object>", "bool true"},
        {"<int>[] is List<num>", "bool true"},
        {"[[1]] is List<List<int>>", "bool true"},
        {"[1, ...[2, 3], if (1 > 0) 4 else 5, for (var i = 5; i < 7; i++) i]",
         "List<int> [1, 2, 3, 4, 5, 6]"},
        {"{'a': 1, 'a': 2, ...{'b': 3}}", "Map<String, int> {a: 2, b: 3}"},
        {"{'metric': 1}['missing']", "Null null"},
        {"{for (var i = 0; i < 2; i++) if (i > 0) i: 'v$i'}", "Map<int, String> {1: v1}"},
        {"{1, 2, 1, 3}", "Set<int> {1, 2, 3}"},
        {"{1, 2.0, 1.0}", "Set<num> {1, 2.0}"},
        {"<String>{} is Set<String>", "bool true"},
        {"{'a', ...['b', 'a'], if (true) 'c', for (var x in {'d'}) x}", "Set<String> {a, b, c, d}"},
        {"[...{3, 1}]", "List<int> [3, 1]"},
        {"{1} == {1}", "bool false"},
        {"[1, 2][2]",
         "error: RangeError (index): Index out of range: index should be less than 2: 2"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(resultText(QString::fromUtf8(c.expression)).toStdString(), std::string(c.result));
    }
    const auto declared = run(QStringLiteral(R"(main() {
  var loose = {};
  Map<String, dynamic> typed = {};
  List<double> values = [];
  final list = [3, 1];
  list[0] = 5;
  list[1] += 1;
  typed['k'] = loose;
  var total = 0;
  for (final v in list) {
    total += v;
  }
  return '${loose is Map<String, dynamic>} ${typed is Map<String, dynamic>} '
      '${values is List<double>} $total ${typed['k']}';
}
)"));
    ASSERT_TRUE(declared) << declared.error().message.toStdString();
    EXPECT_EQ(declared->text().toStdString(), "false true true 7 {}");
}

TEST(RuntimeTest, AMissingKeyCastToNumFailsAtTheCast)
{
    const auto result = run(QStringLiteral("main() {\n  final row = {'other': 1};\n"
                                           "  final value = row['metric'] as num;\n}\n"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, u"type 'Null' is not a subtype of type 'num' in type cast");
    EXPECT_EQ(result.error().stackTrace.value(0).toStdString(),
              "#0      main (package:sandbox/main.dart:3:31)");
}

TEST(RuntimeTest, ACollectionOverItsCapEndsTheRun)
{
    const auto result = run(QStringLiteral("main() => [for (var i = 0; i < 2000000; i++) i];"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, u"Out of memory: a collection is capped at 1000000 elements");
    const auto map = run(QStringLiteral(
        "main() { var m = <int, int>{}; for (var i = 0; i < 2000000; i++) { m[i] = i; } }"));
    ASSERT_FALSE(map);
    EXPECT_EQ(map.error().message, u"Out of memory: a collection is capped at 1000000 elements");
}

TEST(RuntimeTest, ThrownValuesAreCaughtByTypeAndFinallyAlwaysRuns)
{
    const auto result = run(QStringLiteral(R"(main() {
  var log = '';
  try {
    5 ~/ 0;
  } on IntegerDivisionByZeroException catch (e) {
    log += 'caught $e;';
  } finally {
    log += 'finally;';
  }
  try {
    throw 42;
  } on String {
    log += 'wrong;';
  } on int catch (e, s) {
    log += 'int $e;';
  }
  try {
    try {
      throw StateError('inner');
    } catch (e) {
      log += 'first $e;';
      rethrow;
    }
  } on Error catch (e) {
    log += 'again $e;';
  }
  return log;
}
)"));
    ASSERT_TRUE(result) << result.error().message.toStdString();
    EXPECT_EQ(result->text().toStdString(),
              "caught IntegerDivisionByZeroException;finally;int 42;first Bad "
              "state: inner;again Bad state: inner;");
}

TEST(RuntimeTest, AnUncaughtErrorEndsTheRunWithItsTextAndStackInnermostFirst)
{
    const auto result = run(QStringLiteral("void check(int v) {\n"
                                           "  if (v > 1)\n"
                                           "    throw Exception('too big: $v');\n"
                                           "}\n"
                                           "main() {\n"
                                           "  check(2);\n"
                                           "}\n"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, u"Exception: too big: 2");
    EXPECT_EQ(result.error().stackTrace.join(u'|').toStdString(),
              "#0      check (package:sandbox/main.dart:3:5)|"
              "#1      main (package:sandbox/main.dart:6:3)");
    const auto nullCheck = run(QStringLiteral("main() {\n  int? v;\n  return v!;\n}\n"));
    ASSERT_FALSE(nullCheck);
    EXPECT_EQ(nullCheck.error().message, u"Null check operator used on a null value");
    EXPECT_EQ(nullCheck.error().stackTrace.value(0),
              u"#0      main (package:sandbox/main.dart:3:11)");
}

TEST(RuntimeTest, AFailedCastReadsAsInDartAtTheCastsPlace)
{
    const auto result = run(QStringLiteral("main() {\n  var value;\n  var x = value as num;\n}\n"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, u"type 'Null' is not a subtype of type 'num' in type cast");
    EXPECT_EQ(result.error().stackTrace.value(0).toStdString(),
              "#0      main (package:sandbox/main.dart:3:17)");
    EXPECT_EQ(resultText(QStringLiteral("'a' as int?")),
              u"error: type 'String' is not a subtype of type 'int?' in type cast");
    EXPECT_EQ(resultText(QStringLiteral("null as int?")), u"Null null");
    EXPECT_EQ(resultText(QStringLiteral("2 as num")), u"int 2");
}

TEST(RuntimeTest, AStringOverItsCapEndsTheRun)
{
    const char *programs[] = {
        "main() { var s = 'x' * (10 * 1024 * 1024); }",
        "main() { var s = 'xxxxxxxx'; while (true) { s = s + s; } }",
        "main() { var s = 'xxxxxxxx'; while (true) { s = '$s$s'; } }",
        "main() { var s = 'ab' * 9223372036854775807; }",
    };
    for (const char *program : programs) {
        SCOPED_TRACE(program);
        const auto result = run(QString::fromUtf8(program));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, u"Out of memory: a string is capped at 16 MiB");
    }
    EXPECT_TRUE(run(QStringLiteral("main() => 'x' * (8 * 1024 * 1024);")));
}

TEST(RuntimeTest, ACollectionsTextOverTheStringCapEndsTheRunBeforeItIsBuilt)
{
    // Every element refers to one string at the cap: the joined text would need terabytes.
    const char *writes[] = {
        "return '$l';",
        "return l.toString();",
        "print(l);",
        "final p = print; p(l);",
        "return '${[l, l]}';",
        "return '${{for (var i = 0; i < 100000; i++) i: s}}';",
        "return '${{for (var i = 0; i < 100000; i++) 'k$i': l}}';",
    };
    RunLimits printing;
    printing.printLine = [](const QString &) {};
    for (const char *write : writes) {
        SCOPED_TRACE(write);
        const auto result = run(QStringLiteral("main() {\n  final s = 'x' * (8 * 1024 * 1024);\n"
                                               "  final l = List.filled(100000, s);\n  ")
                                    + QString::fromUtf8(write) + QStringLiteral("\n}\n"),
                                printing);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, u"Out of memory: a string is capped at 16 MiB");
    }
    EXPECT_EQ(resultText(QStringLiteral("'${List.filled(3, 'ab')} ${{1: [2, 'c']}}'")),
              u"String [ab, ab, ab] {1: [2, c]}");
}

TEST(RuntimeTest, EndlessRecursionEndsWithStackOverflow)
{
    const auto result = run(QStringLiteral("f() => f();\nmain() => f();\n"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, u"Stack Overflow");
    const auto deep = run(QStringLiteral("int down(int n) => n == 0 ? 0 : 1 + down(n - 1);\n"
                                         "main() => down(500);\n"));
    ASSERT_TRUE(deep) << deep.error().message.toStdString();
    EXPECT_EQ(deep->intValue, 500);
}

TEST(RuntimeTest, TheAbortFlagEndsEndlessLoopsAndCalls)
{
    const char *programs[] = {
        "main() { while (true) {} }",
        "main() { for (;;) { var x = 1; } }",
        "main() { var s = 0; for (var i = 0;; i++) { s += i; } }",
        "spin() => 1;\nmain() { var i = 0; while (true) { i = spin(); } }",
    };
    for (const char *program : programs) {
        SCOPED_TRACE(program);
        RunLimits limits;
        limits.abort = std::make_shared<std::atomic<bool>>(false);
        std::thread stopper([flag = limits.abort] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            flag->store(true);
        });
        const auto result = run(QString::fromUtf8(program), limits);
        stopper.join();
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().aborted);
        EXPECT_EQ(result.error().message, u"aborted");
    }
}

} // namespace
} // namespace tavrolo::interpreter
