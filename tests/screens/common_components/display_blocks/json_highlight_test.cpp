/*
 * Checks how JSON is indented, cut into coloured tokens and shown in the view. Tokens are found in
 * any text, valid JSON or not, so many inputs are fragments. The scanner's result is compared with
 * tables written by hand and with a regular expression that states the same rule. The spans are
 * also joined again, since together they must give back the whole text.
 */
#include "screens/common_components/display_blocks/json_highlight.h"

#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "ui_kit/kit/theme_service.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace tavrolo::display_blocks {
namespace {

using Kind = JsonTokenKind;

/// The coloured pieces as (text, kind), plain pieces left out.
std::vector<std::pair<QString, Kind>> tokens(const QString &text)
{
    std::vector<std::pair<QString, Kind>> out;
    for (const JsonSpan &span : jsonHighlightSpans(text))
        if (span.kind != Kind::Plain)
            out.emplace_back(text.mid(span.start, span.length), span.kind);
    return out;
}

// Plain spans are included here. Text that is lost or repeated between two spans makes the result
// differ from the input.
QString joined(const QString &text)
{
    QString out;
    for (const JsonSpan &span : jsonHighlightSpans(text))
        out += text.mid(span.start, span.length);
    return out;
}

TEST(JsonHighlightTest, ADocumentIsIndentedByTwoSpacesOnEightLines)
{
    const QString shown = jsonDisplayText(QStringLiteral(R"({"a":1,"b":[true,null,"x"]})"));
    EXPECT_EQ(shown.split(QLatin1Char('\n')),
              QStringList({"{",
                           R"(  "a": 1,)",
                           R"(  "b": [)",
                           "    true,",
                           "    null,",
                           R"(    "x")",
                           "  ]",
                           "}"}));
    // The quotes belong to the token, and a key is a kind of its own, apart from a string value.
    // Brackets, commas and colons are plain and so are not listed.
    const std::vector<std::pair<QString, Kind>> expected{{R"("a")", Kind::Key},
                                                         {"1", Kind::Number},
                                                         {R"("b")", Kind::Key},
                                                         {"true", Kind::Boolean},
                                                         {"null", Kind::Null},
                                                         {R"("x")", Kind::String}};
    EXPECT_EQ(tokens(shown), expected);
}

TEST(JsonHighlightTest, KeyOrderAndIntegersAreKept)
{
    // A round trip through QJsonDocument would sort the keys and write 2.0 as 2; the shown text
    // must keep both as they were. Text that is not JSON comes back unchanged.
    EXPECT_EQ(jsonDisplayText(QStringLiteral(R"({"z":1,"a":2.0})")),
              QStringLiteral("{\n  \"z\": 1,\n  \"a\": 2.0\n}"));
    EXPECT_EQ(jsonDisplayText(QStringLiteral("not json {")), QStringLiteral("not json {"));
}

TEST(JsonHighlightTest, TokensAreColouredWhereverTheyStand)
{
    struct Case
    {
        const char *text;
        std::vector<std::pair<QString, Kind>> tokens;
    };

    // Words and numbers count only if they stand alone. In "1e5" no word boundary follows the 1,
    // so nothing is coloured, and "truely" is not a boolean. The minus of "-12.5" stays plain, an
    // escaped quote does not end a string, and a quote that is never closed starts none.
    for (const Case &c : std::vector<Case>{
             {R"({"o": {"k": "v"}})",
              {{R"("o")", Kind::Key}, {R"("k")", Kind::Key}, {R"("v")", Kind::String}}},
             {R"("a\"b" : 2)", {{R"("a\"b")", Kind::Key}, {"2", Kind::Number}}},
             {"-12.5", {{"12.5", Kind::Number}}},
             {"1e5", {}},
             {"x1 truely true", {{"true", Kind::Boolean}}},
             {"say \"hi", {}},
             {"nullish null", {{"null", Kind::Null}}},
         }) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(tokens(text), c.tokens);
        EXPECT_EQ(joined(text), text);
    }
}

/// The token rule written as one regular expression, tried in this order at each position: the
/// scanner must cut every text exactly as this does.
std::vector<std::pair<QString, Kind>> tokensByPattern(const QString &text)
{
    // The number part can give up digits to end on a word boundary. In "12.5x" the 5 is followed
    // by a letter, so the match shrinks to "12.", which ends on the boundary before the 5. In
    // "12." there is no boundary after the dot, so the match is "12". Without the Unicode option
    // an accented letter is no word character, so the 1 after it counts as a number.
    static const QRegularExpression pattern(
        QStringLiteral(R"(("(?:[^"\\]|\\.)*")|(\b\d+\.?\d*\b)|(\b(?:true|false)\b)|(\bnull\b))"));
    std::vector<std::pair<QString, Kind>> out;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Null is the kind left over when none of the first three groups has matched, so it needs
        // no test of its own.
        Kind kind = Kind::Null;
        if (match.capturedLength(1) > 0) {
            // A string is a key if the next character after any white space, line breaks included,
            // is a colon. In the input with a line break and a tab after "k", that string is still
            // a key.
            const QString rest = text.mid(match.capturedEnd()).trimmed();
            kind = rest.startsWith(QLatin1Char(':')) ? Kind::Key : Kind::String;
        } else if (match.capturedLength(2) > 0) {
            kind = Kind::Number;
        } else if (match.capturedLength(3) > 0) {
            kind = Kind::Boolean;
        }
        out.emplace_back(match.captured(), kind);
    }
    return out;
}

TEST(JsonHighlightTest, TheScannerCutsAsTheTokenPatternDoes)
{
    // Inputs at the edges of the rule: dots with and without digits after them, underscores and
    // letters next to digits, joined words, open strings and exponents.
    for (const char *text : {"12.",
                             "12. ",
                             "12.5x",
                             "12.x",
                             "1.2.3",
                             "_1 a1 1_ 1a",
                             "3.14,-0.5]",
                             "true_ truefalse false, null:",
                             "\"a\\\"b\" \"c\"",
                             "\"open \\\" rest",
                             "\"a\" \"b",
                             "x\"y\":1",
                             "\u00e91 \u00e9null",
                             "\"k\"\n\t :\"v\"",
                             "[1e5, 2E-3, 0x1F]",
                             "nul nulls null1 null"}) {
        const QString input = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(tokens(input), tokensByPattern(input));
        EXPECT_EQ(joined(input), input);
    }
}

TEST(JsonHighlightTest, TheViewColoursTheShownText)
{
    // Must outlive the view, as both the view and the expected plain colour rely on the current
    // theme.
    kit::ThemeService theme(false);
    const JsonHighlightedView view(QStringLiteral(R"({"a":1,"b":[true,null,"x"]})"));
    const QString shown = view.shownText();
    const QColor onSurface = kit::ThemeService::current().app.scheme.onSurface;
    // Each position is the first place where the token occurs in the shown text. The quotes are
    // part of the search, so "a" is found as the key and not as a letter elsewhere.
    EXPECT_EQ(view.colorAt(shown.indexOf(QLatin1String("\"a\""))), QColor(0x19, 0x76, 0xD2));
    EXPECT_EQ(view.colorAt(shown.indexOf(QLatin1Char('1'))), QColor(0xF5, 0x7C, 0x00));
    EXPECT_EQ(view.colorAt(shown.indexOf(QLatin1String("true"))), QColor(0xD3, 0x2F, 0x2F));
    EXPECT_EQ(view.colorAt(shown.indexOf(QLatin1String("null"))), QColor(0x75, 0x75, 0x75));
    EXPECT_EQ(view.colorAt(shown.indexOf(QLatin1String("\"x\""))), QColor(0x38, 0x8E, 0x3C));
    // A bracket is plain text, so it takes the scheme's colour and none of the fixed token
    // colours.
    EXPECT_EQ(view.colorAt(shown.indexOf(QLatin1Char('['))), onSurface);
    EXPECT_EQ(view.maximumHeight(), 200);
}

} // namespace
} // namespace tavrolo::display_blocks
