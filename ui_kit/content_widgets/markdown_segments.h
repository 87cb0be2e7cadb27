#pragma once

#include <QList>
#include <QString>

namespace tavrolo::content_widgets {

/// What a piece of a Markdown body is, and so which renderer shows it.
enum class SegmentKind { Markdown, Table, BlockMath, InlineMath, Code };

/// One piece of a Markdown body: Markdown source, the lines of one pipe table, or the trimmed
/// TeX of a formula.
struct MarkdownSegment
{
    SegmentKind kind = SegmentKind::Markdown;
    QString text;

    bool operator==(const MarkdownSegment &) const = default;
};

using MarkdownSegments = QList<MarkdownSegment>;

/// The body's segments in source order: tables first, then block and inline math outside them
/// (a formula in a table cell stays table text).
[[nodiscard]] MarkdownSegments splitIntoSegments(const QString &text);

/// Cuts out pipe tables (a header line, a separator line, the lines with a pipe after them)
/// outside backtick fences; the rest stays Markdown.
[[nodiscard]] MarkdownSegments splitTables(const QString &text);

/// Cuts out `$$…$$` formulas anywhere, and runs the inline pass on the text between them.
[[nodiscard]] MarkdownSegments splitMath(const QString &text);

/// Cuts out `$…$` formulas on one line that do not lie inside inline code.
[[nodiscard]] MarkdownSegments splitInlineMath(const QString &text);

/// Cuts the backtick-fenced code blocks out of the Markdown segments: each a Code segment of
/// the lines between its fences, without the fences.
[[nodiscard]] MarkdownSegments splitCodeFences(const MarkdownSegments &segments);

} // namespace tavrolo::content_widgets
