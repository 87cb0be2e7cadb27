/*
 * Converts between JSON and the interpreter's values in three ways: from a parsed document,
 * straight from JSON text, and back from a value to a document. The two readers are meant to
 * agree, so a change to number, key or depth handling in one has to be matched in the other. Maps
 * built here keep their entries in order beside an index from key hash to entry position. Nesting
 * is limited in both directions: too deep a container enters as null and leaves as a short
 * placeholder text.
 */
#include "interpreter/json_values.h"

#include "interpreter/library_values.h"

#include <QUtf8StringView>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace tavrolo::interpreter {
namespace {

// Far deeper than any host map or program result; it keeps a walk off the end of the stack.
constexpr int maxDepth = 256;

RuntimeType stringType()
{
    RuntimeType type;
    type.name = QStringLiteral("String");
    return type;
}

QString textOf(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Value mapValueOf(std::shared_ptr<MapValue> map)
{
    Value result;
    result.kind = Value::Kind::Map;
    result.heap = std::move(map);
    return result;
}

// The key type is set to String, since JSON object names are text; the value type is left unset.
std::shared_ptr<MapValue> textKeyedMap()
{
    auto map = std::make_shared<MapValue>();
    map->key = stringType();
    return map;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Turns a parsed document into values by recursion; `depth` is the number of containers around the
// current one, 0 at the root.
class Importer final
{
public:
    explicit Importer(ConversionMode mode)
        : m_mode(mode)
    {}

    Value value(const nlohmann::ordered_json &json, int depth) const
    {
        using Type = nlohmann::ordered_json::value_t;
        switch (json.type()) {
        case Type::boolean:
            return Value::ofBool(json.get<bool>());
        case Type::number_integer:
            return Value::ofInt(json.get<std::int64_t>());
        // Values up to 9223372036854775807 become ints. One more no longer fits a signed 64-bit
        // integer and enters as the nearest double.
        case Type::number_unsigned: {
            const auto number = json.get<std::uint64_t>();
            if (number <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return Value::ofInt(std::int64_t(number));
            return Value::ofDouble(double(number));
        }
        case Type::number_float:
            return Value::ofDouble(json.get<double>());
        case Type::string:
            return Value::ofString(textOf(json.get_ref<const std::string &>()));
        case Type::object:
            // A container with 256 others around it becomes null instead of being entered, which
            // bounds the recursion.
            return depth < maxDepth ? map(json, depth) : Value::null();
        case Type::array:
            return depth < maxDepth ? list(json, depth) : Value::null();
        default:
            return Value::null();
        }
    }

private:
    Value map(const nlohmann::ordered_json &json, int depth) const
    {
        // A host object holds each key once, so its entries go in without a look-up or a copy.
        auto map = textKeyedMap();
        map->entries.reserve(json.size());
        map->positions.reserve(json.size());
        for (const auto &[key, item] : json.items()) {
            Value text = Value::ofString(textOf(key));
            // The position is stored before the entry is appended, so the current size is the
            // index the entry will get. The hash is taken before the text is moved away.
            map->positions.emplace(dartHash(text), map->entries.size());
            map->entries.emplace_back(std::move(text), value(item, depth + 1));
        }
        return mapValueOf(std::move(map));
    }

    Value list(const nlohmann::ordered_json &json, int depth) const
    {
        std::vector<Value> items;
        items.reserve(json.size());
        bool allMaps = true;
        for (const nlohmann::ordered_json &item : json) {
            // In script mode an array standing directly in another array is replaced by null; one
            // inside an object is kept.
            const bool dropped = m_mode == ConversionMode::Script && item.is_array();
            items.push_back(dropped ? Value::null() : value(item, depth + 1));
            allMaps = allMaps && item.is_object();
        }
        // A date script's history is typed as its declared parameter reads.
        if (m_mode == ConversionMode::Script && depth == 0 && allMaps) {
            // Gives the root list the element type Map with String keys. An empty root list gets
            // it too, as no element has cleared allMaps.
            RuntimeType map;
            map.name = QStringLiteral("Map");
            map.arguments = {stringType(), RuntimeType{}};
            return Value::ofList(std::move(items), map);
        }
        return Value::ofList(std::move(items));
    }

    ConversionMode m_mode;
};

// JSON text read straight into values as `Importer` in tool mode takes the document that
// parseCappedJson reads from it: the same texts are refused, containers nested past
// `maxNesting` refuse the text, those from `maxDepth` on enter as null. No document is built
// on the way, so a reply of several MiB is read once.
class TextImporter final
{
public:
    TextImporter(std::string_view text, int maxNesting)
        : m_at(text.data())
        , m_end(text.data() + text.size())
        , m_maxNesting(maxNesting)
    {}

    std::optional<Value> document()
    {
        // A byte order mark may open the text, as the JSON library allows.
        if (m_end - m_at >= 3 && std::string_view(m_at, 3) == "\xEF\xBB\xBF")
            m_at += 3;
        Value result;
        skipSpace();
        // The value must fill the text: after `1 2` the cursor stops at the 2 and the text is
        // refused. An empty text fails inside value().
        if (!value(result, 0))
            return std::nullopt;
        skipSpace();
        if (m_at != m_end)
            return std::nullopt;
        return result;
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    // Skips white space before looking, and moves past the character only if it is the expected
    // one.
    bool take(char expected)
    {
        skipSpace();
        if (m_at == m_end || *m_at != expected)
            return false;
        ++m_at;
        return true;
    }

    bool word(std::string_view text)
    {
        if (std::size_t(m_end - m_at) < text.size() || std::string_view(m_at, text.size()) != text)
            return false;
        m_at += text.size();
        return true;
    }

    // Expects the cursor on the first character of the value, so callers skip white space first.
    // `out` counts only when true is returned, as the literals set it before their spelling is
    // checked.
    bool value(Value &out, int depth)
    {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return object(out, depth);
        case '[':
            return array(out, depth);
        case '"': {
            QString text;
            if (!string(text))
                return false;
            out = Value::ofString(std::move(text));
            return true;
        }
        case 't':
            out = Value::ofBool(true);
            return word("true");
        case 'f':
            out = Value::ofBool(false);
            return word("false");
        case 'n':
            out = Value::null();
            return word("null");
        default:
            return number(out);
        }
    }

    // A container at `depth` from its opening bracket: the comma-separated members up to
    // `close`, each read by `member`; there may be none.
    template<typename Member>
    bool container(int depth, char close, const Member &member)
    {
        // The root container has depth 0, so with a limit of 2 `[[]]` is read and `[[[]]]` is
        // refused.
        if (depth >= m_maxNesting)
            return false;
        ++m_at;
        skipSpace();
        if (m_at != m_end && *m_at == close) {
            ++m_at;
            return true;
        }
        // After a comma another member is required, which refuses a trailing comma as in `[1,]`:
        // the element reader meets the bracket and fails.
        for (;;) {
            skipSpace();
            if (!member())
                return false;
            skipSpace();
            if (m_at == m_end || *m_at != ',')
                return take(close);
            ++m_at;
        }
    }

    bool object(Value &out, int depth)
    {
        // The members wait in this depth's scratch list, so the map is sized once.
        const std::size_t first = m_members.size();
        const bool read = container(depth, '}', [&] {
            Value key;
            if (m_at == m_end || *m_at != '"' || !keyText(key) || !take(':'))
                return false;
            skipSpace();
            Value item;
            if (!value(item, depth + 1))
                return false;
            m_members.emplace_back(std::move(key), std::move(item));
            return true;
        });
        if (!read)
            return false;
        // Too deep for the value but within the nesting limit: the content has been read, so its
        // syntax was checked, and is now dropped.
        if (depth >= maxDepth) {
            m_members.resize(first);
            out = Value::null();
            return true;
        }
        auto map = textKeyedMap();
        const std::size_t count = m_members.size() - first;
        map->entries.reserve(count);
        map->positions.reserve(count);
        for (std::size_t i = first; i < m_members.size(); ++i)
            put(*map, std::move(m_members[i]));
        m_members.resize(first);
        out = mapValueOf(std::move(map));
        return true;
    }

    // A key read again keeps its first place and takes the last value, as the host's maps do.
    static void put(MapValue &map, std::pair<Value, Value> member)
    {
        const std::size_t hash = dartHash(member.first);
        for (auto [at, last] = map.positions.equal_range(hash); at != last; ++at) {
            // Different keys can share a hash, so the texts are compared as well.
            if (map.entries[at->second].first.string() == member.first.string()) {
                map.entries[at->second].second = std::move(member.second);
                return;
            }
        }
        map.positions.emplace(hash, map.entries.size());
        map.entries.push_back(std::move(member));
    }

    // Keys repeat from row to row: a key met before shares its first text, unread again. The
    // same bytes were found sound when they were first read.
    bool keyText(Value &key)
    {
        // The raw key runs to the next quote. If that quote is an escaped one, the run contains
        // its backslash, so the key is not plain and string() finds the real end.
        const char *start = m_at + 1;
        const auto *quote =
            static_cast<const char *>(std::memchr(start, '"', std::size_t(m_end - start)));
        const std::string_view raw(start, quote ? std::size_t(quote - start) : 0);
        const bool plain = quote && raw.find('\\') == std::string_view::npos;
        if (plain) {
            if (const auto known = m_keys.find(raw); known != m_keys.end()) {
                // Reuses the stored value and jumps past the closing quote without scanning or
                // decoding.
                key = known->second;
                m_at = quote + 1;
                return true;
            }
        }
        QString text;
        if (!string(text))
            return false;
        key = Value::ofString(std::move(text));
        // Stored only after string() accepted the bytes. Once the table is full, further keys are
        // still read, just not shared.
        if (plain && m_keys.size() < maxSharedKeys)
            m_keys.emplace(raw, key);
        return true;
    }

    bool array(Value &out, int depth)
    {
        // An index and not an iterator, since reading the elements may reallocate the list.
        const std::size_t first = m_items.size();
        const bool read = container(depth, ']', [&] {
            Value item;
            if (!value(item, depth + 1))
                return false;
            m_items.push_back(std::move(item));
            return true;
        });
        if (!read)
            return false;
        const auto from = m_items.begin() + std::ptrdiff_t(first);
        // The elements are moved out into a list of exact size, and the emptied tail is then
        // erased, which returns the scratch list to the enclosing array.
        out = depth < maxDepth ? Value::ofList(std::vector<Value>(
                  std::make_move_iterator(from), std::make_move_iterator(m_items.end())))
                               : Value::null();
        m_items.erase(from, m_items.end());
        return true;
    }

    // Reads exactly four hex digits, most significant first: `00e9` gives 0xE9.
    bool hex4(unsigned &code)
    {
        if (m_end - m_at < 4)
            return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_at++;
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Writes one code point as one to four bytes: 0xE9 becomes C3 A9. escape() keeps lone
    // surrogates away from it.
    static void appendUtf8(std::string &text, unsigned code)
    {
        if (code < 0x80) {
            text += char(code);
        } else if (code < 0x800) {
            text += char(0xC0 | (code >> 6));
            text += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += char(0xE0 | (code >> 12));
            text += char(0x80 | ((code >> 6) & 0x3F));
            text += char(0x80 | (code & 0x3F));
        } else {
            text += char(0xF0 | (code >> 18));
            text += char(0x80 | ((code >> 12) & 0x3F));
            text += char(0x80 | ((code >> 6) & 0x3F));
            text += char(0x80 | (code & 0x3F));
        }
    }

    // Starts just behind the backslash and appends the decoded character.
    bool escape(std::string &text)
    {
        if (m_at == m_end)
            return false;
        switch (*m_at++) {
        case '"':
            text += '"';
            return true;
        case '\\':
            text += '\\';
            return true;
        case '/':
            text += '/';
            return true;
        case 'b':
            text += '\b';
            return true;
        case 'f':
            text += '\f';
            return true;
        case 'n':
            text += '\n';
            return true;
        case 'r':
            text += '\r';
            return true;
        case 't':
            text += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        unsigned code = 0;
        // A low surrogate cannot come first; it is valid only as the second half of the pair read
        // below.
        if (!hex4(code) || (code >= 0xDC00 && code <= 0xDFFF))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            // The two halves carry ten bits each: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(text, code);
        return true;
    }

    // Runs without escapes are taken whole; only a text with escapes is copied on the way.
    bool string(QString &out)
    {
        ++m_at;
        std::string unescaped;
        bool escaped = false;
        bool ascii = true;
        const char *run = m_at;
        while (m_at != m_end) {
            const auto byte = static_cast<unsigned char>(*m_at);
            if (byte == '"') {
                if (escaped) {
                    unescaped.append(run, std::size_t(m_at - run));
                    // From here `run` points into the unescaped copy, which already includes the
                    // last stretch.
                    run = unescaped.data();
                }
                const qsizetype length = escaped ? qsizetype(unescaped.size()) : m_at - run;
                // Pure ASCII needs no check. Checking after the joining is sound, because an
                // escape adds whole sequences and so cannot complete a broken raw one.
                if (!ascii && !QUtf8StringView(run, length).isValidUtf8())
                    return false;
                out = QString::fromUtf8(run, length);
                ++m_at;
                return true;
            }
            if (byte == '\\') {
                unescaped.append(run, std::size_t(m_at - run));
                escaped = true;
                ++m_at;
                if (!escape(unescaped))
                    return false;
                run = m_at;
            } else if (byte < 0x20) {
                return false;
            } else {
                ascii = ascii && byte < 0x80;
                ++m_at;
            }
        }
        return false;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Checks the JSON grammar by hand first, since from_chars is more lenient, and converts the
    // matched characters afterwards.
    bool number(Value &out)
    {
        const char *start = m_at;
        if (m_at != m_end && *m_at == '-')
            ++m_at;
        if (m_at == m_end || !isDigit(*m_at))
            return false;
        // Nothing may follow a leading zero: of `01` only the 0 is taken, and the caller then
        // refuses the text at the 1.
        if (*m_at == '0')
            ++m_at;
        else
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        bool integral = true;
        if (m_at != m_end && *m_at == '.') {
            integral = false;
            ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                return false;
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            integral = false;
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || !isDigit(*m_at))
                return false;
            while (m_at != m_end && isDigit(*m_at))
                ++m_at;
        }
        if (integral) {
            std::int64_t whole = 0;
            // A fraction or an exponent makes a double, so `1` is an int while `1.0` and `1e0` are
            // doubles.
            if (std::from_chars(start, m_at, whole).ec == std::errc()) {
                out = Value::ofInt(whole);
                return true;
            }
            // Past int64 a count the host holds unsigned still enters as a double of it.
            std::uint64_t count = 0;
            if (*start != '-' && std::from_chars(start, m_at, count).ec == std::errc()) {
                out = Value::ofDouble(double(count));
                return true;
            }
        }
        // Also reached by whole numbers beyond 64 bits and by negative ones below the int64 range,
        // which become doubles.
        double real = 0;
        const auto [end, error] = std::from_chars(start, m_at, real);
        // from_chars reports this for both ends of the range. `1e-400` comes back from strtod as a
        // tiny value or zero and is accepted, `1e400` as infinity and is refused below.
        if (error == std::errc::result_out_of_range)
            real = outOfRange(start);
        else if (error != std::errc() || end != m_at)
            return false;
        if (!std::isfinite(real))
            return false;
        out = Value::ofDouble(real);
        return true;
    }

    // The host's reader takes a number too small for a double as the nearest one and refuses
    // one too large; the C library, in the current locale as the host's reader calls it, tells
    // the two apart.
    double outOfRange(const char *start) const
    {
        std::string text(start, m_at);
        // strtod expects the locale's decimal point, so where that is a comma `1.5e-400` is passed
        // as `1,5e-400`.
        const char point = *std::localeconv()->decimal_point;
        for (char &c : text) {
            if (c == '.')
                c = point;
        }
        return std::strtod(text.c_str(), nullptr);
    }

    // Shared keys at most: a document of ever new keys does not grow the table past this.
    static constexpr std::size_t maxSharedKeys = 1024;

    const char *m_at;
    const char *m_end;
    int m_maxNesting;
    // The members and elements of the containers being read, innermost last.
    std::vector<std::pair<Value, Value>> m_members;
    std::vector<Value> m_items;
    // Keys without escapes as they stand in the text, which outlives the reading.
    std::unordered_map<std::string_view, Value> m_keys;
};

// Turns values into a document. What JSON has no form for is written as the value's text.
class Exporter final
{
public:
    explicit Exporter(const KeyWarning &warnKey)
        : m_warnKey(warnKey)
    {}

    nlohmann::ordered_json json(const Value &value, int depth) const
    {
        switch (value.kind) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return value.boolValue;
        case Value::Kind::Int:
            return value.intValue;
        case Value::Kind::Double:
            // JSON has no number for infinity or NaN, so these leave as strings.
            if (std::isfinite(value.doubleValue))
                return value.doubleValue;
            return utf8(value.text());
        case Value::Kind::String:
            return utf8(value.string());
        case Value::Kind::List:
            // Cut short as a collection's text is: a cycle's text would walk as deep.
            if (depth >= maxDepth)
                return "[...]";
            return list(*value.list(), depth);
        case Value::Kind::Map:
            if (depth >= maxDepth)
                return "{...}";
            return map(*value.map(), depth);
        case Value::Kind::Set:
            if (depth >= maxDepth)
                return "{...}";
            // A set within the depth limit is written as its text, not as an array.
            break;
        case Value::Kind::Native:
            // A date leaves as its ISO 8601 string; other native values fall through to their
            // text.
            if (const auto dateTime = dateTimeOf(value))
                return utf8(dateTime->toIso8601String());
            break;
        default:
            break;
        }
        return utf8(value.text());
    }

private:
    nlohmann::ordered_json list(const ListValue &list, int depth) const
    {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < list.items.size(); ++i)
            out.push_back(json(list.items.at(i), depth + 1));
        return out;
    }

    nlohmann::ordered_json map(const MapValue &map, int depth) const
    {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto &[key, item] : map.entries) {
            // JSON names are strings, so a key of another type is replaced by its text and
            // reported if a warning callback was given.
            QString name = key.kind == Value::Kind::String ? key.string() : key.text();
            if (key.kind != Value::Kind::String && m_warnKey)
                m_warnKey(key.typeName(), name);
            // Keys that differ as values can give the same name: for the int 1 and the string '1'
            // the later item replaces the earlier and keeps its place.
            out[utf8(name)] = json(item, depth + 1);
        }
        return out;
    }

    // Held by reference, so the callback has to outlive the exporter; jsonFromValue() uses the
    // exporter within a single call.
    const KeyWarning &m_warnKey;
};

} // namespace

Value valueFromJson(const nlohmann::ordered_json &json, ConversionMode mode)
{
    return Importer(mode).value(json, 0);
}

std::optional<Value> valueFromJsonText(std::string_view text, int maxNesting)
{
    // A refused text gives an empty optional, while the text `null` gives an optional that holds a
    // null value.
    return TextImporter(text, maxNesting).document();
}

nlohmann::ordered_json jsonFromValue(const Value &value, const KeyWarning &warnKey)
{
    return Exporter(warnKey).json(value, 0);
}

} // namespace tavrolo::interpreter
