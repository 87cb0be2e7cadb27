/*
 * Converts single JSON values of Oura records into optional C++ values and renders whole records
 * for the log. Callers look a value up with member or nested and pass the resulting pointer, null
 * included, straight to a converter. A value of the wrong type gives none instead of an exception,
 * so one odd field does not stop a record.
 */
#include "features/integrations/oura/internal/oura_values.h"

#include "common/json_member.h"

#include <cmath>
#include <limits>

namespace tavrolo::oura_integration::internal {

namespace {

// Treats a missing key (null pointer) and an explicit JSON null alike.
bool isEmpty(const Json *value)
{
    return value == nullptr || value->is_null();
}

// get throws for a value that is not a string, so callers check is_string first.
QString textOf(const Json &value)
{
    return QString::fromStdString(value.get<std::string>()).trimmed();
}

} // namespace

std::optional<double> _toDouble(const Json *value)
{
    if (isEmpty(value))
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (value->is_string()) {
        bool ok = false;
        const double parsed = textOf(*value).toDouble(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

std::optional<std::int64_t> _toInt(const Json *value)
{
    if (isEmpty(value))
        return std::nullopt;
    // Read directly, because a detour through double would round integers above 2^53.
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number()) {
        // The bound 9.2e18 lies just under 2^63 (about 9.223e18), which keeps the cast below
        // defined. For example, -3.7 becomes -3.
        const double number = value->get<double>();
        // Out of range or not a number has no integer to truncate to.
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
            return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(number));
    }
    if (value->is_string()) {
        bool ok = false;
        // Only whole-number texts parse: the text "3.7" gives none, while the number 3.7 gives 3.
        const qlonglong parsed = textOf(*value).toLongLong(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

// A real number such as 1.0 gives none, and texts are compared without trimming.
std::optional<bool> _toBool(const Json *value)
{
    if (isEmpty(value))
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number_integer())
        return value->get<std::int64_t>() != 0;
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>());
        if (text.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1StringView("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

std::optional<common::DateTime> _parseDateTime(const Json *value)
{
    if (isEmpty(value) || !value->is_string())
        return std::nullopt;
    return common::DateTime::tryParse(QString::fromStdString(value->get<std::string>()));
}

const Json *member(const Json &record, const char *key)
{
    return common::jsonMember(record, key);
}

const Json *nested(const Json &record, const char *outer, const char *inner)
{
    const Json *object = member(record, outer);
    if (object == nullptr || !object->is_object())
        return nullptr;
    return member(*object, inner);
}

QString _safeJson(const Json &record)
{
    std::string text;
    try {
        text = record.dump();
    } catch (...) {
        // Invalid UTF-8 in a text: replaced rather than refused.
        text = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    if (text.size() <= static_cast<std::size_t>(maxLoggedPayloadBytes))
        return QString::fromStdString(text);
    // Cut on a UTF-8 boundary so the line stays readable.
    std::size_t cut = maxLoggedPayloadBytes;
    // text[cut] is the first byte dropped. If it is a continuation byte (10xxxxxx), the cut moves
    // back to the start of that character: with a two-byte character at 2047 and 2048, cut becomes
    // 2047 and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromStdString(text.substr(0, cut)) + QStringLiteral("…");
}

} // namespace tavrolo::oura_integration::internal
