// The theme switch: palette, style sheet and font rebuilt and applied to a shown page of
// buttons.
#include "bench/support/qt_benchmark_main.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_style.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildPaletteAndStyleSheet(benchmark::State &state)
{
    // The first round is light and each later one flips, so a round never gets the same tokens as
    // the one before it.
    bool dark = false;
    for (auto _ : state) {
        const auto tokens = tavrolo::kit::ThemeTokens::forBrightness(
            dark ? tavrolo::kit::Brightness::Dark : tavrolo::kit::Brightness::Light);
        benchmark::DoNotOptimize(tavrolo::kit::buildPalette(tokens));
        benchmark::DoNotOptimize(tavrolo::kit::buildStyleSheet(tokens));
        dark = !dark;
    }
}

BENCHMARK(BM_BuildPaletteAndStyleSheet)->Unit(benchmark::kMillisecond);

void BM_ThemeSwitchOnAShownPage(benchmark::State &state)
{
    auto service = std::make_shared<tavrolo::kit::ThemeService>(false);
    // The service is registered before the widgets are created, so it can be found from their
    // construction on.
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(service);
    QWidget page;
    // The layout belongs to the page, and adding a widget to it makes the page its parent. The
    // page therefore deletes all 80 buttons when it goes out of scope.
    auto *layout = new QVBoxLayout(&page);
    for (int i = 0; i < 40; ++i) {
        layout->addWidget(new tavrolo::kit::TavroloButton(QStringLiteral("Button %1").arg(i),
                                                          {.onPressed = [] {}}));
        layout->addWidget(new tavrolo::kit::TavroloIconButton(
            tavrolo::kit::icons::plus, tavrolo::kit::IconButtonFrame::Bordered, {}));
    }
    // Showing the page and handling its events here keeps the first layout and paint out of the
    // timed rounds.
    page.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // Toggling from the current state makes every round a real switch. The events are handled
        // inside the loop so that the updates posted by the switch are timed as well.
        service->setDarkMode(!service->isDarkMode());
        QApplication::processEvents();
    }
    // The local pointer was declared before the page, so it keeps the service alive until the page
    // is destroyed, even though the registry drops it here.
    tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
}

BENCHMARK(BM_ThemeSwitchOnAShownPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
