#pragma once

#include "common/date_time.h"
#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <concepts>
#include <optional>

namespace tavrolo::usecases {

/// The three version fields of a configuration model that is mirrored between two folders.
struct VersionFields
{
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;

    bool operator==(const VersionFields &) const = default;
};

/// A model with the version fields as members of these names.
template<typename T>
concept Versionable = requires(const T &item)
{
    {
        item.fileVersion
        } -> std::convertible_to<const std::optional<QString> &>;
    {
        item.updatedAt
        } -> std::convertible_to<const std::optional<common::DateTime> &>;
    {
        item.createdAt
        } -> std::convertible_to<const std::optional<common::DateTime> &>;
};

/// The map entries of the present fields, in the order "fileVersion", "updatedAt",
/// "createdAt"; times as ISO-8601 text ("Z" only for UTC times).
[[nodiscard]] nlohmann::ordered_json versionToMap(const VersionFields &fields);

template<Versionable T>
[[nodiscard]] nlohmann::ordered_json versionToMap(const T &item)
{
    return versionToMap(VersionFields{item.fileVersion, item.updatedAt, item.createdAt});
}

/// Reads the version fields of a model's map. An absent key or null gives nothing; a
/// "fileVersion" that is not text, or a time that is not ISO-8601 text, is an error naming
/// the key.
[[nodiscard]] common::Result<VersionFields, QString>
parseVersion(const nlohmann::ordered_json &map);

} // namespace tavrolo::usecases
