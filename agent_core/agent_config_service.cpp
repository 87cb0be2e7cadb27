#include "agent_core/agent_config_service.h"

#include "agent_core/local_tool_registry.h"
#include "common/capped_json_parse.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QFile>
#include <QSaveFile>

namespace tavrolo::agent_core {

using nlohmann::ordered_json;

namespace {

const QString versionKey = QStringLiteral("agent_config_version");
const QString lastFetchKey = QStringLiteral("agent_config_last_fetch");

QString statusText(const ordered_json &status)
{
    return status.is_string() ? QString::fromStdString(status.get<std::string>())
                              : QString::fromStdString(status.dump());
}

// The cache file's document; throws with the reason it cannot be read.
AgentConfig readCacheFile(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    const common::JsonCaps caps;
    // One byte past the cap is enough to refuse a file without reading all of it.
    const QByteArray bytes = file.read(static_cast<qint64>(caps.maxBytes) + 1);
    auto parsed = common::parseCappedJson(std::string_view(bytes.constData(), bytes.size()), caps);
    if (!parsed)
        throw std::runtime_error(parsed.error());
    if (!parsed->is_object())
        throw std::runtime_error("the cache file holds no JSON object");
    return AgentConfig::fromJson(*parsed);
}

} // namespace

QString toString(AgentConfigFetchResult result)
{
    static const char *const names[] = {"updated",
                                        "notModified",
                                        "authError",
                                        "rateLimited",
                                        "serverError",
                                        "clientError",
                                        "networkError"};
    return QStringLiteral("AgentConfigFetchResult.")
           + QString::fromUtf8(names[static_cast<int>(result)]);
}

AgentConfigNotAvailableException::AgentConfigNotAvailableException(const QString &message)
    : std::runtime_error(
        QString(QStringLiteral("AgentConfigNotAvailableException: ") + message).toStdString())
    , m_message(message)
{}

AgentConfigService::AgentConfigService(std::shared_ptr<LocalToolRegistry> catalogue)
    : m_catalogue(std::move(catalogue))
{}

void AgentConfigService::initialize(CacheFileGetter cacheFileGetter,
                                    HttpAccessor httpClient,
                                    LogHook logHook)
{
    m_cacheFileGetter = std::move(cacheFileGetter);
    m_httpClient = std::move(httpClient);
    m_logHook = std::move(logHook);
    m_readPreferences = [] { return Preferences(); };
    m_writePreferences = [](const Preferences &) {};
}

const AgentConfig &AgentConfigService::config() const
{
    if (!m_current)
        throw AgentConfigNotAvailableException(QStringLiteral(
            "Config not available. Call fetchConfig() or loadBundledDefaults() first."));
    return *m_current;
}

bool AgentConfigService::loadFromCache()
{
    if (!m_cacheFileGetter) {
        log(QStringLiteral("Cache file getter not initialized"));
        return false;
    }
    try {
        QFile file(m_cacheFileGetter());
        if (!file.exists()) {
            log(QStringLiteral("No cache file found"));
            return false;
        }
        AgentConfig config = readCacheFile(file);
        const QString version = config.version;
        install(std::move(config), QDateTime::currentDateTime());
        log(QStringLiteral("Loaded config from cache version ") + version);
    } catch (...) {
        log(QStringLiteral("Failed to load from cache - ") + runtime::errorMessage());
        return false;
    }
    return true;
}

void AgentConfigService::loadBundledDefaults()
{
    log(QStringLiteral("Loading baked-in defaults"));
    install(AgentConfig::defaults(), std::nullopt);
}

QCoro::Task<AgentConfigFetchResult> AgentConfigService::fetchConfig()
{
    if (!m_httpClient)
        throw AgentConfigNotAvailableException(QStringLiteral(
            "HTTP client not initialized. Call initialize() with httpClient callback."));
    // Kept alive across the request: the registry may drop the service meanwhile.
    const std::shared_ptr<AgentConfigService> self = shared_from_this();
    const Preferences preferences = m_readPreferences ? m_readPreferences() : Preferences();
    QMap<QString, QString> headers{{QStringLiteral("Accept"), QStringLiteral("application/json")}};
    if (preferences.contains(versionKey))
        headers.insert(QStringLiteral("If-None-Match"), preferences.value(versionKey));

    ordered_json answer;
    try {
        answer = co_await m_httpClient(QString::fromUtf8(configPath), headers);
    } catch (const AgentConfigTransportError &error) {
        self->log((error.kind() == AgentConfigTransportError::Kind::connection
                       ? QStringLiteral("Network error - ")
                       : QStringLiteral("HTTP error - "))
                  + QString::fromUtf8(error.what()));
        co_return AgentConfigFetchResult::networkError;
    }

    if (answer.is_object() && answer.contains("__statusCode"))
        co_return self->keepForStatus(answer.at("__statusCode"));
    if (const auto beyondCaps = common::checkJsonCaps(answer))
        throw AgentConfigFormatError(*beyondCaps);
    AgentConfig config = AgentConfig::fromJson(answer);

    const QDateTime now = QDateTime::currentDateTime();
    const QString version = config.version;
    self->saveToCache(config);
    self->install(std::move(config), now);
    Preferences written = preferences;
    written.insert(versionKey, version);
    written.insert(lastFetchKey, now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    if (self->m_writePreferences)
        self->m_writePreferences(written);
    self->log(QStringLiteral("Fetched config version ") + version);
    co_return AgentConfigFetchResult::updated;
}

AgentConfigFetchResult AgentConfigService::keepForStatus(const ordered_json &status)
{
    const bool isInteger = status.is_number_integer() || status.is_number_unsigned();
    const long long code = isInteger ? status.get<long long>() : -1;
    const QString shown = statusText(status);
    if (code == 304) {
        log(QStringLiteral("Config not modified (304)"));
        return AgentConfigFetchResult::notModified;
    }
    if (code == 401 || code == 403) {
        log(QStringLiteral("Config fetch unauthorized (HTTP ") + shown
            + QStringLiteral("); keeping cache"));
        return AgentConfigFetchResult::authError;
    }
    if (code == 429) {
        log(QStringLiteral("Config fetch rate-limited (HTTP 429); keeping cache"));
        return AgentConfigFetchResult::rateLimited;
    }
    if (code >= 500) {
        log(QStringLiteral("Config fetch server error (HTTP ") + shown
            + QStringLiteral("); keeping cache"));
        return AgentConfigFetchResult::serverError;
    }
    if (code >= 400) {
        log(QStringLiteral("Config fetch client error (HTTP ") + shown
            + QStringLiteral("); keeping cache"));
        return AgentConfigFetchResult::clientError;
    }
    log(QStringLiteral("Config fetch returned HTTP ") + shown
        + QStringLiteral("; keeping cached config"));
    return AgentConfigFetchResult::clientError;
}

void AgentConfigService::install(AgentConfig config, std::optional<QDateTime> loadTime)
{
    m_current = std::make_shared<const AgentConfig>(std::move(config));
    m_lastLoadTime = std::move(loadTime);
    if (m_catalogue)
        m_catalogue->invalidateCache();
}

void AgentConfigService::saveToCache(const AgentConfig &config)
{
    if (!m_cacheFileGetter) {
        log(QStringLiteral("Cache file getter not initialized, skipping save"));
        return;
    }
    try {
        QSaveFile file(m_cacheFileGetter());
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const std::string text = config.toJson().dump();
        if (file.write(text.data(), static_cast<qint64>(text.size()))
                != static_cast<qint64>(text.size())
            || !file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        log(QStringLiteral("Saved to cache file"));
    } catch (...) {
        log(QStringLiteral("Failed to save to cache - ") + runtime::errorMessage());
    }
}

void AgentConfigService::log(const QString &text) const
{
    if (m_logHook)
        m_logHook(text);
}

std::shared_ptr<const AgentConfig> currentAgentConfig()
{
    const auto service = runtime::ServiceRegistry::instance().tryFind<AgentConfigService>();
    return service ? service->current() : nullptr;
}

} // namespace tavrolo::agent_core
