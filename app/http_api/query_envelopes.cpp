/*
 * Converts between JSON and the query types: one function reads a filter from a request's object,
 * the other writes result rows and their metadata as the bytes of a success answer.
 */
#include "http_api/query_envelopes.h"

#include "common/json_member.h"
#include "common/local_calendar.h"
#include "core/metric_query/value_json.h"

#include <stdexcept>

namespace tavrolo::http_api {

ApiFilter ApiFilter::fromJson(const nlohmann::ordered_json &map)
{
    const auto text = [&map](const char *key) {
        const auto *found = common::jsonMember(map, key);
        if (!found || !found->is_string())
            throw std::invalid_argument(std::string("filter \"") + key + "\" must be a text");
        return QString::fromStdString(found->get<std::string>());
    };
    // Braced initializers are evaluated left to right, so when neither text is usable the error
    // names "field".
    ApiFilter filter{text("field"), text("operator"), nullptr};
    // The value is optional and may have any JSON type; a missing one and an explicit null both
    // end as null.
    if (const auto value = map.find("value"); value != map.end())
        filter.value = *value;
    return filter;
}

QByteArray queryResponseJsonText(const metric_query::Rows &rows, const ApiQueryMetadata &metadata)
{
    using Json = nlohmann::ordered_json;
    common::LocalCalendar calendar;
    Json data = Json::array();
    auto &list = data.get_ref<Json::array_t &>();
    list.reserve(rows.size());
    for (const metric_query::Row &row : rows) {
        Json object = Json::object();
        // An ordered_json object is a vector of key and value pairs, which allows reserve and
        // emplace_back; a repeated key would be written twice.
        auto &members = object.get_ref<Json::object_t &>();
        members.reserve(static_cast<std::size_t>(row.size()));
        // Row keys are distinct: append without the map's own lookup.
        for (const metric_query::RowEntry &entry : row) {
            members.emplace_back(
                entry.key.toStdString(),
                entry.value.isDateTime()
                    ? Json(calendar.iso8601String(entry.value.toDateTime()).toStdString())
                    : metric_query::jsonFromValue(entry.value));
        }
        list.push_back(std::move(object));
    }
    Json integrations = Json::array();
    for (const QString &integration : metadata.integrations)
        integrations.push_back(integration.toStdString());
    Json response = Json::object();
    response["success"] = true;
    response["data"] = std::move(data);
    response["metadata"] = Json{{"queryTime", metadata.queryTime},
                                {"dataPoints", metadata.dataPoints},
                                {"integrations", std::move(integrations)}};
    // An indent of -1 puts everything on one line. With the replace handler invalid UTF-8 becomes
    // U+FFFD, where the default handler would throw and lose the whole answer.
    return QByteArray::fromStdString(response.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace tavrolo::http_api
