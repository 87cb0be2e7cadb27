#pragma once

#include "agent_core/agent_config.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::agent_core {

class LocalToolRegistry;

enum class AgentConfigFetchResult {
    updated,
    notModified,
    authError,
    rateLimited,
    serverError,
    clientError,
    networkError,
};

/// "AgentConfigFetchResult." and the value's name.
[[nodiscard]] QString toString(AgentConfigFetchResult result);

class AgentConfigNotAvailableException final : public std::runtime_error
{
public:
    explicit AgentConfigNotAvailableException(const QString &message);

    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

/// What an HTTP accessor throws for a failed connection or an HTTP protocol error; a fetch
/// reports either as a network error. Any other error of the accessor is passed on.
class AgentConfigTransportError final : public std::runtime_error
{
public:
    enum class Kind { connection, protocol };

    AgentConfigTransportError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
    {}

    [[nodiscard]] Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

/// Holds the process's current agent configuration: from the cache file or the baked-in one at
/// start, replaced by a fetched one. Does no I/O of its own beyond the cache file: the
/// application hands in where the file is, the backend GET and the log. Registered in the
/// service registry; UI thread only. Held by shared pointer (a fetch keeps it alive).
class AgentConfigService final : public std::enable_shared_from_this<AgentConfigService>
{
public:
    using CacheFileGetter = std::function<QString()>;
    /// GET of the path with the headers: the answer's JSON object, or {"__statusCode": n} for
    /// 304 and statuses of 400 and above. Failures are thrown.
    using HttpAccessor = std::function<QCoro::Task<nlohmann::ordered_json>(
        QString path, QMap<QString, QString> headers)>;
    using LogHook = std::function<void(const QString &)>;

    static constexpr const char *configPath = "/api/agent-config";

    /// The catalogue whose cache every new document drops.
    explicit AgentConfigService(std::shared_ptr<LocalToolRegistry> catalogue = nullptr);

    /// Replaces the three functions given at an earlier call.
    void initialize(CacheFileGetter cacheFileGetter, HttpAccessor httpClient, LogHook logHook);

    [[nodiscard]] bool hasConfig() const { return m_current != nullptr; }

    /// Throws AgentConfigNotAvailableException while there is none.
    [[nodiscard]] const AgentConfig &config() const;

    /// The current document as a value its readers can keep; null while there is none.
    [[nodiscard]] std::shared_ptr<const AgentConfig> current() const { return m_current; }

    /// When the current document came from the cache or a fetch; none for the baked-in one.
    [[nodiscard]] std::optional<QDateTime> lastLoadTime() const { return m_lastLoadTime; }

    /// Whether the cache file gave the current document; never throws.
    bool loadFromCache();
    void loadBundledDefaults();
    /// One conditional fetch. Throws for a rejected document and for accessor errors other
    /// than AgentConfigTransportError; the current document, cache and preferences then stay.
    QCoro::Task<AgentConfigFetchResult> fetchConfig();

private:
    using Preferences = QMap<QString, QString>;

    void install(AgentConfig config, std::optional<QDateTime> loadTime);
    void saveToCache(const AgentConfig &config);
    AgentConfigFetchResult keepForStatus(const nlohmann::ordered_json &status);
    void log(const QString &text) const;

    std::shared_ptr<LocalToolRegistry> m_catalogue;
    std::shared_ptr<const AgentConfig> m_current;
    std::optional<QDateTime> m_lastLoadTime;
    CacheFileGetter m_cacheFileGetter;
    HttpAccessor m_httpClient;
    LogHook m_logHook;
    // The service's own preference pair: nothing is remembered between starts, so no fetch
    // is ever conditional on an earlier one.
    std::function<Preferences()> m_readPreferences;
    std::function<void(const Preferences &)> m_writePreferences;
};

/// The current document of the registered service; null when none is registered or held.
[[nodiscard]] std::shared_ptr<const AgentConfig> currentAgentConfig();

} // namespace tavrolo::agent_core
