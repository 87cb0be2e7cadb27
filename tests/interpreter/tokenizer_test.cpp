/*
 * Checks the strict tokenizer, the tolerant one and the word predicates against tables of short
 * Dart sources. Strict tokenizing either yields tokens, compared as kind letters with their text,
 * or fails with a message and a place. Tolerant tokenizing returns tokens for any of the texts
 * tried, and joining their slices must give back the source.
 */
#include "interpreter/tokenizer.h"

#include "interpreter/reserved_words.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

const QString uri = QStringLiteral("package:sandbox/main.dart");

// Tokens hold just an offset and a length, so their text is cut from the same source they were
// made from. A gap, an overlap or a lost tail makes the result differ from that source.
QString joined(QStringView source, const Tokens &tokens)
{
    QString text;
    for (const Token &token : tokens)
        text += source.sliced(token.offset, token.length);
    return text;
}

// Each token as kind letter and text: "I:a O:~/= N:2".
QString described(const QString &source)
{
    const auto tokens = tokenize(source, uri);
    if (!tokens)
        return QStringLiteral("error ") + tokens.error().text();
    QStringList parts;
    for (const Token &token : *tokens) {
        // Indexed by the numeric value of the token's kind, so the letters must stay in the order
        // of the `TokenKind` enumerators.
        static const char kinds[] = "IKNSOCWEX";
        if (token.kind == TokenKind::End)
            continue;
        parts << QChar::fromLatin1(kinds[int(token.kind)]) + u':'
                     + source.sliced(token.offset, token.length);
    }
    return parts.join(u' ');
}

TEST(TokenizerTest, TokensOfEveryForm)
{
    // The expected texts contain no W entries although the sources have spaces: strict tokens
    // leave whitespace out but keep comments. A string with interpolations is one token, nested
    // strings included, and `1.toString()` ends its number before the dot.
    const struct
    {
        const char *source;
        const char *tokens;
    } cases[] = {
        {"a ~/= b ?? c", "I:a O:~/= I:b O:?? I:c"},
        {"x>>>=1;y>>2", "I:x O:>>>= N:1 O:; I:y O:>> N:2"},
        {"a?.b..c?..d...?e", "I:a O:?. I:b O:.. I:c O:?.. I:d O:...? I:e"},
        {"0x1F 1.5e-3 .5 7", "N:0x1F N:1.5e-3 N:.5 N:7"},
        {"1.toString()", "N:1 O:. I:toString O:( O:)"},
        {"r'$x\\n' \"a\\\"b\"", "S:r'$x\\n' S:\"a\\\"b\""},
        {"'a ${\"b ${c + '}'}\"} d' e", "S:'a ${\"b ${c + '}'}\"} d' I:e"},
        {"'''one\n'two'\n''' x", "S:'''one\n'two'\n''' I:x"},
        {"/* a /* nested */ still */ x // end", "C:/* a /* nested */ still */ I:x C:// end"},
        {"class async await late if", "K:class K:async K:await K:late K:if"},
        {"_private \u0024dollar a1", "I:_private I:$dollar I:a1"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(described(QString::fromUtf8(c.source)), QString::fromUtf8(c.tokens));
    }
}

TEST(TokenizerTest, BadSourcesFailWithTheirPlace)
{
    // Unterminated literals and comments are reported where the outermost one opens, not where the
    // text runs out. In `x = "${a"` the place is column 5, the first quote, although the quote at
    // column 9 opens a string too.
    const struct
    {
        const char *source;
        const char *error;
    } cases[] = {
        {"var a = 'open;\nx",
         "Unterminated string literal at \"main.dart\" (file "
         "package:sandbox/main.dart:1:9)"},
        {"a\n  /* /* */",
         "Unterminated multi-line comment at \"main.dart\" (file "
         "package:sandbox/main.dart:2:3)"},
        {"x = \"${a\"",
         "Unterminated string literal at \"main.dart\" (file "
         "package:sandbox/main.dart:1:5)"},
        {"a ` b", "Unexpected character at \"main.dart\" (file package:sandbox/main.dart:1:3)"},
        {"é", "Unexpected character at \"main.dart\" (file package:sandbox/main.dart:1:1)"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        const auto tokens = tokenize(QString::fromUtf8(c.source), uri);
        // The assertion must come before `error()` is read, which needs a failed result.
        ASSERT_FALSE(tokens);
        EXPECT_EQ(tokens.error().text(),
                  QStringLiteral("CompileError: ") + QString::fromUtf8(c.error));
    }
}

TEST(TokenizerTest, TolerantTokensKeepEveryCharacter)
{
    const char *sources[] = {
        "",
        "main() {\n  print('hi $name ${a + b}');\n}\n",
        "'unterminated\n\"also ${open",
        "/* open comment /* nested",
        "a ` b é 😀 \t\r\n #! x",
        "r'''raw ${not} \\'''",
        "'''never ends ${'x'}",
        "${${${",
        "0x 1e 1.e5 ...",
    };
    for (const char *source : sources) {
        SCOPED_TRACE(source);
        const QString text = QString::fromUtf8(source);
        const Tokens tokens = tokenizeTolerant(text);
        EXPECT_EQ(joined(text, tokens), text);
        // An empty token would go unnoticed in the joined text, so lengths are checked separately.
        // The empty source gives no tokens to check.
        for (const Token &token : tokens)
            EXPECT_GT(token.length, 0);
    }
}

TEST(TokenizerTest, TolerantTokensMarkWhatTheStrictOnesRefuse)
{
    const QString text = QStringLiteral("a ` 'open");
    const Tokens tokens = tokenizeTolerant(text);
    // The five tokens are `a`, a space, the backtick, a space and `'open`. The stray character
    // becomes an Error token, while the unterminated string keeps the String kind.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].kind, TokenKind::Identifier);
    EXPECT_EQ(tokens[1].kind, TokenKind::Whitespace);
    EXPECT_EQ(tokens[2].kind, TokenKind::Error);
    EXPECT_EQ(tokens[4].kind, TokenKind::String);
}

TEST(TokenizerTest, StringsNestedBeyondTheLimitFailInsteadOfRecursing)
{
    // Builds 300 strings, each inside the interpolation of the one before: two levels would read
    // `'${'${x}'}'`. The strict tokenizer must refuse this depth with an error, and the tolerant
    // one must still cover the whole text.
    QString deep;
    for (int i = 0; i < 300; ++i)
        deep += QStringLiteral("'${");
    deep += u'x';
    for (int i = 0; i < 300; ++i)
        deep += QStringLiteral("}'");
    const auto tokens = tokenize(deep, uri);
    ASSERT_FALSE(tokens);
    EXPECT_EQ(tokens.error().message, QStringLiteral("Nesting too deep"));
    EXPECT_EQ(joined(deep, tokenizeTolerant(deep)), deep);
}

TEST(ReservedWordsTest, ReservedWordsAndNames)
{
    // `async` and `late` are not reserved and remain valid identifiers, even though the tokenizer
    // gives them the keyword kind. Matching is case-sensitive, so `Class` is a plain name. Both
    // answers are false for the empty text, a leading digit, a hyphen or a non-ASCII letter.
    const struct
    {
        const char *text;
        bool reserved;
        bool identifier;
    } cases[] = {
        {"class", true, false},
        {"return", true, false},
        {"with", true, false},
        {"async", false, true},
        {"late", false, true},
        {"daily_load", false, true},
        {"_x1", false, true},
        {"$price", false, true},
        {"1st", false, false},
        {"", false, false},
        {"a-b", false, false},
        {"näme", false, false},
        {"Class", false, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isReservedWord(text), c.reserved);
        EXPECT_EQ(isIdentifier(text), c.identifier);
    }
}

} // namespace
} // namespace tavrolo::interpreter
