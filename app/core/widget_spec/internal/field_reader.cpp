/*
 * Reads single fields of a JSON object and collects the first error instead of throwing. The typed
 * getters go through typed(), which looks the key up with find() and records a mismatch through
 * fail(). A getter that gives no value therefore means either an absent field or an error, and
 * failure() tells the two apart once all fields are read. The reader keeps only a reference to the
 * map, so the map must outlive it.
 */
#include "core/widget_spec/internal/field_reader.h"

#include "core/widget_spec/internal/json_values.h"

#include <limits>

namespace tavrolo::widget_spec::internal {

// The error's place is left empty because the value does not know where it sits; callers such as
// mapList add the position with within().
ModelReadError notAMapError(const Json &value)
{
    return {QString(), QStringLiteral("Expected a map, got ") + jsonTypeName(value)};
}

// The pointer leads into the map itself, so it is usable only while the map lives unchanged.
const Json *FieldReader::find(std::string_view key) const
{
    const auto it = m_map.find(key);
    if (it == m_map.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::optional<QString> FieldReader::text(std::string_view key)
{
    const Json *value = typed(
        key, [](const Json &v) { return v.is_string(); }, "a text");
    if (value == nullptr)
        return std::nullopt;
    return QString::fromStdString(value->get_ref<const std::string &>());
}

std::optional<bool> FieldReader::boolean(std::string_view key)
{
    const Json *value = typed(
        key, [](const Json &v) { return v.is_boolean(); }, "a boolean");
    if (value == nullptr)
        return std::nullopt;
    return value->get<bool>();
}

std::optional<int> FieldReader::integer(std::string_view key)
{
    const Json *value = typed(
        key, [](const Json &v) { return v.is_number_integer(); }, "an integer");
    if (value == nullptr)
        return std::nullopt;
    // The test follows the stored kind, because an unsigned value above the signed 64-bit range
    // would wrap to a negative one and seem to fit. 3000000000 fails here against 2147483647.
    const bool fits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>()
                                <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value->get<std::int64_t>() >= std::numeric_limits<int>::min()
                                && value->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        fail({keyText(key), QStringLiteral("Integer out of range")});
        return std::nullopt;
    }
    return static_cast<int>(value->get<std::int64_t>());
}

std::optional<double> FieldReader::number(std::string_view key)
{
    const Json *value = typed(
        key, [](const Json &v) { return v.is_number(); }, "a number");
    if (value == nullptr)
        return std::nullopt;
    return value->get<double>();
}

// Both 4278190080 and -16777216 give 0xFF000000, so a colour written as a signed 32-bit number
// reads the same as its unsigned form.
std::optional<ArgbColor> FieldReader::color(std::string_view key)
{
    const Json *value = typed(
        key, [](const Json &v) { return v.is_number_integer(); }, "an integer colour");
    if (value == nullptr)
        return std::nullopt;
    // Two's complement keeps the low 32 bits for negative and oversized integers alike.
    const auto bits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>()
                          : static_cast<std::uint64_t>(value->get<std::int64_t>());
    return ArgbColor{static_cast<std::uint32_t>(bits & 0xFFFFFFFFU)};
}

// An absent list and a failed one both come back empty. One bad element discards the texts already
// read: ["a", 3] under "tags" gives no texts and an error at tags[1].
std::vector<QString> FieldReader::textList(std::string_view key)
{
    std::vector<QString> result;
    const Json *list = typed(key, isList, "a list");
    if (list == nullptr)
        return result;
    result.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json &element = (*list)[i];
        if (!element.is_string()) {
            fail({elementKey(key, i),
                  QStringLiteral("Expected a text, got ") + jsonTypeName(element)});
            return {};
        }
        result.push_back(QString::fromStdString(element.get_ref<const std::string &>()));
    }
    return result;
}

// A null or missing field passes through as nullptr without an error, so whether a field is
// required is for the caller to decide.
const Json *
FieldReader::typed(std::string_view key, bool (*isType)(const Json &), const char *expected)
{
    const Json *value = find(key);
    if (value == nullptr || isType(*value))
        return value;
    typeError(key, expected, *value);
    return nullptr;
}

void FieldReader::tooManyEntries(std::string_view key, std::size_t count, std::size_t maxCount)
{
    fail(
        {keyText(key),
         QStringLiteral("Too many entries: %1 (at most %2 are allowed)").arg(count).arg(maxCount)});
}

// Later errors are dropped, so the order in which fields are read decides which one is reported.
// Nothing is thrown; the caller has to return by itself.
void FieldReader::fail(ModelReadError error)
{
    if (!m_failure)
        m_failure = std::move(error);
}

void FieldReader::typeError(std::string_view key, const char *expected, const Json &value)
{
    fail({keyText(key),
          QStringLiteral("Expected ") + QLatin1String(expected) + QStringLiteral(", got ")
              + jsonTypeName(value)});
}

QString FieldReader::keyText(std::string_view key)
{
    return toQString(key);
}

QString FieldReader::elementKey(std::string_view key, std::size_t index)
{
    return toQString(key) + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

} // namespace tavrolo::widget_spec::internal
