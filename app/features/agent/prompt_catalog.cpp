/*
 * Builds the system prompt for widget requests from a base text, the user's preferences, a list of
 * metric keys and the current time. The base texts come from the agent configuration or from two
 * bundled files, which ensureLoaded() reads once through loadAll(); callers that arrive meanwhile
 * wait on the same one-shot result. The metric list is generated at each call from the metric
 * source, unless the configuration brings its own text. The pieces meet in composeSystemPrompt(),
 * which is static and takes the base text and the list as arguments, so a caller fetches those
 * first.
 */
#include "features/agent/prompt_catalog.h"

#include "agent_core/agent_config.h"
#include "common/date_time.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "features/agent/widget_api_service.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "runtime/tasks.h"

#include <QFile>

#include <map>

namespace tavrolo::agent {

namespace {

using metric_query::MetricKind;
using metric_query::TavroloQuerableMetric;

// The three tags explained here must stay in step with typeTag(). The text ends in the heading for
// the domain sections, without a line break; generateMetricsCatalog() adds it.
const char *const catalogUsage = "- Domain scope for this request: all domains\n"
                                 "- Type tags: (m)=numeric, (d)=text/categorical, "
                                 "(s)=time-series samples\n"
                                 "\n"
                                 "### Metric Keys by Domain";

const char *const mappingNote =
    "- Mapping note: There is no `activity.resting_hr` metric.\n"
    "  - For resting heart rate requests use `sleep.hr_min`, unless the user asks for the "
    "average nightly or sleep heart rate; then use `sleep.hr_average`.\n"
    "  - `activity.daily_hr_average`, `activity.daily_hr_max` and `activity.daily_hr_min` come "
    "from Garmin, Oura, Polar and Apple Health (derived from vitals).";

const char *const discoveryFallback = "### Discovery Fallback (use list_metrics when uncertain)\n"
                                      "Call `list_metrics` before `metric_query` when:\n"
                                      "- the request is vague or maps to several domains;\n"
                                      "- the exact metric key is unclear;\n"
                                      "- the user asks what data is available.\n"
                                      "\n"
                                      "Recommended discovery call pattern:\n"
                                      "```json\n"
                                      "{\n"
                                      "  \"domain\": \"sleep\",\n"
                                      "  \"search\": \"hrv\",\n"
                                      "  \"onlyAvailable\": true,\n"
                                      "  \"integration\": \"oura\"\n"
                                      "}\n"
                                      "```\n"
                                      "After discovery, use exact returned metric keys in "
                                      "`metric_query`.";

const char *const customMetricsLine = "Custom metrics are also supported as `custom.metric_name`.";

// A request that offers no query tool is never sent to one.
QString catalogHeader(const MetricsCatalogReader &reader)
{
    // The two tools are looked up separately. With only `list_metrics` offered, the heading leaves
    // out `metric_query` while an unknown integration list still suggests discovery.
    const bool queries = reader.offeredTools.contains(QStringLiteral("metric_query"));
    const bool discovers = reader.offeredTools.contains(QStringLiteral("list_metrics"));
    QString integrations;
    // No value and an empty list mean different things: the first says that nothing is known about
    // the user's data, the second that there is known to be none.
    if (!reader.integrations)
        integrations = discovers ? QStringLiteral("unknown (do not assume; discover when needed)")
                                 : QStringLiteral("unknown (do not assume)");
    else if (reader.integrations->isEmpty())
        integrations = QStringLiteral("none (no data stored yet)");
    else
        integrations = reader.integrations->join(QStringLiteral(", "));
    return (queries ? QStringLiteral("## Available Tavrolo Metrics (for metric_query)\n\n"
                                     "Use these exact metric keys in `metric_query.metrics`.\n\n")
                    : QStringLiteral("## Available Tavrolo Metrics\n\n"
                                     "Use these exact metric keys wherever a metric is named.\n\n"))
           + QStringLiteral("- Active integrations for this user: ") + integrations + u'\n'
           + QString::fromLatin1(catalogUsage);
}

// The mapping note and the custom metrics line go to every reader; the discovery text between them
// depends on the offered tools.
QString catalogFooter(const MetricsCatalogReader &reader)
{
    QString footer = QString::fromLatin1(mappingNote) + QStringLiteral("\n\n");
    if (reader.offeredTools.contains(QStringLiteral("list_metrics")))
        footer += QString::fromLatin1(discoveryFallback) + u'\n';
    return footer + QString::fromLatin1(customMetricsLine);
}

QString typeTag(MetricKind kind)
{
    switch (kind) {
    case MetricKind::Dimension:
        return QStringLiteral("(d)");
    case MetricKind::Sample:
        return QStringLiteral("(s)");
    case MetricKind::Measure:
    case MetricKind::Composite:
        // Both kinds take the numeric tag after the switch. Having no default label lets a
        // compiler with switch warnings point out a new kind that has no tag yet.
        break;
    }
    return QStringLiteral("(m)");
}

QString domainOf(const QString &key)
{
    // "sleep.hr_min" has its dot at 5 and gives "sleep". A key without a dot gives -1 and one that
    // starts with a dot gives 0, and both fall under "other".
    const qsizetype dot = key.indexOf(u'.');
    return dot <= 0 ? QStringLiteral("other") : key.left(dot);
}

// Expects text that is already trimmed and not empty. It is escaped because a closing tag typed by
// the user would otherwise end the block early.
QString userPreferences(const QString &trimmedInstructions)
{
    return QStringLiteral("## User preferences\n"
                          "The user provided these preferences for every AI request. Follow them "
                          "when relevant unless they conflict with higher-priority instructions.\n"
                          "<user_preferences>\n")
           + escapeXmlText(trimmedInstructions) + QStringLiteral("\n</user_preferences>");
}

QString currentUtcTime()
{
    const QDateTime now = runtime::Clock::shared()->now();
    // The clock's value is in milliseconds and the factory takes microseconds, so 1500 becomes
    // 1500000.
    return common::DateTime::fromMicrosecondsSinceEpoch(now.toMSecsSinceEpoch() * 1000, true)
        .toIso8601String();
}

// The path is taken by value so that the coroutine's frame owns it. An unreadable file raises its
// error where the task is awaited, which is how loadAll() gets to see it.
QCoro::Task<QString> readResource(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QString(QStringLiteral("Unable to load asset: ") + path).toStdString());
    co_return QString::fromUtf8(file.readAll());
}

// An empty configured text counts as absent, whereas a bundled text that was read and is empty is
// still returned. With a configured text the prompt is available even before loading. The name
// serves only the error message.
QString promptFromConfigOrAsset(const std::optional<QString> &asset,
                                const QString &configured,
                                const char *name)
{
    if (!configured.isEmpty())
        return configured;
    if (asset)
        return *asset;
    throw PromptCatalogNotLoaded(
        QString(QStringLiteral("PromptCatalog.") + QLatin1String(name)
                + QStringLiteral(" accessed before ensureLoaded() completed. Call "
                                 "PromptCatalog.instance.ensureLoaded() during app "
                                 "init."))
            .toStdString());
}

} // namespace

PromptCatalog::PromptCatalog(PromptCatalogSources sources)
    : m_sources(std::move(sources))
{}

PromptCatalog::~PromptCatalog() = default;

bool PromptCatalog::isLoaded() const
{
    // This tests whether the texts were read, not whether they have content: an empty file counts
    // as loaded.
    return m_generatePrompt && m_copyPrompt;
}

QCoro::Task<void> PromptCatalog::ensureLoaded()
{
    if (isLoaded())
        co_return;
    // The local copy keeps the one-shot alive for this caller, since loadAll() clears the member
    // when it ends.
    auto load = m_loadInProgress;
    if (!load) {
        load = std::make_shared<runtime::OneShot<std::exception_ptr>>();
        // Must be set before loadAll() is called. A QCoro task starts running at once and may
        // finish within the call, clearing the member; setting it afterwards would leave a
        // finished load behind, and a failed one would then never be tried again.
        m_loadInProgress = load;
        // shared_from_this() requires that a shared_ptr owns the catalogue; otherwise it throws
        // std::bad_weak_ptr.
        runtime::fireAndForget(loadAll(shared_from_this(), load), QStringLiteral("PromptCatalog"));
    }
    // Only the shared load is touched after this point: the catalogue may be gone.
    const std::exception_ptr failure = co_await runtime::OneShot<std::exception_ptr>::wait(load);
    // The callers waiting on one load all rethrow the same stored exception.
    if (failure)
        std::rethrow_exception(failure);
}

// Static with a shared pointer to the catalogue, so the object outlives the reads even if its
// owner lets go of it. A read error is handed to the waiters as a value through `done`, because
// nobody awaits this task itself.
QCoro::Task<void> PromptCatalog::loadAll(std::shared_ptr<PromptCatalog> self,
                                         std::shared_ptr<runtime::OneShot<std::exception_ptr>> done)
{
    logging::getLogger().debug(
        QStringLiteral("PromptCatalog: loading bundled widget prompt assets"));
    std::exception_ptr failure;
    QString generate;
    QString copy;
    try {
        // The copy lives until both reads have ended, so a reader that is a coroutine lambda keeps
        // its captures while it is suspended.
        const auto read = self->m_sources.readAsset ? self->m_sources.readAsset : &readResource;
        // Both reads run side by side; the second is awaited even when the first failed.
        auto generateRead = read(QString::fromLatin1(generatePromptAsset));
        auto copyRead = read(QString::fromLatin1(copyPromptAsset));
        try {
            generate = co_await std::move(generateRead);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            copy = co_await std::move(copyRead);
        } catch (...) {
            // When both reads fail, the error of the generate prompt is the one reported.
            if (!failure)
                failure = std::current_exception();
        }
    } catch (...) {
        // Catches a reader that throws from the call itself instead of through its task.
        failure = std::current_exception();
    }
    // Both texts are stored together or not at all, so a half-finished load never makes one
    // bundled prompt available without the other.
    if (!failure) {
        self->m_generatePrompt = generate;
        self->m_copyPrompt = copy;
        logging::getLogger().info(
            QStringLiteral("PromptCatalog: loaded generate=%1 chars, copy=%2 chars, metrics=%3 "
                           "canonical keys (generated)")
                .arg(generate.size())
                .arg(copy.size())
                .arg(self->metrics().size()));
    }
    // Cleared before the waiters are woken: one that calls ensureLoaded() again after a failure
    // then starts a new load instead of getting the old result.
    self->m_loadInProgress.reset();
    done->set(failure);
}

std::shared_ptr<const agent_core::AgentConfig> PromptCatalog::configuration() const
{
    // Null means that there is no configuration, and the callers then use the bundled or generated
    // text.
    return m_sources.configuration ? m_sources.configuration() : nullptr;
}

std::vector<TavroloQuerableMetric> PromptCatalog::metrics() const
{
    return m_sources.metrics ? m_sources.metrics() : metric_query::kQueryableMetrics().entries();
}

QString PromptCatalog::widgetGeneratePrompt() const
{
    // The local pointer keeps the configuration alive while its text is read. It is fetched at
    // each call, so a replaced configuration takes effect with the next prompt.
    const auto config = configuration();
    return promptFromConfigOrAsset(m_generatePrompt,
                                   config ? config->promptModules.widgetGenerate : QString(),
                                   "widgetGenerate");
}

QString PromptCatalog::widgetCopyPrompt() const
{
    const auto config = configuration();
    return promptFromConfigOrAsset(
        m_copyPrompt, config ? config->promptModules.widgetCopy : QString(), "widgetCopy");
}

QString PromptCatalog::metricsCatalog(const MetricsCatalogReader &reader) const
{
    const auto config = configuration();
    // A configured catalogue is returned as it stands: the reader's integrations and tools have no
    // influence on it.
    if (config && !config->promptModules.metricsCatalog.isEmpty())
        return config->promptModules.metricsCatalog;
    return generateMetricsCatalog(metrics(), reader);
}

QString PromptCatalog::generateMetricsCatalog(const std::vector<TavroloQuerableMetric> &metrics,
                                              const MetricsCatalogReader &reader)
{
    // Ordered maps: the domains and their keys come out sorted.
    std::map<QString, std::map<QString, MetricKind>> domains;
    for (const TavroloQuerableMetric &metric : metrics) {
        // Only the suffix with its dot is left out, so "sleep.tags" goes and a key that is just
        // "tags" stays.
        if (metric.variable.endsWith(QStringLiteral(".tags")))
            continue;
        // emplace() keeps the first entry, so a key listed twice appears once, with the kind it
        // had first.
        domains[domainOf(metric.variable)].emplace(metric.variable, metric.kind);
    }
    QStringList sections;
    // A numeric `sleep.hr_min` and a text key `mood` give "### other" with "- mood (d)", then "###
    // sleep" with "- sleep.hr_min (m)".
    for (const auto &[domain, keys] : domains) {
        QString section = QStringLiteral("### ") + domain;
        for (const auto &[key, kind] : keys)
            section += QStringLiteral("\n- ") + key + u' ' + typeTag(kind);
        sections.append(section);
    }
    return catalogHeader(reader) + u'\n' + sections.join(QStringLiteral("\n\n"))
           + QStringLiteral("\n\n") + catalogFooter(reader);
}

QString PromptCatalog::composeSystemPrompt(const QString &customInstructions,
                                           const QString &metricsCatalog,
                                           const QString &basePrompt)
{
    QStringList parts{basePrompt};
    const QString instructions = customInstructions.trimmed();
    // Preferences made only of spaces count as none, so no empty block is sent.
    if (!instructions.isEmpty())
        parts.append(userPreferences(instructions));
    parts.append(metricsCatalog);
    // Only this last part changes with time; the text before it is the same for the same
    // arguments.
    parts.append(QStringLiteral("Current date: ") + currentUtcTime());
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace tavrolo::agent
