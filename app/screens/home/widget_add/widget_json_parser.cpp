/*
 * Turns pasted text into the JSON map of one version 2 widget, or into a message for the user.
 * parseWidgetJsonMap trims and parses the text, then looks for the widget under "tavrolo_widget",
 * as the map itself, or at the head of an array in it. Of the widget itself only the version is
 * checked.
 */
#include "screens/home/widget_add/widget_json_parser.h"

#include "common/capped_json_parse.h"
#include "common/json_member.h"

namespace tavrolo::home_widget_add {

namespace {

using Json = nlohmann::ordered_json;
using common::Failure;
using common::Success;

// QChar::isSpace does not cover it, so trimmedText tests for it separately.
constexpr char16_t byteOrderMark = u'\uFEFF';

QString trimmedText(const QString &text)
{
    const auto blank = [](QChar c) { return c.isSpace() || c == byteOrderMark; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// 2 and 2.0 are version 2; the text "2" is not.
bool isVersion2(const Json &map)
{
    const auto *version = common::jsonMember(map, "version");
    return version && version->is_number() && version->get<double>() == 2.0;
}

common::Result<Json, QString> checkedVersion(Json map)
{
    if (!isVersion2(map)) {
        return Failure{QStringLiteral(
            "Unsupported widget schema version. Expected TavroloWidgetSpecV2 with version: 2.")};
    }
    return Success{std::move(map)};
}

} // namespace

common::Result<Json, QString> parseWidgetJsonMap(const QString &text)
{
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty())
        return Failure{QStringLiteral("Please enter widget JSON")};
    auto decoded = common::parseCappedJson(trimmed.toStdString());
    if (!decoded)
        return Failure{QString::fromStdString(decoded.error())};
    Json map = std::move(decoded).value();
    // A bare array is refused too, even one that holds a version 2 widget.
    if (!map.is_object())
        return Failure{QStringLiteral("Widget JSON must be a JSON object")};
    // An object under this key settles the matter: with a wrong version it fails, and the arrays
    // are not searched.
    if (const auto wrapped = map.find("tavrolo_widget");
        wrapped != map.end() && wrapped->is_object()) {
        return checkedVersion(std::move(*wrapped));
    }
    if (!isVersion2(map)) {
        for (auto &value : map) {
            // Only the first element of each array counts, in the order of the text: {"items":
            // [{"version": 2}]} gives the inner map.
            if (value.is_array() && !value.empty() && value.front().is_object()
                && isVersion2(value.front())) {
                return Success{std::move(value.front())};
            }
        }
        return Failure{QStringLiteral(
            "Unsupported widget JSON. Expected TavroloWidgetSpecV2 with version: 2.")};
    }
    return Success{std::move(map)};
}

} // namespace tavrolo::home_widget_add
