#include "screens/common_components/display_blocks/json_highlight.h"

#include "common/ordered_json_parse.h"

namespace tavrolo::display_blocks {
namespace {

/// A letter, digit or underscore: the characters a word boundary separates from the rest.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
           || u == u'_';
}

bool isDigitChar(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

/// Reads a text once, left to right, for the next token at each position: a string, a number,
/// a boolean or null, tried in this order. A number is digits with an optional point and more
/// digits between word boundaries, the longest such run that ends on a boundary.
class JsonTokenScanner
{
public:
    explicit JsonTokenScanner(const QString &text)
        : m_text(text)
        , m_size(text.size())
    {}

    /// The end of the string opening at `at`, or -1 when it is not closed.
    qsizetype stringEnd(qsizetype at)
    {
        if (m_noClosingQuote)
            return -1;
        for (qsizetype i = at + 1; i < m_size; ++i) {
            if (m_text[i] == QLatin1Char('\\'))
                ++i;
            else if (m_text[i] == QLatin1Char('"'))
                return i + 1;
        }
        // Every quote after this one is escaped, so no later string closes either.
        m_noClosingQuote = true;
        return -1;
    }

    [[nodiscard]] qsizetype numberEnd(qsizetype at) const
    {
        if (!isDigitChar(m_text[at]) || !boundaryAt(at))
            return -1;
        qsizetype digitsEnd = at;
        while (digitsEnd < m_size && isDigitChar(m_text[digitsEnd]))
            ++digitsEnd;
        if (digitsEnd < m_size && m_text[digitsEnd] == QLatin1Char('.')) {
            qsizetype fractionEnd = digitsEnd + 1;
            while (fractionEnd < m_size && isDigitChar(m_text[fractionEnd]))
                ++fractionEnd;
            for (qsizetype end = fractionEnd; end > digitsEnd; --end) {
                if (boundaryAt(end))
                    return end;
            }
        }
        return boundaryAt(digitsEnd) ? digitsEnd : -1;
    }

    /// The end of `word` standing whole at `at`, or -1.
    [[nodiscard]] qsizetype wordEnd(qsizetype at, QLatin1StringView word) const
    {
        const qsizetype end = at + word.size();
        if (end > m_size || !boundaryAt(at) || !boundaryAt(end)
            || QStringView(m_text).sliced(at, word.size()) != word)
            return -1;
        return end;
    }

private:
    [[nodiscard]] bool boundaryAt(qsizetype at) const
    {
        const bool before = at > 0 && isWordChar(m_text[at - 1]);
        const bool after = at < m_size && isWordChar(m_text[at]);
        return before != after;
    }

    const QString &m_text;
    qsizetype m_size;
    bool m_noClosingQuote = false;
};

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
    if (kind == JsonTokenKind::Plain && !spans.empty()
        && spans.back().kind == JsonTokenKind::Plain) {
        spans.back().length += length;
        return;
    }
    spans.push_back({start, length, kind});
}

} // namespace

QString jsonDisplayText(const QString &text)
{
    const nlohmann::ordered_json value = common::parseOrderedJson(text.toStdString());
    if (value.is_discarded())
        return text;
    try {
        return QString::fromStdString(value.dump(2));
    } catch (const nlohmann::json::exception &) {
        return text;
    }
}

QString jsonDisplayText(const nlohmann::ordered_json &value)
{
    return QString::fromStdString(
        value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::vector<JsonSpan> jsonHighlightSpans(const QString &text)
{
    static constexpr QLatin1StringView trueWord("true");
    static constexpr QLatin1StringView falseWord("false");
    static constexpr QLatin1StringView nullWord("null");
    std::vector<JsonSpan> spans;
    // Pretty JSON holds about one token and one plain piece per eight characters; growing the
    // list step by step would copy it again and again.
    spans.reserve(std::size_t(text.size() / 4) + 1);
    JsonTokenScanner scanner(text);
    qsizetype plainFrom = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        qsizetype end = -1;
        JsonTokenKind kind = JsonTokenKind::Plain;
        if (c == QLatin1Char('"')) {
            end = scanner.stringEnd(at);
            kind =
                end >= 0 && followedByColon(text, end) ? JsonTokenKind::Key : JsonTokenKind::String;
        } else if (isDigitChar(c)) {
            end = scanner.numberEnd(at);
            kind = JsonTokenKind::Number;
        } else if (c == QLatin1Char('t') || c == QLatin1Char('f')) {
            end = scanner.wordEnd(at, c == QLatin1Char('t') ? trueWord : falseWord);
            kind = JsonTokenKind::Boolean;
        } else if (c == QLatin1Char('n')) {
            end = scanner.wordEnd(at, nullWord);
            kind = JsonTokenKind::Null;
        }
        if (end < 0) {
            ++at;
            continue;
        }
        append(spans, plainFrom, at - plainFrom, JsonTokenKind::Plain);
        append(spans, at, end - at, kind);
        plainFrom = at = end;
    }
    append(spans, plainFrom, text.size() - plainFrom, JsonTokenKind::Plain);
    return spans;
}

} // namespace tavrolo::display_blocks
