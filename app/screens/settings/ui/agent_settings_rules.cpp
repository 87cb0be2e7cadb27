/*
 * Decides, from plain values and without widgets or stored state, how the provider fields are
 * read, matched against saved configurations and given a key. The functions do not call one
 * another; each takes all it needs as arguments and returns a new value, leaving its input
 * unchanged. A key is first chosen by effectiveApiKey, and apiKeyTransportError then tells whether
 * it may travel to the address.
 */
#include "screens/settings/ui/agent_settings_rules.h"

#include "http/secret_transport.h"

#include <QUrl>

#include <algorithm>

namespace tavrolo::settings_ui {

std::int64_t wholeNumberOr(const QString &text, std::int64_t fallback)
{
    // The whole text must be a number that fits 64 bits: " 4096 " gives 4096, while "", "8k" and
    // "4096.5" give the fallback. A minus sign is accepted.
    bool ok = false;
    const auto value = text.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

std::optional<settings::SavedApiProviderConfig>
findSavedApiProvider(const std::vector<settings::SavedApiProviderConfig> &saved,
                     const settings::ApiProviderConfig &connection)
{
    const auto found = std::ranges::find_if(saved, [&](const auto &config) {
        return config.baseUrl == connection.baseUrl && config.model == connection.model
               && config.wireFormat == connection.wireFormat
               && config.contextSize == connection.contextSize;
    });
    if (found == saved.end()) {
        return std::nullopt;
    }
    return *found;
}

SavedListAfterSave saveApiProviderByName(const std::vector<settings::SavedApiProviderConfig> &saved,
                                         const QString &name,
                                         const settings::ApiProviderConfig &connection,
                                         const QString &newId)
{
    SavedListAfterSave result{saved, {}};
    const auto found = std::ranges::find_if(result.list, [&](const auto &config) {
        return config.name.trimmed().compare(name, Qt::CaseInsensitive) == 0;
    });
    auto &entry = result.saved;
    // Copies just the connection part; name, id and otherKeys are filled separately, and otherKeys
    // starts empty even when an entry is replaced.
    static_cast<settings::ApiProviderConfig &>(entry) = connection;
    entry.otherKeys = nlohmann::ordered_json::object();
    entry.name = name;
    if (found != result.list.end()) {
        // Keeping the id lets references to the entry survive: saving "home" over "Home " changes
        // the spelling, not the identity.
        entry.id = found->id;
        *found = entry;
    } else {
        entry.id = newId;
        result.list.push_back(entry);
    }
    return result;
}

QString effectiveApiKey(const ApiKeySources &sources)
{
    if (const auto typed = sources.typedKey.trimmed(); !typed.isEmpty()) {
        return typed;
    }
    // The first test matters: two absent ids compare equal, and without it "nothing selected"
    // would count as a match.
    if (sources.selectedConfigId && sources.selectedConfigId == sources.storedKeyConfigId) {
        return sources.storedKey;
    }
    // Address and wire format must both match, so the stored key is not offered to a different
    // endpoint.
    if (sources.baseUrl.trimmed() == sources.persistedBaseUrl.trimmed()
        && sources.wireFormat == sources.persistedProvider) {
        return sources.storedKey;
    }
    return {};
}

std::optional<QString> apiKeyTransportError(const QString &baseUrl, const QString &apiKey)
{
    if (apiKey.isEmpty() || http::maySendSecretTo(QUrl(baseUrl.trimmed()))) {
        return std::nullopt;
    }
    return QString::fromLatin1(http::secretNeedsHttpsMessage);
}

} // namespace tavrolo::settings_ui
