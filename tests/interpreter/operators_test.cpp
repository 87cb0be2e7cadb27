/*
 * Runs small scripts and compares their outcome text to check operators that classes declare,
 * stores through an index, and the reading of a question mark after a type test. Each test hands
 * expectOutcomes a block of shared declarations and a table of bodies. Every body is joined to
 * those declarations as a source of its own, so no case builds on what an earlier one did.
 */
#include "script_run.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

using testing::outcomeOf;

struct OperatorCase
{
    const char *name;
    const char *body;
    // The type name and then the value's text, as in "int 8", or "error: " and the message when
    // the run fails.
    const char *result;
};

// Each body runs after the declarations of `classes`.
void expectOutcomes(const char *classes, std::initializer_list<OperatorCase> cases)
{
    for (const OperatorCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(QString::fromUtf8(classes) + QString::fromUtf8(c.body)),
                  std::string(c.result));
    }
}

// A value class with the operators a script's own types declare.
const char *const vectorClass = R"(class V {
  final num x;
  final num y;
  const V(this.x, this.y);
  V operator +(V o) => V(x + o.x, y + o.y);
  V operator -(V o) => V(x - o.x, y - o.y);
  V operator -() => V(-x, -y);
  V operator *(num k) => V(x * k, y * k);
  bool operator <(V o) => x * x + y * y < o.x * o.x + o.y * o.y;
  num operator [](int i) => i == 0 ? x : y;
  bool operator ==(Object o) => o is V && o.x == x && o.y == y;
  String toString() => '($x, $y)';
}
)";

TEST(OperatorsTest, AClassesOperatorsApplyAsDartCallsThem)
{
    // Operators group from the left: V(1, 2) + V(3, 4) is (4, 6), and taking V(1, 1) away leaves
    // (3, 5). The compound assignments go through the same methods: (1, 1) becomes (3, 3) and then
    // (6, 6). The comparison weighs squared lengths, 2 against 4.
    expectOutcomes(
        vectorClass,
        {
            {"binary plus and minus",
             "main() => '${V(1, 2) + V(3, 4) - V(1, 1)}';",
             "String (3, 5)"},
            {"unary minus beside binary minus",
             "main() => '${-V(1, 2)} ${V(5, 5) - V(1, 2)}';",
             "String (-1, -2) (4, 3)"},
            {"an operand of another type",
             "main() => (V(1, 2) * 2.5).toString();",
             "String (2.5, 5.0)"},
            {"a comparison", "main() => V(1, 1) < V(2, 0);", "bool true"},
            {"the index operator", "main() => V(7, 8)[1];", "int 8"},
            {"equality by value",
             "main() => '${V(1, 2) == V(1, 2)} ${V(1, 2) != V(2, 1)}';",
             "String true true"},
            {"null is never passed to ==",
             "main() { V? n; return '${V(1, 2) == null} ${n == V(1, 2)}'; }",
             "String false false"},
            {"a compound assignment",
             "main() { var v = V(1, 1); v += V(2, 2); v *= 2; return '$v'; }",
             "String (6, 6)"},
            {"a switch case compared with ==",
             "main() { switch (V(0, 1)) { case const V(0, 1): return 'unit'; default: return "
             "'other'; "
             "} }",
             "String unit"},
            {"map keys and set elements equal by ==, shown by toString",
             "main() { final m = {V(1, 2): 'a'}; m[V(1, 2)] = 'b';\n"
             "  return '$m ${m[V(1, 2)]} ${{V(1, 2), V(1, 2), V(2, 1)}} ${[V(0, 0)]}'; }",
             "String {(1, 2): b} b {(1, 2), (2, 1)} [(0, 0)]"},
            {"an operator the class does not declare",
             "main() => V(1, 1) / 2;",
             "error: NoSuchMethodError: Class 'V' has no instance method '/'."},
        });
}

TEST(OperatorsTest, IndexAssignmentsStoreThroughTheClassAndEvaluateTheirPartsOnce)
{
    // A missing cell reads as 0, which lets compound stores start on an empty grid. The counter in
    // next() shows how often a right-hand side was evaluated.
    const char *grid = R"(class Grid {
  final cells = <int, int>{};
  int operator [](int i) => cells[i] ?? 0;
  void operator []=(int i, int v) { cells[i] = v; }
}
int calls = 0;
int next() { calls++; return 5; }
)";

    // The compound store goes 0 + 4 = 4, then 4 * 3 = 12. Two increments bring g[0] to 2; the
    // postfix decrement yields that 2 and stores 1. With "a" present and "b" missing, next() runs
    // once. The backslash in "?\?=" keeps C++ from reading a trigraph; the script sees a plain
    // null-aware assignment.
    expectOutcomes(
        grid,
        {
            {"a store and a read",
             "main() { final g = Grid(); g[2] = 9; return g[2] + g[3]; }",
             "int 9"},
            {"a compound store",
             "main() { final g = Grid(); g[1] += 4; g[1] *= 3; return g[1]; }",
             "int 12"},
            {"increments",
             "main() { final g = Grid(); g[0]++; ++g[0]; return '${g[0]--} ${g[0]}'; }",
             "String 2 1"},
            {"a list's index evaluated once",
             "main() { var i = 0; final l = [1, 2]; l[i++] += 10; return '$l $i'; }",
             "String [11, 2] 1"},
            {"a map entry's increment",
             "main() { final m = {'a': 1}; m['a']++; return m; }",
             "Map<String, int> {a: 2}"},
            {"?\?= evaluates its value only for a missing entry",
             "main() { final m = <String, int>{'a': 1}; m['a'] ?\?= next(); m['b'] ?\?= next(); "
             "return '$m $calls'; }",
             "String {a: 1, b: 5} 1"},
            {"an increment of a missing entry",
             "main() { final m = <String, int>{}; m['x']++; }",
             "error: NoSuchMethodError: The method '+' was called on null."},
        });
}

TEST(OperatorsTest, AQuestionMarkAfterATypeTestOpensAConditionalWhenAnExpressionFollows)
{
    // What follows the mark decides. In `v is int ? a : b` an expression follows, so the mark
    // opens a conditional. In `v is int? ? 'yes' : 'no'` the first mark belongs to the type and
    // the second opens the conditional. In `(null is int?)` a closing parenthesis follows, so the
    // type is nullable and the test holds for null.
    expectOutcomes(
        "Object? v = 3;\n",
        {
            {"is, names",
             "main() { final a = 'int', b = 'other'; return v is int ? a : b; }",
             "String int"},
            {"is!, literals", "main() => v is! int ? 1 : 2;", "int 2"},
            {"a negated test first", "main() => v is int ? !false : true;", "bool true"},
            {"a list", "main() => v is String ? [1] : [2, 3];", "List<int> [2, 3]"},
            {"as", "main() { Object? w = true; return w as bool ? 1 : 0; }", "int 1"},
            {"a nullable type, then a conditional",
             "main() => v is int? ? 'yes' : 'no';",
             "String yes"},
            {"a nullable type in parentheses",
             "main() => (null is int?) && v is int;",
             "bool true"},
            {"a nullable type argument", "main() => <int?>[null] is List<int?> ? 1 : 0;", "int 1"},
            {"a nullable function type",
             "main() => v is int Function()? ? 'f' : 'not f';",
             "String not f"},
        });
}

} // namespace
} // namespace tavrolo::interpreter
