/*
 * Converts heart-rate, pace and power zone lists to and from JSON text. Reading takes the outer
 * list from zoneArray and checks each entry with zoneObject; the first bad entry throws through
 * failZones, so a caller gets the whole list or nothing. Heart-rate bounds must be whole numbers,
 * while pace and power share a lenient template. Writing runs one template for the three kinds,
 * and the jsonBound overloads pick the number form.
 */
#include "features/settings/internal/zone_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace tavrolo::settings {

namespace {

[[noreturn]] void failZones(const char *kind, const QString &why)
{
    throw std::runtime_error(QStringLiteral("Stored %1 zones are not readable: %2")
                                 .arg(QLatin1String(kind), why)
                                 .toStdString());
}

QJsonArray zoneArray(const QString &text, const char *kind)
{
    // Text of nothing but whitespace also means no zones; the JSON parser would report it as an
    // error.
    if (text.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        failZones(kind, error.errorString());
    if (!document.isArray())
        failZones(kind, QStringLiteral("not a list"));
    return document.array();
}

QJsonObject zoneObject(const QJsonValue &value, const char *kind)
{
    // Only the name's type is checked, so an empty name passes. Bounds and colour are left to the
    // caller, which differs by kind.
    if (!value.isObject() || !value.toObject().value(QLatin1String("name")).isString())
        failZones(kind, QStringLiteral("a zone without a name"));
    return value.toObject();
}

std::int64_t wholeBound(const QJsonObject &zone, const char *key)
{
    const QJsonValue value = zone.value(QLatin1String(key));
    // NaN marks a bound that is missing or not a number, and since NaN equals nothing, the
    // comparison below rejects it too. A stored 120.0 passes as 120, while 120.5 throws.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::trunc(number))
        failZones("heart-rate", QStringLiteral("%1 is not a whole number").arg(QLatin1String(key)));
    return static_cast<std::int64_t>(number);
}

std::uint32_t colorOf(const QJsonObject &zone, std::uint32_t fallback)
{
    const QJsonValue value = zone.value(QLatin1String("color"));
    // The fallback serves a colour that is missing or not a number. The value is read as 64 bits
    // first because a colour with its top bit set, such as 4294967295, does not fit a signed
    // 32-bit integer.
    return value.isDouble() ? static_cast<std::uint32_t>(value.toInteger()) : fallback;
}

// Pace and power zones: any number, 0.0 when absent.
template<typename Zone>
std::vector<Zone> realZonesFromJson(const QString &text, const char *kind, std::uint32_t color)
{
    std::vector<Zone> zones;
    for (const QJsonValue &value : zoneArray(text, kind)) {
        const QJsonObject zone = zoneObject(value, kind);
        zones.push_back({zone.value(QLatin1String("name")).toString(),
                         zone.value(QLatin1String("lowerBound")).toDouble(0.0),
                         zone.value(QLatin1String("upperBound")).toDouble(0.0),
                         colorOf(zone, color)});
    }
    return zones;
}

// Chosen by the type of the zone's bound fields, so one zonesToJson template writes integer bounds
// as integers and real ones as doubles.
QJsonValue jsonBound(std::int64_t bound)
{
    return QJsonValue(static_cast<qint64>(bound));
}

QJsonValue jsonBound(double bound)
{
    return QJsonValue(bound);
}

template<typename Zone>
QString zonesToJson(const std::vector<Zone> &zones)
{
    QJsonArray array;
    for (const Zone &zone : zones) {
        array.append(QJsonObject{{QStringLiteral("name"), zone.name},
                                 {QStringLiteral("lowerBound"), jsonBound(zone.lowerBound)},
                                 {QStringLiteral("upperBound"), jsonBound(zone.upperBound)},
                                 {QStringLiteral("color"), static_cast<qint64>(zone.color)}});
    }
    // QJsonObject keeps its keys sorted, so each zone is written as color, lowerBound, name,
    // upperBound, whatever the order above.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

std::vector<HeartRateZone> heartRateZonesFromJson(const QString &text)
{
    std::vector<HeartRateZone> zones;
    for (const QJsonValue &value : zoneArray(text, "heart-rate")) {
        const QJsonObject zone = zoneObject(value, "heart-rate");
        zones.push_back({zone.value(QLatin1String("name")).toString(),
                         wholeBound(zone, "lowerBound"),
                         wholeBound(zone, "upperBound"),
                         colorOf(zone, heartRateZoneColor)});
    }
    return zones;
}

std::vector<PaceZone> paceZonesFromJson(const QString &text)
{
    return realZonesFromJson<PaceZone>(text, "pace", paceZoneColor);
}

std::vector<PowerZone> powerZonesFromJson(const QString &text)
{
    return realZonesFromJson<PowerZone>(text, "power", powerZoneColor);
}

QString toJson(const std::vector<HeartRateZone> &zones)
{
    return zonesToJson(zones);
}

QString toJson(const std::vector<PaceZone> &zones)
{
    return zonesToJson(zones);
}

QString toJson(const std::vector<PowerZone> &zones)
{
    return zonesToJson(zones);
}

} // namespace tavrolo::settings
