#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::widget_spec::internal {

/// The error for a value that should have been a string-keyed map.
[[nodiscard]] ModelReadError notAMapError(const Json &value);

/// Reads the typed fields of one JSON object. An absent or null field reads as no value; a field
/// of another JSON type reads as no value too and records a type error: a reader checks
/// failure() once after reading all its fields. Only the first error is kept.
class FieldReader final
{
public:
    /// map must be a JSON object.
    explicit FieldReader(const Json &map)
        : m_map(map)
    {}

    /// The value under key, or nullptr when it is absent or null.
    [[nodiscard]] const Json *find(std::string_view key) const;

    std::optional<QString> text(std::string_view key);
    std::optional<bool> boolean(std::string_view key);
    /// An integer that fits in int; a real such as 1.5 or 1.0 is a type error.
    std::optional<int> integer(std::string_view key);
    /// Any JSON number, as a real.
    std::optional<double> number(std::string_view key);
    /// An integer holding 0xAARRGGBB; bits above the low 32 are dropped.
    std::optional<ArgbColor> color(std::string_view key);

    /// A list of texts; an element of another type is a type error naming its position.
    std::vector<QString> textList(std::string_view key);

    /// A list of string-keyed maps, each read by readElement (a function from a map to a
    /// ReadResult<T>); errors of the elements come back naming their position. A list longer
    /// than maxCount is refused before any element is read.
    template<typename T, typename ReadElement>
    std::vector<T>
    mapList(std::string_view key, ReadElement readElement, std::size_t maxCount = unlimitedCount)
    {
        std::vector<T> result;
        const Json *list = typed(key, isList, "a list");
        if (list == nullptr)
            return result;
        if (list->size() > maxCount) {
            tooManyEntries(key, list->size(), maxCount);
            return result;
        }
        result.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json &element = (*list)[i];
            if (!element.is_object()) {
                fail(notAMapError(element).within(elementKey(key, i)));
                return {};
            }
            ReadResult<T> read = readElement(element);
            if (!read) {
                fail(read.error().within(elementKey(key, i)));
                return {};
            }
            result.push_back(std::move(*read));
        }
        return result;
    }

    /// A string-keyed map read by readMap.
    template<typename T, typename ReadMap>
    std::optional<T> map(std::string_view key, ReadMap readMap)
    {
        const Json *value = typed(
            key, [](const Json &v) { return v.is_object(); }, "a map");
        if (value == nullptr)
            return std::nullopt;
        ReadResult<T> read = readMap(*value);
        if (!read) {
            fail(read.error().within(keyText(key)));
            return std::nullopt;
        }
        return std::move(*read);
    }

    void fail(ModelReadError error);
    void tooManyEntries(std::string_view key, std::size_t count, std::size_t maxCount);

    static constexpr std::size_t unlimitedCount = static_cast<std::size_t>(-1);

    [[nodiscard]] const std::optional<ModelReadError> &failure() const { return m_failure; }

private:
    static bool isList(const Json &value) { return value.is_array(); }

    /// The value under key when isType holds for it; nullptr when it is absent or null, and
    /// when it is of another type (which records the type error).
    const Json *typed(std::string_view key, bool (*isType)(const Json &), const char *expected);
    void typeError(std::string_view key, const char *expected, const Json &value);
    static QString keyText(std::string_view key);
    static QString elementKey(std::string_view key, std::size_t index);

    const Json &m_map;
    std::optional<ModelReadError> m_failure;
};

} // namespace tavrolo::widget_spec::internal
