/*
 * Turns protocol messages into single JSON lines and parses such lines back into objects. A
 * recursive writer appends to the caller's string, handling structure, integers and plain texts
 * itself and passing the rest to the JSON library through a scratch buffer. Both line-building
 * functions use that writer, so a large tool result can be written straight into its envelope. The
 * remaining helpers build message objects or read a text field from one.
 */
#include "interpreter/sandbox/sandbox_messages.h"

#include "common/capped_json_parse.h"

#include <QUtf8StringView>

#include <charconv>

namespace tavrolo::sandbox {
namespace {

using nlohmann::ordered_json;

// Compact JSON as the library writes it (invalid UTF-8 replaced), with texts that need no
// escape copied whole instead of one character at a time: replies of several MiB cross here.
// What it does not write itself (numbers with a fraction, escapes) the library writes.
class LineWriter final
{
public:
    explicit LineWriter(std::string &out)
        : m_out(out)
        , m_library(nlohmann::detail::output_adapter<char>(m_scratch),
                    ' ',
                    nlohmann::json::error_handler_t::replace)
    {}

    // Recurses once per nesting level and checks no depth itself, so the stack used grows with the
    // depth of the value.
    void value(const ordered_json &json)
    {
        using Type = ordered_json::value_t;
        switch (json.type()) {
        case Type::null:
            literal("null");
            return;
        case Type::boolean:
            literal(json.get<bool>() ? "true" : "false");
            return;
        case Type::number_integer:
            number(json.get<std::int64_t>());
            return;
        case Type::number_unsigned:
            number(json.get<std::uint64_t>());
            return;
        case Type::string:
            text(json.get_ref<const std::string &>(), json);
            return;
        case Type::object: {
            m_out.push_back('{');
            bool first = true;
            for (const auto &[key, item] : json.get_ref<const ordered_json::object_t &>()) {
                if (!first)
                    m_out.push_back(',');
                first = false;
                // A key has no JSON value of its own; the null passed here makes text build one
                // only if the key needs the library.
                text(key, ordered_json());
                m_out.push_back(':');
                value(item);
            }
            m_out.push_back('}');
            return;
        }
        case Type::array: {
            m_out.push_back('[');
            bool first = true;
            for (const ordered_json &item : json) {
                if (!first)
                    m_out.push_back(',');
                first = false;
                value(item);
            }
            m_out.push_back(']');
            return;
        }
        // Reached by floating-point numbers, among others, whose formatting stays the library's.
        default:
            byLibrary(json);
            return;
        }
    }

private:
    void put(const char *data, std::size_t size) { m_out.append(data, size); }

    void literal(std::string_view word) { put(word.data(), word.size()); }

    template<typename Number>
    void number(Number value)
    {
        // The longest 64-bit integer takes 20 characters, sign included, so to_chars cannot run
        // out of room and its error code is not checked.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        put(digits, std::size_t(end - digits));
    }

    // `json` is the text's own value when there is one at hand.
    void text(const std::string &text, const ordered_json &json)
    {
        if (!isPlain(text)) {
            byLibrary(json.is_string() ? json : ordered_json(text));
            return;
        }
        m_out.push_back('"');
        put(text.data(), text.size());
        m_out.push_back('"');
    }

    void byLibrary(const ordered_json &json)
    {
        // The serializer appends to the scratch string through its adapter, so text left from an
        // earlier call would be written again.
        m_scratch.clear();
        // No indentation and no ASCII-only escaping: valid non-ASCII text comes out as it is, just
        // as on the direct path.
        m_library.dump(json, false, false, 0);
        put(m_scratch.data(), m_scratch.size());
    }

    // Well-formed UTF-8 with nothing to escape.
    static bool isPlain(std::string_view text)
    {
        bool ascii = true;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            // Line breaks are below 0x20 and so go to the library, which escapes them; no text can
            // split a message over two lines.
            if (byte < 0x20 || byte == '"' || byte == '\\')
                return false;
            ascii = ascii && byte < 0x80;
        }
        // Pure ASCII is already valid UTF-8, so the second pass runs only when some byte is 0x80
        // or above.
        return ascii || QUtf8StringView(text.data(), qsizetype(text.size())).isValidUtf8();
    }

    std::string &m_out;
    std::string m_scratch;
    // Declared after the scratch string because its adapter is built on that string, and members
    // are initialised in declaration order.
    nlohmann::detail::serializer<ordered_json> m_library;
};

} // namespace

std::string messageLine(const nlohmann::ordered_json &message)
{
    std::string line;
    LineWriter(line).value(message);
    line += '\n';
    return line;
}

std::optional<nlohmann::ordered_json> parseMessageLine(std::string_view line)
{
    // Values are walked recursively on both sides; the interpreter writes none deeper than this.
    auto message = common::parseCappedJson(
        line, common::JsonCaps{.maxBytes = maxMessageLineBytes, .maxDepth = maxMessageDepth});
    // Valid JSON that is not an object, such as [1], is refused like malformed text.
    if (!message || !message->is_object())
        return std::nullopt;
    return std::move(*message);
}

nlohmann::ordered_json startMessage(const QString &source,
                                    std::int64_t parentPid,
                                    std::chrono::milliseconds wallClockLimit)
{
    // The sandbox's input reader looks these keys up by name and refuses the start message unless
    // both numbers are positive integers.
    return {{"source", source.toStdString()},
            {"parentPid", parentPid},
            {"wallClockLimitMs", std::int64_t(wallClockLimit.count())}};
}

std::string toolReplySuccessLine(std::int64_t id, const nlohmann::ordered_json &result)
{
    // The envelope is assembled by hand, so its keys must stay in step with toolReplyFailure and
    // the reader; id 7 with a null result gives
    // {"type":"tool_reply","id":7,"success":true,"result":null}.
    std::string line =
        R"({"type":"tool_reply","id":)" + std::to_string(id) + R"(,"success":true,"result":)";
    LineWriter(line).value(result);
    line += "}\n";
    return line;
}

nlohmann::ordered_json toolReplyFailure(std::int64_t id, const QString &error)
{
    return {{"type", "tool_reply"}, {"id", id}, {"success", false}, {"error", error.toStdString()}};
}

QString textField(const nlohmann::ordered_json &message, const char *key)
{
    const auto found = message.find(key);
    // On a value that is not an object, find returns end, so this too gives an empty text.
    if (found == message.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

} // namespace tavrolo::sandbox
