/*
 * Turns JSON into interpreter values and back, each way by a recursive walk that starts at depth
 * 0. Both walks count the depth and cut a container off at maxDepth, the import with null and the
 * export with a short text. A round trip is not exact: a very large integer becomes a double,
 * while sets, dates and non-finite numbers leave as strings. Key order is kept in both directions.
 */
#include "tavrolo_interpreter/interpreter/json_values.h"

#include "tavrolo_interpreter/interpreter/library_values.h"

#include <cmath>
#include <limits>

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

// The length is passed along, so a zero byte inside the text does not end it early.
QString textOf(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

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
        case Type::number_unsigned: {
            const auto number = json.get<std::uint64_t>();
            // The largest signed value, 9223372036854775807, stays an int; one more no longer fits
            // and becomes a double, which may round it.
            if (number <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return Value::ofInt(std::int64_t(number));
            return Value::ofDouble(double(number));
        }
        case Type::number_float:
            return Value::ofDouble(json.get<double>());
        case Type::string:
            return Value::ofString(textOf(json.get_ref<const std::string &>()));
        case Type::object:
            // Containers at depths 0 to 255 are converted and one at 256 becomes null. Plain
            // values have no such limit, since they do not recurse.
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
        auto map = std::make_shared<MapValue>();
        map->key = stringType();
        map->entries.reserve(json.size());
        map->positions.reserve(json.size());
        for (const auto &[key, item] : json.items()) {
            Value text = Value::ofString(textOf(key));
            // Runs before the entry is added, for two reasons: the current size is the index the
            // entry is about to get, and the next line moves the text away.
            map->positions.emplace(dartHash(text), map->entries.size());
            map->entries.emplace_back(std::move(text), value(item, depth + 1));
        }
        Value result;
        result.kind = Value::Kind::Map;
        result.heap = std::move(map);
        return result;
    }

    Value list(const nlohmann::ordered_json &json, int depth) const
    {
        std::vector<Value> items;
        items.reserve(json.size());
        bool allMaps = true;
        for (const nlohmann::ordered_json &item : json) {
            // In script mode an array directly inside an array turns into null but keeps its
            // place: [1, [2], 3] becomes 1, null, 3. An array that is a map's value is converted
            // as usual.
            const bool dropped = m_mode == ConversionMode::Script && item.is_array();
            items.push_back(dropped ? Value::null() : value(item, depth + 1));
            allMaps = allMaps && item.is_object();
        }
        // A date script's history is typed as its declared parameter reads.
        if (m_mode == ConversionMode::Script && depth == 0 && allMaps) {
            RuntimeType map;
            map.name = QStringLiteral("Map");
            map.arguments = {stringType(), RuntimeType{}};
            return Value::ofList(std::move(items), map);
        }
        return Value::ofList(std::move(items));
    }

    ConversionMode m_mode;
};

// Keeps a reference to the warning callback, which must therefore live as long as the exporter
// does.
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
            // JSON has no infinity or NaN, so such a double is written as its text.
            if (std::isfinite(value.doubleValue))
                return value.doubleValue;
            return utf8(value.text());
        case Value::Kind::String:
            return utf8(value.stringValue);
        case Value::Kind::List:
            // Cut short as a collection's text is: a cycle's text would walk as deep.
            if (depth >= maxDepth)
                return "[...]";
            return list(*value.list(), depth);
        case Value::Kind::Map:
            if (depth >= maxDepth)
                return "{...}";
            return map(*value.map(), depth);
        // Sets do not become arrays; they leave the switch and are written as their text.
        case Value::Kind::Set:
            if (depth >= maxDepth)
                return "{...}";
            break;
        case Value::Kind::Native:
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
        for (const Value &item : list.items)
            out.push_back(json(item, depth + 1));
        return out;
    }

    nlohmann::ordered_json map(const MapValue &map, int depth) const
    {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto &[key, item] : map.entries) {
            QString name = key.kind == Value::Kind::String ? key.stringValue : key.text();
            // JSON keys must be strings, so another key is replaced by its text and reported,
            // provided a callback was given.
            if (key.kind != Value::Kind::String && m_warnKey)
                m_warnKey(key.typeName(), name);
            // Keys that end up with the same text share one member: with the int 1 and the string
            // "1" the later value replaces the earlier one, in the earlier one's place.
            out[utf8(name)] = json(item, depth + 1);
        }
        return out;
    }

    const KeyWarning &m_warnKey;
};

} // namespace

Value valueFromJson(const nlohmann::ordered_json &json, ConversionMode mode)
{
    return Importer(mode).value(json, 0);
}

nlohmann::ordered_json jsonFromValue(const Value &value, const KeyWarning &warnKey)
{
    return Exporter(warnKey).json(value, 0);
}

} // namespace tavrolo::interpreter
