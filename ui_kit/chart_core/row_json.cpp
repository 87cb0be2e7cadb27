#include "ui_kit/chart_core/row_json.h"

#include "core/metric_query/value_json.h"

namespace tavrolo::chart_core {

using metric_query::Row;
using metric_query::RowEntry;
using metric_query::Value;
using widget_spec::Json;

Json valueToJson(const Value &value)
{
    return metric_query::jsonFromValueWith(
        value,
        [](const common::DateTime &dateTime) -> Json {
            if (dateTime.isUtc())
                return dateTime.toIso8601String().toStdString();
            return dateTime.millisecondsSinceEpoch();
        },
        [](const Row &row) { return rowToJson(row); });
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
    KeyTexts keys;
    std::vector<Json> result;
    result.reserve(rows.size());
    for (const Row &row : rows)
        result.push_back(rowToJson(row, keys));
    return result;
}

Row rowFromJson(const Json &json)
{
    // Read back, the chart form is the exchange form: dates stay as they were written.
    return metric_query::rowFromJson(json);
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
