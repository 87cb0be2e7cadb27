/*
 * Reads a dashboard from its ordered JSON map and writes it back, and gives the struct its copy,
 * text and hash functions. Reading goes through fromMap, which runs one small reader per field and
 * returns the first failure with the key it belongs to; nothing is kept of a map that fails
 * half-way. Writing goes through toMap, whose key order is fixed, and toJson prints that map.
 * Neither direction holds state between calls.
 */
#include "features/dashboard/dashboard.h"

#include "common/json_array_of.h"
#include "common/json_member.h"
#include "core/usecases/versionable.h"
#include "features/dashboard/widget_payload.h"

#include <QStringList>

namespace tavrolo::dashboard {

namespace {

using Json = nlohmann::ordered_json;
using widget_spec::TavroloWidgetSpecV2;
using ReadFailure = common::Failure<DashboardReadError>;

// The key stays apart from the message, so a caller can join or extend it: wrongType("isPublic",
// "a boolean") gives key "isPublic" and message "expected a boolean".
DashboardReadError wrongType(const QString &key, const char *expected)
{
    return {DashboardReadError::Kind::WrongType,
            key,
            QStringLiteral("expected %1").arg(QString::fromLatin1(expected))};
}

// A missing or null key succeeds with an empty text, so the caller cannot tell it from a stored
// "". A number is rejected and not converted: {"name": 5} fails with key "name".
common::Result<QString, DashboardReadError> readText(const Json &map, const char *key)
{
    const Json *value = common::presentJsonMember(map, key);
    if (value == nullptr) {
        return QString();
    }
    if (!value->is_string()) {
        return ReadFailure{wrongType(QString::fromLatin1(key), "a text")};
    }
    return QString::fromStdString(value->get<std::string>());
}

// All or nothing: the first bad element ends the loop and the widgets read so far are dropped with
// the local vector.
common::Result<std::vector<TavroloWidgetSpecV2>, DashboardReadError> readWidgets(const Json &map)
{
    std::vector<TavroloWidgetSpecV2> widgets;
    const Json *list = common::presentJsonMember(map, "widgets");
    if (list == nullptr) {
        return widgets;
    }
    if (!list->is_array()) {
        return ReadFailure{wrongType(QStringLiteral("widgets"), "an array")};
    }
    widgets.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        // A lambda, so the key text is built only for an element that fails.
        const auto key = [i] { return QStringLiteral("widgets[%1]").arg(i); };
        const Json &element = (*list)[i];
        if (!element.is_object()) {
            return ReadFailure{wrongType(key(), "a map")};
        }
        auto widget = readWidgetPayload(element);
        if (!widget) {
            const auto &error = widget.error();
            // The widget's own key is appended to its place in the list: key "layout" in the
            // second element becomes "widgets[1].layout", and an error without a key becomes plain
            // "widgets[1]". The kind is BadFormat here even when the widget's reader met a wrong
            // type.
            return ReadFailure{{DashboardReadError::Kind::BadFormat,
                                error.key.isEmpty() ? key() : key() + QLatin1Char('.') + error.key,
                                error.message}};
        }
        widgets.push_back(std::move(*widget));
    }
    return widgets;
}

// Strict on the type: 1 or "true" is an error, and only a missing or null key counts as false.
common::Result<bool, DashboardReadError> readIsPublic(const Json &map)
{
    const Json *value = common::presentJsonMember(map, "isPublic");
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        return ReadFailure{wrongType(QStringLiteral("isPublic"), "a boolean")};
    }
    return value->get<bool>();
}

/// parseVersion's message starts with the key it names.
DashboardReadError versionError(const QString &message, const Json &map)
{
    // Takes the part before the first colon: "updatedAt: bad time" gives "updatedAt". Without a
    // colon the whole message becomes the key.
    const QString key = message.section(QLatin1Char(':'), 0, 0);
    const auto it = map.find(key.toStdString());
    // A text under the key had the right type and failed to parse, hence BadFormat; any other
    // value, or no such key, is reported as WrongType.
    const bool isText = it != map.end() && it->is_string();
    return {isText ? DashboardReadError::Kind::BadFormat : DashboardReadError::Kind::WrongType,
            key,
            message};
}

} // namespace

QString layoutTypeName(DashboardLayoutType type)
{
    return type == DashboardLayoutType::Lane ? QStringLiteral("lane") : QStringLiteral("grid");
}

// No name is an error, so an unknown layout never rejects a dashboard. It is also not preserved:
// "Lane" reads as Grid and is written back as "grid".
DashboardLayoutType layoutTypeFromName(const QString &name)
{
    return name == QLatin1String("lane") ? DashboardLayoutType::Lane : DashboardLayoutType::Grid;
}

// The order of the readers decides which error is reported when several fields are bad: the
// version stamps first, then layoutType, name, id, widgets and isPublic.
common::Result<Dashboard, DashboardReadError> Dashboard::fromMap(const Json &map)
{
    if (!map.is_object()) {
        // The key is empty because the fault is the value as a whole.
        return ReadFailure{wrongType({}, "a map")};
    }
    auto version = usecases::parseVersion(map);
    if (!version) {
        return ReadFailure{versionError(version.error(), map)};
    }
    auto layout = readText(map, "layoutType");
    if (!layout) {
        return ReadFailure{layout.error()};
    }
    auto name = readText(map, "name");
    if (!name) {
        return ReadFailure{name.error()};
    }
    auto id = readText(map, "id");
    if (!id) {
        return ReadFailure{id.error()};
    }
    auto widgets = readWidgets(map);
    if (!widgets) {
        return ReadFailure{widgets.error()};
    }
    auto isPublic = readIsPublic(map);
    if (!isPublic) {
        return ReadFailure{isPublic.error()};
    }
    // Positional, so the values must follow the member order of Dashboard. Name and id share a
    // type, as do updatedAt and createdAt: swapping either pair would still compile.
    return Dashboard{std::move(*name),
                     std::move(*id),
                     layoutTypeFromName(*layout),
                     std::move(*widgets),
                     *isPublic,
                     version->fileVersion,
                     version->updatedAt,
                     version->createdAt};
}

Json widgetsToJson(const std::vector<TavroloWidgetSpecV2> &widgets)
{
    return common::jsonArrayOf<Json>(widgets, &TavroloWidgetSpecV2::toMap);
}

Json Dashboard::toMap() const
{
    // Must be an object from the start: get_ref to object_t throws on the null of a default-made
    // value. The eight places match the eight members of Dashboard.
    Json map = Json::object();
    // Room for every key up front: a growing map copies its members, the widgets among them.
    map.get_ref<Json::object_t &>().reserve(8);
    map["name"] = name.toStdString();
    map["id"] = id.toStdString();
    map["layoutType"] = layoutTypeName(layoutType).toStdString();
    map["widgets"] = widgetsToJson(widgets);
    map["isPublic"] = isPublic;
    const Json stamps = usecases::versionToMap(*this);
    // Added last, so the stamps follow the five fixed keys in the order versionToMap gives them.
    for (const auto &[key, value] : stamps.items()) {
        map[key] = value;
    }
    return map;
}

QString Dashboard::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

// An absent argument keeps the old value, while a present but empty one replaces it:
// copyWith(std::nullopt, std::vector<TavroloWidgetSpecV2>{}) keeps the name and removes the
// widgets.
Dashboard Dashboard::copyWith(std::optional<QString> newName,
                              std::optional<std::vector<TavroloWidgetSpecV2>> newWidgets) const
{
    Dashboard copy = *this;
    if (newName) {
        copy.name = std::move(*newName);
    }
    if (newWidgets) {
        copy.widgets = std::move(*newWidgets);
    }
    return copy;
}

QString Dashboard::toString() const
{
    QStringList widgetTexts;
    for (const auto &widget : widgets) {
        widgetTexts.push_back(widget.toString());
    }
    const auto orNull = [](const auto &value) {
        return value ? value->toString() : QStringLiteral("null");
    };
    // All values go into one arg call, which substitutes in a single pass. With chained calls, a
    // name containing "%2" would have the id put inside it.
    return QStringLiteral("Dashboard(name: %1, id: %2, layoutType: DashboardLayoutType.%3, "
                          "widgets: [%4], isPublic: %5, fileVersion: %6, updatedAt: %7, "
                          "createdAt: %8)")
        .arg(name,
             id,
             layoutTypeName(layoutType),
             widgetTexts.join(QStringLiteral(", ")),
             isPublic ? QStringLiteral("true") : QStringLiteral("false"),
             fileVersion.value_or(QStringLiteral("null")),
             orNull(updatedAt),
             orNull(createdAt));
}

// Covers the members that operator== compares, so equal dashboards hash alike. Each widget is
// hashed with the previous result as its seed, which makes the order of the widgets count, as it
// does for equality.
std::size_t qHash(const Dashboard &dashboard, std::size_t seed)
{
    // has_value is mixed in because an absent fileVersion and an empty one are unequal but share
    // the same value_or text.
    seed = qHashMulti(seed,
                      dashboard.name,
                      dashboard.id,
                      static_cast<int>(dashboard.layoutType),
                      dashboard.isPublic,
                      dashboard.fileVersion.value_or(QString()),
                      dashboard.fileVersion.has_value());
    for (const auto &widget : dashboard.widgets) {
        seed = qHash(widget, seed);
    }
    // An absent time still mixes in a 0, so one and the same time gives different steps as
    // updatedAt alone and as createdAt alone.
    for (const auto &time : {dashboard.updatedAt, dashboard.createdAt}) {
        seed = time ? qHash(*time, seed) : qHashMulti(seed, 0);
    }
    return seed;
}

} // namespace tavrolo::dashboard
