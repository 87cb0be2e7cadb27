/*
 * Compiles small Dart sources that are mostly wrong and checks the error text, including the place
 * it names. Most tests pass a source through errorOf, which turns a successful compile into an
 * empty string, so one string tells both outcomes apart. Tables then compare the start of that
 * text, or a word in it. Two cases go further: one runs a compiled program under a smaller string
 * cap, and one compiles in a child process with limited address space.
 */
#include "interpreter/program.h"
#include "interpreter/runtime.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrolo::interpreter {
namespace {

// Compiles the source as main.dart of the package sandbox, which is why expected places read
// package:sandbox/main.dart. Nothing is run, so an empty result means only that the program
// compiled.
QString errorOf(const QString &source)
{
    const auto program = compileProgram({{"sandbox", {{"main.dart", source}}}});
    return program ? QString() : program.error().text();
}

// A program and how its compile error begins, after "CompileError: ".
struct ErrorCase
{
    const char *source;
    const char *error;
};

// Only the beginning is compared, so a row may stop after the message or go on to pin the
// declaration and place as well.
void expectCompileErrors(std::initializer_list<ErrorCase> cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const QString text = errorOf(QString::fromUtf8(c.source));
        EXPECT_TRUE(text.startsWith(QStringLiteral("CompileError: ") + QString::fromUtf8(c.error)))
            << text.toStdString();
    }
}

TEST(CompileErrorTest, AnUndeclaredNameFailsWithItsPlaceAsTheErrorParserReadsIt)
{
    const QString source = QStringLiteral("import 'dart:math';\n\n"
                                          "Future<void> main() async {\n"
                                          "  final x = max(1, 2);\n"
                                          "  foo(x);\n"
                                          "}\n");
    const QString text = errorOf(source);
    EXPECT_EQ(text,
              QStringLiteral("CompileError: Could not find declaration \"foo\" at \"main\" "
                             "(file package:sandbox/main.dart:5:3)"));
    // The reading of the error parser: message, declaration, file, line and column.
    const QRegularExpression pattern(QStringLiteral(
        R"re((?:CompileError:\s*)?(.+?)\s+at\s+"([^"]*)"\s+\(file\s+(.+?):(\d+):(\d+)\))re"));
    // The file group is lazy and must be followed by two numbers, so the colon inside
    // package:sandbox does not end it. For this text the groups are the message, main,
    // package:sandbox/main.dart, 5 and 3.
    const auto match = pattern.match(text);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(match.captured(1), QStringLiteral("Could not find declaration \"foo\""));
    EXPECT_EQ(match.captured(4), u"5");
    EXPECT_EQ(match.captured(5), u"3");
}

// Several rows also use undeclared names, such as f in the pattern row, M in the with clause and s
// in the await for. The unsupported construct must be reported ahead of them, so these rows also
// fix the order of the two checks.
TEST(CompileErrorTest, ConstructsOutsideTheSubsetAreNamed)
{
    expectCompileErrors({
        {"import 'dart:io';\nmain() {}",
         "Library \"dart:io\" cannot be imported at \"main.dart\" (file "
         "package:sandbox/main.dart:1:8)"},
        {"import 'package:http/http.dart';",
         "Library \"package:http/http.dart\" cannot be imported"},
        {"Iterable<int> count() sync* { yield 1; }", "Unsupported function body type: sync*"},
        {"Stream<int> count() async* {}", "Unsupported function body type: async*"},
        {"main() { var r = (1, 2); }", "Unsupported expression: record"},
        {"main() { var (a, b) = f(); }", "Unsupported expression: pattern"},
        {"main() { switch (1) { case int x: break; } }", "Unsupported expression: pattern"},
        {"main() { var y = switch (1) { _ => 2 }; }", "Unsupported expression: switch expression"},
        {"extension on int {}", "Unsupported expression: extension"},
        {"mixin M {}", "Unsupported expression: mixin"},
        {"class A with M {}", "Unsupported expression: mixin"},
        {"main() { yield 1; }", "Unsupported expression: yield"},
        {"enum E { a(1); const E(this.v); final int v; }", "Unsupported expression: enhanced enum"},
        {"main() async { await for (var x in s) {} }", "Unknown statement type: await for"},
        {"(int, String) pair() => (1, 'a');", "Unsupported expression: record"},
        {"part 'other.dart';", "Unsupported directive: part"},
    });
}

TEST(CompileErrorTest, SyntaxErrorsSayWhatWasExpected)
{
    expectCompileErrors({
        {"main( {",
         "Unexpected token 'end of file', expected a type at \"main\" (file "
         "package:sandbox/main.dart:1:8)"},
        {"main() {\n  var a = 1\n  print(a);\n}",
         "Unexpected token 'print', expected ';' at \"main\" (file package:sandbox/main.dart:3:3)"},
        {"main() { f(1; }", "Unexpected token ';', expected ')'"},
        {"class A { 1 }", "Unexpected token '1', expected a class member at \"A\""},
        {"main() { 1 = 2; }", "Invalid assignment target"},
        {"main() { var x = 9223372036854775808; }", "Integer literal is too large"},
        {"main() { print('\\x4'); }", "Invalid escape sequence"},
        {"main() { print('a $ b'); }", "A '$' in a string starts an interpolation"},
        {"main() { print('${}'); }", "An interpolation needs an expression"},
        {"main() { print('${a b}'); }", "Unexpected token 'b', expected '}'"},
        {"main() => ;", "Unexpected token ';', expected an expression"},
        {"int x = 1 +", "Unexpected token 'end of file', expected an expression at \"x\""},
    });
}

// Names are checked by scope, so a loop variable, a catch variable or a block's local is unknown
// after its block, and a local is unknown before its declaration. Members reached through a value
// are left to run time: m.whatever() compiles. So does a bare unknown name in a class that extends
// the built-in StateError.
TEST(CompileErrorTest, EveryNameMustResolveBeforeAnythingRuns)
{
    const struct
    {
        const char *source;
        const char *missing; // empty when the program is sound
    } cases[] = {
        {"main() { print(x); var x = 1; }", "x"},
        {"main() { Foo f; }", "Foo"},
        {"main() { for (;;) { break nowhere; } }", "nowhere"},
        {"class A { A(this.y); }", "y"},
        {"class A { int x = 0; A() : z = 1; }", "z"},
        {"main() => sqrt(2);", "sqrt"},
        {"import 'dart:math';\nmain() => sqrt(2) + pi;", ""},
        {"import 'dart:math' as math;\nmain() => math.sqrt(2);", ""},
        {"import 'dart:math' as math;\nmain() => sqrt(2);", "sqrt"},
        {"main() => jsonEncode({});", "jsonEncode"},
        {"import 'dart:convert';\nmain() => jsonEncode({});", ""},
        {"main() { try {} catch (e, s) { print('$e $s'); } print(e); }", "e"},
        {"main() { for (var i = 0; i < 3; i++) {} print(i); }", "i"},
        {"main() { { var inner = 1; } print(inner); }", "inner"},
        {"main() { var f = (a) => a + b; }", "b"},
        {"main() { var b = 1; var f = (a) => a + b; }", ""},
        {"main() { int fact(int n) => n < 2 ? 1 : n * fact(n - 1); fact(3); }", ""},
        {"class A { int x = 1; int get y => x + z; }", "z"},
        {"class A { int x = 1; } class B extends A { int y() => x; }", ""},
        {"class B extends StateError { B() : super('x'); m() => unknownMember; }", ""},
        {"main() { print('${undefined}'); }", "undefined"},
        {"main() { var m = {'a': 1}; m.whatever(); }", ""},
        {"enum E { a } main() => E.a;", ""},
        {"main() { f(named: 1); }", "f"},
        {"f({int? named}) {} main() { f(named: 1); }", ""},
        {"main() { List<Undeclared> xs = []; }", "Undeclared"},
        {"main() { var x = 1 as Missing; }", "Missing"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const QString text = errorOf(QString::fromUtf8(c.source));
        if (*c.missing == 0) {
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        } else {
            // The closing quote is part of the prefix, so a longer name that merely starts with
            // the expected one does not pass.
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("CompileError: Could not find declaration \"")
                                + QString::fromUtf8(c.missing) + u'"'))
                << text.toStdString();
        }
    }
    // this outside a class gives a message of its own, which does not fit the table's wording.
    EXPECT_TRUE(
        errorOf(QStringLiteral("main() { this.x; }")).contains(u"only usable inside a class"));
}

// Depths 200 and 300 lie on either side of the limit of 256. The chains of + 1 and .y open no
// brackets, yet they must be refused too, so counting open brackets alone would not satisfy these
// rows.
TEST(CompileErrorTest, NestingBeyondTheLimitIsAnErrorAndNeverACrash)
{
    // Repeats open and close depth times around inner: "(", "1", ")" and 2 give ((1)). Prefix
    // operators and chains pass an empty close.
    const auto nested =
        [](const QString &open, const QString &inner, const QString &close, int depth) {
            QString text;
            for (int i = 0; i < depth; ++i)
                text += open;
            text += inner;
            for (int i = 0; i < depth; ++i)
                text += close;
            return text;
        };

    const struct
    {
        QString source;
        bool fails;
    } cases[] = {
        {"main() => " + nested("(", "1", ")", 200) + ";", false},
        {"main() => " + nested("(", "1", ")", 300) + ";", true},
        {"main() " + nested("{", "", "}", 200), false},
        {"main() " + nested("{", "", "}", 300), true},
        {"main() => " + nested("[", "1", "]", 300) + ";", true},
        {"main() => " + nested("!", "1", "", 300) + ";", true},
        {"main() => 1" + nested(" + 1", "", "", 5000) + ";", true},
        {"main() => x" + nested(".y", "", "", 5000) + ";", true},
        {"main() => " + nested("f(", "1", ")", 5000) + ";", true},
        {"List" + nested("<List", "<int", ">", 300) + "> x;", true},
        {"main() => " + nested("() => ", "1", "", 300) + ";", true},
        {"main() => " + nested("'${", "1", "}'", 300) + ";", true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.left(60).toStdString());
        const QString text = errorOf(c.source);
        if (c.fails)
            EXPECT_TRUE(text.contains(u"Nesting")) << text.toStdString();
        else
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    }

    // Refused where the 257th level opens, not after the rest of the text.
    const QString deep = errorOf("main() => " + QString(1000000, u'(') + "1;");
    EXPECT_TRUE(deep.startsWith(u"CompileError: Nesting exceeds 256 levels at \"main\""))
        << deep.left(200).toStdString();
    EXPECT_TRUE(deep.contains(u"main.dart:1:")) << deep.left(200).toStdString();
}

TEST(CompileErrorTest, AStringLiteralOverTheStringCapIsRefused)
{
    // 16 MiB of UTF-16 text is 8 Mi characters.
    const QString cap(8 * 1024 * 1024, u'x');

    // The cap is inclusive: 8 Mi characters at two bytes each are exactly 16 MiB and pass, while
    // one more x fails. Adjacent literals count as one string, so two halves of 5,000,000
    // characters fail together though each fits. Text before an interpolation is measured as well.
    // Column 11 is the opening quote.
    const struct
    {
        QString source;
        bool fails;
    } cases[] = {
        {"main() => '" + cap + "';", false},
        {"main() => '" + cap + "x';", true},
        {"main() => '" + cap.left(5000000) + "' '" + cap.left(5000000) + "';", true},
        {"main() => '" + cap + "x${1}';", true},
    };

    for (const auto &c : cases) {
        // The size stands in for the source, which would flood the failure output with millions of
        // characters.
        SCOPED_TRACE(c.source.size());
        const QString text = errorOf(c.source);
        if (c.fails)
            EXPECT_TRUE(text.startsWith(
                u"CompileError: Out of memory: a string is capped at 16 MiB at \"main\" "
                u"(file package:sandbox/main.dart:1:11)"))
                << text.left(200).toStdString();
        else
            EXPECT_TRUE(text.isEmpty()) << text.left(200).toStdString();
    }

    // A run with a smaller cap refuses a literal over it where it is evaluated.
    auto program = compileProgram(
        {{"sandbox", {{"main.dart", "main() => '" + cap.left(600000) + "'.length;"}}}});
    ASSERT_TRUE(program);
    RunLimits limits;
    // 600,000 characters take 1,200,000 bytes, over this cap of 1,048,576 but far below the
    // compiler's 16 MiB, so the compile succeeds and the refusal has to come from the run.
    limits.maxStringBytes = 1024 * 1024;
    Runtime runtime(*program, limits);
    const auto result =
        runtime.call(QStringLiteral("package:sandbox/main.dart"), QStringLiteral("main"), {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, u"Out of memory: a string is capped at 1 MiB");
}

#if !defined(__SANITIZE_ADDRESS__)
// The sanitizers reserve more address space than any limit leaves, so this runs in release.
TEST(CompileErrorTest, RunningOutOfMemoryWhileCompilingIsACompileError)
{
    QString source = QStringLiteral("main() => [");
    for (int i = 0; i < 4000000; ++i)
        source += QStringLiteral("1, ");
    source += QStringLiteral("1];");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The address space limit is set in a child so that the test process and the tests after it
    // keep theirs.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // Room for what the process holds now, not for the program's tree.
        limit.rlim_cur = 1ull << 30;
        setrlimit(RLIMIT_AS, &limit);
        const QByteArray text = errorOf(source).toUtf8();
        const ssize_t written = ::write(pipe[1], text.constData(), std::size_t(text.size()));
        // _exit ends the child without running exit handlers or the rest of the test program. A
        // short or failed write becomes status 1, which the parent asserts against.
        _exit(written == text.size() ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray text;
    char buffer[4096];
    // read returns 0 only once all write ends are closed, so the parent has to close its own copy
    // before this loop or it would wait forever.
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, count);
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal, as after an abort, has not exited normally and fails here,
    // before its text is compared.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the compile did not end";
    // The error names the file and 1:1, not main and a position inside the list.
    EXPECT_EQ(text.toStdString(),
              "CompileError: Out of memory while compiling at \"main.dart\" "
              "(file package:sandbox/main.dart:1:1)");
}
#endif

} // namespace
} // namespace tavrolo::interpreter
