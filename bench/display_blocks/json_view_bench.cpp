// The JSON view of a 1 MB dashboard-export-like document: the text decoded, written again and
// cut into coloured pieces, and the view built, shown and painted once.
#include "bench/support/qt_benchmark_main.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/json_highlight.h"
#include "screens/common_components/display_blocks/json_highlighted_view.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using Json = nlohmann::ordered_json;

/// A compact JSON text of at least `bytes` bytes: widgets with nested settings, numbers,
/// booleans, nulls and texts.
QString documentOf(std::size_t bytes)
{
    Json widgets = Json::array();
    // Counts each widget's text plus one for the comma after it. The outer name and version are
    // not counted, so the finished text exceeds the target slightly.
    std::size_t size = 0;
    for (int i = 0; size < bytes; ++i) {
        // The index varies the values: widget 14 is a "graph" at x 2, y 1, with ratio 0.764 and
        // visible true. The quotes in the title make the text contain escapes.
        Json widget{
            {"id", QStringLiteral("w%1").arg(i).toStdString()},
            {"type", i % 2 == 0 ? "graph" : "table"},
            {"position", {{"x", i % 12}, {"y", i / 12}, {"w", 4}, {"h", 2}}},
            {"ratio", 0.75 + i * 0.001},
            {"visible", i % 3 != 0},
            {"filter", nullptr},
            {"metrics", Json::array({"training.duration", "sleep.deep_sleep_duration"})},
            {"title", QStringLiteral("Threshold intervals \"Z4\" #%1").arg(i).toStdString()}};
        size += widget.dump().size() + 1;
        widgets.push_back(std::move(widget));
    }
    const Json document{{"name", "Season overview"}, {"version", 3}, {"widgets", widgets}};
    return QString::fromStdString(document.dump());
}

// Built on the first call and kept for the life of the process, so the benchmarks share one
// document of at least 1,048,576 bytes. They fetch it before their loops, which keeps building it
// out of the timings.
const QString &megabyteDocument()
{
    static const QString document = documentOf(1 << 20);
    return document;
}

void BM_JsonDisplayTextOfAMegabyte(benchmark::State &state)
{
    const QString &document = megabyteDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrolo::display_blocks::jsonDisplayText(document));
}

BENCHMARK(BM_JsonDisplayTextOfAMegabyte)->Unit(benchmark::kMillisecond);

// The display text is prepared before the loop, so only cutting it into spans is timed.
void BM_JsonSpansOfAMegabyte(benchmark::State &state)
{
    const QString shown = tavrolo::display_blocks::jsonDisplayText(megabyteDocument());
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrolo::display_blocks::jsonHighlightSpans(shown));
    state.counters["shown_bytes"] = double(shown.size());
}

BENCHMARK(BM_JsonSpansOfAMegabyte)->Unit(benchmark::kMillisecond);

// Times building, showing and painting together. The theme service is registered before the first
// view is made and removed once the last is gone.
void BM_JsonViewOfAMegabyteShownAndPainted(benchmark::State &state)
{
    auto theme = std::make_shared<tavrolo::kit::ThemeService>(false);
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(theme);
    const QString &document = megabyteDocument();
    for (auto _ : state) {
        // Held by pointer so that the view can be destroyed while the timer is paused.
        auto view = std::make_unique<tavrolo::display_blocks::JsonHighlightedView>(document, 400);
        view->resize(800, 400);
        view->show();
        // grab() renders the widget into a pixmap at once, so painting is part of the round
        // without waiting for the event loop to deliver a paint event.
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    // QString counts UTF-16 units, which equals bytes here because the document is plain ASCII.
    state.counters["input_bytes"] = double(document.size());
    tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
}

BENCHMARK(BM_JsonViewOfAMegabyteShownAndPainted)->Unit(benchmark::kMillisecond);

} // namespace

// Widgets need a QApplication, so the type is named explicitly.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
