// A turn's system prompt with every section (23 tools, 6 skills, preferences, a widget
// attachment, sources and sport types; target: 2 ms), and the trimming of a 500-message history
// of which half must go (target: 2 ms).
#include "agent_core/context/context_trimmer.h"
#include "agent_core/local_tool_registry.h"
#include "agent_core/prompt/prompt_builder.h"
#include "agent_core/tool_aliases.h"
#include "bench/support/qt_benchmark_main.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo::agent_core;

// Prepares two separate measurements: one builds a system prompt from a fully filled request, the
// other trims a synthetic conversation to half its estimated size. Inputs are made before the
// timed loops and reused unchanged, so each iteration does the same work. Both loops also check
// their result, so a prompt that lost a section or a trim that did nothing ends as an error and
// not as a good time.
std::vector<PromptToolInfo> everyModelFacingTool()
{
    const std::vector<MCPTool> tools = filterModelFacingTools(
        LocalToolRegistry().getAllTools(), [](const MCPTool &tool) { return tool.name; });
    std::vector<PromptToolInfo> infos;
    // Required names become one text, such as "a, b"; a schema without a required list gives an
    // empty one.
    for (const MCPTool &tool : tools)
        infos.push_back(PromptToolInfo{
            tool.name,
            tool.inputSchema.required.value_or(QStringList{}).join(QStringLiteral(", "))});
    return infos;
}

std::vector<AgentSkill> sixSkills()
{
    std::vector<AgentSkill> skills;
    for (const char *name : {"fitness-progression",
                             "longitudinal-trends",
                             "multi-metric",
                             "session-analysis",
                             "sleep-analysis",
                             "daily-activity-analysis"})
        skills.push_back(AgentSkill{QString::fromLatin1(name),
                                    QStringLiteral("How to read this part of the data well"),
                                    QStringLiteral("questions about it"),
                                    QStringLiteral("1"),
                                    QStringLiteral("Body."),
                                    AgentSkillSource::system});
    return skills;
}

void buildFullPrompt(benchmark::State &state)
{
    LocalPromptBuilder::Options options;
    // The lambda owns its copy of the skills, so the provider stays valid for as long as the
    // builder keeps it. Each call returns a fresh copy, and calls made during a build are part of
    // the measured time.
    options.skillsProvider = [skills = sixSkills()]() { return std::optional(skills); };
    options.customInstructions = QStringLiteral("Use kilometres & keep answers <short>.");
    options.clock = std::make_shared<tavrolo::runtime::ManualClock>();
    LocalPromptBuilder builder(std::move(options));
    PromptRequest request;
    request.integrations = QStringList{QStringLiteral("garmin"), QStringLiteral("oura")};
    request.hasWidgetAttachment = true;
    request.contextSize = 128000;
    request.sportTypes = QStringList{QStringLiteral("running"), QStringLiteral("cycling")};
    request.tools = everyModelFacingTool();
    request.requestText = QStringLiteral(
        "Chart my weekly load, then create a training plan for the stage race and schedule it");
    // An error set before the loop keeps the loop from running, so no time is reported for a
    // different number of tools.
    if (request.tools.size() != 23)
        state.SkipWithError("the catalogue no longer has 23 model-facing tools");
    for (auto _ : state) {
        LocalPromptBuildResult result = builder.buildPrompt(request);
        benchmark::DoNotOptimize(result);
        // The 18 belongs to the request and options set above; a change to them or to the
        // builder's sections may need a new number here.
        if (result.metadata.modules.size() != 18)
            state.SkipWithError("a section is missing");
    }
}

std::vector<LLMMessage> fiveHundredMessages()
{
    std::vector<LLMMessage> history;
    // 32 characters repeated 20 times make 640 characters per text.
    const QString words = QStringLiteral("A sentence of the conversation. ").repeated(20);
    // The size is tested only between rounds of five messages, so 100 rounds give exactly 500. A
    // limit of 498 would also end at 500.
    while (history.size() < 500) {
        history.push_back(LLMMessage{LLMRole::user, words, {}, {}, {}});
        // The two calls are answered by the two tool messages that follow, matched through c1 and
        // c2. The ids repeat in every round, so they identify a call only within its own round.
        history.push_back(LLMMessage{
            LLMRole::assistant,
            QString(),
            std::vector<LLMToolCall>{
                {QStringLiteral("c1"), QStringLiteral("metric_query"), words},
                {QStringLiteral("c2"), QStringLiteral("list_metrics"), QStringLiteral("{}")}},
            {},
            {}});
        history.push_back(LLMMessage{
            LLMRole::tool, words, {}, QStringLiteral("c1"), QStringLiteral("metric_query")});
        history.push_back(LLMMessage{
            LLMRole::tool, words, {}, QStringLiteral("c2"), QStringLiteral("list_metrics")});
        history.push_back(LLMMessage{LLMRole::assistant, words, {}, {}, {}});
    }
    return history;
}

void trimFiveHundredMessages(benchmark::State &state)
{
    const std::vector<LLMMessage> history = fiveHundredMessages();
    // The budget comes from the same estimate that checks the result below, so both are in the
    // same unit. The division rounds down: 1,001 would give 500.
    const int budget = ContextTrimmer::estimateTokens(history) / 2;
    ContextTrimmer trimmer;
    for (auto _ : state) {
        std::vector<LLMMessage> kept = trimmer.trim(history, budget);
        // Both conditions matter: fewer messages could still exceed the budget, and shortened
        // texts with an unchanged count would not be the trimming meant here.
        if (kept.size() >= history.size() || ContextTrimmer::estimateTokens(kept) > budget)
            state.SkipWithError("the history was not trimmed to its budget");
        benchmark::DoNotOptimize(kept);
    }
}

BENCHMARK(buildFullPrompt)->Unit(benchmark::kMillisecond);
BENCHMARK(trimFiveHundredMessages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
