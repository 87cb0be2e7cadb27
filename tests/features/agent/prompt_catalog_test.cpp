/*
 * Checks the prompt texts the assistant is given: the composed system prompt, the generated list
 * of metric keys, and the widget prompts read from bundled files. The first two are built by
 * static functions from their inputs, with the date taken from a shared clock the fixture holds
 * still. The widget prompts need ensureLoaded() to finish first, unless the configuration supplies
 * its own text. Reads that wait behind a gate let the tests look at a load while it is still in
 * progress, make it fail, and count how often files are read.
 */
#include "features/agent/prompt_catalog.h"

#include "agent_core/agent_config.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::agent {
namespace {

using metric_query::MetricKind;
using metric_query::TavroloQuerableMetric;
using tavrolo::testing::awaitTask;

// Replaces the process-wide clock for the length of a test, so the date line in a prompt can be
// compared exactly.
class PromptCatalogTest : public ::testing::Test
{
protected:
    PromptCatalogTest()
    {
        clock->setNow(QDateTime(QDate(2025, 3, 5), QTime(7, 30), Qt::UTC));
        runtime::Clock::setShared(clock);
    }

    // The shared clock outlives the fixture, so it is cleared here to keep this fixed time out of
    // later tests.
    ~PromptCatalogTest() override { runtime::Clock::setShared(nullptr); }

    // Initialised before the constructor body runs, which is why the body can set its time.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
};

QString currentDateLine()
{
    return QStringLiteral("Current date: 2025-03-05T07:30:00.000Z");
}

// Preferences are trimmed and escaped before they go between the tags, so " a<b&c>d " becomes
// "a&lt;b&amp;c&gt;d" and typed text can't close the <user_preferences> block early.
TEST_F(PromptCatalogTest, TheSystemPromptJoinsBasePreferencesCatalogueAndDate)
{
    EXPECT_EQ(PromptCatalog::composeSystemPrompt(
                  QStringLiteral(" a<b&c>d "), QStringLiteral("CATALOGUE"), QStringLiteral("BASE")),
              QStringLiteral("BASE\n\n"
                             "## User preferences\n"
                             "The user provided these preferences for every AI request. Follow "
                             "them when relevant unless they conflict with higher-priority "
                             "instructions.\n"
                             "<user_preferences>\n"
                             "a&lt;b&amp;c&gt;d\n"
                             "</user_preferences>\n\n"
                             "CATALOGUE\n\n")
                  + currentDateLine());
    // Preferences made of white space alone count as none, and the whole section disappears,
    // heading included.
    EXPECT_EQ(PromptCatalog::composeSystemPrompt(
                  QStringLiteral(" \n\t "), QStringLiteral("CATALOGUE"), QStringLiteral("BASE")),
              QStringLiteral("BASE\n\nCATALOGUE\n\n") + currentDateLine());
}

// Sets just the two fields these tests rely on and leaves the rest at their defaults.
TavroloQuerableMetric metric(const char *variable, MetricKind kind)
{
    TavroloQuerableMetric entry;
    entry.variable = QString::fromLatin1(variable);
    entry.kind = kind;
    return entry;
}

// The domain is the part before the first dot. "steps" has no dot and ".odd" has nothing before
// it, so both land under "other", and ".odd" comes first although it was passed last. A composite
// is marked (m) like a measure, and "training.tags" is left out.
TEST_F(PromptCatalogTest, TheCatalogueListsKeysByDomainInOrderWithoutTags)
{
    const QString catalogue = PromptCatalog::generateMetricsCatalog({
        metric("training.distance", MetricKind::Measure),
        metric("sleep.hr_min", MetricKind::Composite),
        metric("training.tags", MetricKind::Dimension),
        metric("steps", MetricKind::Sample),
        metric("training.sport_type", MetricKind::Dimension),
        metric(".odd", MetricKind::Measure),
    });
    const QString header = QStringLiteral(
        "## Available Tavrolo Metrics (for metric_query)\n\n"
        "Use these exact metric keys in `metric_query.metrics`.\n\n"
        "- Active integrations for this user: unknown (do not assume; discover when needed)\n"
        "- Domain scope for this request: all domains\n"
        "- Type tags: (m)=numeric, (d)=text/categorical, (s)=time-series samples\n\n"
        "### Metric Keys by Domain\n");
    const QString sections = QStringLiteral("### other\n- .odd (m)\n- steps (s)\n\n"
                                            "### sleep\n- sleep.hr_min (m)\n\n"
                                            "### training\n- training.distance (m)\n"
                                            "- training.sport_type (d)\n\n");
    EXPECT_TRUE(catalogue.startsWith(header + sections)) << catalogue.toStdString();
    EXPECT_FALSE(catalogue.contains(QStringLiteral("training.tags")));
    // Cuts off the part compared above, which is meaningful as long as the catalogue starts with
    // exactly that text.
    const QString footer = catalogue.mid(header.size() + sections.size());
    EXPECT_TRUE(footer.startsWith(
        QStringLiteral("- Mapping note: There is no `activity.resting_hr` metric.\n")));
    for (const char *line :
         {"### Discovery Fallback (use list_metrics when uncertain)\n",
          "Recommended discovery call pattern:\n```json\n",
          "  \"domain\": \"sleep\",\n  \"search\": \"hrv\",\n  \"onlyAvailable\": true,\n"
          "  \"integration\": \"oura\"\n",
          "After discovery, use exact returned metric keys in `metric_query`.\n"}) {
        EXPECT_TRUE(footer.contains(QString::fromLatin1(line))) << line;
    }
    EXPECT_TRUE(footer.endsWith(
        QStringLiteral("Custom metrics are also supported as `custom.metric_name`.")));
}

// The catalogue says only what holds for its reader: the integrations of the stored data when
// they are known, and the query and discovery tools only to a request that offers them.
TEST_F(PromptCatalogTest, TheCatalogueNamesTheReadersIntegrationsAndOnlyTheToolsItIsOffered)
{
    const std::vector<TavroloQuerableMetric> metrics{
        metric("training.distance", MetricKind::Measure)};
    // Offers neither metric_query nor list_metrics, so the catalogue must not mention them
    // anywhere.
    const QStringList widgetOnly{QStringLiteral("create_or_update_dashboard_widget")};

    // An empty list of integrations and a missing one mean different things: the first reads "none
    // (no data stored yet)", the second "unknown". The last row leaves offeredTools unset, and
    // then the tools are named.
    const struct
    {
        MetricsCatalogReader reader;
        const char *integrationsLine;
        bool namesTools;
    } cases[] = {
        {{.integrations = QStringList{"garmin", "wahoo_fitness"}, .offeredTools = widgetOnly},
         "- Active integrations for this user: garmin, wahoo_fitness\n",
         false},
        {{.integrations = QStringList{}, .offeredTools = widgetOnly},
         "- Active integrations for this user: none (no data stored yet)\n",
         false},
        {{.integrations = std::nullopt, .offeredTools = widgetOnly},
         "- Active integrations for this user: unknown (do not assume)\n",
         false},
        {{.integrations = QStringList{"oura"}},
         "- Active integrations for this user: oura\n",
         true},
    };

    for (const auto &[reader, integrationsLine, namesTools] : cases) {
        const QString catalogue = PromptCatalog::generateMetricsCatalog(metrics, reader);
        SCOPED_TRACE(catalogue.toStdString());
        EXPECT_TRUE(catalogue.contains(QString::fromLatin1(integrationsLine)));
        // Compared with the flag instead of merely expected, so the check works in both
        // directions: named when offered, absent when not.
        EXPECT_EQ(catalogue.contains(QStringLiteral("list_metrics")), namesTools);
        EXPECT_EQ(catalogue.contains(QStringLiteral("metric_query")), namesTools);
        EXPECT_TRUE(catalogue.contains(QStringLiteral("### training\n- training.distance (m)\n")));
        EXPECT_TRUE(catalogue.contains(
            QStringLiteral("- Mapping note: There is no `activity.resting_hr` metric.\n")));
        EXPECT_TRUE(catalogue.endsWith(
            QStringLiteral("Custom metrics are also supported as `custom.metric_name`.")));
    }
}

/// Bundled reads that wait for the test to let them through (or fail them).
struct GatedReads
{
    // Raised when a read starts, not when it ends, so it can be checked while the reads are still
    // waiting.
    int calls = 0;
    // Reads of one load wait on the same gate, so a single value settles them together: true
    // delivers the text, false makes them throw. It fires once, and a second load needs a new one.
    std::shared_ptr<runtime::OneShot<bool>> gate = std::make_shared<runtime::OneShot<bool>>();
};

QCoro::Task<QString> gatedRead(std::shared_ptr<GatedReads> reads, QString path)
{
    ++reads->calls;
    // The gate is picked up at this moment. Replacing reads->gate later affects reads that start
    // afterwards, not those already waiting.
    const bool delivered = co_await runtime::OneShot<bool>::wait(reads->gate);
    if (!delivered)
        throw std::runtime_error("cannot read " + path.toStdString());
    co_return QStringLiteral("text of ") + path;
}

std::function<QCoro::Task<QString>(QString)> readerOver(std::shared_ptr<GatedReads> reads)
{
    return [reads](QString path) { return gatedRead(reads, std::move(path)); };
}

// Two calls made while a load is running join that load, and a failure is not remembered: the next
// call reads the files afresh.
TEST_F(PromptCatalogTest, ConcurrentLoadsShareOneReadAndAFailedLoadIsTriedAgain)
{
    auto reads = std::make_shared<GatedReads>();
    const auto catalog = std::make_shared<PromptCatalog>(
        PromptCatalogSources{.configuration = {},
                             .metrics = [] { return std::vector<TavroloQuerableMetric>{}; },
                             .readAsset = readerOver(reads)});
    auto first = catalog->ensureLoaded();
    // Started before the first task is awaited, so both overlap. The count stays at 2, one for
    // each file, where two separate loads would make it 4.
    auto second = catalog->ensureLoaded();
    EXPECT_EQ(reads->calls, 2) << "one load reads both files";
    reads->gate->set(false);
    EXPECT_THROW(awaitTask(std::move(first)), std::runtime_error);
    // The caller that joined gets the same failure as the one that started the load.
    EXPECT_THROW(awaitTask(std::move(second)), std::runtime_error);
    EXPECT_FALSE(catalog->isLoaded());
    EXPECT_THROW((void)catalog->widgetCopyPrompt(), PromptCatalogNotLoaded);

    // The old gate has already fired with false, so a new one must be in place before
    // ensureLoaded() starts the next reads.
    reads->gate = std::make_shared<runtime::OneShot<bool>>();
    auto again = catalog->ensureLoaded();
    // Two reads from the failed load plus two from this one.
    EXPECT_EQ(reads->calls, 4);
    reads->gate->set(true);
    awaitTask(std::move(again));
    EXPECT_TRUE(catalog->isLoaded());
    EXPECT_EQ(catalog->widgetGeneratePrompt(),
              QStringLiteral("text of ") + QLatin1String(PromptCatalog::generatePromptAsset));
    EXPECT_EQ(catalog->widgetCopyPrompt(),
              QStringLiteral("text of ") + QLatin1String(PromptCatalog::copyPromptAsset));
    awaitTask(catalog->ensureLoaded());
    EXPECT_EQ(reads->calls, 4) << "a loaded catalogue reads nothing again";
}

// A text is looked up in the configuration first and in the loaded file second. The configuration
// is asked anew at each access, so changes made after the catalogue was built take effect at once.
TEST_F(PromptCatalogTest, TheConfigurationsTextsComeFirstAndEmptyOnesFallBack)
{
    auto config = std::make_shared<agent_core::AgentConfig>(agent_core::AgentConfig::defaults());
    config->promptModules.widgetGenerate = QStringLiteral("configured generate");
    config->promptModules.widgetCopy = QString();
    config->promptModules.metricsCatalog = QString();
    // Null at first, which stands for having no configuration yet. The catalogue's source captures
    // it by reference, so it is declared before the catalogue and assigned later.
    std::shared_ptr<const agent_core::AgentConfig> current;
    auto reads = std::make_shared<GatedReads>();
    const auto catalog = std::make_shared<PromptCatalog>(PromptCatalogSources{
        .configuration = [&current] { return current; },
        .metrics = [] { return std::vector{metric("sleep.hr_min", MetricKind::Measure)}; },
        .readAsset = readerOver(reads)});

    try {
        (void)catalog->widgetGeneratePrompt();
        ADD_FAILURE() << "read before loading";
    } catch (const PromptCatalogNotLoaded &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("PromptCatalog.widgetGenerate accessed before ensureLoaded() "
                                 "completed. Call PromptCatalog.instance.ensureLoaded() during "
                                 "app init."));
    }
    // The metrics catalogue is generated from the metrics source, so it is available before any
    // load.
    EXPECT_TRUE(catalog->metricsCatalog().contains(QStringLiteral("- sleep.hr_min (m)")));

    current = config;
    // Served from the configuration although no file has been read.
    EXPECT_EQ(catalog->widgetGeneratePrompt(), QStringLiteral("configured generate"));
    // The configured copy text is empty, so the lookup falls through to the file, which isn't
    // loaded yet.
    EXPECT_THROW((void)catalog->widgetCopyPrompt(), PromptCatalogNotLoaded);
    config->promptModules.metricsCatalog = QStringLiteral("configured catalogue");
    EXPECT_EQ(catalog->metricsCatalog(), QStringLiteral("configured catalogue"));

    // Opened ahead of the load, so the reads don't hold it up.
    reads->gate->set(true);
    awaitTask(catalog->ensureLoaded());
    EXPECT_EQ(catalog->widgetCopyPrompt(),
              QStringLiteral("text of ") + QLatin1String(PromptCatalog::copyPromptAsset));
    // Loading the file does not displace a configured text.
    EXPECT_EQ(catalog->widgetGeneratePrompt(), QStringLiteral("configured generate"));
}

// Uses the default sources and therefore the real bundled prompts. It pins the phrases both must
// contain and the one section particular to each.
TEST_F(PromptCatalogTest, TheBundledPromptsAskForOneWidgetToolCall)
{
    // Created before the load, because the single info message checked at the end is written while
    // loading.
    tavrolo::testing::LogCapture log;
    const auto catalog = std::make_shared<PromptCatalog>();
    awaitTask(catalog->ensureLoaded());
    for (const QString &prompt : {catalog->widgetGeneratePrompt(), catalog->widgetCopyPrompt()}) {
        EXPECT_TRUE(prompt.contains(QStringLiteral("\"create_or_update_dashboard_widget\"")));
        EXPECT_TRUE(prompt.contains(QStringLiteral("\"tavrolo_widget\"")));
        EXPECT_TRUE(prompt.contains(QStringLiteral("\"version\": 2")));
        EXPECT_TRUE(prompt.contains(QStringLiteral("<user_input>")));
    }
    EXPECT_TRUE(
        catalog->widgetGeneratePrompt().contains(QStringLiteral("<user_attached_context>")));
    EXPECT_TRUE(catalog->widgetCopyPrompt().contains(
        QStringLiteral("Existing Widget Context (TavroloWidgetSpecV2):")));
    const QStringList loaded = log.messages(logging::LogLevel::Info);
    // Stops the test here if the count is wrong, since front() on an empty list is undefined.
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded.front().startsWith(QStringLiteral("PromptCatalog: loaded generate=")));
    EXPECT_TRUE(loaded.front().endsWith(QStringLiteral(" canonical keys (generated)")));
}

} // namespace
} // namespace tavrolo::agent
