/*
 * Turns a session record with its tracks, tags and extra columns into two forms: nested JSON from
 * toMap(), and a flat row from toFilterableMap() that filters read by variable name. An absent
 * distance or duration is null in the JSON, while the row leaves its key out. The route hash is
 * derived here as well, from the position a caller passes in.
 */
#include "features/training/session_routes/training_session_with_route.h"

#include "common/json_array_of.h"
#include "features/training/data/session_column_mapping.h"

namespace tavrolo::session_routes {

namespace {

using Json = nlohmann::ordered_json;

Json jsonOf(const metric_query::Value &value)
{
    switch (value.kind()) {
    case metric_query::Value::Kind::Bool:
        return value.toBool();
    case metric_query::Value::Kind::Int:
        return value.toInt();
    case metric_query::Value::Kind::Double:
        return value.toDouble();
    case metric_query::Value::Kind::Text:
        return value.toText().toStdString();
    case metric_query::Value::Kind::DateTime:
        return value.toDateTime().toIso8601String().toStdString();
    // Kinds without a case here become JSON null.
    default:
        return nullptr;
    }
}

Json trackJson(const Track &track)
{
    // Starting from an array makes an empty track come out as [] and not as null. Each point is a
    // pair with the latitude first, such as [52.5,13.4].
    Json points = Json::array();
    for (const training::Coordinate &point : track) {
        points.push_back(Json::array({point.latitude, point.longitude}));
    }
    return points;
}

} // namespace

QString routeHashFor(const QString &sessionId,
                     const std::optional<training::Coordinate> &startPosition)
{
    if (!startPosition) {
        return sessionId;
    }
    // Five decimals are kept, so starts that round alike share a hash: 52.123456 and 13.4 give
    // "52.12346_13.40000". A session without a start position has returned its own id above.
    return QString::number(startPosition->latitude, 'f', 5) + u'_'
           + QString::number(startPosition->longitude, 'f', 5);
}

std::optional<training::Coordinate> TrainingSessionWithRoute::startPosition() const
{
    // Empty tracks are passed over, so the start is the first point of the first track that has
    // one.
    for (const auto &[sessionId, track] : routePoints) {
        if (!track.empty()) {
            return track.front();
        }
    }
    return std::nullopt;
}

QStringList TrainingSessionWithRoute::tagNames() const
{
    QStringList names;
    for (const TagModel &tag : tags) {
        names << tag.displayName();
    }
    return names;
}

nlohmann::ordered_json TrainingSessionWithRoute::toMap() const
{
    Json routes = Json::object();
    for (const auto &[sessionId, track] : routePoints) {
        routes[sessionId.toStdString()] = trackJson(track);
    }
    Json tagMaps = common::jsonArrayOf<Json>(tags, &TagModel::toMap);
    Json extra = Json::object();
    for (const auto &[column, value] : extraData) {
        extra[column.toStdString()] = jsonOf(value);
    }
    return {
        {"id", id.toStdString()},
        {"type", type.toStdString()},
        {"integration", integration.toStdString()},
        {"startTime", startTime.toIso8601String().toStdString()},
        {"endTime", endTime.toIso8601String().toStdString()},
        {"totalDistance", totalDistance ? Json(*totalDistance) : Json()},
        {"durationSeconds", durationSeconds ? Json(*durationSeconds) : Json()},
        {"routePoints", std::move(routes)},
        {"tags", std::move(tagMaps)},
        {"routeHash", routeHash.toStdString()},
        {"extraData", std::move(extra)},
    };
}

QString TrainingSessionWithRoute::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

metric_query::Row TrainingSessionWithRoute::toFilterableMap() const
{
    // The prefix carries the session's own integration, so the same variable stands under
    // different keys in sessions of different integrations.
    const QString prefix = integration + QStringLiteral(".training.");
    metric_query::Row row;
    row.set(QStringLiteral("domainType"), QStringLiteral("training"));
    row.set(QStringLiteral("id"), id);
    row.set(QStringLiteral("date"), startTime);
    row.set(prefix + QStringLiteral("type"), type);
    row.set(prefix + QStringLiteral("start_time"), startTime);
    row.set(prefix + QStringLiteral("end_time"), endTime);
    if (totalDistance) {
        row.set(prefix + QStringLiteral("distance"), *totalDistance);
    }
    if (durationSeconds) {
        row.set(prefix + QStringLiteral("duration"), *durationSeconds);
    }
    const QStringList names = tagNames();
    if (!names.isEmpty()) {
        metric_query::ValueList list;
        for (const QString &name : names) {
            list.emplace_back(name);
        }
        // The names go under a prefixed and a plain key. The second call moves the list away, so
        // it has to stay the last use.
        row.set(prefix + QStringLiteral("tags"), list);
        row.set(QStringLiteral("tags"), std::move(list));
    }
    for (const auto &[column, value] : extraData) {
        // extraData holds database column names while filters use variable names, so each key is
        // translated.
        row.set(prefix + training::columnToVariable(column), value);
    }
    return row;
}

} // namespace tavrolo::session_routes
