/*
 * Renders JSON values as readable text by recursive descent and reads text members of objects. The
 * result is for reading, not parsing back: strings are neither quoted nor escaped.
 */
#include "common/json_text.h"

#include "common/json_member.h"
#include "common/number_format.h"

#include <QStringList>

namespace tavrolo::common {

namespace {

using Json = nlohmann::ordered_json;

// depth is the number of lists and maps around the value. jsonValueText starts at 0, so with a
// limit of 64 the 65th nested container is abbreviated, even when empty, while a plain value at
// that depth is still written.
QString textAt(const Json &value, int depth)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    // Kept apart from signed integers so that values above the signed 64-bit maximum print
    // correctly.
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return formatDoubleShortest(value.get<double>(), ExponentForm::OutsidePlainRange);
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::array: {
        if (depth >= jsonTextDepthLimit)
            return QStringLiteral("[...]");
        QStringList parts;
        parts.reserve(static_cast<qsizetype>(value.size()));
        for (const Json &element : value)
            parts << textAt(element, depth + 1);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Json::value_t::object: {
        if (depth >= jsonTextDepthLimit)
            return QStringLiteral("{...}");
        QStringList parts;
        parts.reserve(static_cast<qsizetype>(value.size()));
        // ordered_json iterates in insertion order, not alphabetically.
        for (const auto &[key, element] : value.items())
            parts << QString::fromStdString(key) + QStringLiteral(": ")
                         + textAt(element, depth + 1);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    // Covers null as well as binary and discarded values.
    default:
        return QStringLiteral("null");
    }
}

} // namespace

QString jsonValueText(const nlohmann::ordered_json &value)
{
    return textAt(value, 0);
}

std::optional<QString> jsonTextMember(const nlohmann::ordered_json &object, const char *key)
{
    const Json *member = jsonMember(object, key);
    // The type check must come before get_ref, which throws when the value is not a string.
    if (!member || !member->is_string())
        return std::nullopt;
    return QString::fromStdString(member->get_ref<const std::string &>());
}

} // namespace tavrolo::common
