/*
 * Runs short Dart programs that use classes and enums and checks what main gives back or how the
 * run ends. Table rows go to expectOutcomes as a label, a source text and an outcome, which is the
 * type and text of the returned value, or "error:" and the message. The last three tests call
 * runScript themselves because they look at the result object: its stack trace, or merely that the
 * run succeeded.
 */
#include "script_run.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

using testing::expectOutcomes;
using testing::runScript;

// Formals such as this.x are set before the constructor body runs, so P(3) can compute y = 3 * 2.
// In the caching row both increments must still be there at the third C() call, giving 2, where
// fresh instances would give 0. The redirecting factories build B objects, so 2 * 10 + 3 gives 23.
TEST(ClassesTest, ConstructorsInitialiseFieldsAsDartOrdersThem)
{
    // The backslash in the factory row's null-assignment operator keeps C++ from reading a
    // trigraph there; the Dart source still receives the plain operator.
    expectOutcomes({
        {"field formals and a body",
         "class P { int x; int y = 0; P(this.x) { y = x * 2; } }\n"
         "main() { var p = P(3); return '${p.x} ${p.y}'; }\n",
         "String 3 6"},
        {"a named constructor with an initialiser list",
         "class P { final int x; final int y; P.origin() : x = 0, y = 1; }\n"
         "main() { var p = P.origin(); return p.x + p.y; }\n",
         "int 1"},
        {"a redirecting constructor",
         "class P { int x; int y; P(this.x, this.y); P.same(int v) : this(v, v); }\n"
         "main() { final p = P.same(4); return p.x * p.y; }\n",
         "int 16"},
        {"named parameters with defaults",
         "class P { int a; int b; P({required this.a, this.b = 7}); }\n"
         "main() { return P(a: 1).b + P(a: 2, b: 3).b; }\n",
         "int 10"},
        {"a factory returning a cached instance",
         "class C { static C? _one; int n = 0; C._(); factory C() => _one ?\?= C._(); }\n"
         "main() { C().n++; C().n++; return C().n; }\n",
         "int 2"},
        {"a redirecting factory",
         "class A { int v = 1; A(); factory A.b() = B; factory A.c() = B.c; }\n"
         "class B extends A { B() { v = 2; } B.c() { v = 3; } }\n"
         "main() => A.b().v * 10 + A.c().v;\n",
         "int 23"},
        {"new and const creations",
         "class P { final int x; const P(this.x); }\n"
         "main() => new P(2).x + const P(3).x;\n",
         "int 5"},
        {"an initialiser's assert",
         "class P { int x; P(this.x) : assert(x > 0, 'positive'); }\nmain() => P(0);\n",
         "error: Assertion failed: positive"},
        {"a missing named constructor",
         "class P { P(); }\nmain() { final dynamic t = 1; return t is P; }\n",
         "bool false"},
    });
}

TEST(ClassesTest, SubclassesInheritOverrideAndCallTheirSuperclass)
{
    expectOutcomes({
        {"super call with arguments",
         "class A { int a; A(this.a); int get twice => a * 2; String who() => 'A'; }\n"
         "class B extends A { int b; B(int a, this.b) : super(a); @override String who() => "
         "'B' + super.who(); }\n"
         "main() { var b = B(2, 5); return '${b.twice} ${b.b} ${b is A} ${b is B} ${b.who()}'; }\n",
         "String 4 5 true true BA"},
        {"an override is found from the superclass's method",
         "class A { String who() => 'A'; String greet() => 'I am ${who()}'; }\n"
         "class B extends A { String who() => 'B'; }\nmain() => B().greet();\n",
         "String I am B"},
        {"super formals",
         "class A { int a; A(this.a); } class B extends A { B(super.a); }\nmain() => B(9).a;\n",
         "int 9"},
        {"the superclass's fields are initialised without an explicit super call",
         "class A { int count = 3; } class B extends A { int more = 1; }\n"
         "main() { var b = B(); return b.count + b.more; }\n",
         "int 4"},
        {"an instance is not of an unrelated class",
         "class A {} class B {}\nmain() { Object a = A(); return a is B; }\n",
         "bool false"},
    });
}

// Setting f to 212.0 stores 180 * 5 / 9 = 100 in _c, and the getter turns that back into 212. The
// cascade applies its sections to one C: a becomes 5, b becomes 2, inc raises a to 6, and 6 * 10 +
// 2 is 62.
TEST(ClassesTest, GettersSettersStaticsAndCascadesRun)
{
    // The missing getter and missing method rows differ only in the call parentheses, and the
    // message must say which kind of member was looked for.
    expectOutcomes({
        {"a getter and a setter",
         "class T { double _c = 0; double get f => _c * 9 / 5 + 32; set f(double v) { _c = (v - "
         "32) * 5 / 9; } }\nmain() { var t = T(); t.f = 212.0; return t.f; }\n",
         "double 212.0"},
        {"compound assignment and increments on fields",
         "class C { int n = 1; }\nmain() { var c = C(); c.n += 4; c.n++; ++c.n; return c.n; }\n",
         "int 7"},
        {"static fields, methods and getters",
         "class K { static int made = 0; static const limit = 3; static int next() => ++made; "
         "static int get twice => made * 2; }\n"
         "main() { K.next(); K.next(); K.made += 10; return '${K.made} ${K.limit} ${K.twice}'; }\n",
         "String 12 3 24"},
        {"a method tear-off keeps its instance",
         "class C { int n; C(this.n); int add(int v) => n + v; }\n"
         "main() { var f = C(5).add; return f(2); }\n",
         "int 7"},
        {"a closure in a method sees this",
         "class C { int n = 0; void Function() bumper() => () { n++; }; }\n"
         "main() { var c = C(); var b = c.bumper(); b(); b(); return c.n; }\n",
         "int 2"},
        {"a cascade sets and calls on one target",
         "class C { int a = 0; int b = 0; void inc() { a++; } }\n"
         "main() { var c = C()..a = 5..b = 2..inc(); return c.a * 10 + c.b; }\n",
         "int 62"},
        {"toString is used by interpolation",
         "class P { int x; P(this.x); String toString() => 'P($x)'; }\n"
         "main() => 'got ${P(1)} and ${P(2).toString()}';\n",
         "String got P(1) and P(2)"},
        {"an instance without toString",
         "class P {}\nmain() => '${P()}';\n",
         "String Instance of 'P'"},
        {"instances are equal only to themselves",
         "class P {}\nmain() { var p = P(); return '${p == p} ${p == P()}'; }\n",
         "String true false"},
        {"a missing member",
         "class P {}\nmain() { dynamic p = P(); return p.nope; }\n",
         "error: NoSuchMethodError: Class 'P' has no instance getter 'nope'."},
        {"a missing method",
         "class P {}\nmain() { dynamic p = P(); return p.nope(); }\n",
         "error: NoSuchMethodError: Class 'P' has no instance method 'nope'."},
        {"a method on null",
         "class P { int f() => 1; }\nmain() { P? p; return p.f(); }\n",
         "error: NoSuchMethodError: The method 'f' was called on null."},
        {"null-aware access",
         "class P { int v = 1; }\nmain() { P? p; return '${p?.v} ${p?.v ?? 4}'; }\n",
         "String null 4"},
        {"an abstract class cannot be made",
         "abstract class A {}\nmain() => A();\n",
         "error: Unsupported operation: Cannot instantiate 'A'"},
    });
}

// An enum value prints with its enum's name, as Sport.run, while name gives the bare swim. index
// counts from 0 in declaration order, so ride is 1.
TEST(ClassesTest, EnumsHaveIndexNameValuesAndSwitch)
{
    expectOutcomes({
        {"index and name",
         "enum Sport { run, ride, swim }\n"
         "main() => '${Sport.ride.index} ${Sport.swim.name} ${Sport.run}';\n",
         "String 1 swim Sport.run"},
        {"values in order",
         "enum Sport { run, ride }\nmain() => Sport.values;\n",
         "List<Sport> [Sport.run, Sport.ride]"},
        {"switch and equality",
         "enum Sport { run, ride }\n"
         "String label(Sport s) { switch (s) { case Sport.run: return 'R'; default: return 'O'; } "
         "}\n"
         "main() => '${label(Sport.run)}${label(Sport.ride)} ${Sport.run == Sport.run} ${Sport.run "
         "is Enum}';\n",
         "String RO true true"},
    });
}

TEST(ClassesTest, AnUncaughtInstanceEndsTheRunWithItsToString)
{
    const auto result = runScript(
        QStringLiteral("class Oops implements Exception {\n  String toString() => 'Oops: bad';\n}\n"
                       "void f() {\n  throw Oops();\n}\nmain() {\n  f();\n}\n"));
    ASSERT_FALSE(result);
    // The message is what the thrown object's own toString returns, with no class name added.
    EXPECT_EQ(result.error().message.toStdString(), "Oops: bad");
    // value(0) gives an empty string for an empty trace, so a lost trace fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(result.error().stackTrace.value(0).toStdString(),
              "#0      f (package:sandbox/main.dart:5:3)");
}

// Reference counts alone would never reach zero here: a and b hold each other, and 3000 more nodes
// each hold themselves.
TEST(ClassesTest, InstancesHoldingEachOtherAreFreedWhenTheRunEnds)
{
    // LeakSanitizer fails the test program if the cycle outlives the run.
    const auto result = runScript(QStringLiteral(
        "class Node { Node? next; }\nmain() { var a = Node(); var b = Node(); a.next = b; "
        "b.next = a; for (var i = 0; i < 3000; i++) { var c = Node(); c.next = c; } return 1; "
        "}\n"));
    ASSERT_TRUE(result) << result.error().message.toStdString();
}

TEST(ClassesTest, ACaughtThrowLeavesTheCallStackAsItWas)
{
    // Each caught throw out of a call must drop that call's frame, or the depth limit trips.
    const auto result = runScript(QStringLiteral(
        "void fail() {\n  throw 'x';\n}\nmain() {\n  for (var i = 0; i < 600; i++) {\n"
        "    try {\n      fail();\n    } catch (e) {}\n  }\n  throw 'y';\n}\n"));
    // The last throw is uncaught on purpose, so that its trace shows which frames are still on the
    // stack after 600 caught throws.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message.toStdString(), "y");
    // A single frame means no fail entry survived the loop. The size is asserted because the next
    // check indexes the list.
    ASSERT_EQ(result.error().stackTrace.size(), 1);
    EXPECT_EQ(result.error().stackTrace[0].toStdString(),
              "#0      main (package:sandbox/main.dart:10:3)");
}

} // namespace
} // namespace tavrolo::interpreter
