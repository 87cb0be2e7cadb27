#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::agent_core {
struct AgentConfig;
}

namespace tavrolo::agent {

/// A prompt read before the bundled prompt texts were loaded.
class PromptCatalogNotLoaded final : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

/// What the catalogue reads; each is asked afresh at every use.
struct PromptCatalogSources
{
    /// The agent configuration in force, whose prompt modules replace the bundled texts; none
    /// before one is loaded.
    std::function<std::shared_ptr<const agent_core::AgentConfig>()> configuration;
    /// The catalogue of queryable metrics.
    std::function<std::vector<metric_query::TavroloQuerableMetric>()> metrics;
    /// The text of a bundled file; throws when it cannot be read. Reads Qt resources when
    /// not given.
    std::function<QCoro::Task<QString>(QString path)> readAsset;
};

/// Who a metrics catalogue is written for: what it may say of the user's data and of the tools
/// the request offers.
struct MetricsCatalogReader
{
    /// The integrations the user's stored data comes from; none when they are not known.
    std::optional<QStringList> integrations{};
    /// The catalogue sends the model to `metric_query` and `list_metrics` only when offered.
    QStringList offeredTools{QStringLiteral("metric_query"), QStringLiteral("list_metrics")};
};

/// The system prompt of the on-device widget generation and copy: the two bundled base prompts
/// (replaceable by the agent configuration), the generated catalogue of metric keys, and the
/// composition with the user's standing preferences and the date. Registered at start-up, which
/// awaits ensureLoaded(). GUI thread only.
class PromptCatalog final : public std::enable_shared_from_this<PromptCatalog>
{
public:
    static constexpr const char *generatePromptAsset =
        ":/tavrolo/prompts/widget-generate-prompt.txt";
    static constexpr const char *copyPromptAsset = ":/tavrolo/prompts/widget-copy-prompt.txt";

    explicit PromptCatalog(PromptCatalogSources sources = {});
    ~PromptCatalog();

    /// Completes once both bundled texts are read; concurrent calls share one load, and a failed
    /// load (which fails every caller with the read's error) is tried again by the next call.
    QCoro::Task<void> ensureLoaded();
    [[nodiscard]] bool isLoaded() const;

    /// The configuration's text when it has one, else the bundled one; throws
    /// PromptCatalogNotLoaded when neither is there.
    [[nodiscard]] QString widgetGeneratePrompt() const;
    [[nodiscard]] QString widgetCopyPrompt() const;
    /// The configuration's catalogue when it has one, else one generated now for the reader.
    /// Never throws.
    [[nodiscard]] QString metricsCatalog(const MetricsCatalogReader &reader = {}) const;

    /// The metric keys by domain ("other" for a key without a domain), sorted, without the tag
    /// keys, each with its type tag, between the header and the footer. The header names the
    /// reader's integrations ("unknown" when not known); the query tool and the discovery
    /// fallback are named only to a reader offered them.
    [[nodiscard]] static QString
    generateMetricsCatalog(const std::vector<metric_query::TavroloQuerableMetric> &metrics,
                           const MetricsCatalogReader &reader = {});

    /// The base prompt, the user's preferences when there are any, the catalogue and the
    /// current date in UTC, separated by empty lines.
    [[nodiscard]] static QString composeSystemPrompt(const QString &customInstructions,
                                                     const QString &metricsCatalog,
                                                     const QString &basePrompt);

private:
    static QCoro::Task<void> loadAll(std::shared_ptr<PromptCatalog> self,
                                     std::shared_ptr<runtime::OneShot<std::exception_ptr>> done);
    [[nodiscard]] std::shared_ptr<const agent_core::AgentConfig> configuration() const;
    [[nodiscard]] std::vector<metric_query::TavroloQuerableMetric> metrics() const;

    PromptCatalogSources m_sources;
    std::optional<QString> m_generatePrompt;
    std::optional<QString> m_copyPrompt;
    std::shared_ptr<runtime::OneShot<std::exception_ptr>> m_loadInProgress;
};

} // namespace tavrolo::agent
