/*
 * Checks how Markdown text is cut into an ordered list of typed segments, comparing kind, text and
 * order with hand-written lists. Most inputs go as rows of one case table through
 * `splitIntoSegments`, which handles tables and formulas in a single call. `splitTables` and
 * `splitCodeFences` are also called directly, the latter on a list that is already split.
 * Multi-line inputs and expected texts are built with `lines`, so both sides share the same
 * newline rule.
 */
#include "ui_kit/content_widgets/markdown_segments.h"

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `MarkdownSegment`; inside the unnamed namespace below it would not be found and failures would
// print raw bytes or a generic form.
void PrintTo(const MarkdownSegment &segment, std::ostream *out)
{
    *out << static_cast<int>(segment.kind) << ":\"" << segment.text.toStdString() << '"';
}

namespace {

using enum SegmentKind;

struct SegmentCase
{
    const char *name;
    QString text;
    MarkdownSegments expected;
};

// Puts newlines between the parts and none at the end: {"a $x", "y$ b"} becomes "a $x\ny$ b".
QString lines(std::initializer_list<const char *> parts)
{
    QStringList list;
    for (const char *part : parts)
        list.append(QString::fromUtf8(part));
    return list.join(QLatin1Char('\n'));
}

TEST(MarkdownSegmentsTest, SplitsTextTablesAndFormulas)
{
    // The `$x$` in the third row must come back inside the Table segment, which holds only if
    // formulas are not searched for in table text.
    const QString table = lines({"| a | b |", "|:--|--:|", "| 1 | $x$ |", "| 2 | 3 |"});
    // Delimiters are removed from formulas, and block formulas are trimmed as well. A backslash
    // does not escape a dollar: in `costs \$5 or \$6` the first dollar opens a formula and the
    // second closes it, leaving `5 or \` as math and `6` as text. The newline between a table and
    // its neighbour belongs to neither segment, so "after " starts without one.
    const std::vector<SegmentCase> cases{
        {"inline formula in a row",
         QStringLiteral("a $x$ b"),
         {{Markdown, QStringLiteral("a ")},
          {InlineMath, QStringLiteral("x")},
          {Markdown, QStringLiteral(" b")}}},
        {"block formula on its own lines",
         lines({"$$", "  E = mc^2  ", "$$"}),
         {{BlockMath, QStringLiteral("E = mc^2")}}},
        {"blank block stays text",
         QStringLiteral("$$  $$"),
         {{Markdown, QStringLiteral("$$  $$")}}},
        {"blank inline stays text", QStringLiteral("$ $"), {{Markdown, QStringLiteral("$ $")}}},
        {"dollar words in inline code",
         QStringLiteral("use `$HOME` and `$PATH` here"),
         {{Markdown, QStringLiteral("use `$HOME` and `$PATH` here")}}},
        {"no escape: two amounts enclose math",
         QStringLiteral("costs \\$5 or \\$6"),
         {{Markdown, QStringLiteral("costs \\")},
          {InlineMath, QStringLiteral("5 or \\")},
          {Markdown, QStringLiteral("6")}}},
        {"inline math does not cross lines",
         lines({"a $x", "y$ b"}),
         {{Markdown, lines({"a $x", "y$ b"})}}},
        {"block and inline in order",
         QStringLiteral("see $a$ then $$b$$ end"),
         {{Markdown, QStringLiteral("see ")},
          {InlineMath, QStringLiteral("a")},
          {Markdown, QStringLiteral(" then ")},
          {BlockMath, QStringLiteral("b")},
          {Markdown, QStringLiteral(" end")}}},
        {"table then text; a cell formula stays table text",
         table + QStringLiteral("\nafter $y$"),
         {{Table, table}, {Markdown, QStringLiteral("after ")}, {InlineMath, QStringLiteral("y")}}},
        {"table in a backtick fence stays Markdown",
         lines({"```", "| a | b |", "|---|---|", "| 1 | 2 |", "```"}),
         {{Markdown, lines({"```", "| a | b |", "|---|---|", "| 1 | 2 |", "```"})}}},
        {"a tilde fence does not hide a table",
         lines({"~~~", "| a |", "|---|", "~~~"}),
         {{Markdown, QStringLiteral("~~~")},
          {Table, lines({"| a |", "|---|"})},
          {Markdown, QStringLiteral("~~~")}}},
        {"separator without a hyphen makes no table",
         lines({"| a | b |", "| :: | | |", "text"}),
         {{Markdown, lines({"| a | b |", "| :: | | |", "text"})}}},
        {"header on the last line makes no table",
         QStringLiteral("| a |"),
         {{Markdown, QStringLiteral("| a |")}}},
        {"empty text", QString(), {}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const auto &[name, text, expected] : cases)
        EXPECT_EQ(splitIntoSegments(text), expected) << name;
}

TEST(MarkdownSegmentsTest, FourLineTableIsFollowedByMarkdown)
{
    const QString text = lines({"| h1 | h2 |", "|---|:-:|", "| a | b |", "| c | d |", "plain"});
    const MarkdownSegments segments = splitTables(text);
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0].kind, Table);
    // Three newlines mean four lines, separator row included, with no newline left at the end
    // before "plain".
    EXPECT_EQ(segments[0].text.count(QLatin1Char('\n')), 3);
    EXPECT_EQ(segments[1], (MarkdownSegment{Markdown, QStringLiteral("plain")}));
}

// The text starts with a word and ends with a space, so Markdown and formulas alternate: 300
// formulas, 300 pieces of text before them and one last space make 601 segments. Formula k sits at
// index 2k + 1, which puts number 299 at 599.
TEST(MarkdownSegmentsTest, HundredsOfFormulasKeepTheirOrder)
{
    QString text;
    for (int index = 0; index < 300; ++index)
        text += QStringLiteral("w%1 $x_{%1}$ ").arg(index);
    const MarkdownSegments segments = splitIntoSegments(text);
    ASSERT_EQ(segments.size(), 601);
    EXPECT_EQ(segments[1], (MarkdownSegment{InlineMath, QStringLiteral("x_{0}")}));
    EXPECT_EQ(segments[599], (MarkdownSegment{InlineMath, QStringLiteral("x_{299}")}));
}

// Segments of kind Table pass through untouched while Markdown ones are cut at their fences. The
// blank line inside the code is kept, but the newlines next to the fences go. An unclosed fence
// yields no Code segment: its text stays Markdown, with the opening line reduced to the bare
// backticks, without "dart".
TEST(MarkdownSegmentsTest, FencedCodeBlocksBecomeCodeSegmentsWithoutTheirFences)
{
    const MarkdownSegments segments = splitCodeFences(
        {{Markdown, lines({"# Title", "```", "int x = 1;", "", "x++;", "```", "After"})},
         {Table, QStringLiteral("| a |")},
         {Markdown, lines({"```dart", "open", "never closed"})}});
    EXPECT_EQ(segments,
              (MarkdownSegments{{Markdown, QStringLiteral("# Title")},
                                {Code, lines({"int x = 1;", "", "x++;"})},
                                {Markdown, QStringLiteral("After")},
                                {Table, QStringLiteral("| a |")},
                                {Markdown, lines({"```", "open", "never closed"})}}));
}

} // namespace
} // namespace tavrolo::content_widgets
