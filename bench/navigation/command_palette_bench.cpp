// The command palette: 5,000 search hits turned into commands and listed, and a palette of the
// global commands' size opened over a shown window until it is painted.
#include "bench/support/qt_benchmark_main.h"
#include "navigation/command_list_model.h"
#include "navigation/command_palette_rules.h"
#include "navigation/command_palette_view.h"
#include "navigation/search_hit_command.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using Json = nlohmann::ordered_json;
using tavrolo::navigation::CommandRef;

// Hits differ only in id and distance: hit 2 has id "s2" and distance 10236.56.
std::vector<Json> hits(int count)
{
    std::vector<Json> results;
    for (int i = 0; i < count; ++i) {
        Json hit{{"resultType", "training"},
                 {"id", "s" + std::to_string(i)},
                 {"type", "running"},
                 {"integration", "polar"},
                 {"startTime", "2025-03-04T07:08:09"},
                 {"distance", 10234.56 + i},
                 {"duration", 3599},
                 {"tags", Json::array({Json{{"color", "#E11D48"}, {"tagTypeCode", "race"}}})}};
        results.push_back(std::move(hit));
    }
    return results;
}

void BM_FiveThousandHitsIntoTheListModel(benchmark::State &state)
{
    // The hits are made once, outside the loop; only turning them into commands and listing them
    // is timed.
    const std::vector<Json> results = hits(5000);
    // One model serves all iterations, so from the second one on the new commands replace 5,000
    // that are already listed.
    tavrolo::navigation::CommandListModel model;
    for (auto _ : state) {
        std::vector<CommandRef> commands;
        // Room for all commands is taken at once, which keeps repeated growth of the vector out of
        // the measurement.
        commands.reserve(results.size());
        for (const Json &result : results)
            commands.push_back(tavrolo::navigation::commandFromSearchResult(
                result, nullptr, tavrolo::runtime::ServiceRegistry::instance()));
        model.setCommands(std::move(commands));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

BENCHMARK(BM_FiveThousandHitsIntoTheListModel)->Unit(benchmark::kMillisecond);

void BM_PaletteVisibleOverAShownWindow(benchmark::State &state)
{
    // The theme goes into the process-wide registry before the window and the palette are made.
    auto theme = std::make_shared<tavrolo::kit::ThemeService>(false);
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(theme);
    std::vector<CommandRef> commands;
    for (int i = 0; i < 30; ++i)
        commands.push_back(tavrolo::navigation::makeCommand(
            {.name = QStringLiteral("Command %1").arg(i), .icon = 0xE145}));
    QWidget window;
    window.resize(1280, 800);
    // Showing the window and handling its first events happens before the loop; otherwise the
    // first iteration would also pay for them.
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // The commands are passed as a named value and not moved, so the same 30 are there for
        // every iteration. The controller itself is then moved into the view, which owns it from
        // there on.
        auto controller = std::make_unique<tavrolo::navigation::CommandPaletteController>(
            commands,
            tavrolo::navigation::EntitySearch{},
            &window,
            tavrolo::runtime::ServiceRegistry::instance());
        auto *view = new tavrolo::navigation::CommandPaletteView(std::move(controller), false);
        (void)tavrolo::kit::OverlayHost::of(&window)->open(
            view, {.place = [](const tavrolo::kit::PlacementInput &input) {
                // The panel's place is computed from the area the host passes in, not from a size
                // fixed here.
                return tavrolo::navigation::commandPalettePanelRect(input.area);
            }});
        // grab() renders the window with its child widgets into a pixmap before it returns. The
        // painting thus falls inside the timed part without waiting for a paint event from the
        // event loop.
        benchmark::DoNotOptimize(window.grab());
        // Closing the palette and handling the events that follow are kept off the clock. Without
        // this step palettes would pile up over the window from one iteration to the next.
        state.PauseTiming();
        tavrolo::kit::OverlayHost::finish(view);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // The registry outlives this function, so the theme put there above is taken out again.
    tavrolo::runtime::ServiceRegistry::instance().deleteAll();
}

BENCHMARK(BM_PaletteVisibleOverAShownWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
