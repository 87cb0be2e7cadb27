// The Markdown body at its busiest: segmenting a long text full of formulas, and an assistant's
// answer growing chunk by chunk while it streams in.
#include "ui_kit/content_widgets/markdown_segments.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo::content_widgets;

/// About 100 KB of paragraphs with 500 inline and block formulas and a table now and then.
QString longText()
{
    QString text;
    // The size is checked before a round is added, so the text ends somewhat above 100,000
    // characters, by less than one round.
    for (int index = 0; text.size() < 100'000; ++index) {
        text +=
            QStringLiteral("Interval %1 held $P_{%1} = \\frac{W}{t}$ at a steady cadence, "
                           "with $v_{%1}$ heart rate drifting slowly over the whole block of work "
                           "and the pace a touch faster than planned for the day.\n\n")
                .arg(index);
        // Rounds 0, 10, 20 and so on add a block formula and a table.
        if (index % 10 == 0)
            text +=
                QStringLiteral("$$\\sum_{i=1}^{n} x_i^2$$\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n");
        // An unbroken 70-letter word forms a paragraph without any formula between the others.
        text += QString(70, QLatin1Char('w')) + QStringLiteral("\n\n");
    }
    return text;
}

void BM_SegmentHundredKilobytes(benchmark::State &state)
{
    const QString text = longText();
    qsizetype formulas = 0;
    // Counted on a separate split ahead of the loop, so the counting does not affect the time;
    // each matching segment adds 1.
    for (const MarkdownSegment &segment : splitIntoSegments(text))
        formulas +=
            segment.kind == SegmentKind::InlineMath || segment.kind == SegmentKind::BlockMath;
    for (auto _ : state)
        benchmark::DoNotOptimize(splitIntoSegments(text));
    state.counters["formulas"] = static_cast<double>(formulas);
    state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_SegmentHundredKilobytes)->Unit(benchmark::kMillisecond);

void BM_AppendStreamedChunk(benchmark::State &state)
{
    QString answer;
    // Thirty steps with limits from 140 to 169; step 3 reads "HR < 143".
    for (int index = 0; index < 30; ++index)
        answer +=
            QStringLiteral("Step %1: keep $HR < %2$ bpm and rest when $\\frac{a}{b} > 1$.\n\n")
                .arg(index)
                .arg(140 + index);
    // The answer ends in a blank line, so the chunk opens a new paragraph and leaves the text of
    // the thirty steps unchanged.
    const QString chunk = QStringLiteral(" and then a few more words with $x_i^2$");
    TavroloMarkdownBody body(
        answer, createTavroloMarkdownStyleSheet(tavrolo::kit::tavroloThemeLight()), {});
    body.resize(600, body.heightForWidth(600));
    qsizetype kept = 0;
    for (auto _ : state) {
        // The body goes back to the text without the chunk, untimed. Without this reset, later
        // iterations would set the text it already has.
        state.PauseTiming();
        body.setText(answer);
        // Activating the layout here finishes the reset's layout work inside the pause instead of
        // leaving it to the timed part.
        body.layout()->activate();
        state.ResumeTiming();
        // The measured update covers the new text, the height it needs at a width of 600 and the
        // layout.
        body.setText(answer + chunk);
        body.resize(600, body.heightForWidth(600));
        body.layout()->activate();
        kept = body.keptSegments();
    }
    // Both counters describe the body after the last append, so they show how many of its segments
    // were kept.
    state.counters["segments"] = static_cast<double>(body.segmentViews().size());
    state.counters["kept"] = static_cast<double>(kept);
}

BENCHMARK(BM_AppendStreamedChunk)->Unit(benchmark::kMillisecond);

} // namespace
