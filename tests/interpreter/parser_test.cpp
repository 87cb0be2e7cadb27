/*
 * Checks the parser by turning syntax trees into short texts, and checks how whole programs are
 * compiled and cached. Expression tests wrap a snippet in a main function, compile it, pick the
 * returned expression out of the tree and compare what describe prints. Larger programs are tested
 * for being accepted, for the names and flags of their declarations, or for both. The last test
 * leaves syntax aside and looks at library addresses and at when two compilations share one tree.
 */
#include "interpreter/program.h"
#include "script_programs.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

// Indexed by the numeric value of a node's kind, so the names must stand in the order of NodeKind,
// one for each kind. A kind inserted in the enumeration without its name here shifts every later
// name and makes the expected trees misleading.
const char *const kindNames[] = {"CompilationUnit",
                                 "Import",
                                 "Class",
                                 "Enum",
                                 "EnumValue",
                                 "Function",
                                 "Constructor",
                                 "Field",
                                 "Variable",
                                 "VariableDeclarator",
                                 "Parameter",
                                 "Initializer",
                                 "TypeParameter",
                                 "NamedType",
                                 "FunctionType",
                                 "Block",
                                 "ExpressionBody",
                                 "VariableStatement",
                                 "LocalFunction",
                                 "ExpressionStatement",
                                 "If",
                                 "For",
                                 "ForIn",
                                 "While",
                                 "DoWhile",
                                 "Switch",
                                 "SwitchCase",
                                 "Try",
                                 "CatchClause",
                                 "Return",
                                 "Break",
                                 "Continue",
                                 "Labeled",
                                 "Assert",
                                 "Rethrow",
                                 "Empty",
                                 "NullLiteral",
                                 "BoolLiteral",
                                 "IntLiteral",
                                 "DoubleLiteral",
                                 "StringLiteral",
                                 "StringPart",
                                 "StringInterpolation",
                                 "ListLiteral",
                                 "SetOrMapLiteral",
                                 "MapEntry",
                                 "Spread",
                                 "CollectionIf",
                                 "CollectionFor",
                                 "Identifier",
                                 "This",
                                 "Super",
                                 "MemberAccess",
                                 "Index",
                                 "Call",
                                 "NamedArgument",
                                 "InstanceCreation",
                                 "Assignment",
                                 "Conditional",
                                 "Binary",
                                 "Prefix",
                                 "Postfix",
                                 "NullAssert",
                                 "Is",
                                 "As",
                                 "Await",
                                 "Throw",
                                 "Closure",
                                 "Cascade",
                                 "CascadeTarget"};

// A node as a short s-expression: kind, then its name or operator, the `type` in `<>`, then
// its children.
QString describe(const Node *node)
{
    // An absent node prints as a placeholder, so a null child keeps its position among its
    // siblings.
    if (!node)
        return QStringLiteral("_");
    QString text = u'(' + QString::fromLatin1(kindNames[int(node->kind)]);
    // Literals print the value field that belongs to their kind. Strings are quoted, which keeps
    // an empty one visible. The other kinds print their name and text only when these are set, so
    // an unnamed node shows just its kind.
    switch (node->kind) {
    case NodeKind::IntLiteral:
        text += u' ' + QString::number(node->intValue);
        break;
    case NodeKind::DoubleLiteral:
        text += u' ' + QString::number(node->doubleValue);
        break;
    case NodeKind::StringLiteral:
    case NodeKind::StringPart:
        text += QStringLiteral(" \"") + node->text + u'"';
        break;
    case NodeKind::BoolLiteral:
        text += node->has(TrueValue) ? QStringLiteral(" true") : QStringLiteral(" false");
        break;
    default:
        if (!node->name.isEmpty())
            text += u' ' + node->name;
        if (!node->text.isEmpty())
            text += u' ' + node->text;
    }
    // Besides the value of a bool literal, only these three flags reach the text, in this fixed
    // order. Flags such as Async, Required or Getter are left out, and tests that care about them
    // have to ask the node with has().
    if (node->has(NullAware))
        text += QStringLiteral(" ?");
    if (node->has(Nullable))
        text += QStringLiteral(" nullable");
    if (node->has(Negated))
        text += QStringLiteral(" not");
    if (node->type)
        text += QStringLiteral(" <") + describe(node->type) + u'>';
    for (const Node *child : node->children)
        text += u' ' + describe(child);
    // The body is marked with a word of its own, so it cannot be mistaken for one more child: an
    // empty function prints as "body (Block)".
    if (node->body)
        text += QStringLiteral(" body ") + describe(node->body);
    return text + u')';
}

std::shared_ptr<const SyntaxTree> compiled(const QString &source)
{
    // The address is the same for every source compiled here, so trees differ by their source text
    // alone.
    auto library = compileLibrary(QStringLiteral("package:test/main.dart"), source);
    EXPECT_TRUE(library) << (library ? QString() : library.error().text()).toStdString();
    // A source that does not compile is recorded as a failure with its error text and gives null,
    // so callers have to test the result before using the tree.
    return library ? *library : nullptr;
}

// The expression of `main() { return <expression>; }`.
QString expressionTree(const QString &expression)
{
    // All the names that the snippets use as variables are declared in a single statement. That
    // keeps the return statement at index 1 of the block, which the lookup below relies on.
    const auto tree = compiled(QStringLiteral("main() { var a, b, c, d, f, x; return ") + expression
                               + QStringLiteral("; }"));
    // The empty text matches none of the expected trees, so the case fails in its comparison
    // without touching a null tree.
    if (!tree)
        return {};
    // The path is main's body, then its second statement, the return, then that statement's only
    // child, the expression.
    const Node *body = tree->root()->children[0]->body;
    return describe(body->children[1]->children[0]);
}

TEST(ParserTest, OperatorsBindAsInDart)
{
    // Nesting shows the binding: `a - b - c` groups from the left, while assignments group from
    // the right. The minus of -9223372036854775808 is folded into the literal, because the
    // positive number does not fit a signed 64-bit integer; 0xFFFFFFFFFFFFFFFF is taken as a bit
    // pattern and gives -1. Type arguments of calls and literals hang under a NamedType without a
    // name. Adjacent strings merge, and the raw one keeps its backslash and dollar sign. Each
    // cascade section starts from a CascadeTarget, so the receiver `a` appears once.
    const struct
    {
        const char *expression;
        const char *tree;
    } cases[] = {
        {"a + b * c", "(Binary + (Identifier a) (Binary * (Identifier b) (Identifier c)))"},
        {"a - b - c", "(Binary - (Binary - (Identifier a) (Identifier b)) (Identifier c))"},
        {"a ?? b || c && d",
         "(Binary ?? (Identifier a) (Binary || (Identifier b) (Binary && (Identifier c) "
         "(Identifier d))))"},
        {"a = b ?\?= c",
         "(Assignment = (Identifier a) (Assignment ?\?= (Identifier b) (Identifier c)))"},
        {"a ~/ b % c", "(Binary % (Binary ~/ (Identifier a) (Identifier b)) (Identifier c))"},
        {"a < b == c >= d",
         "(Binary == (Binary < (Identifier a) (Identifier b)) (Binary >= (Identifier c) "
         "(Identifier d)))"},
        {"a | b ^ c & d << 1 >> 2",
         "(Binary | (Identifier a) (Binary ^ (Identifier b) (Binary & (Identifier c) (Binary >> "
         "(Binary << (Identifier d) (IntLiteral 1)) (IntLiteral 2)))))"},
        {"a ? b : c ? d : f",
         "(Conditional (Identifier a) (Identifier b) (Conditional (Identifier c) (Identifier d) "
         "(Identifier f)))"},
        {"-a!.b?.c", "(Prefix - (MemberAccess c ? (MemberAccess b (NullAssert (Identifier a)))))"},
        {"!await f()", "(Prefix ! (Await (Call (Identifier f))))"},
        {"x++ + --a", "(Binary + (Postfix ++ (Identifier x)) (Prefix -- (Identifier a)))"},
        {"a is! List<int>? && b as num > 0",
         "(Binary && (Is not <(NamedType List nullable (NamedType int))> (Identifier a)) (Binary > "
         "(As <(NamedType num)> (Identifier b)) (IntLiteral 0)))"},
        {"-9223372036854775808", "(IntLiteral -9223372036854775808)"},
        {"0xFFFFFFFFFFFFFFFF", "(IntLiteral -1)"},
        {"a?[0][1]", "(Index (Index ? (Identifier a) (IntLiteral 0)) (IntLiteral 1))"},
        {"f<int>(1, x: 2)",
         "(Call <(NamedType (NamedType int))> (Identifier f) (IntLiteral 1) (NamedArgument x "
         "(IntLiteral 2)))"},
        {"a..b = 1..c()?.d",
         "(Cascade (Identifier a) (Assignment = (MemberAccess b (CascadeTarget)) (IntLiteral 1)) "
         "(MemberAccess d ? (Call (MemberAccess c (CascadeTarget)))))"},
        {"'a$b${c + 1}' 'd'",
         "(StringInterpolation (StringPart \"a\") (Identifier b) (Binary + (Identifier c) "
         "(IntLiteral 1)) (StringPart \"d\"))"},
        {"'x\\n\\u{1F600}\\$' r'\\n$a'", "(StringLiteral \"x\n😀$\\n$a\")"},
        {"<String, List<int>>{'a': [...?b, if (c) 1 else 2, for (var i in d) i]}",
         "(SetOrMapLiteral <(NamedType (NamedType String) (NamedType List (NamedType int)))> "
         "(MapEntry (StringLiteral \"a\") (ListLiteral (Spread ? (Identifier b)) (CollectionIf "
         "(Identifier c) (IntLiteral 1) (IntLiteral 2)) (CollectionFor (VariableStatement "
         "(VariableDeclarator i)) (Identifier d) body (Identifier i)))))"},
        {"(x, {y = 1}) async => x + y",
         "(Closure (Function (Parameter x) (Parameter y (IntLiteral 1)) body (ExpressionBody "
         "(Binary + (Identifier x) (Identifier y)))))"},
        {"const Duration(seconds: 1)",
         "(InstanceCreation (NamedType Duration) (NamedArgument seconds (IntLiteral 1)))"},
        {"throw StateError('x')", "(Throw (Call (Identifier StateError) (StringLiteral \"x\")))"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(expressionTree(QString::fromUtf8(c.expression)), QString::fromUtf8(c.tree));
    }
}

TEST(ParserTest, DeclarationsAndStatementsOfTheSubsetParse)
{
    // These programs only have to compile; their trees are not compared. A change that accepts a
    // form but builds the wrong nodes for it has to be caught by the tests that print trees.
    const char *programs[] = {
        // classes: fields, constructors of every form, getters, setters, statics, extends
        "abstract class Shape { double get area; String describe() => 'shape'; }\n"
        "class Rect extends Shape {\n"
        "  static int count = 0;\n  final double w, h;\n  late String label;\n"
        "  Rect(this.w, [this.h = 1]) : assert(w >= 0) { count++; }\n"
        "  Rect.square(double side) : this(side, side);\n"
        "  const Rect.zero() : w = 0, h = 0;\n"
        "  factory Rect.parse(String s) { return Rect(double.parse(s)); }\n"
        "  @override double get area => w * h;\n"
        "  set name(String value) { label = value; }\n"
        "  bool operator ==(Object other) => other is Rect && other.w == w;\n"
        "  static Rect unit() => Rect(1);\n}\n"
        "class Base { final int x; Base(this.x); }\n"
        "class Child extends Base { Child(super.x); int twice() => x * 2; }\n"
        "class MyError implements Exception { final String m; MyError(this.m); }\n",
        // enums, top-level variables (late, function-typed), async and arrow functions
        "enum Zone { easy, steady, hard, }\n"
        "late final int started;\n"
        "int Function(int, {int by})? step;\n"
        "void Function(String) sink = (s) {};\n"
        "const limits = <String, int>{'a': 1};\n"
        "Future<int> later() async => 1;\n"
        "T first<T extends Object>(List<T> items) => items.first;\n",
        // every structured statement
        "void main() async {\n"
        "  var total = 0;\n"
        "  outer: for (var i = 0, j = 1; i < 10; i++, j--) {\n"
        "    for (final x in [1, 2]) { if (x > i) continue outer; else break; }\n"
        "  }\n"
        "  int k = 0;\n  for (k in [3]) {}\n"
        "  while (total < 3) total++;\n"
        "  do { total--; } while (total > 0);\n"
        "  switch (total) { case 0: case 1: print('small'); break; default: { print('big'); } }\n"
        "  try { throw MyError('x'); } on MyError catch (e, s) { print('$e $s'); } "
        "on Exception { rethrow; } catch (e) {} finally { total = 0; }\n"
        "  try { } finally { }\n"
        "  int square(int v) => v * v;\n"
        "  fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }\n"
        "  assert(total == 0, 'message');\n"
        "  ;\n"
        "  total = await Future.value(square(2));\n"
        "  final List<Map<String, List<int>>> nested = [];\n"
        "  Map<String, dynamic>? maybe;\n"
        "  maybe ?\?= {};\n"
        "  maybe?['a'];\n"
        "}\n"
        "class MyError implements Exception { final String m; MyError(this.m); }\n",
    };
    for (const char *program : programs) {
        SCOPED_TRACE(program);
        EXPECT_TRUE(compiled(QString::fromUtf8(program)));
    }
}

TEST(ParserTest, DeclarationsKeepTheirShape)
{
    // The source makes five declarations, not six: `var v = 1, w;` is one Variable node with two
    // declarators. The size is asserted before indexing, so a parse that drops a declaration stops
    // the test instead of reading past the end.
    const auto tree = compiled(QStringLiteral(
        "class P { final int x; P(this.x, {required int y}) : super(); }\n"
        "Future<void> run() async {}\nint get answer => 42;\nvar v = 1, w;\nenum E { a, b }"));
    ASSERT_TRUE(tree);
    const auto &declarations = tree->root()->children;
    ASSERT_EQ(declarations.size(), 5u);
    EXPECT_EQ(describe(declarations[0]),
              "(Class P (Field <(NamedType int)> (VariableDeclarator x)) (Constructor P (Parameter "
              "x) (Parameter y <(NamedType int)>) (Initializer super)))");
    // The class's child 0 is the field and child 1 the constructor, whose own children begin with
    // its parameters in source order: `this.x`, then `y`. Their flags are read from the nodes
    // because the printed text above shows neither `required` nor the braces nor `this.`.
    EXPECT_TRUE(declarations[0]->children[1]->children[1]->has(Required));
    EXPECT_TRUE(declarations[0]->children[1]->children[1]->has(NamedParameter));
    EXPECT_TRUE(declarations[0]->children[1]->children[0]->has(FieldFormal));
    EXPECT_EQ(describe(declarations[1]),
              "(Function run <(NamedType Future (NamedType void))> body (Block))");
    // The printed form of an async function is that of an ordinary one, so the flag needs its own
    // check.
    EXPECT_TRUE(declarations[1]->has(Async));
    EXPECT_TRUE(declarations[2]->has(Getter));
    EXPECT_EQ(describe(declarations[3]),
              "(Variable (VariableDeclarator v (IntLiteral 1)) (VariableDeclarator w))");
    EXPECT_EQ(describe(declarations[4]), "(Enum E (EnumValue a) (EnumValue b))");
}

QStringList topLevelNames(const SyntaxTree &tree)
{
    QStringList names;
    for (const Node *declaration : tree.root()->children) {
        // A variable declaration keeps its names on its declarators, so the first one stands for
        // the whole: `var v = 1, w;` would be listed as "v" alone. Other declarations carry the
        // name themselves, and for an import that is its address, such as "dart:math".
        names << (declaration->kind == NodeKind::Variable ? declaration->children[0]->name
                                                          : declaration->name);
    }
    return names;
}

TEST(ParserTest, TheUserScriptProgramParses)
{
    const auto tree = compiled(testing::userScriptProgram());
    ASSERT_TRUE(tree);
    const QStringList expected{"Logger",
                               "logger",
                               "_toolExecutor",
                               "metric_query",
                               "tavrolo_query",
                               "list_metrics",
                               "get_users_metrics",
                               "list_tags",
                               "get_users_tags",
                               "create_tag",
                               "assign_tag",
                               "remove_tag",
                               "untag",
                               "get_planned_sessions",
                               "list_sport_types",
                               "get_users_sport_types",
                               "get_training_session",
                               "get_training_session_by_id",
                               "list_training_templates",
                               "list_scheduled_sessions",
                               "daily_load",
                               "daily_load_with_logs"};
    // The whole list is compared in source order, so a declaration that is lost, added, split in
    // two or moved makes the test fail. When the shared program text gains or loses a function,
    // this list has to follow.
    EXPECT_EQ(topLevelNames(*tree), expected);
    // The last declaration, daily_load_with_logs, must still be marked async at the end of the
    // long source.
    EXPECT_TRUE(tree->root()->children.back()->has(Async));
}

TEST(ParserTest, TheSandboxProgramParses)
{
    const auto tree = compiled(testing::sandboxProgram());
    ASSERT_TRUE(tree);
    const QStringList names = topLevelNames(*tree);
    // Imports count as top-level declarations and come first, so the program's own names start at
    // index 2.
    EXPECT_EQ(names.mid(0, 2), QStringList({"dart:math", "dart:convert"}));
    EXPECT_EQ(names.mid(2, 5),
              QStringList({"Logger",
                           "logger",
                           "_toolExecutor",
                           "_visualizationCollector",
                           "emit_visualization"}));
    // Between the fixed beginning and the last two names only these are looked for, so other
    // functions can be added in the middle without touching the test.
    EXPECT_TRUE(names.contains("sqlite_query"));
    EXPECT_TRUE(names.contains("schedule_training_session"));
    EXPECT_EQ(names.mid(names.size() - 2), QStringList({"main", "runMain"}));
}

TEST(ProgramTest, PackagesCompileByAddressAndTreesComeFromTheCache)
{
    // The outer key is the package and the inner one the file; together they form the address, so
    // "a.dart" in "other" becomes "package:other/a.dart".
    const Packages packages{{"custom_script", {{"main.dart", "int f() => 1;"}}},
                            {"other", {{"a.dart", "g() {}"}, {"b.dart", "h() {}"}}}};
    const auto program = compileProgram(packages);
    ASSERT_TRUE(program);
    EXPECT_EQ(
        program->libraries().keys(),
        QStringList(
            {"package:custom_script/main.dart", "package:other/a.dart", "package:other/b.dart"}));
    EXPECT_EQ(program->library("package:other/a.dart")->root()->children[0]->name, u"g");
    // Asking for an address that was not compiled gives null and not an error, so users of
    // library() have to check it.
    EXPECT_EQ(program->library("package:other/c.dart"), nullptr);

    const auto again = compileProgram(packages);
    ASSERT_TRUE(again);
    // This compares the trees' identity, not their content: compiling the same packages again has
    // to hand out the very same tree.
    EXPECT_EQ(again->library("package:other/b.dart"), program->library("package:other/b.dart"));
    // One added space inside the braces is enough for a separate tree. The source text itself
    // decides, not what it means.
    const auto changed = compileLibrary("package:other/b.dart", "h() { }");
    ASSERT_TRUE(changed);
    EXPECT_NE(*changed, program->library("package:other/b.dart"));
    // The same source under another address must not get the earlier tree, because a tree carries
    // its own library address and would otherwise report "package:other/b.dart".
    const auto elsewhere = compileLibrary("package:x/b.dart", "h() {}");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ((*elsewhere)->libraryUri(), u"package:x/b.dart");
}

} // namespace
} // namespace tavrolo::interpreter
