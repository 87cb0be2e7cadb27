#include "features/integrations/intervals/intervals_activity.h"

#include "common/json_member.h"
#include "features/integrations/integration_services.h"
#include "logging/log_manager.h"

#include <array>
#include <variant>

namespace tavrolo::intervals {

namespace {

using A = IntervalsActivity;
using Member = std::variant<QString A::*,
                            std::optional<QString> A::*,
                            common::DateTime A::*,
                            std::optional<common::DateTime> A::*,
                            std::optional<std::int64_t> A::*,
                            std::optional<double> A::*,
                            std::optional<bool> A::*,
                            std::optional<QStringList> A::*>;

/// One field: the key read first, the key read when the first is missing or null (none: the
/// first only), and the key written.
struct FieldRule
{
    const char *key;
    const char *fallbackKey;
    const char *writtenKey;
    Member member;
};

// clang-format off
const std::array<FieldRule, 50> kFields{{
    {"id", nullptr, "id", &A::id},
    {"type", nullptr, "type", &A::type},
    {"subtype", nullptr, "subtype", &A::subtype},
    {"start_date", "startDateUtc", "startDateUtc", &A::startDateUtc},
    {"start_date_local", "startDateLocal", "startDateLocal", &A::startDateLocal},
    {"end_date", "endDateUtc", "endDateUtc", &A::endDateUtc},
    {"name", nullptr, "name", &A::name},
    {"description", nullptr, "description", &A::description},
    {"elapsed_time", "elapsedTime", "elapsedTime", &A::elapsedTime},
    {"moving_time", "movingTime", "movingTime", &A::movingTime},
    {"distance", nullptr, "distance", &A::distance},
    {"average_speed", "averageSpeed", "averageSpeed", &A::averageSpeed},
    {"max_speed", "maxSpeed", "maxSpeed", &A::maxSpeed},
    {"average_heartrate", "averageHeartrate", "averageHeartrate", &A::averageHeartrate},
    {"max_heartrate", "maxHeartrate", "maxHeartrate", &A::maxHeartrate},
    {"average_watts", "averageWatts", "averageWatts", &A::averageWatts},
    {"max_watts", "maxWatts", "maxWatts", &A::maxWatts},
    {"normalized_power", "normalizedPower", "normalizedPower", &A::normalizedPower},
    {"total_elevation_gain", "totalElevationGain", "totalElevationGain", &A::totalElevationGain},
    {"total_elevation_loss", "totalElevationLoss", "totalElevationLoss", &A::totalElevationLoss},
    {"min_elevation", "minElevation", "minElevation", &A::minElevation},
    {"max_elevation", "maxElevation", "maxElevation", &A::maxElevation},
    {"avg_elevation", "avgElevation", "avgElevation", &A::avgElevation},
    {"calories", nullptr, "calories", &A::calories},
    {"average_cadence", "averageCadence", "averageCadence", &A::averageCadence},
    {"max_cadence", "maxCadence", "maxCadence", &A::maxCadence},
    {"icu_training_load", "icuTrainingLoad", "icuTrainingLoad", &A::icuTrainingLoad},
    {"icu_intensity", "icuIntensity", "icuIntensity", &A::icuIntensity},
    {"trimp", nullptr, "trimp", &A::trimp},
    {"perceived_exertion", "perceivedExertion", "perceivedExertion", &A::perceivedExertion},
    {"commute", nullptr, "commute", &A::commute},
    {"trainer", nullptr, "trainer", &A::trainer},
    {"indoor", nullptr, "indoor", &A::indoor},
    {"weather_condition", "weatherCondition", "weatherCondition", &A::weatherCondition},
    {"temperature", nullptr, "temperature", &A::temperature},
    {"wind_speed", "windSpeed", "windSpeed", &A::windSpeed},
    {"humidity", nullptr, "humidity", &A::humidity},
    {"has_power", "hasPower", "hasPower", &A::hasPower},
    {"has_heartrate", "hasHeartrate", "hasHeartrate", &A::hasHeartrate},
    {"has_location", "hasLocation", "hasLocation", &A::hasLocation},
    {"steps", nullptr, "steps", &A::steps},
    {"stride_length", "strideLength", "strideLength", &A::strideLength},
    {"tags", nullptr, "tags", &A::tags},
    {"status", nullptr, "status", &A::status},
    {"device_name", "deviceName", "device_name", &A::deviceName},
    {"power_meter", "powerMeter", "power_meter", &A::powerMeter},
    {"power_meter_serial", "powerMeterSerial", "power_meter_serial", &A::powerMeterSerial},
    {"external_id", "externalId", "external_id", &A::externalId},
    {"created_date", "createdDate", "createdDate", &A::createdDate},
    {"modified_date", "modifiedDate", "modifiedDate", &A::modifiedDate},
}};

// clang-format on

[[noreturn]] void typeError(const char *key, const char *expected)
{
    throw IntervalsActivityError(std::string("Intervals activity field \"") + key + "\" is not "
                                 + expected);
}

/// The value of the key, else of the fallback key when the first is missing or null.
const IntervalsObject *valueOf(const IntervalsObject &map, const FieldRule &rule, const char **used)
{
    *used = rule.key;
    const IntervalsObject *value = common::presentJsonMember(map, rule.key);
    if (value == nullptr && rule.fallbackKey) {
        *used = rule.fallbackKey;
        value = common::presentJsonMember(map, rule.fallbackKey);
    }
    return value;
}

std::optional<QString> readText(const IntervalsObject *value, const char *key)
{
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        typeError(key, "text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<std::int64_t> readWhole(const IntervalsObject *value, const char *key)
{
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    typeError(key, "a whole number");
}

std::optional<double> readReal(const IntervalsObject *value, const char *key)
{
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        typeError(key, "a number");
    return value->get<double>();
}

std::optional<bool> readFlag(const IntervalsObject *value, const char *key)
{
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        typeError(key, "a boolean");
    return value->get<bool>();
}

std::optional<QStringList> readTags(const IntervalsObject *value, const char *key)
{
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        typeError(key, "a list");
    QStringList tags;
    for (const auto &tag : *value) {
        if (!tag.is_string())
            typeError(key, "a list of texts");
        tags << QString::fromStdString(tag.get<std::string>());
    }
    return tags;
}

bool isDateRule(const FieldRule &rule)
{
    return std::holds_alternative<common::DateTime A::*>(rule.member)
           || std::holds_alternative<std::optional<common::DateTime> A::*>(rule.member);
}

IntervalsObject dateJson(const common::DateTime &date)
{
    return date.toIso8601String().toStdString();
}

IntervalsObject textJson(const QString &text)
{
    return text.toStdString();
}

} // namespace

std::optional<common::DateTime> _parseDateTimeValue(const IntervalsObject &value)
{
    if (!value.is_string())
        return std::nullopt;
    QString text = QString::fromStdString(value.get<std::string>());
    if (text.isEmpty())
        return std::nullopt;
    if (text.endsWith(QLatin1String("ZZ")))
        text.chop(1);
    const std::optional<common::DateTime> parsed = common::DateTime::tryParse(text);
    if (!parsed)
        throw IntervalsActivityError("Intervals activity date is not an ISO-8601 date-time: "
                                     + text.toStdString());
    return parsed;
}

std::optional<common::DateTime> _parseDateField(const IntervalsObject &map,
                                                std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const auto found = map.find(key);
        if (found == map.end())
            continue;
        if (auto date = _parseDateTimeValue(*found))
            return date;
    }
    return std::nullopt;
}

IntervalsActivity IntervalsActivity::fromJson(const IntervalsObject &map)
{
    IntervalsActivity activity;
    const auto dateOf = [&map](const FieldRule &rule) {
        return _parseDateField(map, {rule.key, rule.fallbackKey});
    };
    for (const FieldRule &rule : kFields) {
        if (isDateRule(rule))
            continue;
        const char *key = nullptr;
        const IntervalsObject *value = valueOf(map, rule, &key);
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                if constexpr (std::is_same_v<M, QString A::*>)
                    activity.*member = readText(value, key).value_or(QString());
                else if constexpr (std::is_same_v<M, std::optional<QString> A::*>)
                    activity.*member = readText(value, key);
                else if constexpr (std::is_same_v<M, std::optional<std::int64_t> A::*>)
                    activity.*member = readWhole(value, key);
                else if constexpr (std::is_same_v<M, std::optional<double> A::*>)
                    activity.*member = readReal(value, key);
                else if constexpr (std::is_same_v<M, std::optional<bool> A::*>)
                    activity.*member = readFlag(value, key);
                else if constexpr (std::is_same_v<M, std::optional<QStringList> A::*>)
                    activity.*member = readTags(value, key);
            },
            rule.member);
    }
    for (const FieldRule &rule : kFields) {
        if (const auto *member = std::get_if<std::optional<common::DateTime> A::*>(&rule.member))
            activity.**member = dateOf(rule);
    }
    if (const std::optional<common::DateTime> start = dateOf(kFields[3])) {
        activity.startDateUtc = *start;
    } else {
        const auto id = map.find("id");
        const QString idText = id != map.end() && !id->is_null()
                                   ? QString::fromStdString(id->dump()).remove(u'"')
                                   : QStringLiteral("unknown");
        logging::getLogger().warning(
            integrations::getIntegrationDisplayName(QStringLiteral("intervals"))
            + QStringLiteral(" activity ") + idText
            + QStringLiteral(" missing start date field, using current time as fallback"));
        activity.startDateUtc = common::DateTime::now();
    }
    if (!activity.endDateUtc && activity.elapsedTime)
        activity.endDateUtc =
            activity.startDateUtc.add(std::chrono::seconds(*activity.elapsedTime));
    return activity;
}

IntervalsObject IntervalsActivity::toJson() const
{
    IntervalsObject map = IntervalsObject::object();
    for (const FieldRule &rule : kFields) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                const auto &value = this->*member;
                IntervalsObject &slot = map[rule.writtenKey];
                if constexpr (std::is_same_v<M, QString A::*>) {
                    slot = textJson(value);
                } else if constexpr (std::is_same_v<M, common::DateTime A::*>) {
                    slot = dateJson(value);
                } else {
                    if (!value) {
                        slot = nullptr;
                    } else if constexpr (std::is_same_v<M, std::optional<QString> A::*>) {
                        slot = textJson(*value);
                    } else if constexpr (std::is_same_v<M, std::optional<common::DateTime> A::*>) {
                        slot = dateJson(*value);
                    } else if constexpr (std::is_same_v<M, std::optional<QStringList> A::*>) {
                        slot = IntervalsObject::array();
                        for (const QString &tag : *value)
                            slot.push_back(tag.toStdString());
                    } else {
                        slot = *value;
                    }
                }
            },
            rule.member);
    }
    return map;
}

} // namespace tavrolo::intervals
