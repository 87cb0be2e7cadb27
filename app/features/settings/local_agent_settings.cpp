/*
 * Turns the language-model settings and their nested provider configurations into JSON maps and
 * back, and defines how they are copied, compared, hashed and logged. Reading replaces unusable
 * values with defaults and gathers keys it does not know in otherKeys, which toMap adds again, so
 * they survive a round trip. Both configuration kinds share readConnection for their four
 * connection fields. The API key stays out of both directions. A new stored field needs its key in
 * the reading code, in the known-key list and in toMap, and a decision on copyWith, equality and
 * hash.
 */
#include "features/settings/local_agent_settings.h"

#include "common/json_member.h"
#include "features/settings/internal/hash_combine.h"
#include "features/settings/internal/settings_reading.h"

#include <array>
#include <limits>
#include <string_view>
#include <utility>

namespace tavrolo::settings {

namespace {
using internal::Json;
using internal::SectionReader;

// Used in both directions: providerByName reads through it and providerTypeName writes through it.
// The names are stored text, so renaming one makes documents that hold the old name fall back to a
// default. A type left out would be written as an empty name and could not be read back.
constexpr std::array<std::pair<LocalAgentProviderType, std::string_view>, 4> providerNames{{
    {LocalAgentProviderType::openAICompatible, "openAICompatible"},
    {LocalAgentProviderType::anthropic, "anthropic"},
    {LocalAgentProviderType::tavroloBackend, "tavroloBackend"},
    {LocalAgentProviderType::onDevice, "onDevice"},
}};

// The exact case name; a value that is not text, or an unknown name, gives none.
std::optional<LocalAgentProviderType> providerByName(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    for (const auto &[type, name] : providerNames) {
        if (text == name)
            return type;
    }
    return std::nullopt;
}

// The on-device kind never comes back from storage: no provider can be built for it.
LocalAgentProviderType parseProvider(const Json *value)
{
    if (!value)
        return LocalAgentProviderType::tavroloBackend;
    // An absent key, a value that is not text, an unknown name such as "Anthropic" with a capital,
    // and "onDevice" all end at the backend. Only the provider choice is filtered this way; a
    // wireFormat goes straight through providerByName and keeps "onDevice".
    const auto type = providerByName(*value);
    if (!type || *type == LocalAgentProviderType::onDevice)
        return LocalAgentProviderType::tavroloBackend;
    return *type;
}

// Paired with a minimum of 0 where context sizes are read, so the only upper limit is that of the
// type.
constexpr std::int64_t maxContextSize = std::numeric_limits<std::int64_t>::max();

// Must name the keys readConnection reads. One missing here would count as unknown and land in
// otherKeys as well as in its own field.
const std::initializer_list<const char *> configKeys = {
    "baseUrl", "model", "wireFormat", "contextSize"};

// Fills the fields through a base reference, so it serves both ApiProviderConfig and
// SavedApiProviderConfig. The reader handles the typed fields, and the raw map is needed for
// wireFormat, which is looked up by name instead.
void readConnection(ApiProviderConfig &config, const SectionReader &reader, const Json &map)
{
    config.baseUrl = reader.readText("baseUrl", QString());
    config.model = reader.readText("model", QString());
    const auto wire = map.find("wireFormat");
    // A missing, non-text or unknown wire format becomes openAICompatible, unlike the provider
    // itself, which falls back to the backend.
    config.wireFormat =
        wire != map.end() ? providerByName(*wire).value_or(LocalAgentProviderType::openAICompatible)
                          : LocalAgentProviderType::openAICompatible;
    config.contextSize =
        reader.readInteger("contextSize", ApiProviderConfig::defaultContextSize, 0, maxContextSize);
}

// "id" or "name" that is text and not blank; kept as written, blanks around it included.
QString nonBlankText(const Json &map, const char *key, const QString &fallback)
{
    const auto *it = common::jsonMember(map, key);
    if (!it || !it->is_string())
        return fallback;
    const QString text = QString::fromStdString(it->get<std::string>());
    return text.trimmed().isEmpty() ? fallback : text;
}
} // namespace

QString providerTypeName(LocalAgentProviderType type)
{
    for (const auto &[candidate, name] : providerNames) {
        // The size is passed along because a string_view does not promise a terminating zero.
        if (candidate == type)
            return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    // Reached only for a value outside the table; toString then gives the bare prefix
    // "LocalAgentProviderType.".
    return {};
}

QString toString(LocalAgentProviderType type)
{
    return QStringLiteral("LocalAgentProviderType.") + providerTypeName(type);
}

// Has to agree with parseProvider, which replaces the same kind on reading. Admitting the
// on-device kind means changing both.
bool isAgentProviderAvailableInBuild(LocalAgentProviderType type)
{
    return type != LocalAgentProviderType::onDevice;
}

bool usesOwnModelServer(const LocalAgentSettings &settings)
{
    // The address alone does not decide: one left over from an earlier choice has no effect while
    // the backend is selected. An address of only blanks counts as none.
    const bool ownKind = settings.provider == LocalAgentProviderType::openAICompatible
                         || settings.provider == LocalAgentProviderType::anthropic;
    return ownKind && !settings.baseUrl.trimmed().isEmpty();
}

ApiProviderConfig ApiProviderConfig::fromMap(const Json &map, const QString &path)
{
    ApiProviderConfig config;
    readConnection(config, SectionReader(map, path), map);
    config.otherKeys = internal::otherKeys(map, configKeys);
    return config;
}

Json ApiProviderConfig::toMap() const
{
    // An ordered_json object keeps insertion order, so the four known keys come first, in this
    // order.
    Json map{{"baseUrl", baseUrl.toStdString()},
             {"model", model.toStdString()},
             {"wireFormat", providerTypeName(wireFormat).toStdString()},
             {"contextSize", contextSize}};
    internal::appendOtherKeys(map, otherKeys);
    return map;
}

QString ApiProviderConfig::toString() const
{
    return QStringLiteral("ApiProviderConfig(baseUrl: ") + baseUrl + QStringLiteral(", model: ")
           + model + QStringLiteral(", wireFormat: ") + providerTypeName(wireFormat)
           + QStringLiteral(", contextSize: ") + QString::number(contextSize) + u')';
}

std::size_t ApiProviderConfig::hash() const
{
    // Covers the same four fields as sameConnection, so equal configurations hash alike. The
    // otherKeys member is in neither, and a field added to one belongs in the other.
    return internal::combineHashes(baseUrl, model, wireFormat, contextSize);
}

bool ApiProviderConfig::sameConnection(const ApiProviderConfig &other) const
{
    return baseUrl == other.baseUrl && model == other.model && wireFormat == other.wireFormat
           && contextSize == other.contextSize;
}

SavedApiProviderConfig
SavedApiProviderConfig::fromMap(const Json &map, const QString &fallbackId, const QString &path)
{
    SavedApiProviderConfig config;
    readConnection(config, SectionReader(map, path), map);
    // The id falls back to what the caller derived from the entry's position, the name to a fixed
    // text. Several unnamed entries can therefore share a name but still differ by id.
    config.id = nonBlankText(map, "id", fallbackId);
    config.name = nonBlankText(map, "name", QString::fromLatin1(defaultName));
    // The connection keys are repeated with "id" and "name" added. With configKeys alone those two
    // would be gathered as unknown.
    config.otherKeys =
        internal::otherKeys(map, {"baseUrl", "model", "wireFormat", "contextSize", "id", "name"});
    return config;
}

Json SavedApiProviderConfig::toMap() const
{
    // Hides the base toMap rather than overriding it, since neither is virtual. Called through an
    // ApiProviderConfig reference, the base one runs and "id" and "name" are not written.
    Json map{{"baseUrl", baseUrl.toStdString()},
             {"model", model.toStdString()},
             {"wireFormat", providerTypeName(wireFormat).toStdString()},
             {"contextSize", contextSize},
             {"id", id.toStdString()},
             {"name", name.toStdString()}};
    internal::appendOtherKeys(map, otherKeys);
    return map;
}

std::size_t SavedApiProviderConfig::hash() const
{
    // The base hash is named explicitly because this method hides it; an unqualified call would
    // recurse.
    return internal::combineHashes(id, name, ApiProviderConfig::hash());
}

LocalAgentSettings LocalAgentSettings::fromMap(const Json &map)
{
    // Nested readers extend this path, so a warning for the third saved configuration names
    // "localAgent.savedApiProviders.2".
    const QString path = QStringLiteral("localAgent");
    const SectionReader reader(map, path);
    LocalAgentSettings settings;
    settings.enabled = reader.readBool("enabled", false);
    settings.provider = parseProvider(reader.find("provider"));
    settings.baseUrl = reader.readText("baseUrl", QString());
    settings.model = reader.readText("model", QString::fromLatin1(defaultModel));
    settings.contextSize = reader.readInteger("contextSize", defaultContextSize, 0, maxContextSize);
    settings.modelPath = reader.readText("modelPath", QString());
    settings.modelPathBookmark = reader.readOptionalText("modelPathBookmark");
    settings.useBundledModel = reader.readBool("useBundledModel", true);
    settings.bundledModelId =
        reader.readText("bundledModelId", QString::fromLatin1(defaultBundledModelId));

    // Anything but an object leaves the optional empty. That includes the null toMap writes when
    // there is none, so the empty state survives a round trip.
    if (const Json *last = reader.find("lastApiProvider"); last && last->is_object())
        settings.lastApiProvider =
            ApiProviderConfig::fromMap(*last, path + QStringLiteral(".lastApiProvider"));

    if (const Json *saved = reader.find("savedApiProviders"); saved && saved->is_array()) {
        // Skipped entries keep their place in the fallback ids.
        for (std::size_t i = 0; i < saved->size(); ++i) {
            const Json &entry = (*saved)[i];
            if (!entry.is_object())
                continue;
            // With an object, a number and an object in the list, the two that are kept get the
            // fallback ids "saved-config-0" and "saved-config-2". Counting only kept entries would
            // change the second one's id, and the API key is kept by that id. Once toMap has
            // written the id, it no longer depends on the position.
            const QString position = QString::number(i);
            settings.savedApiProviders.push_back(SavedApiProviderConfig::fromMap(
                entry,
                QStringLiteral("saved-config-") + position,
                path + QStringLiteral(".savedApiProviders.") + position));
        }
    }

    // Documents of earlier builds hold the overrides under "skillOverrides".
    const Json *overrides = reader.find("skillEnabledOverrides");
    const char *overridesKey = "skillEnabledOverrides";
    // The older key is tried only when the newer one is not found. A newer value of the wrong type
    // does not bring it back and leaves the overrides empty.
    if (!overrides) {
        overrides = reader.find("skillOverrides");
        overridesKey = "skillOverrides";
    }
    if (overrides && overrides->is_object()) {
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            if (it->is_boolean()) {
                settings.skillEnabledOverrides[QString::fromStdString(it.key())] = it->get<bool>();
            } else {
                // One value that is not a boolean is skipped with a warning and the rest are still
                // taken. This reader is built on the overrides object, under the key it was found
                // by, so the warning points at the right place.
                SectionReader(*overrides, path + u'.' + QString::fromLatin1(overridesKey))
                    .warnWrongType(it.key().c_str());
            }
        }
    }

    if (const Json *instructions = reader.find("customInstructions");
        instructions && instructions->is_string())
        settings.customInstructions = QString::fromStdString(instructions->get<std::string>());

    // "apiKey" is read and dropped: a key never lives in the document.
    settings.otherKeys = internal::otherKeys(map,
                                             {"enabled",
                                              "provider",
                                              "baseUrl",
                                              "apiKey",
                                              "model",
                                              "contextSize",
                                              "modelPath",
                                              "modelPathBookmark",
                                              "useBundledModel",
                                              "bundledModelId",
                                              "lastApiProvider",
                                              "savedApiProviders",
                                              "skillEnabledOverrides",
                                              "skillOverrides",
                                              "customInstructions"});
    // Listing "apiKey" and "skillOverrides" above matters although toMap writes neither. As
    // unknown keys they would go into otherKeys and be written back, putting the key into the
    // document again and the old overrides beside the new ones.
    return settings;
}

Json LocalAgentSettings::toMap() const
{
    // Created as an explicit array, and the overrides as an explicit object, because a default
    // Json is null. Without entries they are written as [] and {}.
    Json saved = Json::array();
    for (const SavedApiProviderConfig &config : savedApiProviders)
        saved.push_back(config.toMap());
    Json overrides = Json::object();
    for (const auto &[skill, isEnabled] : skillEnabledOverrides)
        overrides[skill.toStdString()] = isEnabled;
    // Leaves apiKey out on purpose. For lastApiProvider, Json(nullptr) gives both branches of the
    // conditional the same type.
    Json map{{"enabled", enabled},
             {"provider", providerTypeName(provider).toStdString()},
             {"baseUrl", baseUrl.toStdString()},
             {"model", model.toStdString()},
             {"contextSize", contextSize},
             {"modelPath", modelPath.toStdString()},
             {"modelPathBookmark", internal::optionalText(modelPathBookmark)},
             {"useBundledModel", useBundledModel},
             {"bundledModelId", bundledModelId.toStdString()},
             {"lastApiProvider", lastApiProvider ? lastApiProvider->toMap() : Json(nullptr)},
             {"savedApiProviders", std::move(saved)},
             {"skillEnabledOverrides", std::move(overrides)},
             {"customInstructions", customInstructions.toStdString()}};
    internal::appendOtherKeys(map, otherKeys);
    return map;
}

LocalAgentSettings LocalAgentSettings::copyWith(const Changes &changes) const
{
    // Starting from a full copy carries along otherKeys, which Changes has no member for, so
    // unknown keys are not lost when settings are edited.
    LocalAgentSettings copy = *this;
    if (changes.apiKey)
        copy.apiKey = *changes.apiKey;
    if (changes.baseUrl)
        copy.baseUrl = *changes.baseUrl;
    if (changes.customInstructions)
        copy.customInstructions = *changes.customInstructions;
    if (changes.savedApiProviders)
        copy.savedApiProviders = *changes.savedApiProviders;
    if (changes.skillEnabledOverrides)
        copy.skillEnabledOverrides = *changes.skillEnabledOverrides;
    if (changes.enabled)
        copy.enabled = *changes.enabled;
    if (changes.provider)
        copy.provider = *changes.provider;
    if (changes.model)
        copy.model = *changes.model;
    if (changes.contextSize)
        copy.contextSize = *changes.contextSize;
    // The value is itself an optional. An unset outer one keeps the current configuration; a set
    // outer one holding an empty inner one clears it. Assigning plain std::nullopt to the change
    // leaves the outer one unset and so clears nothing.
    if (changes.lastApiProvider)
        copy.lastApiProvider = *changes.lastApiProvider;
    if (changes.modelPath)
        copy.modelPath = *changes.modelPath;
    // Two levels again, as for lastApiProvider: only a set outer optional with an empty inner one
    // removes the bookmark.
    if (changes.modelPathBookmark)
        copy.modelPathBookmark = *changes.modelPathBookmark;
    if (changes.useBundledModel)
        copy.useBundledModel = *changes.useBundledModel;
    if (changes.bundledModelId)
        copy.bundledModelId = *changes.bundledModelId;
    return copy;
}

QString LocalAgentSettings::toString() const
{
    using internal::boolText;
    // Saved configurations appear as a count only; the last configuration, the skill overrides and
    // otherKeys are not mentioned. An empty key or empty instructions print nothing after their
    // label, while a missing bookmark prints "null". The addresses and the model path are shown in
    // full.
    return QStringLiteral("LocalAgentSettings(enabled: ") + boolText(enabled)
           + QStringLiteral(", provider: ") + providerTypeName(provider)
           + QStringLiteral(", baseUrl: ") + baseUrl + QStringLiteral(", apiKey: ")
           + (apiKey.isEmpty() ? QString() : QStringLiteral("[HIDDEN]"))
           + QStringLiteral(", model: ") + model + QStringLiteral(", contextSize: ")
           + QString::number(contextSize) + QStringLiteral(", modelPath: ") + modelPath
           + QStringLiteral(", modelPathBookmark: ")
           + (modelPathBookmark ? QStringLiteral("[BOOKMARK_DATA]") : QStringLiteral("null"))
           + QStringLiteral(", useBundledModel: ") + boolText(useBundledModel)
           + QStringLiteral(", bundledModelId: ") + bundledModelId
           + QStringLiteral(", savedApiProviders: ") + QString::number(savedApiProviders.size())
           + QStringLiteral(", customInstructions: ")
           + (customInstructions.isEmpty() ? QString() : QStringLiteral("[SET]")) + u')';
}

std::size_t LocalAgentSettings::hash() const
{
    // Seeded with the count and folded entry by entry, following the vector comparison in
    // operator==, where length and order both matter.
    std::size_t saved = savedApiProviders.size();
    for (const SavedApiProviderConfig &config : savedApiProviders)
        saved = internal::combineHashes(saved, config.hash());
    // Takes the fields operator== compares and no others. Adding apiKey or skillEnabledOverrides
    // here alone would give equal settings different hashes. A missing last configuration
    // contributes 0.
    return internal::combineHashes(enabled,
                                   provider,
                                   baseUrl,
                                   model,
                                   contextSize,
                                   modelPath,
                                   modelPathBookmark,
                                   useBundledModel,
                                   bundledModelId,
                                   lastApiProvider ? lastApiProvider->hash() : std::size_t{0},
                                   saved,
                                   customInstructions);
}

bool LocalAgentSettings::operator==(const LocalAgentSettings &other) const
{
    // Unknown keys are ignored too. A copy in which only the key or a skill override changed
    // therefore equals its source, so this comparison cannot tell whether such an edit needs
    // saving. The last configuration is compared by its four connection fields, saved ones also by
    // id and name.
    return enabled == other.enabled && provider == other.provider && baseUrl == other.baseUrl
           && model == other.model && contextSize == other.contextSize
           && modelPath == other.modelPath && modelPathBookmark == other.modelPathBookmark
           && useBundledModel == other.useBundledModel && bundledModelId == other.bundledModelId
           && lastApiProvider == other.lastApiProvider
           && savedApiProviders == other.savedApiProviders
           && customInstructions == other.customInstructions;
}

} // namespace tavrolo::settings
