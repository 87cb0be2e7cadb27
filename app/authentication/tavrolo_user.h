#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::authentication {

enum class IntegrationMethod { Oauth };

/// An outside service the user has connected on the backend.
struct IntegrationWithMethod
{
    QString name;
    IntegrationMethod method = IntegrationMethod::Oauth;

    /// {"name": name, "method": "oauth"}
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    bool operator==(const IntegrationWithMethod &) const = default;
};

/// The user's profile on the backend.
struct TavroloUser
{
    QString id;
    QString email;
    QString displayName;
    common::DateTime createdAt;
    common::DateTime updatedAt;
    std::optional<QString> polarUserId;

    /// Nothing when a date is missing or not ISO-8601 text, or the value is not an object.
    [[nodiscard]] static std::optional<TavroloUser> fromMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    /// The Polar user id takes no part.
    bool operator==(const TavroloUser &other) const;
};

/// The backend's record of the signed-in user.
struct TavroloUserInfo
{
    TavroloUser user;
    std::vector<IntegrationWithMethod> integrations;

    /// Reads the body of GET "/api/users/me"; nothing when "user" or "integrations" is missing
    /// or malformed.
    [[nodiscard]] static std::optional<TavroloUserInfo>
    fromApiMap(const nlohmann::ordered_json &map);
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const TavroloUserInfo &) const = default;
};

[[nodiscard]] std::size_t qHash(const TavroloUser &user, std::size_t seed = 0);

} // namespace tavrolo::authentication
