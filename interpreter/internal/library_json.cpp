// dart:convert's JSON: jsonEncode with Dart's number texts and indenting encoder, jsonDecode
// through the capped reader, giving Map<String, dynamic> and List<dynamic>.

#include "common/capped_json_parse.h"
#include "common/number_format.h"
#include "interpreter/internal/evaluator.h"
#include "interpreter/internal/library.h"

#include <cmath>

namespace tavrolo::interpreter::internal {
namespace json {
namespace {

using Kind = Value::Kind;

// Carries the settings from construction to convert. An unset indent gives compact text, while an
// empty one still breaks lines, because newline tests whether it is set and not its length.
struct JsonEncoderValue final : NativeValue
{
    std::optional<QString> indent;
    Value toEncodable;

    // Dispatch builds its key from this text, as in "JsonEncoder.convert", so it must match the
    // owner used in jsonRows.
    [[nodiscard]] QString typeName() const override { return QStringLiteral("JsonEncoder"); }

    [[nodiscard]] QString text() const override
    {
        return QStringLiteral("Instance of 'JsonEncoder'");
    }
};

// Has no state of its own; its type name leads dispatch to the encode and decode rows.
struct JsonCodecValue final : NativeValue
{
    [[nodiscard]] QString typeName() const override { return QStringLiteral("JsonCodec"); }

    [[nodiscard]] QString text() const override
    {
        return QStringLiteral("Instance of 'JsonCodec'");
    }
};

// Appends the text as a quoted JSON string, going by UTF-16 units, with short escapes where JSON
// has them.
void appendString(QString &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t unit = c.unicode();
        // Both halves of a pair are copied together and the index moves past the second, which
        // would otherwise be taken for a lone surrogate and escaped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        switch (unit) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (unit < 0x20 || c.isSurrogate()) {
                // Control characters and lone surrogates are escaped; pairs pass as they are.
                out += QStringLiteral("\\u");
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += QLatin1Char(hex[(unit >> shift) & 0xF]);
            } else {
                out += c;
            }
        }
    }
    out += u'"';
}

// Writes one value tree into m_out by recursion, with m_open holding the path of containers being
// written. Converters are script code that may run in the middle of it, so containers are copied
// before their elements are written.
class Encoder
{
public:
    Encoder(LibraryContext &context, std::optional<QString> indent, Value toEncodable)
        : m_context(context)
        , m_indent(std::move(indent))
        , m_toEncodable(std::move(toEncodable))
    {}

    // Moves the text out, so an Encoder serves for one call; encoded makes a new one each time.
    QString encode(const Value &value)
    {
        write(value, 0);
        return std::move(m_out);
    }

private:
    [[noreturn]] void unsupported(const Value &value)
    {
        m_context.fail("JsonUnsupportedObjectError",
                       QStringLiteral("Converting object to an encodable object failed: ")
                           + m_context.textOf(value));
    }

    // Does nothing in compact mode. With an indent of two spaces, depth 2 gives a line break and
    // four spaces.
    void newline(int depth)
    {
        if (!m_indent)
            return;
        m_out += u'\n';
        for (int i = 0; i < depth; ++i)
            m_out += *m_indent;
    }

    // Compares identity and not content, and just against containers still open. The same list may
    // thus appear twice side by side, but not inside itself. Each call needs a matching pop_back
    // once the value is written.
    void enter(const Value &value)
    {
        for (const void *open : m_open) {
            if (open == value.heap.get())
                m_context.fail("JsonCyclicError", QStringLiteral("Cyclic error in JSON stringify"));
        }
        // Bounds the recursion of write as well, since each level of nesting passes through here.
        // It also ends a converter that returns a new unsupported object every time, which the
        // identity check cannot catch.
        if (int(m_open.size()) >= m_context.limits().maxCallDepth)
            unsupported(value);
        m_open.push_back(value.heap.get());
    }

    void write(const Value &value, int depth)
    {
        // A QString takes two bytes for each unit, so under a limit of 1000 bytes 500 units pass
        // and 501 do not. Testing before each value notices growth during the walk and not just at
        // the end.
        if (m_out.size() * 2 > m_context.limits().maxStringBytes)
            m_context.string(std::move(m_out));
        switch (value.kind) {
        case Kind::Null:
            m_out += QStringLiteral("null");
            return;
        case Kind::Bool:
            m_out += value.boolValue ? QStringLiteral("true") : QStringLiteral("false");
            return;
        case Kind::Int:
            m_out += QString::number(value.intValue);
            return;
        case Kind::Double:
            // JSON has no text for NaN or the infinities, so they fail here without a try at
            // toEncodable.
            if (!std::isfinite(value.doubleValue))
                unsupported(value);
            m_out += common::formatDoubleShortest(value.doubleValue,
                                                  common::ExponentForm::OutsidePlainRange);
            return;
        case Kind::String:
            appendString(m_out, value.string());
            return;
        case Kind::List:
        case Kind::Set:
            // A set has no JSON form, so it leaves the switch and goes to writeConverted, where
            // toEncodable may turn it into a list.
            if (value.kind == Kind::List) {
                writeList(value, depth);
                return;
            }
            break;
        case Kind::Map:
            writeMap(value, depth);
            return;
        default:
            break;
        }
        writeConverted(value, depth);
    }

    void writeList(const Value &value, int depth)
    {
        enter(value);
        // A copy, because toEncodable or toJson may change the list while its elements are
        // written.
        const std::vector<Value> items = value.list()->items.values();
        m_out += u'[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                m_out += u',';
            newline(depth + 1);
            write(items[i], depth + 1);
        }
        // An empty list stays "[]" even when indenting; otherwise the closing bracket goes on its
        // own line at the outer depth.
        if (!items.empty())
            newline(depth);
        m_out += u']';
        // Skipped when an element throws, which does no harm to later calls, as the Encoder is
        // discarded with the exception.
        m_open.pop_back();
    }

    void writeMap(const Value &value, int depth)
    {
        // Copied for the same reason as a list's items: a converter called for one value may
        // change the map.
        const auto entries = value.map()->entries;
        // All keys are checked before the brace is written. A single key that is not a string
        // fails the whole map, and toEncodable is not consulted.
        for (const auto &entry : entries) {
            if (entry.first.kind != Kind::String)
                unsupported(value);
        }
        enter(value);
        m_out += u'{';
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0)
                m_out += u',';
            newline(depth + 1);
            appendString(m_out, entries[i].first.string());
            m_out += m_indent ? QStringLiteral(": ") : QStringLiteral(":");
            write(entries[i].second, depth + 1);
        }
        if (!entries.empty())
            newline(depth);
        m_out += u'}';
        m_open.pop_back();
    }

    // Any other value: what `toEncodable` makes of it, else its own `toJson()`.
    void writeConverted(const Value &value, int depth)
    {
        Value converted;
        // A given toEncodable takes precedence even for an instance that has toJson. What it
        // throws passes through unchanged.
        if (!m_toEncodable.isNull()) {
            converted = m_context.call(m_toEncodable, {value});
        } else if (value.kind == Kind::Instance) {
            // Whatever toJson throws, including a failure to find it, is reported as an
            // unsupported object, so the original error does not reach the script.
            try {
                converted = m_context.callMethod(value, QStringLiteral("toJson"), {});
            } catch (const ThrownValue &) {
                unsupported(value);
            }
        } else {
            unsupported(value);
        }
        // Marks the original and not the result as open. A converter that returns its own argument
        // thus meets it again in the next enter and ends in JsonCyclicError.
        enter(value);
        // Same depth, because the converted value stands in the place of the original.
        write(converted, depth);
        m_open.pop_back();
    }

    LibraryContext &m_context;
    std::optional<QString> m_indent;
    Value m_toEncodable;
    QString m_out;
    // Heap addresses from the outermost container to the current one, used for comparison and
    // never dereferenced.
    std::vector<const void *> m_open;
};

// Builds script values from the parsed tree, children before their container.
Value toValue(LibraryContext &context, const nlohmann::ordered_json &json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return Value::null();
    case nlohmann::json::value_t::boolean:
        return Value::ofBool(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return Value::ofInt(json.get<std::int64_t>());
    // The parser stores integers without a minus sign as unsigned, so 5 arrives here and -5 in the
    // case above. 9223372036854775807 stays an int; 9223372036854775808 becomes a double.
    case nlohmann::json::value_t::number_unsigned: {
        const auto number = json.get<std::uint64_t>();
        // An integer beyond 64 bits reads as a double, as Dart's decoder reads it.
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return Value::ofDouble(double(number));
        return Value::ofInt(std::int64_t(number));
    }
    case nlohmann::json::value_t::number_float:
        return Value::ofDouble(json.get<double>());
    case nlohmann::json::value_t::string:
        return Value::ofString(QString::fromStdString(json.get_ref<const std::string &>()));
    case nlohmann::json::value_t::array: {
        // The size is checked before memory is reserved for the items.
        context.checkCollectionSize(json.size());
        std::vector<Value> items;
        items.reserve(json.size());
        for (const auto &item : json) {
            context.checkAbort();
            items.push_back(toValue(context, item));
        }
        Value list = makeList(std::move(items));
        context.account(list);
        return list;
    }
    case nlohmann::json::value_t::object: {
        context.checkCollectionSize(json.size());
        Value map = makeMap(typeNamed(u"String"));
        // ordered_json keeps members in document order, so the map is filled in that order.
        for (const auto &[key, item] : json.items())
            map.map()->set(Value::ofString(QString::fromStdString(key)), toValue(context, item));
        context.account(map);
        return map;
    }
    default:
        return Value::null();
    }
}

// Dart's reviver: each element first, innermost first, under its key or index; the whole last,
// under null.
Value revive(LibraryContext &context, const Value &reviver, const Value &key, const Value &value)
{
    // For {"a": [1]} the reviver is called with 0 and 1, then with "a" and the list, then with
    // null and the map. Results are stored in place, so each container reaches the reviver with
    // its elements already revived.
    if (ListValue *list = value.list()) {
        const std::vector<Value> items = list->items.values();
        for (std::size_t i = 0; i < items.size(); ++i) {
            Value revived = revive(context, reviver, Value::ofInt(std::int64_t(i)), items[i]);
            // The reviver may have shortened the list meanwhile, so the index is checked against
            // the current length and not that of the copy.
            if (i < list->items.size())
                list->items.set(i, std::move(revived));
        }
    } else if (MapValue *map = value.map()) {
        // Iterates over a copy, since set and the reviver may both alter the entries during the
        // loop.
        for (const auto &[entryKey, entryValue] : std::vector(map->entries))
            map->set(entryKey, revive(context, reviver, entryKey, entryValue));
    }
    return context.call(reviver, {key, value});
}

// Returns plain text; callers pass it through context.string to make a script value of it.
QString encoded(LibraryContext &context,
                const Value &value,
                std::optional<QString> indent,
                const Value &toEncodable)
{
    return Encoder(context, std::move(indent), toEncodable).encode(value);
}

Value jsonEncode(LibraryContext &context, const Arguments &arguments)
{
    const Value *toEncodable = arguments.namedArgument(u"toEncodable");
    return context.string(
        encoded(context, arguments[0], std::nullopt, toEncodable ? *toEncodable : Value::null()));
}

Value jsonDecode(LibraryContext &context, const Arguments &arguments)
{
    if (arguments[0].kind != Kind::String)
        failType(context, arguments[0], QStringLiteral("String"));
    // The reader takes UTF-8, so its byte cap applies to the converted text and not to the UTF-16
    // units.
    const std::string text = arguments[0].string().toStdString();
    common::JsonCaps caps;
    caps.maxBytes = std::size_t(context.limits().maxStringBytes);
    auto json = common::parseCappedJson(text, caps);
    // fail throws and does not return, so the parsed result is present from here on.
    if (!json)
        context.fail("FormatException", QString::fromStdString(json.error()));
    Value value = toValue(context, *json);
    // A reviver passed as null counts as none.
    if (const Value *reviver = arguments.namedArgument(u"reviver"); reviver && !reviver->isNull())
        return revive(
            context, functionArgument(context, *reviver, "reviver"), Value::null(), value);
    return value;
}

Value newEncoder(LibraryContext &context, const Arguments &arguments)
{
    auto encoder = std::make_shared<JsonEncoderValue>();
    if (!arguments[0].isNull())
        encoder->toEncodable = functionArgument(context, arguments[0], "toEncodable");
    return Value::ofNative(std::move(encoder));
}

// A null indent leaves the field unset, which gives the same compact output as newEncoder.
Value newIndentingEncoder(LibraryContext &context, const Arguments &arguments)
{
    auto encoder = std::make_shared<JsonEncoderValue>();
    if (!arguments[0].isNull()) {
        if (arguments[0].kind != Kind::String)
            failType(context, arguments[0], QStringLiteral("String"));
        encoder->indent = arguments[0].string();
    }
    if (!arguments[1].isNull())
        encoder->toEncodable = functionArgument(context, arguments[1], "toEncodable");
    return Value::ofNative(std::move(encoder));
}

Value convert(LibraryContext &context, const Value &self, const Arguments &arguments)
{
    // The cast relies on dispatch, which finds this method only for a value whose type name is
    // "JsonEncoder".
    const auto &encoder = *self.nativeAs<JsonEncoderValue>();
    return context.string(encoded(context, arguments[0], encoder.indent, encoder.toEncodable));
}

// The codec has no settings, so self is ignored; passing the arguments on whole keeps a named
// toEncodable working.
Value codecEncode(LibraryContext &context, const Value &, const Arguments &arguments)
{
    return jsonEncode(context, arguments);
}

// As in codecEncode, a named reviver reaches jsonDecode with the arguments.
Value codecDecode(LibraryContext &context, const Value &, const Arguments &arguments)
{
    return jsonDecode(context, arguments);
}

Value jsonCodec()
{
    return Value::ofNative(std::make_shared<JsonCodecValue>());
}

} // namespace
} // namespace json

// Constructors are listed as plain functions under their full names, while methods are found
// through the type name of the object they made.
LibraryRows jsonRows()
{
    using namespace json;
    return {
        .methods = {{u"JsonEncoder", u"convert", convert},
                    {u"JsonCodec", u"encode", codecEncode},
                    {u"JsonCodec", u"decode", codecDecode}},
        .getters = {},
        .functions = {{u"jsonEncode", jsonEncode},
                      {u"jsonDecode", jsonDecode},
                      {u"JsonEncoder", newEncoder},
                      {u"JsonEncoder.withIndent", newIndentingEncoder}},
        .constants = {{u"json", jsonCodec}},
    };
}

} // namespace tavrolo::interpreter::internal
