#pragma once

#include "common/date_time.h"
#include "common/enum_names.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace tavrolo::settings::internal {

using Json = nlohmann::ordered_json;

/// Reads the keys of one object of the settings document. A missing or null key reads as its
/// default; a key of the wrong type reads as its default too, with a warning that names it, so
/// one bad value never costs the other keys theirs.
class SectionReader final
{
public:
    /// `path` names the object in warnings ("httpServer"); empty for the document itself.
    SectionReader(const Json &map, QString path);

    [[nodiscard]] bool readBool(const char *key, bool fallback) const;
    /// A whole number that fits; a real, a text or a number out of range is of the wrong type.
    [[nodiscard]] std::int64_t readInteger(const char *key,
                                           std::int64_t fallback,
                                           std::int64_t minimum,
                                           std::int64_t maximum) const;
    [[nodiscard]] QString readText(const char *key, const QString &fallback) const;
    [[nodiscard]] std::optional<QString> readOptionalText(const char *key) const;
    /// Text that is no date-time reads as absent; a value that is not text is of the wrong type.
    [[nodiscard]] std::optional<common::DateTime> readDateTime(const char *key) const;
    /// The object under the key; none when missing or null, none with a warning when it is not
    /// an object.
    [[nodiscard]] const Json *readObject(const char *key) const;

    /// The enum rule: the text (a value of another type never matches), by its full or its
    /// short name. With `fallback` a text that matches nothing reads as it; without one it reads
    /// as `defaultValue` with a warning.
    template<typename E>
    [[nodiscard]] E readEnum(const char *key,
                             const common::EnumNames<E> &names,
                             E defaultValue,
                             std::optional<E> fallback = std::nullopt) const
    {
        const Json *value = find(key);
        if (!value)
            return defaultValue;
        const QString text = value->is_string() ? QString::fromStdString(value->get<std::string>())
                                                : QString::fromStdString(value->dump());
        if (const std::optional<E> parsed = common::attemptToParseEnum(text, names, fallback))
            return *parsed;
        warnUnmatched(key);
        return defaultValue;
    }

    /// The value under the key, none when missing or null.
    [[nodiscard]] const Json *find(const char *key) const;
    void warnWrongType(const char *key) const;

private:
    void warnUnmatched(const char *key) const;
    [[nodiscard]] QString keyPath(const char *key) const;

    const Json &m_map;
    QString m_path;
};

/// The keys of `map` that are not among `known`, in their order: what a newer build wrote,
/// kept so that saving loses nothing.
[[nodiscard]] Json otherKeys(const Json &map, std::initializer_list<const char *> known);

/// Appends the kept keys after the ones this build writes; a key written already stays.
void appendOtherKeys(Json &map, const Json &others);

[[nodiscard]] inline Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

[[nodiscard]] inline QString optionalShown(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

[[nodiscard]] inline QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace tavrolo::settings::internal
