#pragma once

#include "common/json_member.h"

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
/// value that is not a number, or lies beyond maxMagnitude, is dropped (read as absent) and
/// named in `dropped`.
class NumberReader final
{
public:
    /// 2^53: the exports' writers hold numbers as doubles, exact up to here, and what is made
    /// of a value (minutes to seconds, a bound less one) stays within 64 bits.
    static constexpr std::int64_t maxMagnitude = std::int64_t{1} << 53;

    [[nodiscard]] std::optional<std::int64_t> integer(const Json &object, const char *key)
    {
        const Json *value = find(object, key);
        if (!value)
            return std::nullopt;
        if (value->is_number_unsigned()) {
            if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(maxMagnitude))
                return static_cast<std::int64_t>(value->get<std::uint64_t>());
        } else if (value->is_number_integer()) {
            const auto integer = value->get<std::int64_t>();
            if (integer >= -maxMagnitude && integer <= maxMagnitude)
                return integer;
        } else if (const auto real = boundedReal(*value)) {
            return static_cast<std::int64_t>(std::llround(*real));
        }
        dropped << QString::fromUtf8(key);
        return std::nullopt;
    }

    [[nodiscard]] std::optional<double> real(const Json &object, const char *key)
    {
        const Json *value = find(object, key);
        if (!value)
            return std::nullopt;
        if (const auto real = boundedReal(*value))
            return real;
        dropped << QString::fromUtf8(key);
        return std::nullopt;
    }

    QStringList dropped;

private:
    static std::optional<double> boundedReal(const Json &value)
    {
        if (!value.is_number())
            return std::nullopt;
        const double real = value.get<double>();
        if (!std::isfinite(real) || std::abs(real) > static_cast<double>(maxMagnitude))
            return std::nullopt;
        return real;
    }

    static const Json *find(const Json &object, const char *key)
    {
        if (!object.is_object())
            return nullptr;
        const auto *found = common::presentJsonMember(object, key);
        if (!found)
            return nullptr;
        return &*found;
    }
};

/// The text of a present text value, else nothing; `wrongType` is set for a present value
/// that is not text.
inline std::optional<QString> text(const Json &object, const char *key, bool *wrongType = nullptr)
{
    const auto *found = common::presentJsonMember(object, key);
    if (!found)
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
