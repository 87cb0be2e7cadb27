/*
 * Rebuilds tag models from the loosely typed maps that a metric query row carries.
 * tagModelsFromSessionDataRow checks the list and its entries, then hands each map to
 * tagModelFromSessionDataMap, which reads texts strictly through optionalText and times leniently
 * through dateTimeOrNow. One malformed entry throws, so a row yields its whole list or nothing.
 */
#include "features/tags/data/session_row_tags.h"

#include <stdexcept>

namespace tavrolo::tags {

namespace {

std::optional<QString> optionalText(const metric_query::Row &map, const char *key)
{
    const metric_query::Value *value = map.find(QString::fromLatin1(key));
    // An absent key and an explicit null mean the same; an empty text is a value and is returned
    // as such.
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isText())
        throw std::invalid_argument(std::string("a tag's \"") + key + "\" is not a text");
    return value->toText();
}

// The metric query attaches no times: those keys then read as the current time.
common::DateTime dateTimeOrNow(const metric_query::Row &map, const char *key)
{
    const metric_query::Value *value = map.find(QString::fromLatin1(key));
    // A value of another type falls back to now as well, where optionalText would throw.
    return value && value->isDateTime() ? value->toDateTime() : common::DateTime::now();
}

} // namespace

session_routes::TagModel tagModelFromSessionDataMap(const metric_query::Row &map)
{
    // The defaults replace only absent or null texts: a "color" of "" stays empty and does not
    // become "0xFF000000".
    return session_routes::TagModel{
        .integration = optionalText(map, "integration").value_or(QString()),
        .id = optionalText(map, "id").value_or(QString()),
        .tagTypeCode = optionalText(map, "tagTypeCode").value_or(QString()),
        .startTime = dateTimeOrNow(map, "startTime"),
        .endTime = dateTimeOrNow(map, "endTime"),
        .startDay = dateTimeOrNow(map, "startDay"),
        .endDay = dateTimeOrNow(map, "endDay"),
        .comment = optionalText(map, "comment"),
        .customName = optionalText(map, "customName"),
        .sessionId = optionalText(map, "sessionId"),
        .color = optionalText(map, "color").value_or(QStringLiteral("0xFF000000")),
        .abstractTagId = optionalText(map, "abstractTagId").value_or(QString()),
    };
}

std::vector<session_routes::TagModel> tagModelsFromSessionDataRow(const metric_query::Row &row)
{
    const metric_query::Value *objects = row.find(u"_tagObjects");
    if (!objects || objects->isNull())
        return {};
    if (!objects->isList())
        throw std::invalid_argument("a row's \"_tagObjects\" is not a list");
    std::vector<session_routes::TagModel> tags;
    for (const metric_query::Value &object : objects->toList()) {
        if (!object.isMap())
            throw std::invalid_argument("a row's tag object is not a map");
        // Appending in loop order keeps the order of the attached list.
        tags.push_back(tagModelFromSessionDataMap(object.toMap()));
    }
    return tags;
}

} // namespace tavrolo::tags
