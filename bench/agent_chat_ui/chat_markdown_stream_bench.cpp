// An assistant's answer streaming into the chat: 20,000 characters in 4,000 deltas through the
// streaming block (targets: at most 1.5 s of GUI time for the stream, 8 ms for one relayout of
// the whole answer at 700 px).
#include "bench/support/qt_benchmark_main.h"
#include "runtime/clock.h"
#include "screens/agent_chat/ui/streaming_text_block.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QApplication>
#include <QLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo;
using namespace std::chrono_literals;

constexpr int answerLength = 20'000;
constexpr int deltaCount = 4'000;

/// Paragraphs with emphasis, lists and an inline formula now and then.
QString answer()
{
    QString text;
    for (int index = 0; text.size() < answerLength; ++index) {
        text += QStringLiteral("Week %1 held a **steady** build with $TSS_{%1}$ near plan; ")
                    .arg(index);
        text += QStringLiteral("the long run stayed *easy* and the tempo day felt strong.\n\n");
        if (index % 6 == 0)
            text += QStringLiteral("- rest on Monday\n- strides on Thursday\n\n");
    }
    return text.left(answerLength);
}

content_widgets::TavroloMarkdownStyleSheet sheet()
{
    return content_widgets::createTavroloMarkdownStyleSheet(kit::tavroloThemeLight());
}

void BM_StreamTwentyThousandCharactersInFourThousandDeltas(benchmark::State &state)
{
    const QString text = answer();
    const qsizetype step = text.size() / deltaCount;
    auto clock = std::make_shared<runtime::ManualClock>();
    runtime::Clock::setShared(clock);
    int relayouts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto block = std::make_unique<agent_chat::StreamingTextBlock>(QString(), true, sheet());
        block->resize(700, 200);
        state.ResumeTiming();
        // A delta every 5 ms of stream time: the block lays out once per 33 ms of it.
        for (int delta = 1; delta <= deltaCount; ++delta) {
            block->sync(text.left(step * delta), true);
            clock->advance(5ms);
            block->layout()->activate();
        }
        block->sync(text, false);
        block->layout()->activate();
        relayouts = block->relayoutCount();
        state.PauseTiming();
        block.reset();
        state.ResumeTiming();
    }
    runtime::Clock::setShared(nullptr);
    state.counters["relayouts"] = relayouts;
}

BENCHMARK(BM_StreamTwentyThousandCharactersInFourThousandDeltas)->Unit(benchmark::kMillisecond);

void BM_RelayoutTwentyThousandCharactersAt700(benchmark::State &state)
{
    const QString text = answer();
    content_widgets::TavroloMarkdownBody body(text, sheet(), {.keepLineBreaks = false});
    int width = 700;
    for (auto _ : state) {
        // Alternate one pixel so every round lays the whole answer out again.
        width = width == 700 ? 699 : 700;
        body.resize(width, body.heightForWidth(width));
        body.layout()->activate();
    }
}

BENCHMARK(BM_RelayoutTwentyThousandCharactersAt700)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
