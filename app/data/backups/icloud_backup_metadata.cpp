/*
 * Converts backup metadata to and from JSON, and supplies the file names and checksum comparisons
 * that go with it. Reading is strict: small helpers fetch each key, check its type and range, and
 * report problems through fail, which throws BackupMetadataFormatError. The first problem ends the
 * reading, so a caller gets either a complete record or an exception. Optional values are left out
 * when writing, and a missing one is accepted when reading.
 */
#include "data/backups/icloud_backup_metadata.h"

#include "common/json_member.h"

#include <QHash>

#include <functional>

namespace tavrolo::backups {

namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it lets the helpers use a value right after the check that calls it.
[[noreturn]] void fail(const std::string &message)
{
    throw BackupMetadataFormatError(message);
}

// The reference points into json, which must outlive it.
const Json &required(const Json &json, const char *key)
{
    const auto *found = common::presentJsonMember(json, key);
    if (!found) {
        fail(std::string("Missing required key: ") + key);
    }
    return *found;
}

QString requiredText(const Json &json, const char *key)
{
    const Json &value = required(json, key);
    if (!value.is_string()) {
        fail(std::string("Expected text for ") + key);
    }
    return QString::fromStdString(value.get<std::string>());
}

// Accepts whole JSON numbers only; 4.0 is stored as floating point and fails. The key serves just
// the error message.
std::int64_t integerValue(const Json &value, const char *key)
{
    if (!value.is_number_integer()) {
        fail(std::string("Expected an integer for ") + key);
    }
    // The library keeps large positive numbers as unsigned. Without this check
    // 9223372036854775808, one above the signed maximum, would turn negative in the conversion
    // below.
    if (value.is_number_unsigned()
        && value.get<std::uint64_t>()
               > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        fail(std::string("Integer out of range for ") + key);
    }
    return value.get<std::int64_t>();
}

// Only absence gives an empty result; a value of another type is still an error.
std::optional<QString> optionalText(const Json &json, const char *key)
{
    const auto *found = common::presentJsonMember(json, key);
    if (!found) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        fail(std::string("Expected text for ") + key);
    }
    return QString::fromStdString(found->get<std::string>());
}

// A value that is there has to pass the same type and range checks as a required one.
std::optional<std::int64_t> optionalInteger(const Json &json, const char *key)
{
    const auto *found = common::presentJsonMember(json, key);
    if (!found) {
        return std::nullopt;
    }
    return integerValue(*found, key);
}

common::DateTime timestampValue(const Json &json)
{
    const QString text = requiredText(json, "timestamp");
    const auto parsed = common::DateTime::tryParse(text);
    if (!parsed) {
        // The message repeats the rejected text, so the log shows what was received.
        fail("Invalid timestamp: " + text.toStdString());
    }
    return *parsed;
}

QString optionalToString(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

} // namespace

// An ordered_json keeps insertion order, so the keys come out in the order in which they are set
// here.
Json ICloudBackupMetadata::toJson() const
{
    Json json = {{"deviceId", deviceId.toStdString()},
                 {"timestamp", timestamp.toIso8601String().toStdString()},
                 {"dbChecksum", dbChecksum.toStdString()},
                 {"dbSizeBytes", dbSizeBytes},
                 {"schemaVersion", schemaVersion}};
    // An unset value leaves its key out instead of writing null; the two DuckDB details below work
    // the same way.
    if (deviceName) {
        json["deviceName"] = deviceName->toStdString();
    }
    // Written even when false, unlike the optional keys around it.
    json["hasDuckDB"] = hasDuckDB;
    if (duckDbChecksum) {
        json["duckDbChecksum"] = duckDbChecksum->toStdString();
    }
    if (duckDbSizeBytes) {
        json["duckDbSizeBytes"] = *duckDbSizeBytes;
    }
    return json;
}

std::string ICloudBackupMetadata::toJsonString() const
{
    return toJson().dump();
}

ICloudBackupMetadata ICloudBackupMetadata::fromJson(const Json &json)
{
    if (!json.is_object()) {
        fail("Backup metadata must be a JSON object");
    }
    ICloudBackupMetadata metadata;
    metadata.deviceId = requiredText(json, "deviceId");
    metadata.timestamp = timestampValue(json);
    metadata.dbChecksum = requiredText(json, "dbChecksum");
    metadata.dbSizeBytes = integerValue(required(json, "dbSizeBytes"), "dbSizeBytes");
    // Read as 64 bits and narrowed only after the range check: 3000000000 is refused instead of
    // wrapping to a negative int.
    const std::int64_t schema = integerValue(required(json, "schemaVersion"), "schemaVersion");
    if (schema < std::numeric_limits<int>::min() || schema > std::numeric_limits<int>::max()) {
        fail("Integer out of range for schemaVersion");
    }
    metadata.schemaVersion = static_cast<int>(schema);
    metadata.deviceName = optionalText(json, "deviceName");
    const auto *hasDuckDb = common::presentJsonMember(json, "hasDuckDB");
    // Without the key, the member keeps the default it got when metadata was created.
    if (hasDuckDb) {
        if (!hasDuckDb->is_boolean()) {
            fail("Expected a boolean for hasDuckDB");
        }
        metadata.hasDuckDB = hasDuckDb->get<bool>();
    }
    // Both details are read whatever hasDuckDB says; no agreement between the three is checked
    // here.
    metadata.duckDbChecksum = optionalText(json, "duckDbChecksum");
    metadata.duckDbSizeBytes = optionalInteger(json, "duckDbSizeBytes");
    return metadata;
}

ICloudBackupMetadata ICloudBackupMetadata::fromJsonString(const std::string &text)
{
    // With exceptions switched off, parse returns a discarded value for bad text. Callers then see
    // BackupMetadataFormatError and not the library's own parse error.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        fail("Backup metadata is not valid JSON");
    }
    return fromJson(json);
}

QString ICloudBackupMetadata::toString() const
{
    return QStringLiteral("ICloudBackupMetadata(deviceId: ") + deviceId
           + QStringLiteral(", timestamp: ") + timestamp.toString()
           + QStringLiteral(", dbChecksum: ") + dbChecksum + QStringLiteral(", dbSizeBytes: ")
           + QString::number(dbSizeBytes) + QStringLiteral(", schemaVersion: ")
           + QString::number(schemaVersion) + QStringLiteral(", deviceName: ")
           + optionalToString(deviceName) + QStringLiteral(", hasDuckDB: ")
           + (hasDuckDB ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", duckDbSizeBytes: ")
           + (duckDbSizeBytes ? QString::number(*duckDbSizeBytes) : QStringLiteral("null")) + u')';
}

// Combines the fields with XOR. The time enters as microseconds plus the UTC flag, so one instant
// in UTC and in local form is hashed differently.
std::size_t ICloudBackupMetadata::hash() const
{
    const auto text = [](const std::optional<QString> &value) {
        // An absent text adds 0, which leaves the XOR unchanged.
        return value ? static_cast<std::size_t>(qHash(*value)) : std::size_t{0};
    };
    return static_cast<std::size_t>(qHash(deviceId))
           ^ std::hash<std::int64_t>{}(timestamp.microsecondsSinceEpoch())
           ^ std::hash<bool>{}(timestamp.isUtc()) ^ static_cast<std::size_t>(qHash(dbChecksum))
           ^ std::hash<std::int64_t>{}(dbSizeBytes) ^ std::hash<int>{}(schemaVersion)
           ^ text(deviceName) ^ std::hash<bool>{}(hasDuckDB) ^ text(duckDbChecksum)
           ^ std::hash<std::int64_t>{}(duckDbSizeBytes.value_or(-1));
}

QString LocalFileMetadata::toString() const
{
    return QStringLiteral("LocalFileMetadata(timestamp: ") + timestamp.toString()
           + QStringLiteral(", sizeBytes: ") + QString::number(sizeBytes) + u')';
}

// Zero padding gives each part a fixed width, so for four-digit years names sort by time: month 3
// is written 03 and the time 7:08:09 as 070809. The parts are taken as the timestamp holds them,
// without a zone conversion.
QString backupSqliteFileName(const common::DateTime &timestamp)
{
    return QStringLiteral("tavrolo_backup_%1-%2-%3_%4%5%6.sqlite")
        .arg(timestamp.year(), 4, 10, QLatin1Char('0'))
        .arg(timestamp.month(), 2, 10, QLatin1Char('0'))
        .arg(timestamp.day(), 2, 10, QLatin1Char('0'))
        .arg(timestamp.hour(), 2, 10, QLatin1Char('0'))
        .arg(timestamp.minute(), 2, 10, QLatin1Char('0'))
        .arg(timestamp.second(), 2, 10, QLatin1Char('0'));
}

QString duckDbBackupFileName(const QString &sqliteFileName)
{
    // A copy, because replace changes the string in place. "a.sqlite" becomes "a.duckdb", and a
    // name without ".sqlite" comes back unchanged.
    QString name = sqliteFileName;
    return name.replace(QStringLiteral(".sqlite"), QStringLiteral(".duckdb"));
}

// Accepts the form calculateFileChecksum produces: 64 lower-case hexadecimal digits. Upper-case
// digits are refused.
bool isChecksumText(const QString &text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// Ignores case, so "AB" and "ab" match even though isChecksumText accepts lower case only.
bool isSameChecksum(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isSameChecksum(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // Two absent checksums count as the same, and one absent against one present as different. The
    // first test also guards *b: once a is known to be set, b is set too.
    return a.has_value() == b.has_value() && (!a || isSameChecksum(*a, *b));
}

} // namespace tavrolo::backups
