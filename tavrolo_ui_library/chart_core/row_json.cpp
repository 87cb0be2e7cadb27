/*
 * Converts metric rows to JSON objects and back, with nested lists and maps converted recursively.
 * Entries keep the row's order on the way out and are appended in the object's order on the way
 * in. The round trip does not keep every type: a date leaves as text or a number and comes back as
 * such.
 */
#include "tavrolo_ui_library/chart_core/row_json.h"

#include <limits>

namespace tavrolo::chart_core {

using metric_query::Row;
using metric_query::RowEntry;
using metric_query::Value;
using widget_spec::Json;

namespace {

Value valueFromJson(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
        return json.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto number = json.get<std::uint64_t>();
        // Unsigned numbers that fit become ordinary integers. From 9223372036854775808 on they
        // become doubles, which may lose low digits.
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(number);
        return static_cast<double>(number);
    }
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(json.get_ref<const std::string &>());
    case Json::value_t::array: {
        metric_query::ValueList list;
        list.reserve(json.size());
        for (const Json &element : json)
            list.push_back(valueFromJson(element));
        return list;
    }
    case Json::value_t::object:
        return rowFromJson(json);
    // Null and the remaining JSON kinds become a null value.
    default:
        return nullptr;
    }
}

} // namespace

Json valueToJson(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Bool:
        return value.toBool();
    case Value::Kind::Int:
        return value.toInt();
    case Value::Kind::Double:
        return value.toDouble();
    case Value::Kind::Text:
        return value.toText().toStdString();
    case Value::Kind::DateTime: {
        const common::DateTime &dateTime = value.toDateTime();
        // A UTC time becomes ISO 8601 text, any other an integer of epoch milliseconds.
        if (dateTime.isUtc())
            return dateTime.toIso8601String().toStdString();
        return dateTime.millisecondsSinceEpoch();
    }
    case Value::Kind::List: {
        // Starting from an explicit array makes an empty list come out as [] and not as null.
        Json list = Json::array();
        for (const Value &element : value.toList())
            list.push_back(valueToJson(element));
        return list;
    }
    case Value::Kind::Map:
        // A nested map goes through the overload with its own key cache, so its keys do not
        // displace those of the outer row.
        return rowToJson(value.toMap());
    }
    return nullptr;
}

namespace {

// The UTF-8 keys of the rows converted last, by position: the rows of one query share their
// keys, so most keys are converted once per list instead of once per row.
class KeyTexts final
{
public:
    const std::string &of(std::size_t position, const QString &key)
    {
        if (position >= m_keys.size())
            m_keys.resize(position + 1);
        auto &[cachedKey, text] = m_keys[position];
        // Views compare for equality alone, cheaper than the strings' ordering comparison.
        if (QStringView(cachedKey) != QStringView(key)) {
            // A differing key replaces the one cached at its position, so rows with other keys
            // still convert correctly, just with more conversions. The returned reference holds
            // until a later call changes this slot or grows the vector.
            cachedKey = key;
            text = key.toStdString();
        }
        return text;
    }

private:
    std::vector<std::pair<QString, std::string>> m_keys;
};

Json rowToJson(const Row &row, KeyTexts &keys)
{
    Json json = Json::object();
    // A row's keys are unique, so entries are appended without the map's search.
    auto &object = json.get_ref<Json::object_t &>();
    object.reserve(static_cast<std::size_t>(row.size()));
    std::size_t position = 0;
    // The key's reference stays valid while the value is converted, because nested rows do not
    // touch this cache.
    for (const RowEntry &entry : row)
        object.emplace_back(keys.of(position++, entry.key), valueToJson(entry.value));
    return json;
}

} // namespace

Json rowToJson(const Row &row)
{
    KeyTexts keys;
    return rowToJson(row, keys);
}

std::vector<Json> rowsToJson(const metric_query::Rows &rows)
{
    // One cache serves the whole list; a cache per row would convert every key again.
    KeyTexts keys;
    std::vector<Json> result;
    result.reserve(rows.size());
    for (const Row &row : rows)
        result.push_back(rowToJson(row, keys));
    return result;
}

Row rowFromJson(const Json &json)
{
    Row row;
    // Anything but an object gives an empty row, so rowsFromJson still returns one row per
    // element, at the same position.
    if (!json.is_object())
        return row;
    row.reserve(static_cast<int>(json.size()));
    for (const auto &[key, value] : json.items())
        row.append(QString::fromStdString(key), valueFromJson(value));
    return row;
}

metric_query::Rows rowsFromJson(const std::vector<Json> &rows)
{
    metric_query::Rows result;
    result.reserve(rows.size());
    for (const Json &json : rows)
        result.push_back(rowFromJson(json));
    return result;
}

} // namespace tavrolo::chart_core
