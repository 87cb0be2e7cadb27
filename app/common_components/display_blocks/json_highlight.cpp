/*
 * Prepares JSON for display: jsonDisplayText indents it, and jsonHighlightSpans cuts a text into
 * spans by kind. The spans come out sorted by start and cover the whole text without gaps or
 * overlaps, and code that searches them by position may rely on this. Text that is not valid JSON
 * still gets spans, since the cutting uses a token pattern and no parser.
 */
#include "common_components/display_blocks/json_highlight.h"

#include "common/ordered_json_parse.h"

#include <QRegularExpression>

namespace tavrolo::display_blocks {
namespace {

// A string is consumed whole, escaped quotes included, so digits, words or brackets inside it are
// not taken for tokens. The group numbers are used by jsonHighlightSpans and kindOfGroup: a new
// group means changing both.
const QRegularExpression &jsonTokenPattern()
{
    // One group per kind, tried in this order at each position.
    static const QRegularExpression pattern(
        QStringLiteral(R"(("(?:[^"\\]|\\.)*")|(\b\d+\.?\d*\b)|(\b(?:true|false)\b)|(\bnull\b))"
                       R"(|([{}\[\],:])|(\s+))"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

// Line breaks count as spaces, so a key whose colon stands on the next line is still a key.
bool followedByColon(const QString &text, qsizetype from)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        if (!text[at].isSpace())
            return text[at] == QLatin1Char(':');
    }
    return false;
}

void append(std::vector<JsonSpan> &spans, qsizetype start, qsizetype length, JsonTokenKind kind)
{
    if (length <= 0)
        return;
    // Growing the last span by the length alone is right only because the caller appends in text
    // order and leaves no gaps.
    if (kind == JsonTokenKind::Plain && !spans.empty()
        && spans.back().kind == JsonTokenKind::Plain) {
        spans.back().length += length;
        return;
    }
    spans.push_back({start, length, kind});
}

JsonTokenKind kindOfGroup(int group)
{
    switch (group) {
    case 2:
        return JsonTokenKind::Number;
    case 3:
        return JsonTokenKind::Boolean;
    case 4:
        return JsonTokenKind::Null;
    default:
        return JsonTokenKind::Plain;
    }
}

} // namespace

QString jsonDisplayText(const QString &text)
{
    const nlohmann::ordered_json value = common::parseOrderedJson(text.toStdString());
    if (value.is_discarded())
        return text;
    try {
        // dump throws on strings that are not valid UTF-8; the text is then shown as it came.
        return QString::fromStdString(value.dump(2));
    } catch (const nlohmann::json::exception &) {
        return text;
    }
}

QString jsonDisplayText(const nlohmann::ordered_json &value)
{
    // Replaces invalid UTF-8 instead of throwing, as there is no source text here to fall back on.
    return QString::fromStdString(
        value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// For {"a": 1} the result is Plain 0+1, Key 1+3, Plain 4+2 (the colon and the space merged),
// Number 6+1 and Plain 7+1, each as start+length.
std::vector<JsonSpan> jsonHighlightSpans(const QString &text)
{
    std::vector<JsonSpan> spans;
    qsizetype position = 0;
    auto matches = jsonTokenPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        append(spans, position, match.capturedStart() - position, JsonTokenKind::Plain);
        if (match.capturedLength(1) > 0) {
            const bool key = followedByColon(text, match.capturedEnd());
            append(spans,
                   match.capturedStart(),
                   match.capturedLength(),
                   key ? JsonTokenKind::Key : JsonTokenKind::String);
        } else {
            // Group 1 is ruled out, so the first non-empty group from 2 on is the match; reaching
            // 6 without a hit means white space.
            int group = 2;
            while (group < 6 && match.capturedLength(group) == 0)
                ++group;
            append(spans, match.capturedStart(), match.capturedLength(), kindOfGroup(group));
        }
        position = match.capturedEnd();
    }
    // The text after the last match, or the whole text when nothing matched.
    append(spans, position, text.size() - position, JsonTokenKind::Plain);
    return spans;
}

} // namespace tavrolo::display_blocks
