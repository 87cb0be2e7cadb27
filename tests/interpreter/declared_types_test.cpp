/*
 * Runs small Dart programs whose declarations carry types and compares how each run ends with the
 * expected text. In the table, a row holds a label, a source and an outcome, which is either the
 * value's type name and text or "error: " followed by the message. The separate test looks at the
 * failure itself, since the outcome text leaves out the stack trace.
 */
#include "script_run.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

using testing::expectOutcomes;
using testing::runScript;

TEST(DeclaredTypesTest, ParametersFieldsAndReturnsAreCheckedAsImplicitCasts)
{
    // Literals and computed values part ways here: the literal 1 returned as a double becomes 1.0,
    // while the int read through m['a'] is refused, because its type is known only at run time.
    // Several sources pass values through dynamic so that the check falls on the running program.
    // A num parameter converts nothing, so 1 prints as "1" and not "1.0". In the for-in row the
    // repeated 2 collapses in the set, giving 1 + 2 + 3 = 6, where a list would give 8.
    expectOutcomes({
        {"an int literal returned as a double",
         "double half() { return 1; }\nmain() => half();\n",
         "double 1.0"},
        {"an int literal in an arrow body typed double",
         "double one() => 1;\nmain() => one();\n",
         "double 1.0"},
        {"a computed int returned as a double",
         "double f(dynamic m) { return m['a']; }\nmain() => f({'a': 1});\n",
         "error: type 'int' is not a subtype of type 'double'"},
        {"a String returned as an int",
         "int f(dynamic v) => v;\nmain() => f('x');\n",
         "error: type 'String' is not a subtype of type 'int'"},
        {"null returned as a non-nullable int",
         "int f(dynamic v) => v;\nmain() => f(null);\n",
         "error: type 'Null' is not a subtype of type 'int'"},
        {"null returned as int?", "int? f(dynamic v) => v;\nmain() => f(null);\n", "Null null"},
        {"a wrong argument",
         "int twice(int v) => v * 2;\nmain() { dynamic s = 'a'; return twice(s); }\n",
         "error: type 'String' is not a subtype of type 'int'"},
        {"an int argument to a double parameter",
         "double f(double v) => v;\nmain() => f(2);\n",
         "double 2.0"},
        {"a num parameter takes both",
         "num f(num v) => v;\nmain() => '${f(1)} ${f(1.5)}';\n",
         "String 1 1.5"},
        {"an instance of the wrong class",
         "class A {} class B {}\nvoid take(A a) {}\nmain() { dynamic b = B(); take(b); }\n",
         "error: type 'B' is not a subtype of type 'A'"},
        {"a subclass passes",
         "class A {} class B extends A {}\nA take(A a) => a;\nmain() => take(B());\n",
         "B Instance of 'B'"},
        {"an empty list literal takes the parameter's type",
         "bool f(List<int> xs) => xs is List<int>;\nmain() => f([]);\n",
         "bool true"},
        {"a map literal takes the return type",
         "Map<String, dynamic> row() => {'a': 1};\nmain() => row() is Map<String, dynamic>;\n",
         "bool true"},
        {"a typed list of the wrong element type",
         "void f(List<int> xs) {}\nmain() { f(<String>['a']); }\n",
         "error: type 'List<String>' is not a subtype of type 'List<int>'"},
        {"a field formal of a double field",
         "class P { double x; P(this.x); }\nmain() => P(3).x;\n",
         "double 3.0"},
        {"an initialiser's int literal in a double field",
         "class P { double x; P() : x = 0; }\nmain() => P().x;\n",
         "double 0.0"},
        {"a wrong value set on a field",
         "class P { int n = 0; }\nmain() { dynamic p = P(); p.n = 'x'; }\n",
         "error: type 'String' is not a subtype of type 'int'"},
        {"an empty set declared as a Set",
         "main() { Set<int> s = {}; return s; }\n",
         "Set<int> {}"},
        {"a set walked by for-in",
         "main() { var t = 0; for (var x in {1, 2, 2, 3}) { t += x; } return t; }\n",
         "int 6"},
        {"a type parameter is not checked",
         "T first<T>(List<T> xs) => xs[0];\nmain() => first(['a']);\n",
         "String a"},
    });
}

TEST(DeclaredTypesTest, AFailedReturnCastPointsAtTheReturnedExpression)
{
    // The map's value is a String, so reading row['n'] succeeds and it is the cast to count's int
    // return type that fails.
    const auto result =
        runScript(QStringLiteral("int count(dynamic row) {\n  return row['n'];\n}\nmain() {\n  "
                                 "return count({'n': 'x'});\n}\n"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message.toStdString(), "type 'String' is not a subtype of type 'int'");
    // The top frame is count, not its caller main. Column 13 of "  return row['n'];" is the
    // opening bracket: two spaces, return in columns 3 to 8, row in 10 to 12. Moving any text in
    // the source shifts this number.
    EXPECT_EQ(result.error().stackTrace.value(0).toStdString(),
              "#0      count (package:sandbox/main.dart:2:13)");
}

} // namespace
} // namespace tavrolo::interpreter
