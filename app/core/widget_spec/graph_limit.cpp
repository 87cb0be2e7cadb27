/*
 * Reads, writes, copies, prints and hashes a threshold line. Reading treats the fields
 * differently: missing ones take defaults and wrongly typed id, value or color fail, while an
 * unreadable type falls back to MoreThan. The hash is kept in step with the defaulted equality.
 */
#include "core/widget_spec/graph_limit.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"

#include <QHashFunctions>

#include <functional>

namespace tavrolo::widget_spec {

ReadResult<GraphLimit> GraphLimit::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    const auto type = fields.find("type");
    GraphLimit limit{
        .id = fields.text("id").value_or(QString()),
        .value = fields.number("value").value_or(0.0),
        .color = fields.color("color").value_or(ArgbColor{}),
        .type = type == nullptr ? LimitType::MoreThan
                                : *attemptToParseEnum(*type, std::optional(LimitType::MoreThan)),
    };
    // An empty map passes this check and gives a limit with an empty id, value 0 and type
    // MoreThan.
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return limit;
}

Json GraphLimit::toMap() const
{
    Json map = Json::object();
    map["value"] = value;
    map["color"] = color.argb;
    map["type"] = std::string(enumName(type));
    map["id"] = id.toStdString();
    return map;
}

QString GraphLimit::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

GraphLimit GraphLimit::copyWith(std::optional<double> newValue,
                                std::optional<ArgbColor> newColor,
                                std::optional<LimitType> newType) const
{
    // An empty optional means "keep", so passing nullopt for newValue changes nothing, while
    // passing 0.0 really sets the value to zero.
    return {id, newValue.value_or(value), newColor.value_or(color), newType.value_or(type)};
}

QString GraphLimit::toString() const
{
    // The colour is padded to eight lowercase hex digits, so the alpha byte stays visible:
    // 0x00FF0000 prints as 0x00ff0000.
    return QStringLiteral("GraphLimit(id: %1, value: %2, color: 0x%3, type: %4)")
        .arg(id)
        .arg(value)
        .arg(color.argb, 8, 16, QLatin1Char('0'))
        .arg(enumTextForm(type));
}

std::size_t qHash(const GraphLimit &limit, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, qHash(limit.id));
    // 0.0 and -0.0 compare equal, so both are hashed as 0.0; equal limits must not get different
    // hashes.
    seed = hashCombine(seed, std::hash<double>{}(limit.value == 0.0 ? 0.0 : limit.value));
    seed = hashCombine(seed, limit.color.argb);
    return hashCombine(seed, std::size_t(limit.type));
}

} // namespace tavrolo::widget_spec
