/*
 * Cuts a Markdown body into typed pieces for different renderers, keeping source order. Tables are
 * found line by line first; what lies between them goes through the block formula pass, which
 * hands the text between its matches to the inline pass. Both formula passes share one splitting
 * routine and differ in pattern, skip rule and treatment of the text between. Cutting out fenced
 * code is a separate pass over an existing list of segments.
 */
#include "ui_kit/content_widgets/markdown_segments.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrolo::content_widgets {

namespace {

// Also matches a line of nothing but spaces, colons or pipes, so startsTable asks for a dash and a
// pipe as well. The pattern is built once and then reused.
const QRegularExpression &separatorPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*\|?[\s:|-]+\|?\s*$)"));
    return pattern;
}

const QRegularExpression &blockMathPattern()
{
    // The class [\s\S] lets a formula span lines, which a dot would not. The lazy repeat stops at
    // the first closing pair, so two formulas in a text stay separate.
    static const QRegularExpression pattern(QStringLiteral(R"(\$\$([\s\S]*?)\$\$)"));
    return pattern;
}

const QRegularExpression &inlineMathPattern()
{
    // The lookaheads refuse a dollar sign followed by another, and the capture excludes line
    // breaks and dollar signs.
    static const QRegularExpression pattern(QStringLiteral(R"(\$(?!\$)([^\n$]+?)\$(?!\$))"));
    return pattern;
}

bool startsTable(const QStringList &lines, qsizetype index)
{
    if (index + 1 >= lines.size() || !lines[index].contains(QLatin1Char('|')))
        return false;
    const QString &next = lines[index + 1];
    return next.contains(QLatin1Char('-')) && next.contains(QLatin1Char('|'))
           && separatorPattern().match(next).hasMatch();
}

/// A formula segment of the trimmed capture, or the whole match as Markdown when it is blank.
MarkdownSegment formulaOrText(const QRegularExpressionMatch &match, SegmentKind kind)
{
    const QString formula = match.captured(1).trimmed();
    // For $$ $$ the capture is blank, so the dollar signs stay visible as text instead of becoming
    // an empty formula.
    if (formula.isEmpty())
        return {SegmentKind::Markdown, match.captured(0)};
    return {kind, formula};
}

/// Whether an odd number of backticks stands between the start of the line and `position`.
bool insideInlineCode(const QString &text, qsizetype position)
{
    const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
    const auto before = QStringView(text).mid(lineStart, position - lineStart);
    // Backticks pair up: after a closed pair the count is even and the position is outside, after
    // a single one it is odd and inside.
    return before.count(QLatin1Char('`')) % 2 == 1;
}

/// The formulas the pattern finds (except those `skip` refuses by position), with the text
/// around them cut by `between`, in source order.
template<typename Skip, typename Between>
MarkdownSegments splitAround(const QString &text,
                             const QRegularExpression &pattern,
                             SegmentKind kind,
                             Skip skip,
                             Between between)
{
    MarkdownSegments segments;
    qsizetype last = 0;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // last does not move on a skip, so the refused match stays part of the next piece of text.
        if (skip(match.capturedStart()))
            continue;
        if (match.capturedStart() > last)
            segments.append(between(text.mid(last, match.capturedStart() - last)));
        segments.append(formulaOrText(match, kind));
        last = match.capturedEnd();
    }
    // A text without matches goes through between as a whole, and an empty text gives no segment.
    if (last < text.size())
        segments.append(between(text.mid(last)));
    return segments;
}

} // namespace

MarkdownSegments splitIntoSegments(const QString &text)
{
    MarkdownSegments segments;
    for (const MarkdownSegment &piece : splitTables(text)) {
        if (piece.kind == SegmentKind::Table)
            segments.append(piece);
        else
            segments.append(splitMath(piece.text));
    }
    return segments;
}

MarkdownSegments splitTables(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    MarkdownSegments segments;
    QStringList pending;
    // Pending lines must be written out before a table is appended, or the source order would be
    // lost.
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        segments.append({SegmentKind::Markdown, pending.join(QLatin1Char('\n'))});
        pending.clear();
    };
    bool inFence = false;
    qsizetype index = 0;
    while (index < lines.size()) {
        const QString &line = lines[index];
        // The flag flips first: an opening fence line already counts as inside.
        if (line.trimmed().startsWith(QStringLiteral("```")))
            inFence = !inFence;
        if (inFence || !startsTable(lines, index)) {
            pending.append(line);
            ++index;
            continue;
        }
        flush();
        // The header and separator are taken unchecked here, as startsTable has verified both. The
        // lines a, |x|, |-|, |1|, b give Markdown a, a table of three lines and Markdown b; the
        // first line without a pipe ends the table and is examined afresh.
        QStringList table{line, lines[index + 1]};
        index += 2;
        while (index < lines.size() && lines[index].contains(QLatin1Char('|')))
            table.append(lines[index++]);
        segments.append({SegmentKind::Table, table.join(QLatin1Char('\n'))});
    }
    flush();
    return segments;
}

MarkdownSegments splitMath(const QString &text)
{
    return splitAround(
        text,
        blockMathPattern(),
        SegmentKind::BlockMath,
        [](qsizetype) { return false; },
        &splitInlineMath);
}

MarkdownSegments splitInlineMath(const QString &text)
{
    return splitAround(
        text,
        inlineMathPattern(),
        SegmentKind::InlineMath,
        [&text](qsizetype position) { return insideInlineCode(text, position); },
        [](const QString &between) {
            return MarkdownSegments{{SegmentKind::Markdown, between}};
        });
}

MarkdownSegments splitCodeFences(const MarkdownSegments &segments)
{
    MarkdownSegments out;
    // Skips empty runs of text, so a fence on the first line puts no blank segment before it.
    const auto add = [&out](SegmentKind kind, const QStringList &lines) {
        if (!lines.isEmpty())
            out.append({kind, lines.join(u'\n')});
    };
    for (const MarkdownSegment &segment : segments) {
        if (segment.kind != SegmentKind::Markdown) {
            out.append(segment);
            continue;
        }
        QStringList text;
        QStringList code;
        // Starts anew for each segment, so a fence left open in one does not reach into the next.
        bool inFence = false;
        for (const QString &line : segment.text.split(u'\n')) {
            if (line.trimmed().startsWith(QLatin1String("```"))) {
                if (inFence) {
                    // Appended directly, not through add: a fence pair with nothing between still
                    // gives a Code segment with empty text.
                    out.append({SegmentKind::Code, code.join(u'\n')});
                    code.clear();
                } else {
                    add(SegmentKind::Markdown, text);
                    text.clear();
                }
                inFence = !inFence;
                continue;
            }
            (inFence ? code : text).append(line);
        }
        // An unclosed fence stays Markdown text.
        if (inFence)
            text.append(QStringLiteral("```\n") + code.join(u'\n'));
        add(SegmentKind::Markdown, text);
    }
    return out;
}

} // namespace tavrolo::content_widgets
