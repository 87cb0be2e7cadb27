#include "core/usecases/versionable.h"

#include "common/json_member.h"

namespace tavrolo::usecases {

namespace {
constexpr const char *fileVersionKey = "fileVersion";
constexpr const char *updatedAtKey = "updatedAt";
constexpr const char *createdAtKey = "createdAt";

common::Result<std::optional<common::DateTime>, QString>
parseTime(const nlohmann::ordered_json &map, const char *key)
{
    const auto *it = common::presentJsonMember(map, key);
    if (!it) {
        return std::optional<common::DateTime>{};
    }
    const QString name = QString::fromLatin1(key);
    if (!it->is_string()) {
        return common::Failure{name + QStringLiteral(": expected an ISO-8601 text")};
    }
    const QString text = QString::fromStdString(it->get<std::string>());
    auto parsed = common::DateTime::tryParse(text);
    if (!parsed) {
        return common::Failure{name + QStringLiteral(": invalid date-time \"") + text
                               + QStringLiteral("\"")};
    }
    return parsed;
}
} // namespace

nlohmann::ordered_json versionToMap(const VersionFields &fields)
{
    auto map = nlohmann::ordered_json::object();
    if (fields.fileVersion) {
        map[fileVersionKey] = fields.fileVersion->toStdString();
    }
    if (fields.updatedAt) {
        map[updatedAtKey] = fields.updatedAt->toIso8601String().toStdString();
    }
    if (fields.createdAt) {
        map[createdAtKey] = fields.createdAt->toIso8601String().toStdString();
    }
    return map;
}

common::Result<VersionFields, QString> parseVersion(const nlohmann::ordered_json &map)
{
    VersionFields fields;
    if (!map.is_object()) {
        return fields;
    }
    if (const auto *it = common::presentJsonMember(map, fileVersionKey)) {
        if (!it->is_string()) {
            return common::Failure{QStringLiteral("fileVersion: expected a text")};
        }
        fields.fileVersion = QString::fromStdString(it->get<std::string>());
    }
    auto updatedAt = parseTime(map, updatedAtKey);
    if (!updatedAt) {
        return common::Failure{updatedAt.error()};
    }
    auto createdAt = parseTime(map, createdAtKey);
    if (!createdAt) {
        return common::Failure{createdAt.error()};
    }
    fields.updatedAt = *updatedAt;
    fields.createdAt = *createdAt;
    return fields;
}

} // namespace tavrolo::usecases
