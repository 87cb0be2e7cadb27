/*
 * Converts integration metadata to and from an ordered JSON object, and turns an integration key
 * into its sample-store code. toMap writes its four keys in any case, with null for an absent
 * value. fromMap checks the fields one after another and returns the text of the first bad one, so
 * a caller gets a complete value or a failure.
 */
#include "features/integrations/models/integration_metadata.h"

#include "common/json_member.h"
#include "data/samplestore/integration_codes.h"

namespace tavrolo::integrations {

namespace {
nlohmann::ordered_json timeValue(const std::optional<common::DateTime> &time)
{
    // nullptr becomes a JSON null here, so an absent time keeps its key in the map.
    return time ? nlohmann::ordered_json(time->toIso8601String().toStdString()) : nullptr;
}

/// The time under the key: none when absent or null; a failure text when it is no ISO-8601
/// date-time.
common::Result<std::optional<common::DateTime>, QString> readTime(const nlohmann::ordered_json &map,
                                                                  const char *key)
{
    const auto *found = common::presentJsonMember(map, key);
    if (!found)
        return std::optional<common::DateTime>{};
    // The type is checked first because get<std::string>() throws on a value that is not a string.
    if (!found->is_string())
        return common::Failure{QStringLiteral("\"%1\" is not text").arg(QLatin1String(key))};
    const QString text = QString::fromStdString(found->get<std::string>());
    const auto parsed = common::DateTime::tryParse(text);
    if (!parsed)
        return common::Failure{
            QStringLiteral("\"%1\" is no date-time: %2").arg(QLatin1String(key), text)};
    return std::optional<common::DateTime>{*parsed};
}
} // namespace

nlohmann::ordered_json IntegrationMetadata::toMap() const
{
    // nlohmann reads a list of pairs that each start with a string as an object, and the ordered
    // type keeps the keys in this order.
    return {
        {"source", source.toStdString()},
        {"externalId", externalId ? nlohmann::ordered_json(externalId->toStdString()) : nullptr},
        {"lastSynced", timeValue(lastSynced)},
        {"lastModifiedBySource", timeValue(lastModifiedBySource)}};
}

common::Result<IntegrationMetadata, QString>
IntegrationMetadata::fromMap(const nlohmann::ordered_json &map)
{
    if (!map.is_object())
        return common::Failure{QStringLiteral("integration metadata is not an object")};
    // "source" is required, so a JSON null must not pass as absent here: it fails the is_string()
    // test.
    const auto *source = common::jsonMember(map, "source");
    if (!source || !source->is_string())
        return common::Failure{QStringLiteral("\"source\" is missing or not text")};
    IntegrationMetadata metadata{QString::fromStdString(source->get<std::string>())};
    if (const auto *id = common::presentJsonMember(map, "externalId")) {
        if (!id->is_string())
            return common::Failure{QStringLiteral("\"externalId\" is not text")};
        metadata.externalId = QString::fromStdString(id->get<std::string>());
    }
    auto synced = readTime(map, "lastSynced");
    if (!synced)
        return common::Failure{synced.error()};
    auto modified = readTime(map, "lastModifiedBySource");
    if (!modified)
        return common::Failure{modified.error()};
    metadata.lastSynced = synced.value();
    metadata.lastModifiedBySource = modified.value();
    return metadata;
}

IntegrationMetadata
IntegrationMetadata::copyWith(std::optional<common::DateTime> newLastSynced,
                              std::optional<common::DateTime> newLastModifiedBySource) const
{
    // The values follow the declaration order of the fields. Passing no time clears the stored
    // one; it does not keep the old value.
    return {source, externalId, std::move(newLastSynced), std::move(newLastModifiedBySource)};
}

int IntegrationTypeConverter::toSql(QStringView integrationName) const
{
    return samplestore::sourceToInt(integrationName);
}

} // namespace tavrolo::integrations
