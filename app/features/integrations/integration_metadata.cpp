/*
 * Reads integration metadata from a JSON map and writes it back. Reading checks the keys one after
 * another and stops at the first bad one, whose name opens the error text; an absent key and an
 * explicit null mean the same. Writing turns empty values into null, so a written map can be read
 * again.
 */
#include "features/integrations/integration_metadata.h"

namespace tavrolo::integrations {

namespace {

using Json = nlohmann::ordered_json;
using ReadFailure = common::Failure<QString>;

// The pointer leads into the map and is valid only while the map lives unchanged.
const Json *presentValue(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

// Has three results: a time, success with an empty optional when the key is absent or null, and a
// failure for another type or for text that does not parse. Callers must test the result before
// the optional inside it.
common::Result<std::optional<common::DateTime>, QString> readTime(const Json &map, const char *key)
{
    const Json *value = presentValue(map, key);
    if (value == nullptr)
        return std::optional<common::DateTime>();
    if (!value->is_string())
        return ReadFailure{QString::fromLatin1(key) + QStringLiteral(": expected ISO-8601 text")};
    const auto parsed =
        common::DateTime::tryParse(QString::fromStdString(value->get<std::string>()));
    if (!parsed)
        return ReadFailure{QString::fromLatin1(key)
                           + QStringLiteral(": not an ISO-8601 date-time")};
    return std::optional<common::DateTime>(*parsed);
}

Json timeOrNull(const std::optional<common::DateTime> &time)
{
    return time ? Json(time->toIso8601String().toStdString()) : Json(nullptr);
}

} // namespace

common::Result<IntegrationMetadata, QString> IntegrationMetadata::fromMap(const Json &map)
{
    if (!map.is_object())
        return ReadFailure{QStringLiteral("integration: expected a map")};
    const Json *source = presentValue(map, "source");
    if (source == nullptr || !source->is_string())
        return ReadFailure{QStringLiteral("source: expected a text")};
    IntegrationMetadata metadata{QString::fromStdString(source->get<std::string>())};
    if (const Json *id = presentValue(map, "externalId")) {
        if (!id->is_string())
            return ReadFailure{QStringLiteral("externalId: expected a text")};
        metadata.externalId = QString::fromStdString(id->get<std::string>());
    }
    // Both times are read before either is stored; if both are bad, only "lastSynced" is reported.
    auto lastSynced = readTime(map, "lastSynced");
    if (!lastSynced)
        return ReadFailure{lastSynced.error()};
    auto lastModified = readTime(map, "lastModifiedBySource");
    if (!lastModified)
        return ReadFailure{lastModified.error()};
    metadata.lastSynced = *lastSynced;
    metadata.lastModifiedBySource = *lastModified;
    return metadata;
}

Json IntegrationMetadata::toMap() const
{
    return Json{{"source", source.toStdString()},
                {"externalId", externalId ? Json(externalId->toStdString()) : Json(nullptr)},
                {"lastSynced", timeOrNull(lastSynced)},
                {"lastModifiedBySource", timeOrNull(lastModifiedBySource)}};
}

// Both times are replaced, not merged: passing an empty optional clears that time. To keep one,
// pass the current value.
IntegrationMetadata
IntegrationMetadata::copyWith(std::optional<common::DateTime> newLastSynced,
                              std::optional<common::DateTime> newLastModifiedBySource) const
{
    return {source, externalId, std::move(newLastSynced), std::move(newLastModifiedBySource)};
}

} // namespace tavrolo::integrations
