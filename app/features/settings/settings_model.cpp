/*
 * Reads, writes, copies and compares the settings document. Text enters through fromJson and
 * fromMap, which fills a default model key by key and sets aside the keys it does not know; toMap
 * and toJson go the way back and append those keys last. There are no setters: a change is a new
 * model from copyWith, which normalizedCloudLocationSettings also uses to align the backup
 * location with the storage location. toAiSettingsMap builds a smaller document for use elsewhere.
 * A new field must be carried through the reading, the known-key list, the writing, copyWith, hash
 * and operator== together.
 */
#include "features/settings/settings_model.h"

#include "common/capped_json_parse.h"
#include "common/enum_names.h"
#include "common/replace_field.h"
#include "features/settings/internal/hash_combine.h"
#include "features/settings/internal/settings_reading.h"

#include <array>
#include <stdexcept>

namespace tavrolo::settings {

namespace {
using common::EnumName;
using common::EnumNames;
using internal::Json;

// Serves both directions: fromMap matches stored text against these names and toMap writes them,
// so renaming a string makes documents saved earlier read as the default location.
constexpr std::array<EnumName<StorageLocation>, 3> storageLocationValues{{
    {StorageLocation::defaultLocation, "defaultLocation"},
    {StorageLocation::custom, "custom"},
    {StorageLocation::iCloudDrive, "iCloudDrive"},
}};
constexpr EnumNames<StorageLocation> storageLocationNames{"StorageLocation", storageLocationValues};

// A new enumerator needs a row here and a higher array count; with too small a count the list does
// not compile.
constexpr std::array<EnumName<ICloudBackupFrequency>, 4> frequencyValues{{
    {ICloudBackupFrequency::afterSync, "afterSync"},
    {ICloudBackupFrequency::onAppClose, "onAppClose"},
    {ICloudBackupFrequency::manual, "manual"},
    {ICloudBackupFrequency::daily, "daily"},
}};
constexpr EnumNames<ICloudBackupFrequency> frequencyNames{"ICloudBackupFrequency", frequencyValues};

constexpr std::array<EnumName<BackupLocation>, 2> backupLocationValues{{
    {BackupLocation::none, "none"},
    {BackupLocation::iCloud, "iCloud"},
}};
constexpr EnumNames<BackupLocation> backupLocationNames{"BackupLocation", backupLocationValues};

// The AI settings' text is for copying elsewhere: a "user:password@" part of an address stays
// behind.
QString urlWithoutCredentials(const QString &url)
{
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return url;
    // Skips the three characters of "://"; searching from scheme itself would take its slashes for
    // the end of the host.
    const qsizetype start = scheme + 3;
    qsizetype end = url.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(stop, start);
        if (at >= 0 && at < end)
            end = at;
    }
    const qsizetype credentials = url.lastIndexOf(QLatin1Char('@'), end - 1);
    // Also covers -1, when there is no "@" at all.
    if (credentials < start)
        return url;
    return url.left(start) + url.mid(credentials + 1);
}

// Edits the value in place, descending through arrays and objects, so callers hand over a copy
// they own. Other kinds of value are left as they are.
void withoutUrlCredentials(Json &value)
{
    if (value.is_array()) {
        for (Json &item : value)
            withoutUrlCredentials(item);
        return;
    }
    if (!value.is_object())
        return;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Matches the key at whatever depth it occurs. A "baseUrl" that is not a string is walked
        // like the other values, since get<std::string>() would throw on it.
        if (it.key() == "baseUrl" && it->is_string())
            *it =
                urlWithoutCredentials(QString::fromStdString(it->get<std::string>())).toStdString();
        else
            withoutUrlCredentials(*it);
    }
}

// An unset time becomes an explicit null, so its key stays in the written document.
Json dateTimeValue(const std::optional<common::DateTime> &time)
{
    return time ? Json(time->toIso8601String().toStdString()) : Json(nullptr);
}

QString dateTimeShown(const std::optional<common::DateTime> &time)
{
    return time ? time->toIso8601String() : QStringLiteral("null");
}

} // namespace

// Inside SettingsModel the member toString() hides these overloads, which is why its methods call
// them as settings::toString.
QString toString(StorageLocation location)
{
    return storageLocationNames.fullNameOf(location);
}

QString toString(ICloudBackupFrequency frequency)
{
    return frequencyNames.fullNameOf(frequency);
}

QString toString(BackupLocation location)
{
    return backupLocationNames.fullNameOf(location);
}

// The values come from the member initialisers in the class. fromMap repeats the scalar defaults
// in its read calls, so the two must be changed together, or an empty object and a first start
// would give different settings.
SettingsModel SettingsModel::defaults()
{
    return SettingsModel();
}

// Starts from the defaults and overwrites them one key at a time, so a section that is not read
// keeps what the default model holds.
SettingsModel SettingsModel::fromMap(const Json &map)
{
    if (!map.is_object())
        throw std::invalid_argument("the settings are not a JSON object");
    const internal::SectionReader reader(map, QString());
    SettingsModel model;
    model.m_storageLocation =
        reader.readEnum("storageLocation", storageLocationNames, StorageLocation::defaultLocation);
    model.m_customDirectoryPath = reader.readOptionalText("customDirectoryPath");
    model.m_customDirectoryBookmark = reader.readOptionalText("customDirectoryBookmark");
    model.m_customLLMUrl = reader.readOptionalText("customLLMUrl");
    // A null pointer means there is no section to read, and the default HttpServerSettings stays;
    // the other two sections work the same way.
    if (const Json *httpServer = reader.readObject("httpServer"))
        model.m_httpServer = HttpServerSettings::fromMap(*httpServer);
    if (const Json *openRouteService = reader.readObject("openRouteService"))
        model.m_openRouteService = OpenRouteServiceSettings::fromMap(*openRouteService);
    model.m_iCloudBackupEnabled = reader.readBool("iCloudBackupEnabled", false);
    model.m_backupFrequency =
        reader.readEnum("backupFrequency", frequencyNames, ICloudBackupFrequency::afterSync);
    model.m_lastICloudBackup = reader.readDateTime("lastICloudBackup");
    model.m_lastICloudRestore = reader.readDateTime("lastICloudRestore");
    // The stored value is taken as it is, even when it does not fit the storage location read
    // above; aligning the two is left to normalizedCloudLocationSettings.
    model.m_backupLocation = reader.readEnum(
        "backupLocation", backupLocationNames, BackupLocation::none, {BackupLocation::none});
    model.m_lastCloudBackup = reader.readDateTime("lastCloudBackup");
    model.m_hasSeenWelcomeDialog = reader.readBool("hasSeenWelcomeDialog", false);
    model.m_allowAiToolCallsByDefault = reader.readBool("allowAiToolCallsByDefault", false);
    model.m_aiFeaturesEnabled = reader.readBool("aiFeaturesEnabled", true);
    if (const Json *localAgent = reader.readObject("localAgent"))
        model.m_localAgent = LocalAgentSettings::fromMap(*localAgent);
    // This list must name the same keys as the reads above and the entries in toMap. A key left
    // out would be held in m_otherKeys as well as in its field, and so be handed to
    // appendOtherKeys beside the value toMap has already written.
    model.m_otherKeys = internal::otherKeys(map,
                                            {"storageLocation",
                                             "customDirectoryPath",
                                             "customDirectoryBookmark",
                                             "customLLMUrl",
                                             "httpServer",
                                             "openRouteService",
                                             "iCloudBackupEnabled",
                                             "backupFrequency",
                                             "lastICloudBackup",
                                             "lastICloudRestore",
                                             "backupLocation",
                                             "lastCloudBackup",
                                             "hasSeenWelcomeDialog",
                                             "allowAiToolCallsByDefault",
                                             "aiFeaturesEnabled",
                                             "localAgent"});
    return model;
}

// Both ways to fail here, unreadable text and a value that is not an object, end in the same
// exception type, so a caller needs one handler.
SettingsModel SettingsModel::fromJson(const QString &text)
{
    // toStdString converts to UTF-8, so the size limit of 64 << 20, or 67108864, is measured on
    // UTF-8 bytes and not on QString's 16-bit units.
    auto parsed = common::parseCappedJson(text.toStdString(), jsonCaps);
    if (!parsed)
        throw std::invalid_argument("the settings text cannot be read: " + parsed.error());
    // fromMap would refuse this too; checking here lets the message speak of the text.
    if (!parsed.value().is_object())
        throw std::invalid_argument("the settings text is not a JSON object");
    return fromMap(parsed.value());
}

// The password and the API key are missing from the result, so passing it to fromMap is no
// substitute for copying a model.
Json SettingsModel::toMap() const
{
    // nlohmann builds an object from this list because each entry is a pair that starts with a
    // string; one entry of another shape would turn the whole value into an array.
    Json map{{"storageLocation", settings::toString(m_storageLocation).toStdString()},
             {"customDirectoryPath", internal::optionalText(m_customDirectoryPath)},
             {"customDirectoryBookmark", internal::optionalText(m_customDirectoryBookmark)},
             {"customLLMUrl", internal::optionalText(m_customLLMUrl)},
             {"httpServer", m_httpServer.toMap()},
             {"openRouteService", m_openRouteService.toMap()},
             {"iCloudBackupEnabled", m_iCloudBackupEnabled},
             {"backupFrequency", settings::toString(m_backupFrequency).toStdString()},
             {"lastICloudBackup", dateTimeValue(m_lastICloudBackup)},
             {"lastICloudRestore", dateTimeValue(m_lastICloudRestore)},
             {"backupLocation", settings::toString(m_backupLocation).toStdString()},
             {"lastCloudBackup", dateTimeValue(m_lastCloudBackup)},
             {"hasSeenWelcomeDialog", m_hasSeenWelcomeDialog},
             {"allowAiToolCallsByDefault", m_allowAiToolCallsByDefault},
             {"aiFeaturesEnabled", m_aiFeaturesEnabled},
             {"localAgent", m_localAgent.toMap()}};
    // Comes last so that the known keys keep their fixed places at the front.
    internal::appendOtherKeys(map, m_otherKeys);
    return map;
}

QString SettingsModel::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

// Begins with a full copy, which also carries m_otherKeys along although Changes has no entry for
// them. A field without a line here would ignore the change asked for without any error.
SettingsModel SettingsModel::copyWith(const Changes &changes) const
{
    using common::replace;
    SettingsModel copy = *this;
    replace(copy.m_storageLocation, changes.storageLocation);
    replace(copy.m_customDirectoryPath, changes.customDirectoryPath);
    replace(copy.m_customDirectoryBookmark, changes.customDirectoryBookmark);
    replace(copy.m_customLLMUrl, changes.customLLMUrl);
    // A section is replaced as a whole. To change just the port, start from httpServer() and edit
    // that copy; a fresh HttpServerSettings would reset the user name and password too.
    replace(copy.m_httpServer, changes.httpServer);
    replace(copy.m_openRouteService, changes.openRouteService);
    replace(copy.m_iCloudBackupEnabled, changes.iCloudBackupEnabled);
    replace(copy.m_backupFrequency, changes.backupFrequency);
    replace(copy.m_lastICloudBackup, changes.lastICloudBackup);
    replace(copy.m_lastICloudRestore, changes.lastICloudRestore);
    replace(copy.m_backupLocation, changes.backupLocation);
    replace(copy.m_lastCloudBackup, changes.lastCloudBackup);
    replace(copy.m_hasSeenWelcomeDialog, changes.hasSeenWelcomeDialog);
    replace(copy.m_allowAiToolCallsByDefault, changes.allowAiToolCallsByDefault);
    replace(copy.m_aiFeaturesEnabled, changes.aiFeaturesEnabled);
    replace(copy.m_localAgent, changes.localAgent);
    return copy;
}

// With iCloudDrive and none the result holds iCloud; with custom and iCloud it holds none.
// SettingsNotifier passes settings through here before it keeps or stores them.
SettingsModel SettingsModel::normalizedCloudLocationSettings() const
{
    const BackupLocation expected = m_storageLocation == StorageLocation::iCloudDrive
                                        ? BackupLocation::iCloud
                                        : BackupLocation::none;
    if (m_backupLocation == expected)
        return *this;
    // BackupLocation::none is a set value, not an empty optional, so copyWith applies it as well.
    return copyWith({.backupLocation = expected});
}

bool SettingsModel::hasCustomApiConfigured() const
{
    // An enabled agent with another provider does not decide the answer; the custom address below
    // still can.
    if (m_localAgent.enabled
        && (m_localAgent.provider == LocalAgentProviderType::anthropic
            || m_localAgent.provider == LocalAgentProviderType::openAICompatible))
        return true;
    // An address of blanks alone trims to empty and counts as not configured.
    return m_customLLMUrl && !m_customLLMUrl->trimmed().isEmpty();
}

Json SettingsModel::toAiSettingsMap() const
{
    // toMap returns a separate value, so removing the credentials from it leaves m_localAgent
    // unchanged.
    Json agent = m_localAgent.toMap();
    withoutUrlCredentials(agent);
    // customLLMUrl is treated on its own here because withoutUrlCredentials looks for keys named
    // "baseUrl".
    return Json{{"aiFeaturesEnabled", m_aiFeaturesEnabled},
                {"allowAiToolCallsByDefault", m_allowAiToolCallsByDefault},
                {"customLLMUrl",
                 internal::optionalText(m_customLLMUrl
                                            ? std::optional(urlWithoutCredentials(*m_customLLMUrl))
                                            : std::nullopt)},
                {"localAgent", std::move(agent)}};
}

QString SettingsModel::toAiSettingsJson() const
{
    return QString::fromStdString(toAiSettingsMap().dump(2));
}

// The bookmark shows as a fixed mark or null, which tells whether one is set; the sections write
// their own text.
QString SettingsModel::toString() const
{
    using internal::boolText;
    using internal::optionalShown;
    return QStringLiteral("SettingsModel(storageLocation: ") + settings::toString(m_storageLocation)
           + QStringLiteral(", customDirectoryPath: ") + optionalShown(m_customDirectoryPath)
           + QStringLiteral(", customDirectoryBookmark: ")
           + (m_customDirectoryBookmark ? QStringLiteral("[BOOKMARK_DATA]")
                                        : QStringLiteral("null"))
           + QStringLiteral(", customLLMUrl: ") + optionalShown(m_customLLMUrl)
           + QStringLiteral(", httpServer: ") + m_httpServer.toString()
           + QStringLiteral(", openRouteService: ") + m_openRouteService.toString()
           + QStringLiteral(", iCloudBackupEnabled: ") + boolText(m_iCloudBackupEnabled)
           + QStringLiteral(", backupFrequency: ") + settings::toString(m_backupFrequency)
           + QStringLiteral(", lastICloudBackup: ") + dateTimeShown(m_lastICloudBackup)
           + QStringLiteral(", lastICloudRestore: ") + dateTimeShown(m_lastICloudRestore)
           + QStringLiteral(", backupLocation: ") + settings::toString(m_backupLocation)
           + QStringLiteral(", lastCloudBackup: ") + dateTimeShown(m_lastCloudBackup)
           + QStringLiteral(", hasSeenWelcomeDialog: ") + boolText(m_hasSeenWelcomeDialog)
           + QStringLiteral(", allowAiToolCallsByDefault: ") + boolText(m_allowAiToolCallsByDefault)
           + QStringLiteral(", aiFeaturesEnabled: ") + boolText(m_aiFeaturesEnabled)
           + QStringLiteral(", localAgent: ") + m_localAgent.toString() + u')';
}

// Covers the same fields as operator== and likewise leaves out m_otherKeys: models that compare
// equal have to give equal hashes.
std::size_t SettingsModel::hash() const
{
    return internal::combineHashes(m_storageLocation,
                                   m_customDirectoryPath,
                                   m_customDirectoryBookmark,
                                   m_customLLMUrl,
                                   m_httpServer.hash(),
                                   m_openRouteService.hash(),
                                   m_iCloudBackupEnabled,
                                   m_backupFrequency,
                                   m_lastICloudBackup,
                                   m_lastICloudRestore,
                                   m_backupLocation,
                                   m_lastCloudBackup,
                                   m_hasSeenWelcomeDialog,
                                   m_allowAiToolCallsByDefault,
                                   m_aiFeaturesEnabled,
                                   m_localAgent.hash());
}

// SettingsNotifier::updateSettings ignores settings that compare equal to its own, so a field
// missing here could change without listeners being told.
bool SettingsModel::operator==(const SettingsModel &other) const
{
    return m_storageLocation == other.m_storageLocation
           && m_customDirectoryPath == other.m_customDirectoryPath
           && m_customDirectoryBookmark == other.m_customDirectoryBookmark
           && m_customLLMUrl == other.m_customLLMUrl && m_httpServer == other.m_httpServer
           && m_openRouteService == other.m_openRouteService
           && m_iCloudBackupEnabled == other.m_iCloudBackupEnabled
           && m_backupFrequency == other.m_backupFrequency
           && m_lastICloudBackup == other.m_lastICloudBackup
           && m_lastICloudRestore == other.m_lastICloudRestore
           && m_backupLocation == other.m_backupLocation
           && m_lastCloudBackup == other.m_lastCloudBackup
           && m_hasSeenWelcomeDialog == other.m_hasSeenWelcomeDialog
           && m_allowAiToolCallsByDefault == other.m_allowAiToolCallsByDefault
           && m_aiFeaturesEnabled == other.m_aiFeaturesEnabled
           && m_localAgent == other.m_localAgent;
}

} // namespace tavrolo::settings
