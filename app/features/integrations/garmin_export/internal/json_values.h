#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <optional>

namespace tavrolo::garmin_export::internal {

using Json = nlohmann::ordered_json;

/// Reads numbers of an export object leniently: a real where an integer is expected is
/// rounded (halves away from zero), an integer where a real is expected is that real, and a
/// value that is not a number is dropped (read as absent) and named in `dropped`.
class NumberReader final
{
public:
    [[nodiscard]] std::optional<std::int64_t> integer(const Json &object, const char *key)
    {
        const Json *value = find(object, key);
        if (!value)
            return std::nullopt;
        if (value->is_number_integer())
            return value->get<std::int64_t>();
        if (value->is_number_float() && std::isfinite(value->get<double>()))
            return static_cast<std::int64_t>(std::llround(value->get<double>()));
        dropped << QString::fromUtf8(key);
        return std::nullopt;
    }

    [[nodiscard]] std::optional<double> real(const Json &object, const char *key)
    {
        const Json *value = find(object, key);
        if (!value)
            return std::nullopt;
        if (value->is_number())
            return value->get<double>();
        dropped << QString::fromUtf8(key);
        return std::nullopt;
    }

    QStringList dropped;

private:
    static const Json *find(const Json &object, const char *key)
    {
        if (!object.is_object())
            return nullptr;
        const auto found = object.find(key);
        if (found == object.end() || found->is_null())
            return nullptr;
        return &*found;
    }
};

/// The text of a present text value, else nothing; `wrongType` is set for a present value
/// that is not text.
inline std::optional<QString> text(const Json &object, const char *key, bool *wrongType = nullptr)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string()) {
        if (wrongType)
            *wrongType = true;
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

inline std::int64_t roundHalfAwayFromZero(double value)
{
    return static_cast<std::int64_t>(std::llround(value));
}

} // namespace tavrolo::garmin_export::internal
