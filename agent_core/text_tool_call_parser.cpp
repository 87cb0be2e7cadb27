/*
 * Finds tool calls inside reply text and removes their markup from it. tryParse takes Qwen blocks
 * first, then the Hermes, Gemma and LFM2 blocks, and last a reply that is JSON as a whole; each
 * later stage runs only if the earlier one found no call. Marked blocks and bare JSON go through
 * parsePayload, which decodes them and hands each object to parseMap, where the tool name and
 * arguments are worked out. A shared CallList numbers the calls, and names outside the allowed
 * list are dropped along the way.
 */
#include "agent_core/text_tool_call_parser.h"

#include "agent_core/model_json.h"

#include <QRegularExpression>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

constexpr qsizetype diagnosticLimit = 12000;

QRegularExpression compiled(const QString &pattern)
{
    // The dot must match line breaks too, since models spread a block over several lines.
    QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
    expression.optimize();
    return expression;
}

// Compiled once for every parse; QRegularExpression is safe to share for matching.
struct Patterns
{
    // The captures in the block patterns are lazy, so each ends at the first closing tag and two
    // blocks in one reply stay two matches.
    QRegularExpression qwenFunctionBlock = compiled(QStringLiteral(
        R"(<tool_call>\s*<function=([A-Za-z_][A-Za-z0-9_.-]*)>\s*(.*?)\s*</function>\s*</tool_call>)"));
    QRegularExpression qwenParameter = compiled(
        QStringLiteral(R"(<parameter=([A-Za-z_][A-Za-z0-9_.-]*)>\s*(.*?)\s*</parameter>)"));
    QRegularExpression hermesBlock =
        compiled(QStringLiteral(R"(<tool_call>\s*(.*?)\s*</tool_call>)"));
    QRegularExpression gemmaBlock =
        compiled(QStringLiteral(R"(<\|tool_call\|?>\s*(.*?)\s*<\|?tool_call\|>)"));
    QRegularExpression lfm2Block = compiled(QStringLiteral(
        R"(<\|tool_call_start\|>\s*(.*?)\s*<\|(?:tool_call_end|redacted_tool_call_end_kimi)\|>)"));
    // Anchored at both ends with a greedy body, so the capture runs to the last brace and nested
    // objects stay whole.
    QRegularExpression gemmaCall =
        compiled(QStringLiteral(R"(\Acall:([A-Za-z_][A-Za-z0-9_.-]*)\s*(\{.*\})\z)"));
    QRegularExpression unquotedObjectKey =
        compiled(QStringLiteral(R"(([,{]\s*)([A-Za-z_][A-Za-z0-9_]*)\s*:)"));
    QRegularExpression unclosedOpening =
        compiled(QStringLiteral(R"(<(?:\|)?tool_(?:call|response)[^>]*>)"));
    QRegularExpression strayTag = compiled(QStringLiteral(
        R"(</?tool_(?:call|response)>|<\|(?:tool_call_start|tool_call_end|redacted_tool_call_end_kimi|tool_call)\|?>)"));
};

const Patterns &patterns()
{
    // A function-local static is built at the first call, and the language makes that
    // initialisation thread-safe.
    static const Patterns shared;
    return shared;
}

// Holds the allowed names by reference, so the rules must not outlive the list they were made
// from.
struct PayloadRules
{
    const QStringList &allowed;
    bool singleToolFallback = false;
    bool gemmaSyntax = false;
};

class CallList
{
public:
    void add(const QString &name, const ordered_json &arguments)
    {
        // The id uses the size before the push: the first call gets call_text_0, the second
        // call_text_1. Sharing one list between the formats keeps the ids distinct within a reply.
        m_calls.push_back(LLMToolCall{QStringLiteral("call_text_%1").arg(m_calls.size()),
                                      name,
                                      QString::fromStdString(arguments.dump())});
    }

    [[nodiscard]] bool empty() const { return m_calls.empty(); }

    // Moves the calls out, so it is the last use of the list.
    [[nodiscard]] std::vector<LLMToolCall> take() { return std::move(m_calls); }

private:
    std::vector<LLMToolCall> m_calls;
};

// Missing or null arguments become an empty object, so a tool without parameters can still be
// called. A string is decoded once more, as some models write the arguments as JSON inside a
// string. Anything that does not end as an object gives nullopt, and the callers then drop the
// call.
std::optional<ordered_json> coerceArguments(const ordered_json *value)
{
    if (!value || value->is_null())
        return ordered_json::object();
    if (value->is_object())
        return *value;
    if (!value->is_string())
        return std::nullopt;
    auto decoded = decodeModelJson(QString::fromStdString(value->get<std::string>()));
    if (decoded && decoded->is_object())
        return decoded;
    return std::nullopt;
}

// A call written as {"tool_name": {...}, "sibling": ...}: a lone range type becomes the
// dateRange of the siblings, otherwise the siblings join the arguments.
ordered_json mergeToolKeyEnvelope(ordered_json arguments, const ordered_json &siblings)
{
    // Example: {"metric_query": {"type": "last_7_days"}, "metrics": ["steps"]} arrives as
    // arguments {"type": "last_7_days"} and siblings {"metrics": ["steps"]}, and leaves as
    // {"metrics": ["steps"], "dateRange": {"type": "last_7_days"}}. An existing dateRange among
    // the siblings rules this out.
    if (arguments.size() == 1 && arguments.contains("type") && !siblings.contains("dateRange")) {
        ordered_json merged = siblings;
        merged["dateRange"] = std::move(arguments);
        return merged;
    }
    // On a key present in both, the sibling's value replaces the one from the arguments.
    for (const auto &[key, value] : siblings.items())
        arguments[key] = value;
    return arguments;
}

// Tries three shapes in order: a "name" with "arguments", a tool name used as the key, and bare
// arguments for the only allowed tool.
void parseMap(const ordered_json &object, const PayloadRules &rules, CallList &out)
{
    const auto name = object.find("name");
    if (name != object.end() && name->is_string()) {
        const QString toolName = QString::fromStdString(name->get<std::string>());
        // A textual "name" settles the shape: if it is not allowed, the object is dropped and not
        // reinterpreted as another shape.
        if (!rules.allowed.contains(toolName))
            return;
        const ordered_json *arguments = findMember(object, "arguments");
        if (arguments && arguments->is_object())
            out.add(toolName, *arguments); // the common shape, read without a copy
        else if (auto args = coerceArguments(arguments))
            out.add(toolName, *args);
        return;
    }
    QString toolKey;
    int toolKeys = 0;
    for (const auto &[key, _] : object.items()) {
        const QString candidate = QString::fromStdString(key);
        if (rules.allowed.contains(candidate)) {
            toolKey = candidate;
            ++toolKeys;
        }
    }
    // Exactly one key may name a tool. An object with two such keys is ambiguous and yields no
    // call.
    if (toolKeys == 1) {
        const std::string key = toolKey.toStdString();
        auto args = coerceArguments(&object.at(key));
        if (!args)
            return;
        // The siblings are a copy without the tool key; left in, the tool's own name would end up
        // among its arguments.
        ordered_json siblings = object;
        siblings.erase(key);
        out.add(toolKey,
                siblings.empty() ? *args : mergeToolKeyEnvelope(std::move(*args), siblings));
        return;
    }
    if (rules.singleToolFallback && rules.allowed.size() == 1)
        out.add(rules.allowed.front(), object);
}

void parsePayload(const QString &written, const PayloadRules &rules, CallList &out)
{
    QString payload = written;
    // A quote written as the token <|"|> becomes a plain one first, otherwise the JSON could not
    // be decoded.
    payload.replace(QStringLiteral("<|\"|>"), QStringLiteral("\""));
    payload = payload.trimmed();
    if (rules.gemmaSyntax) {
        const QRegularExpressionMatch call = patterns().gemmaCall.match(payload);
        if (call.hasMatch()) {
            const QString toolName = call.captured(1);
            if (!rules.allowed.contains(toolName))
                return;
            QString object = call.captured(2);
            // Quotes bare keys: {days:7,unit:"km"} becomes {"days":7,"unit":"km"}. Keys already in
            // quotes do not match, because a quote follows the brace or comma.
            object.replace(patterns().unquotedObjectKey, QStringLiteral("\\1\"\\2\":"));
            const auto args = decodeModelJson(object);
            if (args && args->is_object())
                out.add(toolName, *args);
            // Once the call: form matched, the payload is finished even if its arguments failed to
            // decode. A Gemma block without that form goes on to the JSON path below.
            return;
        }
    }
    const auto decoded = decodeModelJson(payload);
    if (!decoded || decoded->is_null())
        return;
    if (!decoded->is_array()) {
        if (decoded->is_object())
            parseMap(*decoded, rules, out);
        return;
    }
    // Each object in a list is a call of its own; other elements are skipped without losing the
    // rest.
    for (const ordered_json &item : *decoded) {
        if (item.is_object())
            parseMap(item, rules, out);
    }
}

ordered_json qwenArguments(const QString &block)
{
    ordered_json arguments = ordered_json::object();
    auto parameters = patterns().qwenParameter.globalMatch(block);
    while (parameters.hasNext()) {
        const QRegularExpressionMatch parameter = parameters.next();
        const QString value = parameter.captured(2).trimmed();
        const std::string key = parameter.captured(1).toStdString();
        if (value.isEmpty()) {
            // An empty parameter is kept as empty text, so the tool still sees that it was given.
            arguments[key] = "";
            continue;
        }
        auto decoded = decodeModelJson(value);
        // A value that decodes as JSON keeps its type; anything else is stored as the text
        // written. A repeated parameter keeps its last value.
        arguments[key] = decoded ? std::move(*decoded) : ordered_json(value.toStdString());
    }
    return arguments;
}

void parseMarkedBlocks(const QString &text,
                       const QRegularExpression &block,
                       QLatin1String closing,
                       const PayloadRules &rules,
                       CallList &out)
{
    // A plain search for the block's closing tag first: most replies hold none, and it is far
    // cheaper than the pattern over a long reply.
    if (!text.contains(closing))
        return;
    auto matches = block.globalMatch(text);
    while (matches.hasNext()) {
        const QString payload = matches.next().captured(1).trimmed();
        if (!payload.isEmpty())
            parsePayload(payload, rules, out);
    }
}

// The content of a text that is one fenced block (three backticks, an optional "json" in any
// case, the content, three backticks), trimmed; any other text as it is. Read by hand: a
// pattern anchored at both ends would still try every position of a long reply.
QString unfenced(const QString &text)
{
    const QLatin1String fence("```");
    // Six characters are the least that hold two separate fences; in a shorter run of backticks
    // the opening and closing fence would overlap.
    if (text.size() < 6 || !text.startsWith(fence) || !text.endsWith(fence))
        return text;
    const bool tagged =
        text.size() >= 10
        && QStringView(text).mid(3, 4).compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
    // Example: a fence, json, a line break, {}, a line break and a fence make 14 characters. The
    // start is 7 and the length 14 - 7 - 3 = 4, which trims to {}.
    const qsizetype start = tagged ? 7 : 3;
    return text.mid(start, text.size() - start - 3).trimmed();
}

} // namespace

std::vector<LLMToolCall> TextToolCallParser::tryParse(const QString &text,
                                                      const QStringList &allowedNames,
                                                      bool allowBareJson)
{
    CallList calls;
    // Qwen goes first because its blocks sit in the same <tool_call> tags as Hermes blocks, yet
    // hold XML where Hermes holds JSON.
    auto qwen = patterns().qwenFunctionBlock.globalMatch(
        text.contains(QLatin1String("</function>")) ? text : QString());
    while (qwen.hasNext()) {
        const QRegularExpressionMatch match = qwen.next();
        if (allowedNames.contains(match.captured(1)))
            calls.add(match.captured(1), qwenArguments(match.captured(2)));
    }
    if (!calls.empty())
        return calls.take();

    const PayloadRules marked{allowedNames};
    const PayloadRules gemma{allowedNames, false, true};
    parseMarkedBlocks(text, patterns().hermesBlock, QLatin1String("</tool_call>"), marked, calls);
    parseMarkedBlocks(text, patterns().gemmaBlock, QLatin1String("tool_call|>"), gemma, calls);
    // The LFM2 pattern accepts two closing tags, so the quick search looks for the opening tag
    // they share.
    parseMarkedBlocks(
        text, patterns().lfm2Block, QLatin1String("|tool_call_start|>"), marked, calls);
    if (!calls.empty() || !allowBareJson)
        return calls.take();

    const QString bare = unfenced(text.trimmed());
    // The whole reply must be one object or list. JSON quoted amid prose is left alone, as it may
    // be only an illustration.
    const bool objectText = bare.startsWith(QLatin1Char('{')) && bare.endsWith(QLatin1Char('}'));
    const bool listText = bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']'));
    if (!objectText && !listText)
        return {};
    // With a single allowed tool, an object that names no tool is taken as that tool's arguments:
    // {"days": 7} becomes a call with days 7.
    parsePayload(bare, PayloadRules{allowedNames, allowedNames.size() == 1, false}, calls);
    return calls.take();
}

QString TextToolCallParser::stripToolCallMarkup(const QString &text)
{
    // Every block and tag holds "tool_": without it there is nothing to strip.
    if (!text.contains(QLatin1String("tool_")))
        return text.trimmed();
    QString out = text;
    // Complete blocks must go before the cut below. Otherwise the cut would fall at the first
    // block's opening tag and take the prose after it as well.
    out.remove(patterns().hermesBlock);
    out.remove(patterns().gemmaBlock);
    out.remove(patterns().lfm2Block);
    if (const QRegularExpressionMatch open = patterns().unclosedOpening.match(out); open.hasMatch())
        out.truncate(open.capturedStart());
    // What remains are tags without a partner, such as a lone </tool_call>; only the tag is
    // removed and the text around it stays.
    out.remove(patterns().strayTag);
    return out.trimmed();
}

bool TextToolCallParser::containsToolLikeMarkup(const QString &text)
{
    // Deliberately broad: ordinary JSON with a "name" key also matches. In recoverFromText a match
    // only leads to a warning, so a false one costs a log entry.
    return text.contains(QStringLiteral("<tool_call>"))
           || text.contains(QStringLiteral("<|tool_call"))
           || text.contains(QStringLiteral("\"arguments\""))
           || text.contains(QStringLiteral("\"name\""));
}

QString modelOutputForDiagnostics(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The limit applies after trimming: 12,345 characters give the first 12,000 and a note that
    // 345 were cut.
    if (trimmed.size() <= diagnosticLimit)
        return trimmed;
    return trimmed.left(diagnosticLimit)
           + QStringLiteral("\n[truncated %1 characters]").arg(trimmed.size() - diagnosticLimit);
}

std::vector<LLMToolCall> TextToolCallParserSeam::tryParse(const QString &text,
                                                          const QStringList &toolNames)
{
    // Leaves allowBareJson at its default, so recovery through the seam also accepts replies that
    // are bare JSON.
    return TextToolCallParser::tryParse(text, toolNames);
}

QString TextToolCallParserSeam::stripToolCallMarkup(const QString &text)
{
    return TextToolCallParser::stripToolCallMarkup(text);
}

bool TextToolCallParserSeam::containsToolLikeMarkup(const QString &text)
{
    return TextToolCallParser::containsToolLikeMarkup(text);
}

} // namespace tavrolo::agent_core
