#include "features/user_themes/tavrolo_theme.h"

#include "common/json_member.h"

#include <QHashFunctions>

#include <algorithm>

namespace tavrolo::user_themes {

namespace {

using widget_spec::ReadResult;

QString qText(const std::string &text)
{
    return QString::fromStdString(text);
}

ModelReadError wrongKind(const QString &key, const char *expected, const Json &value)
{
    return {
        key,
        QStringLiteral("expected %1, got %2").arg(QLatin1String(expected), qText(value.dump()))};
}

// A missing or null text is none; another kind is an error.
ReadResult<std::optional<QString>> optionalText(const Json &map, const char *key)
{
    const auto *found = common::presentJsonMember(map, key);
    if (!found)
        return std::optional<QString>();
    if (!found->is_string())
        return common::Failure{wrongKind(QLatin1String(key), "a text", *found)};
    return std::optional(qText(found->get<std::string>()));
}

ReadResult<bool> flag(const Json &map, const char *key)
{
    const auto *found = common::presentJsonMember(map, key);
    if (!found)
        return false;
    if (!found->is_boolean())
        return common::Failure{wrongKind(QLatin1String(key), "a boolean", *found)};
    return found->get<bool>();
}

ReadResult<std::vector<MetricColor>> metricColorsOf(const Json &map)
{
    const auto *found = common::presentJsonMember(map, "metricColors");
    if (!found)
        return std::vector<MetricColor>();
    if (!found->is_object())
        return common::Failure{wrongKind(QStringLiteral("metricColors"), "a map", *found)};
    std::vector<MetricColor> colors;
    colors.reserve(found->size());
    for (const auto &[key, value] : found->items()) {
        if (!value.is_number_integer())
            return common::Failure{
                wrongKind(QStringLiteral("metricColors.") + qText(key), "an integer", value)};
        // Bits above the low 32 are dropped, as a colour of a larger integer would.
        const auto bits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>()
                              : static_cast<std::uint64_t>(value.get<std::int64_t>());
        colors.push_back({qText(key), ArgbColor{static_cast<std::uint32_t>(bits)}});
    }
    return colors;
}

std::size_t orderFreeHash(const std::vector<MetricColor> &colors)
{
    std::size_t sum = 0;
    for (const MetricColor &entry : colors)
        sum += qHashMulti(0, entry.metricKey, entry.color.argb);
    return sum;
}

const MetricColor *findKey(const std::vector<MetricColor> &colors, QStringView key)
{
    const auto found = std::find_if(
        colors.begin(), colors.end(), [key](const MetricColor &e) { return e.metricKey == key; });
    return found == colors.end() ? nullptr : &*found;
}

} // namespace

ReadResult<TavroloTheme> TavroloTheme::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{wrongKind(QString(), "a map", map)};
    const auto id = optionalText(map, "id");
    const auto name = optionalText(map, "name");
    const auto colors = metricColorsOf(map);
    const auto active = flag(map, "isActive");
    const auto premadeType = optionalText(map, "premadeThemeType");
    const auto pattern = optionalText(map, "dateFormat");
    for (const ModelReadError *error : {id ? nullptr : &id.error(),
                                        name ? nullptr : &name.error(),
                                        colors ? nullptr : &colors.error(),
                                        active ? nullptr : &active.error(),
                                        premadeType ? nullptr : &premadeType.error(),
                                        pattern ? nullptr : &pattern.error()}) {
        if (error)
            return common::Failure{*error};
    }
    return TavroloTheme{
        .id = id->value_or(QString()),
        .name = name->value_or(QString()),
        .metricColors = *colors,
        .isActive = *active,
        .premadeThemeType = *premadeType,
        .dateFormat = pattern->value_or(QString::fromLatin1(defaultDateFormat)),
    };
}

Json TavroloTheme::toMap() const
{
    Json colors = Json::object();
    for (const MetricColor &entry : metricColors)
        colors[entry.metricKey.toStdString()] = entry.color.argb;
    Json map = Json::object();
    map["id"] = id.toStdString();
    map["name"] = name.toStdString();
    map["metricColors"] = std::move(colors);
    map["isActive"] = isActive;
    map["premadeThemeType"] = premadeThemeType ? Json(premadeThemeType->toStdString()) : Json();
    map["dateFormat"] = dateFormat.toStdString();
    return map;
}

QString TavroloTheme::toJson() const
{
    return qText(toMap().dump());
}

TavroloTheme TavroloTheme::copyWith(std::optional<bool> newIsActive,
                                    std::optional<QString> newDateFormat) const
{
    TavroloTheme copy = *this;
    copy.isActive = newIsActive.value_or(isActive);
    copy.dateFormat = std::move(newDateFormat).value_or(dateFormat);
    return copy;
}

std::optional<ArgbColor> TavroloTheme::getColorForMetric(QStringView metricKey) const
{
    if (const MetricColor *exact = findKey(metricColors, metricKey))
        return exact->color;
    for (const MetricColor &entry : metricColors) {
        if (metricKey.endsWith(entry.metricKey))
            return entry.color;
    }
    return std::nullopt;
}

QString TavroloTheme::toString() const
{
    return QStringLiteral("TavroloTheme(id: ") + id + QStringLiteral(", name: ") + name
           + QStringLiteral(", metricColors: ") + QString::number(metricColors.size())
           + QStringLiteral(" entries, isActive: ")
           + (isActive ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", premadeThemeType: ")
           + premadeThemeType.value_or(QStringLiteral("null")) + QStringLiteral(", dateFormat: ")
           + dateFormat + u')';
}

bool TavroloTheme::operator==(const TavroloTheme &other) const
{
    if (id != other.id || name != other.name || isActive != other.isActive
        || premadeThemeType != other.premadeThemeType || dateFormat != other.dateFormat
        || metricColors.size() != other.metricColors.size())
        return false;
    return std::all_of(metricColors.begin(), metricColors.end(), [&](const MetricColor &entry) {
        const MetricColor *match = findKey(other.metricColors, entry.metricKey);
        return match && match->color == entry.color;
    });
}

std::size_t qHash(const TavroloTheme &theme, std::size_t seed)
{
    return qHashMulti(seed,
                      theme.id,
                      theme.name,
                      orderFreeHash(theme.metricColors),
                      theme.isActive,
                      theme.premadeThemeType.value_or(QString()),
                      theme.premadeThemeType.has_value(),
                      theme.dateFormat);
}

} // namespace tavrolo::user_themes
