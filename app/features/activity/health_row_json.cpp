#include "features/activity/health_row_json.h"

#include <nlohmann/json.hpp>

namespace tavrolo::activity {

namespace {
using Json = nlohmann::ordered_json;
using metric_query::Value;

Json toJson(const Value &value);

Json toJson(const metric_query::Row &row)
{
    Json object = Json::object();
    for (const metric_query::RowEntry &entry : row)
        object[entry.key.toStdString()] = toJson(entry.value);
    return object;
}

Json toJson(const Value &value)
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
    case Value::Kind::DateTime:
        return value.toDateTime().toIso8601String().toStdString();
    case Value::Kind::List: {
        Json array = Json::array();
        for (const Value &item : value.toList())
            array.push_back(toJson(item));
        return array;
    }
    case Value::Kind::Map:
        return toJson(value.toMap());
    }
    return nullptr;
}
} // namespace

QString healthRowJson(const metric_query::Row &row)
{
    return QString::fromStdString(toJson(row).dump());
}

} // namespace tavrolo::activity
