/*
 * Checks the formatter in three ways: exact layout for the shared table, general properties over
 * that table plus two whole programs, and the error for code that cannot be parsed. The property
 * test formats twice and compares token texts, so it needs no expected layout for the long
 * programs.
 */
#include "interpreter/formatter.h"

#include "format_cases.h"
#include "interpreter/tokenizer.h"
#include "script_programs.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

QString formatted(const QString &source)
{
    // EXPECT is used because an ASSERT cannot return from a function that yields a value; after a
    // failure the empty string stands in.
    const auto result = formatSource(source);
    EXPECT_TRUE(result) << (result ? QString() : result.error().text()).toStdString();
    return result ? *result : QString();
}

// The texts of the code tokens, commas left out (breaking a line may add one).
QStringList codeTokens(const QString &source)
{
    QStringList texts;
    const auto tokens = tokenize(source, QStringLiteral("package:main/main.dart"));
    EXPECT_TRUE(tokens);
    for (const Token &token : *tokens) {
        const QString text = source.mid(token.offset, token.length);
        if (token.kind != TokenKind::End && text != u",")
            texts << text;
    }
    return texts;
}

TEST(FormatterTest, LaysOutCodeAsDartFormatterWould)
{
    for (const testing::FormatCase &c : testing::formatCases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(formatted(QString::fromUtf8(c.source)).toStdString(), std::string(c.expected));
    }
}

TEST(FormatterTest, FormattingIsIdempotentAndKeepsEveryToken)
{
    QStringList sources{testing::userScriptProgram(), testing::sandboxProgram()};
    for (const testing::FormatCase &c : testing::formatCases)
        sources << QString::fromUtf8(c.source);
    for (const QString &source : sources) {
        SCOPED_TRACE(source.left(80).toStdString());
        const QString once = formatted(source);
        // A second pass meets commas that the first one added, as after limit: 10 in the split
        // metric_query call, and must settle on the same layout.
        EXPECT_EQ(formatted(once).toStdString(), once.toStdString());
        EXPECT_EQ(codeTokens(once), codeTokens(source));
        for (const QString &line : once.split(u'\n')) {
            EXPECT_FALSE(line.endsWith(u' ')) << line.toStdString();
            EXPECT_FALSE(line.contains(u'\t')) << line.toStdString();
        }
    }
}

TEST(FormatterTest, CodeThatDoesNotParseFailsWithTheCompileError)
{
    const auto result = formatSource(QStringLiteral("main( {"));
    ASSERT_FALSE(result);
    // The source is seven characters long, so the end of file is reported at column 8.
    EXPECT_EQ(result.error().text(),
              QStringLiteral("CompileError: Unexpected token 'end of file', expected a type at "
                             "\"main\" (file package:main/main.dart:1:8)"));
    // An unterminated string literal must also come back as a failed result.
    EXPECT_FALSE(formatSource(QStringLiteral("main() { 'open }")));
}

} // namespace
} // namespace tavrolo::interpreter
