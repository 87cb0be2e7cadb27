/*
 * Runs the code checks against tables of Dart snippets and compares whole strings, so the wording
 * of each refusal is part of what is tested. Import checks see the raw text, which is why even a
 * commented-out import is refused. Type checks see the text after literals and comments are taken
 * out, so a type named inside a string passes. A final test covers the hint added to some compile
 * errors.
 */
#include "features/agent/tools/run_code/code_validation.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

TEST(CodeValidationTest, BlockedImportsAndTypesAreRefusedByTheirFirstEntry)
{
    struct Case
    {
        const char *code;
        const char *refusal; // empty: accepted
    };

    // Blocked names match as parts of longer ones: "package:http_parser" is refused as
    // "package:http", "MyFile(1)" as "File(" and "SecureSocket . connect" as "Socket.". Case in an
    // import and spaces or line breaks before "(" or "." make no difference.
    const Case cases[] = {
        {"import 'dart:math';\nFuture<Map<String, dynamic>> main() async => {};", ""},
        {"import 'DART:IO';", "Import \"dart:io\" is not allowed in sandboxed code execution"},
        {"import   \n  \"dart:isolate\";",
         "Import \"dart:isolate\" is not allowed in sandboxed code execution"},
        {"// import 'dart:ffi';", "Import \"dart:ffi\" is not allowed in sandboxed code execution"},
        {"import 'package:http_parser/x.dart';",
         "Import \"package:http\" is not allowed in sandboxed code execution"},
        {"import 'package:shared_preferences/shared_preferences.dart';",
         "Import \"package:shared_preferences\" is not allowed in sandboxed code execution"},
        {"final f = File ('x');", "Type \"File(\" is not allowed in sandboxed code execution"},
        {"final s = 'File(x)'; // File('y')\n/* File(\n'z') */ final t = r'File(' + '''\nFile(''';",
         ""},
        {"final d = Directory\n  ('x');",
         "Type \"Directory(\" is not allowed in sandboxed code execution"},
        {"await SecureSocket . connect('h', 1);",
         "Type \"Socket.\" is not allowed in sandboxed code execution"},
        {"RawSocket.connect('h', 1);",
         "Type \"Socket.\" is not allowed in sandboxed code execution"},
        {"Process.run('ls', []);",
         "Type \"Process.run\" is not allowed in sandboxed code execution"},
        {"final a = InternetAddress.anyIPv4;",
         "Type \"InternetAddress.\" is not allowed in sandboxed code execution"},
        {"final profile = MyFile(1);", "Type \"File(\" is not allowed in sandboxed code execution"},
        {"final x = 'unterminated File(", ""},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.code);
        const auto refusal = CodeValidation::validateCode(QString::fromUtf8(test.code));
        if (!*test.refusal) {
            // The streamed message is evaluated only when the expectation fails, so an empty
            // refusal is not dereferenced here.
            EXPECT_FALSE(refusal) << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message.toStdString(), test.refusal);
    }
}

TEST(CodeValidationTest, StrippingBlanksLiteralsDropsCommentsAndKeepsEveryLineBreak)
{
    struct Case
    {
        const char *code;
        const char *stripped;
    };

    const Case cases[] = {
        {"a // b\nc", "a \nc"},
        {"a /* b\n c */ d", "a \n d"},
        {"a 'b\\'c' d", "a        d"},
        {"r'a\\' b", "      b"},
        {"x = '''a\n'b''' + \"c\";", "x =     \n      +    ;"},
        {"/* open\nend", "\n"},
        {"/* open\n", ""},
        {"'open\nend", "     \n   "},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.code);
        EXPECT_EQ(
            CodeValidation::stripStringsAndComments(QString::fromUtf8(test.code)).toStdString(),
            test.stripped);
    }
}

TEST(CodeValidationTest, ASyntaxSupportErrorGetsAHint)
{
    const QString plain = QStringLiteral("CompileError: Expected ';'");
    EXPECT_EQ(CodeValidation::enhanceCompileError(plain), plain);
    const QString unsupported = QStringLiteral("CompileError: Unsupported expression: x");
    // The original error must stay in front, with the hint as a separate paragraph after it.
    EXPECT_TRUE(CodeValidation::enhanceCompileError(unsupported)
                    .startsWith(unsupported + QStringLiteral("\n\nHint: ")));
    EXPECT_TRUE(
        CodeValidation::enhanceCompileError(unsupported)
            .endsWith(QStringLiteral("has limited Dart syntax support. Try simplifying "
                                     "your code or moving complex constructs to top-level.")));
}

} // namespace
} // namespace tavrolo::agent_tools
