#pragma once

#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::chart_core::internal {

/// Reads the fields of one JSON object: an absent or null field gives no value, a value of
/// another JSON type gives no value and records an error. Only the first error is kept.
class MapFieldReader final
{
public:
    /// map must be a JSON object.
    explicit MapFieldReader(const widget_spec::Json &map)
        : m_map(map)
    {}

    /// The value under key, or nullptr when it is absent or null.
    [[nodiscard]] const widget_spec::Json *find(std::string_view key) const;

    std::optional<QString> text(std::string_view key);
    std::optional<bool> boolean(std::string_view key);
    std::optional<int> integer(std::string_view key);
    QStringList textList(std::string_view key);

    /// Read leniently by name: an unknown name gives the default.
    template<typename E>
    E enumeration(std::string_view key, E defaultValue) const
    {
        const widget_spec::Json *value = find(key);
        if (value == nullptr)
            return defaultValue;
        return widget_spec::attemptToParseEnum<E>(*value, defaultValue).value_or(defaultValue);
    }

    /// At most maxCount maps under key, each read by readElement; errors name their position.
    template<typename T, typename ReadElement>
    std::vector<T> mapList(std::string_view key, ReadElement readElement, std::size_t maxCount)
    {
        const widget_spec::Json *list = listOfAtMost(key, maxCount);
        std::vector<T> result;
        if (list == nullptr)
            return result;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const widget_spec::Json &element = (*list)[i];
            const QString where = keyText(key) + QStringLiteral("[%1]").arg(i);
            if (!element.is_object()) {
                fail({where, expectedMessage("a map", element)});
                return {};
            }
            auto read = readElement(element);
            if (!read) {
                fail(read.error().within(where));
                return {};
            }
            result.push_back(std::move(*read));
        }
        return result;
    }

    /// A map under key read by readMap.
    template<typename T, typename ReadMap>
    std::optional<T> map(std::string_view key, ReadMap readMap)
    {
        const widget_spec::Json *value = find(key);
        if (value == nullptr)
            return std::nullopt;
        if (!value->is_object()) {
            fail({keyText(key), expectedMessage("a map", *value)});
            return std::nullopt;
        }
        auto read = readMap(*value);
        if (!read) {
            fail(read.error().within(keyText(key)));
            return std::nullopt;
        }
        return std::move(*read);
    }

    [[nodiscard]] const std::optional<widget_spec::ModelReadError> &failure() const
    {
        return m_failure;
    }

private:
    const widget_spec::Json *listOfAtMost(std::string_view key, std::size_t maxCount);
    void fail(widget_spec::ModelReadError error);
    static QString keyText(std::string_view key);
    static QString expectedMessage(const char *expected, const widget_spec::Json &value);

    const widget_spec::Json &m_map;
    std::optional<widget_spec::ModelReadError> m_failure;
};

} // namespace tavrolo::chart_core::internal
