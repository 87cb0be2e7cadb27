/*
 * Checks the text and the metadata that LocalPromptBuilder makes from a request, its options and a
 * configuration. Build carries the options between calls: a test sets them, calls it with a
 * PromptRequest, then reads metadata.modules for the sections chosen and the prompt for how they
 * were joined. The choice depends on the tools offered, the words of the request and the
 * configuration. When the prompt is over its token budget, pieces are cut from the text but the
 * module list stays as it was, so the two can differ.
 */
#include "agent_core/prompt/prompt_builder.h"

#include "agent_core/agent_config.h"
#include "agent_core/prompt/prompt_texts.h"
#include "runtime/clock.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;
using tavrolo::runtime::ManualClock;

namespace {

std::shared_ptr<ManualClock> clockAt(int year, int month, int day, int hour)
{
    // The time is given in the local zone because the prompt names the local day; with a UTC time
    // the expected dates would depend on the machine's zone.
    return std::make_shared<ManualClock>(
        QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime));
}

std::vector<PromptToolInfo> toolsNamed(std::initializer_list<const char *> names)
{
    std::vector<PromptToolInfo> tools;
    for (const char *name : names)
        tools.push_back(PromptToolInfo{QString::fromLatin1(name), QString()});
    return tools;
}

// Builds prompts from options that a test may change between calls. Each call makes a new
// LocalPromptBuilder from the options as they stand, so a change takes effect on the next call.
// The clock set here makes the date line read Monday, 2025-03-03 unless a test puts in another
// clock.
struct Build
{
    LocalPromptBuilder::Options options;

    Build() { options.clock = clockAt(2025, 3, 3, 10); }

    LocalPromptBuildResult operator()(PromptRequest request) const
    {
        // A test that leaves the size at 0 gets a roomy 100000, so the budget does not cut its
        // sections. A context size of 0 therefore never reaches the builder from here.
        if (request.contextSize == 0)
            request.contextSize = 100000;
        return LocalPromptBuilder(options).buildPrompt(request);
    }
};

QStringList strings(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(QString::fromLatin1(item));
    return out;
}

AgentSkill skill(const char *name, const char *description, std::optional<QString> triggers = {})
{
    return AgentSkill{QString::fromLatin1(name),
                      QString::fromLatin1(description),
                      std::move(triggers),
                      std::nullopt,
                      QStringLiteral("Body."),
                      AgentSkillSource::system};
}

} // namespace

TEST(PromptBuilder, WithoutToolsOnlyTheChatSections)
{
    Build build;
    const auto plain = build({});
    EXPECT_EQ(plain.metadata.modules, strings({"core_behavior", "current_date"}));
    // Without tools the metric keys are an empty list, while the intent rules are unset rather
    // than empty.
    EXPECT_TRUE(plain.metadata.metricReference.isEmpty());
    EXPECT_EQ(plain.metadata.intentRules, std::nullopt);
    // One blank line joins the core text and the date section. The date sentence gets its full
    // stop from dateClosing, which begins with one.
    EXPECT_EQ(plain.prompt,
              builtInPromptText(PromptText::core)
                  + "\n\n## Current date\nToday is Monday, 2025-03-03"
                  + builtInPromptText(PromptText::dateClosing));

    // The instructions are trimmed and then escaped, so that a "<" in them cannot end the
    // surrounding tag. An "&" is escaped even where it already starts an entity: &amp; becomes
    // &amp;amp; and so still reads as the user typed it.
    build.options.customInstructions = QStringLiteral("  a<b&c &amp; d>e \n");
    PromptRequest request;
    request.hasWidgetAttachment = true;
    request.integrations = strings({"garmin", "oura"});
    request.sportTypes = strings({"running", "cycling"});
    // The text asks for a chart, a schedule and a computation, yet with no tools offered no intent
    // rules are chosen.
    request.requestText = QStringLiteral("chart my schedule, compute it");
    const auto full = build(request);
    EXPECT_EQ(full.metadata.modules,
              strings({"core_behavior",
                       "user_preferences",
                       "widget_attachment_rules",
                       "current_date",
                       "active_integrations",
                       "user_sport_types"}));
    EXPECT_EQ(full.metadata.intentRules, std::nullopt);
    EXPECT_TRUE(full.metadata.hasWidgetAttachment());
    EXPECT_TRUE(full.prompt.contains(
        "<user_preferences>\na&lt;b&amp;c &amp;amp; d&gt;e\n</user_preferences>\n\n## Attached"));
    EXPECT_TRUE(full.prompt.endsWith(
        "\n\n## Active data sources\ngarmin, oura\n\n## User sport types\nrunning, cycling"));

    // Nothing is left of these instructions after trimming, so the whole section is left out
    // instead of standing empty.
    build.options.customInstructions = QStringLiteral(" \n\t ");
    EXPECT_FALSE(build({}).metadata.modules.contains("user_preferences"));
}

TEST(PromptBuilder, ToolSectionsInTheirOrder)
{
    Build build;
    std::vector<AgentSkill> skills{skill("pace", "Reading pace", QStringLiteral("splits")),
                                   skill("sleep", "Nights")};
    // The provider captures both locals by reference; the count shows that one build reads the
    // skills once.
    int skillCalls = 0;
    build.options.skillsProvider = [&skills, &skillCalls]() {
        ++skillCalls;
        return std::optional(skills);
    };
    PromptRequest request;
    request.tools = {PromptToolInfo{QStringLiteral("metric_query"), QStringLiteral("dateRange")},
                     PromptToolInfo{QStringLiteral("run_code"), QStringLiteral("code")},
                     PromptToolInfo{QStringLiteral("todo_write"), QString()}};
    request.requestText =
        QStringLiteral("Create a training plan for my stage race and schedule it");
    const auto result = build(request);
    EXPECT_EQ(skillCalls, 1);
    EXPECT_EQ(result.metadata.modules,
              strings({"core_behavior",
                       "tool_calling",
                       "metric_reference",
                       "available_tools",
                       "query_rules",
                       "widget_embed_rules",
                       "entity_embed_rules",
                       "agent_skills",
                       "request_specific_rules",
                       "run_code_guide",
                       "run_code_training_addon",
                       "run_code_tag_addon",
                       "planning",
                       "current_date"}));
    EXPECT_EQ(result.metadata.intentRules, strings({"training_management", "schedule_management"}));
    EXPECT_EQ(result.metadata.metricReference, builtInMetricReferenceKeys());
    EXPECT_EQ(result.metadata.metricReference.size(), 27);
    EXPECT_EQ(result.metadata.tools, strings({"metric_query", "run_code", "todo_write"}));

    const QString &prompt = result.prompt;
    // One line break after the header, one blank line before the examples.
    EXPECT_TRUE(prompt.contains(builtInPromptText(PromptText::availableToolsHeader)
                                + "- metric_query (dateRange)\n- run_code (code)\n- todo_write\n\n"
                                  "IMPORTANT:"));
    // The line for sleep ends after its description, as that skill has no triggers. Rules are
    // joined by a single line break, sections by a blank line.
    EXPECT_TRUE(
        prompt.contains("<available_skills>\n- **pace**: Reading pace, triggers: splits\n"
                        "- **sleep**: Nights\n</available_skills>\n\n## Request-specific rules\n"
                        + *builtInIntentRule("training_management") + "\n"
                        + *builtInIntentRule("schedule_management") + "\n\n### run_code"));
    EXPECT_TRUE(prompt.contains(builtInPromptText(PromptText::runCodeGuide) + "\n\n"
                                + builtInPromptText(PromptText::runCodeTrainingAddon) + "\n\n"
                                + builtInPromptText(PromptText::runCodeTagAddon) + "\n\n"
                                + builtInPromptText(PromptText::planning) + "\n\n## Current date"));
    EXPECT_EQ(result.metadata.chars, prompt.size());
    // Four characters count as one token, rounded up: 8 characters give (8 + 3) / 4 = 2 and 9 give
    // 3.
    EXPECT_EQ(result.metadata.estTokens, (prompt.size() + 3) / 4);
    EXPECT_EQ(result.metadata.tokenBudget, 100000);
}

TEST(PromptBuilder, SkillsAndAddOnsOnlyWhereOffered)
{
    Build build;
    PromptRequest request;
    request.tools = toolsNamed({"metric_query"});
    // The words call for a training plan, but run_code is not among the tools, so its guide and
    // add-ons must stay out.
    request.requestText = QStringLiteral("my stage race training plan");
    // Three ways of having no skills: no provider, a provider that returns nothing, and one that
    // returns an empty list. In each case the section must be missing, not empty.
    for (LocalPromptBuilder::SkillsProvider provider :
         {LocalPromptBuilder::SkillsProvider{},
          LocalPromptBuilder::SkillsProvider{
              [] { return std::optional<std::vector<AgentSkill>>(); }},
          LocalPromptBuilder::SkillsProvider{
              [] { return std::optional(std::vector<AgentSkill>{}); }}}) {
        build.options.skillsProvider = provider;
        const QStringList modules = build(request).metadata.modules;
        EXPECT_FALSE(modules.contains("agent_skills"));
        EXPECT_FALSE(modules.contains("run_code_guide"));
        EXPECT_FALSE(modules.contains("run_code_tag_addon"));
        EXPECT_FALSE(modules.contains("planning"));
    }
    // Without tools the provider is not asked.
    build.options.skillsProvider = []() -> std::optional<std::vector<AgentSkill>> {
        ADD_FAILURE() << "skills read without tools";
        return std::nullopt;
    };
    // The prompt itself does not matter here; the provider fails the test if this build calls it.
    request.tools.clear();
    (void)build(request);

    request.tools = toolsNamed({"run_code"});
    request.requestText = QStringLiteral("plot my weekly load");
    // The failing provider has to go before the next build, which offers a tool again.
    build.options.skillsProvider = {};
    // With no skills section, indexes 0 to 6 run from core_behavior to entity_embed_rules, so
    // mid(7, 2) picks the two sections that follow them.
    EXPECT_EQ(build(request).metadata.modules.mid(7, 2),
              strings({"request_specific_rules", "run_code_guide"}));
}

TEST(PromptBuilder, IntentKindsByKeywordOrModuleMap)
{
    struct Case
    {
        const char *request;
        std::optional<QStringList> kinds;
    };

    // No module map is configured yet, so the kinds come from the words of the request. Their
    // order is not that of the words: "Correlation" comes before "graph", but visualization stands
    // before analysis. A request without a match leaves the list unset.
    const Case keywordCases[] = {
        {"Show a chart of my resting heart rate", strings({"visualization"})},
        {"Calculate my weekly average distance", strings({"analysis"})},
        {"Create a training plan and schedule it",
         strings({"training_management", "schedule_management"})},
        {"Correlation of HRV and sleep as a graph", strings({"visualization", "analysis"})},
        {"What did I eat?", std::nullopt},
        {"   ", std::nullopt},
    };
    Build build;
    PromptRequest request;
    request.tools = toolsNamed({"metric_query", "create_training_template"});
    for (const Case &c : keywordCases) {
        request.requestText = QString::fromLatin1(c.request);
        EXPECT_EQ(build(request).metadata.intentRules, c.kinds) << c.request;
    }

    PromptConfig config;
    config.toolModuleMap = {
        {QStringLiteral("create_training_template"), QStringLiteral("training")},
        {QStringLiteral("metric_query"), QStringLiteral("analysis")},
        {QStringLiteral("list_tags"), QStringLiteral("widgets")},
        {QStringLiteral("get_skill"), QStringLiteral("coaching")}};
    build.options.config = config;
    request.tools =
        toolsNamed({"get_skill", "create_training_template", "metric_query", "todo_read"});
    // The word "schedule" does not add schedule_management once a map is configured.
    request.requestText = QStringLiteral("compute a schedule");
    EXPECT_EQ(build(request).metadata.intentRules, strings({"training_management", "analysis"}));
    // The word "graph" still adds visualization, after the kinds that came from the tools,
    // although no offered tool maps to widgets.
    request.requestText = QStringLiteral("a graph please");
    EXPECT_EQ(build(request).metadata.intentRules,
              strings({"training_management", "analysis", "visualization"}));
}

TEST(PromptBuilder, ConfiguredModulesReplaceTheBuiltInTexts)
{
    Build build;
    PromptConfig config;
    config.coreMinimal = QStringLiteral("CORE");
    config.toolCalling = QStringLiteral("## Tool calling\nTOOLS");
    config.queryRules = QStringLiteral(" ");
    // Only this rule is replaced. The request also asks for analysis, whose built-in text must
    // follow the configured line.
    config.intentRules = {{QStringLiteral("visualization"), QStringLiteral("- VIS: configured")}};
    config.metricKeys = strings({"sleep.sleep_score"});
    build.options.config = config;
    PromptRequest request;
    request.tools = toolsNamed({"metric_query"});
    request.requestText = QStringLiteral("chart and compute my sleep");
    const auto result = build(request);
    // The configured tool text has no metric reference in it, so the tool list follows at once.
    // The metadata below still reports the configured metric keys.
    EXPECT_TRUE(result.prompt.startsWith("CORE\n\n## Tool calling\nTOOLS\n\n## Available tools"));
    // Blanks are the configuration's own text.
    EXPECT_TRUE(result.prompt.contains("IMPORTANT:"));
    EXPECT_TRUE(result.prompt.contains(" \n\n" + builtInPromptText(PromptText::widgetEmbed)));
    EXPECT_FALSE(result.prompt.contains("### Data Query Behavior"));
    EXPECT_TRUE(result.prompt.contains("## Request-specific rules\n- VIS: configured\n"
                                       + *builtInIntentRule("analysis") + "\n\n"));
    EXPECT_EQ(result.metadata.metricReference, strings({"sleep.sleep_score"}));

    // An empty minimal core falls back, and the builder's own keys come first.
    config.coreMinimal.clear();
    build.options.config = config;
    // These replace the configured sleep.sleep_score rather than add to it, and custom.x is
    // reported as given.
    build.options.metricKeys = strings({"training.distance", "custom.x"});
    const auto fallback = build(request);
    EXPECT_TRUE(fallback.prompt.startsWith(builtInPromptText(PromptText::core)));
    EXPECT_EQ(fallback.metadata.metricReference, strings({"training.distance", "custom.x"}));
}

TEST(PromptBuilder, DateLineInTheLocalZone)
{
    Build build;
    // Hours near midnight tell the local day from the UTC day: 1:00 falls on the day before in
    // zones more than one hour ahead of UTC, and 23:00 on the day after in zones one hour or more
    // behind.
    const std::pair<std::shared_ptr<ManualClock>, const char *> cases[] = {
        {clockAt(2025, 3, 3, 10), "Today is Monday, 2025-03-03."},
        // Still the day before in UTC.
        {clockAt(2026, 3, 29, 1), "Today is Sunday, 2026-03-29."},
        {clockAt(2025, 12, 31, 23), "Today is Wednesday, 2025-12-31."},
    };
    for (const auto &[clock, line] : cases) {
        build.options.clock = clock;
        EXPECT_TRUE(build({}).prompt.contains(QString::fromLatin1(line))) << line;
    }
}

TEST(PromptBuilder, BudgetDropsTheThreeSectionsOnly)
{
    Build build;
    PromptRequest request;
    request.tools = toolsNamed({"metric_query"});
    request.integrations = strings({"polar"});
    request.sportTypes = strings({"rowing"});
    // So small that cutting one section is not enough, and all three that may be dropped are.
    request.contextSize = 500;
    const auto small = build(request);
    EXPECT_TRUE(small.metadata.trimmed);
    // The order is the order of dropping, not that of the prompt, where the metric reference
    // stands first.
    EXPECT_EQ(small.metadata.trimmedModules,
              strings({"active_integrations", "user_sport_types", "metric_reference"}));
    // The module list records what was chosen before trimming, so a dropped section is still named
    // in it; only trimmedModules tells that its text is gone.
    EXPECT_TRUE(small.metadata.modules.contains("metric_reference"));
    EXPECT_FALSE(small.prompt.contains("## Metric reference"));
    EXPECT_FALSE(small.prompt.contains("training.hr_max"));
    EXPECT_FALSE(small.prompt.contains("rowing"));
    // The metric reference is part of the tool calling text, so the cut falls inside that text:
    // what stood before and after it must still be parted by one blank line.
    EXPECT_TRUE(
        small.prompt.contains("from the earlier results instead of calling a tool again.\n\n"
                              "## dateRange (CRITICAL, match the user's time words!)\n"));
    // The date piece keeps the line break that stood before the dropped sources.
    EXPECT_TRUE(small.prompt.endsWith(builtInPromptText(PromptText::dateClosing) + "\n"));
    EXPECT_EQ(small.metadata.chars, small.prompt.size());
    EXPECT_TRUE(small.metadata.toDebugString().endsWith(
        ", tokenBudget=500, trimmed=[active_integrations, user_sport_types, metric_reference]"));

    // Exactly at the threshold nothing goes.
    request.contextSize = 0;
    // Size 0 becomes 100000 in Build, so this measures the prompt with nothing cut.
    const int whole = build(request).metadata.estTokens;
    // The limit lies 500 tokens below the context size. If the whole prompt had 3000 tokens, a
    // size of 3500 would keep it all and 3499 would start the dropping.
    request.contextSize = whole + 500;
    const auto atThreshold = build(request);
    EXPECT_FALSE(atThreshold.metadata.trimmed);
    EXPECT_TRUE(atThreshold.metadata.trimmedModules.isEmpty());
    EXPECT_EQ(atThreshold.metadata.estTokens, whole);
    // One token over: the first droppable section is enough.
    request.contextSize = whole + 499;
    EXPECT_EQ(build(request).metadata.trimmedModules, strings({"active_integrations"}));
}

TEST(PromptBuilder, BudgetRuleOnPieces)
{
    // One prompt, the text that must remain, and the dropped sections in the order of dropping.
    struct Case
    {
        const char *prompt;
        const char *kept;
        QStringList trimmed;
    };

    // The text is split at the line break before each "## " heading, and the remaining pieces are
    // joined by one line break. In the first case the dropped piece is "## Metric reference\ny\n",
    // so its own blank line goes with it and "## Next" follows x directly. In the second case the
    // last heading has two spaces after the signs, so it is not taken for the metric reference and
    // stays.
    const Case cases[] = {
        // A "### " heading and a heading inside a line do not split.
        {"a\n### Metric reference\nx\n## Metric reference\ny\n\n## Next\nz",
         "a\n### Metric reference\nx\n## Next\nz",
         strings({"metric_reference"})},
        // Pieces from anywhere go, the user's preferences too; leading blanks do not hide one.
        {"## User sport types\nu\n## Active data sources\na\n##  Metric reference",
         "##  Metric reference",
         strings({"active_integrations", "user_sport_types"})},
        {"  ## Active data sources\nx\n## Other", "## Other", strings({"active_integrations"})},
        {"## Active data sources", "", strings({"active_integrations"})},
        {"no headings at all", "no headings at all", {}},
    };
    for (const Case &c : cases) {
        // A budget of 1 puts each of these texts over the limit. The last case stays whole all the
        // same, because it has no piece that may be dropped.
        const BudgetedPrompt budgeted = applyPromptBudget(QString::fromLatin1(c.prompt), 1);
        EXPECT_EQ(budgeted.text, QString::fromLatin1(c.kept)) << c.prompt;
        EXPECT_EQ(budgeted.trimmedModules, c.trimmed) << c.prompt;
    }
}

TEST(PromptBuilder, ConfiguredToolCallingWithoutMetricReferenceIsNeverTrimmedOfIt)
{
    Build build;
    PromptConfig config;
    config.toolCalling = QStringLiteral("## Tool calling\nshort");
    build.options.config = config;
    PromptRequest request;
    request.tools = toolsNamed({"metric_query"});
    // The size must be 1 and not 0, which Build would replace. Even this far over budget nothing
    // is cut: the module is listed, but the configured text has no such heading to cut at.
    request.contextSize = 1;
    const auto result = build(request);
    EXPECT_TRUE(result.metadata.modules.contains("metric_reference"));
    EXPECT_FALSE(result.metadata.trimmed);
}

TEST(PromptBuilder, DebugLine)
{
    LocalPromptMetadata metadata;
    // The debug line takes widgetAttachment=true from widget_attachment_rules in this list; no
    // separate flag is set.
    metadata.modules = strings({"core_behavior", "widget_attachment_rules"});
    metadata.chars = 10;
    metadata.estTokens = 3;
    metadata.tokenBudget = 4096;
    // A list that is set but empty is left out of the line, like the ones not set at all.
    metadata.integrations = QStringList{};
    EXPECT_EQ(metadata.toDebugString(),
              "modules=[core_behavior, widget_attachment_rules], widgetAttachment=true, chars=10, "
              "estTokens=3, tokenBudget=4096");
    metadata.tools = strings({"metric_query"});
    metadata.metricReference = strings({"a.b"});
    metadata.integrations = strings({"oura"});
    metadata.sportTypes = strings({"run"});
    metadata.intentRules = strings({"analysis"});
    metadata.trimmed = true;
    metadata.trimmedModules = strings({"metric_reference"});
    // Each list has its fixed place between modules and widgetAttachment, whatever the order of
    // the assignments above; the trimmed part comes last.
    EXPECT_EQ(metadata.toDebugString(),
              "modules=[core_behavior, widget_attachment_rules], tools=[metric_query], "
              "metricReference=[a.b], integrations=[oura], sportTypes=[run], "
              "intentRules=[analysis], widgetAttachment=true, chars=10, estTokens=3, "
              "tokenBudget=4096, trimmed=[metric_reference]");
}

TEST(PromptBuilder, AgentConfigurationAsTheBuilderReadsIt)
{
    Build build;
    PromptRequest request;
    request.tools = toolsNamed({"metric_query", "todo_write"});
    request.requestText = QStringLiteral("compute my sleep trend");
    const QString builtIn = build(request).prompt;
    // The baked-in document carries the builder's own texts.
    build.options.config = promptConfigFrom(AgentConfig::defaults());
    // The comparison covers the whole prompt, so changing a text in only one of the two places
    // fails here.
    EXPECT_EQ(build(request).prompt, builtIn);

    AgentConfig config = AgentConfig::defaults();
    // The first text is empty and the second is not used in its place: the prompt falls back to
    // the built-in core.
    config.promptModules.core = CorePromptModules{QString(), QStringLiteral("FULL CORE")};
    // Two rules of the same kind: the first one is used and the second must not appear.
    config.promptModules.intentRules = {
        {QStringLiteral("analysis"), QStringLiteral("- A: first")},
        {QStringLiteral("analysis"), QStringLiteral("- A: second")}};
    config.promptModules.planning = QStringLiteral("## Planning\nconfigured");
    config.tools.moduleMap = {{QStringLiteral("todo_write"), QStringLiteral("analysis")},
                              {QStringLiteral("metric_query"), QStringLiteral("widgets")}};
    build.options.config = promptConfigFrom(config);
    const auto result = build(request);
    EXPECT_TRUE(result.prompt.startsWith(builtInPromptText(PromptText::core)));
    EXPECT_FALSE(result.prompt.contains("FULL CORE"));
    EXPECT_EQ(result.metadata.intentRules, strings({"visualization", "analysis"}));
    EXPECT_TRUE(result.prompt.contains("## Request-specific rules\n"
                                       + *builtInIntentRule("visualization") + "\n- A: first\n\n"
                                       + "## Planning\nconfigured\n\n## Current date"));
}
