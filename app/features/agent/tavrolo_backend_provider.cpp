/*
 * Sends the assistant's completion calls to a relay through an inner provider that speaks either
 * the Anthropic or the OpenAI-compatible wire. The constructor settles the route once: it takes
 * the wire from the configured format, tidies the address and builds an HTTP client with its
 * interceptors. Afterwards both completion calls lower a forced tool choice and go to that
 * delegate, while cancel and dispose pass straight through. Whether the account's token travels is
 * decided while the client is built, by comparing the relay's origin with the backend's.
 */
#include "features/agent/tavrolo_backend_provider.h"

#include "authentication/auth_interceptor.h"
#include "config/tavrolo_config.h"
#include "features/agent/cloud_ai_consent_interceptor.h"
#include "features/agent/llm/anthropic_provider.h"
#include "features/agent/llm/openai_compatible_provider.h"
#include "http/http_client.h"

namespace tavrolo::agent {

namespace {

using agent_core::LLMCompletionOptions;
using agent_core::LLMToolChoice;

constexpr char anthropicVersion[] = "2023-06-01";

// Trims blanks first, so that a slash in front of them is still found, then removes one slash at
// most: " host/ai/ " becomes "host/ai", but "host/ai//" becomes "host/ai/". buildDelegate relies
// on this when it appends "/v1".
QString stripTrailingSlash(const QString &url)
{
    QString text = url.trimmed();
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// Leaves the path out, so a relay under a sub-path of the backend still matches. A port left out
// counts as 443 for https and as 80 for anything else: https without a port equals https on 443,
// but not https on 8443.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

/// The relay's client: the account's token (only when the relay is the backend itself), then
/// the consent step.
std::shared_ptr<http::HttpClient>
relayClient(http::HttpClientOptions options,
            const std::shared_ptr<authentication::AuthRepository> &authRepository,
            const QUrl &backendOrigin)
{
    // Settled before the options are moved into the client, because baseUrl must not be read after
    // that. Without a repository there is no token, whatever the origin.
    const bool carriesToken = authRepository && sameOrigin(options.baseUrl, backendOrigin);
    auto client = std::make_shared<http::HttpClient>(std::move(options));
    if (carriesToken)
        client->addInterceptor(
            std::make_shared<authentication::AuthInterceptor>(authRepository, client.get()));
    // Added whatever the origin is; only the token depends on it.
    client->addInterceptor(std::make_shared<CloudAiConsentInterceptor>());
    return client;
}

http::HttpClientOptions relayOptions(const QString &baseUrl, std::chrono::milliseconds timeout)
{
    http::HttpClientOptions options;
    options.baseUrl = QUrl(baseUrl);
    // One value limits connecting and receiving separately, 120 seconds each by default.
    options.connectTimeout = timeout;
    options.receiveTimeout = timeout;
    options.defaultHeaders.set("Content-Type", "application/json");
    return options;
}

std::unique_ptr<agent_core::LLMProvider>
buildDelegate(const TavroloBackendConfig &config,
              const std::shared_ptr<authentication::AuthRepository> &authRepository,
              const QUrl &backendOrigin)
{
    const QString base = stripTrailingSlash(config.baseUrl);
    // The format field alone decides. The model's prefix is not looked at here, so a config left
    // at the default format speaks OpenAI even for an "anthropic:" model.
    if (config.format == TavroloBackendFormat::anthropic) {
        http::HttpClientOptions options = relayOptions(base, config.timeout);
        options.defaultHeaders.set("anthropic-version", anthropicVersion);
        return std::make_unique<agent_llm::AnthropicProvider>(
            agent_llm::AnthropicConfig{.apiKey = QString(),
                                       .model = config.model,
                                       .baseUrl = base,
                                       .anthropicVersion = QString::fromLatin1(anthropicVersion),
                                       .timeout = config.timeout,
                                       .serverRole = agent_llm::LLMServerRole::accountRelay},
            relayClient(std::move(options), authRepository, backendOrigin));
    }
    // On this wire the version segment is part of the base address: "host/ai/" leads to
    // "host/ai/v1", where the Anthropic branch passes "host/ai".
    const QString v1 = base + QStringLiteral("/v1");
    return std::make_unique<agent_llm::OpenAICompatibleProvider>(
        agent_llm::OpenAICompatibleConfig{.apiKey = std::nullopt,
                                          .baseUrl = v1,
                                          .model = config.model,
                                          .timeout = config.timeout,
                                          .serverRole = agent_llm::LLMServerRole::accountRelay},
        relayClient(relayOptions(v1, config.timeout), authRepository, backendOrigin));
}

/// The relay never takes a forced tool call: required becomes auto.
LLMCompletionOptions downgradeToolChoice(LLMCompletionOptions options)
{
    if (options.toolChoice == LLMToolChoice::required)
        options.toolChoice = LLMToolChoice::automatic;
    return options;
}

} // namespace

QString formatName(TavroloBackendFormat format)
{
    return format == TavroloBackendFormat::anthropic ? QStringLiteral("anthropic")
                                                     : QStringLiteral("openAI");
}

QString toString(TavroloBackendFormat format)
{
    return QStringLiteral("TavroloBackendFormat.") + formatName(format);
}

TavroloBackendFormat tavroloFormatFromModel(const QString &model)
{
    return model.startsWith(QLatin1String("anthropic:")) ? TavroloBackendFormat::anthropic
                                                         : TavroloBackendFormat::openAI;
}

// The delegate is built from m_config, since the parameter has been moved from by then; this works
// because m_config is declared before m_delegate. In config::apiBaseUrl the name before :: is the
// namespace, not the parameter.
TavroloBackendProvider::TavroloBackendProvider(
    TavroloBackendConfig config,
    std::shared_ptr<authentication::AuthRepository> authRepository,
    QUrl backendOrigin)
    : m_config(std::move(config))
    , m_delegate(
          buildDelegate(m_config,
                        authRepository,
                        backendOrigin.isEmpty() ? QUrl(config::apiBaseUrl()) : backendOrigin))
{}

TavroloBackendProvider::~TavroloBackendProvider() = default;

QString TavroloBackendProvider::providerId() const
{
    return QStringLiteral("tavrolo_backend_") + formatName(m_config.format) + u'_'
           + m_config.baseUrl;
}

// Not a coroutine itself: the tool choice is lowered at the call, and the caller gets the
// delegate's own generator.
QCoro::AsyncGenerator<agent_core::LLMStreamEvent> TavroloBackendProvider::chatCompletion(
    std::vector<agent_core::LLMMessage> messages,
    LLMCompletionOptions options,
    std::optional<std::vector<agent_core::LLMToolDefinition>> tools)
{
    return m_delegate->chatCompletion(
        std::move(messages), downgradeToolChoice(std::move(options)), std::move(tools));
}

QCoro::Task<agent_core::LLMMessage>
TavroloBackendProvider::complete(std::vector<agent_core::LLMMessage> messages,
                                 LLMCompletionOptions options,
                                 std::optional<std::vector<agent_core::LLMToolDefinition>> tools)
{
    return m_delegate->complete(
        std::move(messages), downgradeToolChoice(std::move(options)), std::move(tools));
}

void TavroloBackendProvider::cancel()
{
    m_delegate->cancel();
}

void TavroloBackendProvider::dispose()
{
    m_delegate->dispose();
}

} // namespace tavrolo::agent
