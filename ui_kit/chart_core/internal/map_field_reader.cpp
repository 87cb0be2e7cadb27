/*
 * Looks up fields of a JSON object and checks their type strictly, without converting between
 * types. Each reader goes through find, so absent and null look alike, and a mismatch goes to
 * fail, which stores it. Because a bad field and a missing one both come back empty, the caller
 * has to look at failure() after reading to tell them apart. The reader holds a reference to the
 * map, which must outlive it.
 */
#include "ui_kit/chart_core/internal/map_field_reader.h"

#include <limits>

namespace tavrolo::chart_core::internal {

using widget_spec::Json;

namespace {
// The integer test has to come before is_number, which is true for integers too.
const char *jsonKindName(const Json &value)
{
    if (value.is_boolean())
        return "a boolean";
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a real number";
    if (value.is_string())
        return "a text";
    if (value.is_array())
        return "a list";
    return value.is_object() ? "a map" : "null";
}
} // namespace

const Json *MapFieldReader::find(std::string_view key) const
{
    const auto it = m_map.find(key);
    return it == m_map.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> MapFieldReader::text(std::string_view key)
{
    const Json *value = find(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_string()) {
        fail({keyText(key), expectedMessage("a text", *value)});
        return std::nullopt;
    }
    return QString::fromStdString(value->get_ref<const std::string &>());
}

std::optional<bool> MapFieldReader::boolean(std::string_view key)
{
    const Json *value = find(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->is_boolean()) {
        fail({keyText(key), expectedMessage("a boolean", *value)});
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<int> MapFieldReader::integer(std::string_view key)
{
    const Json *value = find(key);
    if (value == nullptr)
        return std::nullopt;
    // Unsigned values are compared as 64-bit unsigned first: read as signed, 18446744073709551615
    // would become -1 and pass the range test. So 2147483647 is accepted and 2147483648 is not. A
    // real number such as 3.0 is refused as well.
    const bool fits =
        value->is_number_integer()
        && (value->is_number_unsigned()
                ? value->get<std::uint64_t>()
                      <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : value->get<std::int64_t>() >= std::numeric_limits<int>::min()
                      && value->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) {
        fail({keyText(key), expectedMessage("an integer", *value)});
        return std::nullopt;
    }
    return static_cast<int>(value->get<std::int64_t>());
}

QStringList MapFieldReader::textList(std::string_view key)
{
    // The largest size_t means no limit on the count; just the list type is checked.
    const Json *list = listOfAtMost(key, std::numeric_limits<std::size_t>::max());
    QStringList result;
    if (list == nullptr)
        return result;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json &element = (*list)[i];
        if (!element.is_string()) {
            // Positions count from zero, so a bad third entry of "tags" is reported as "tags[2]".
            // One bad entry discards the entries already read.
            fail(
                {keyText(key) + QStringLiteral("[%1]").arg(i), expectedMessage("a text", element)});
            return {};
        }
        result.append(QString::fromStdString(element.get_ref<const std::string &>()));
    }
    return result;
}

const Json *MapFieldReader::listOfAtMost(std::string_view key, std::size_t maxCount)
{
    const Json *list = find(key);
    if (list == nullptr)
        return nullptr;
    if (!list->is_array()) {
        fail({keyText(key), expectedMessage("a list", *list)});
        return nullptr;
    }
    // The count is checked before any element is read, so an oversized list costs no element work.
    if (list->size() > maxCount) {
        fail({keyText(key),
              QStringLiteral("Too many entries: %1 (at most %2 are allowed)")
                  .arg(list->size())
                  .arg(maxCount)});
        return nullptr;
    }
    return list;
}

void MapFieldReader::fail(widget_spec::ModelReadError error)
{
    // Later errors are dropped, so the order in which a caller reads its fields decides which
    // error is reported.
    if (!m_failure)
        m_failure = std::move(error);
}

QString MapFieldReader::keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

QString MapFieldReader::expectedMessage(const char *expected, const Json &value)
{
    return QStringLiteral("Expected ") + QLatin1String(expected) + QStringLiteral(", got ")
           + QLatin1String(jsonKindName(value));
}

} // namespace tavrolo::chart_core::internal
