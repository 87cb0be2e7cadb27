// Cutting a long assistant answer into Markdown blocks and embeds, as every build of a
// streamed message does: 100 KB of Markdown holding 20 embeds of all kinds. Target: at most
// 2 ms per cut.
#include "features/agent_chat/embed_cutter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo::agent_chat;

// Builds a Markdown answer of about 100 KB and times how long cutting it into pieces takes. The
// text is made once before the timed loop, so an iteration covers the cut alone. The pieces and
// chars counters show what was cut, so a change in the input or in the cutting can be told from a
// change in speed.
QString longAnswer()
{
    const QString paragraph = QStringLiteral(
        "Your **training load** rose this week; the long run on Sunday {was} the largest "
        "share, and recovery between intervals looked steady.\n\n");
    const QStringList embeds{
        QStringLiteral("@@widget[load_%1] {\"title\":\"Load {%1}\",\"kind\":\"visualization\","
                       "\"data\":{\"type\":\"metricsQuery\",\"metrics\":[{\"key\":\"a\"}]},"
                       "\"presentation\":{\"view\":\"chart\"}}}\n\n"),
        QStringLiteral("@@question[What about week %1?] {\"display\":\"Week %1\","
                       "\"prompt\":\"Compare week %1\"}\n\n"),
        QStringLiteral("@@sleep[2024-02-%1|oura]\n\n"),
        QStringLiteral("@@training_session[session_%1]\n\n"),
    };
    QString text;
    const int embedCount = 20;
    const qsizetype target = 100 * 1024;
    // 20 embeds leave 21 stretches of prose: 102,400 / 21 gives at least 4,876 characters before
    // each embed.
    const qsizetype gap = target / (embedCount + 1);
    for (int i = 0; i < embedCount; ++i) {
        const qsizetype until = text.size() + gap;
        while (text.size() < until)
            text += paragraph;
        // The four templates take turns. Numbers run from 10 to 29, so they keep two digits, and
        // the sleep embeds get real dates, from 2024-02-12 to 2024-02-28.
        text += embeds[i % embeds.size()].arg(10 + i);
    }
    while (text.size() < target)
        text += paragraph;
    return text;
}

void cutLongAnswer(benchmark::State &state)
{
    const QString text = longAnswer();
    std::size_t pieces = 0;
    for (auto _ : state) {
        const auto cut = cutEmbeddedContent(text);
        pieces = cut.size();
        benchmark::DoNotOptimize(cut.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["chars"] = static_cast<double>(text.size());
}

} // namespace

BENCHMARK(cutLongAnswer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
