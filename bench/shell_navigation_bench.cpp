// The navigation shell: switching to a page already built, the first build of a page, and one
// resize frame of the window with the home page shown.
#include "bench/support/qt_benchmark_main.h"
#include "features/settings/settings_notifier.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "shell/base_navigation.h"
#include "shell/lazy_page_stack.h"
#include "shell/navigation/main_navigation_controller.h"
#include "shell/theme_controller.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

using tavrolo::runtime::ServiceRegistry;

/// A page of a dashboard's size: a grid of labelled cards.
QWidget *dashboardLikePage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < 48; ++i) {
        auto *card = new QLabel(QStringLiteral("Widget %1\n72 bpm").arg(i), page);
        card->setFrameShape(QFrame::StyledPanel);
        grid->addWidget(card, i / 6, i % 6);
    }
    return page;
}

/// The shell over dashboard-sized pages, shown at 1280 × 800.
struct ShellUnderTest
{
    ShellUnderTest()
    {
        auto &registry = ServiceRegistry::instance();
        registry.put(std::make_shared<tavrolo::shell::ThemeController>());
        registry.put(std::make_shared<tavrolo::kit::ThemeService>(true));
        navigation = std::make_shared<tavrolo::navigation::MainNavigationController>();
        registry.put(navigation);
        for (int page = 0; page < 7; ++page)
            navigation->setPageFactory(static_cast<tavrolo::navigation::Page>(page),
                                       dashboardLikePage);
        shell = std::make_unique<tavrolo::shell::BaseNavigation>();
        shell->resize(1280, 800);
        shell->show();
        QApplication::processEvents();
    }

    ~ShellUnderTest()
    {
        shell.reset();
        ServiceRegistry::instance().deleteAll();
    }

    std::shared_ptr<tavrolo::navigation::MainNavigationController> navigation;
    std::unique_ptr<tavrolo::shell::BaseNavigation> shell;
};

void BM_SwitchToABuiltPage(benchmark::State &state)
{
    ShellUnderTest under;
    under.navigation->handleScreenChanged(1);
    QApplication::processEvents();
    int page = 0;
    for (auto _ : state) {
        under.navigation->handleScreenChanged(page);
        QApplication::processEvents();
        under.shell->repaint();
        page = 1 - page;
    }
}

BENCHMARK(BM_SwitchToABuiltPage)->Unit(benchmark::kMillisecond);

void BM_FirstBuildOfAPage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto under = std::make_unique<ShellUnderTest>();
        state.ResumeTiming();
        under->navigation->handleScreenChanged(3);
        QApplication::processEvents();
        under->shell->repaint();
        state.PauseTiming();
        under.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstBuildOfAPage)->Unit(benchmark::kMillisecond);

void BM_ResizeFrameWithTheHomeDashboards(benchmark::State &state)
{
    ShellUnderTest under;
    for (int page = 1; page < 7; ++page)
        under.navigation->handleScreenChanged(page);
    under.navigation->handleScreenChanged(0);
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Several size changes within one frame: the pages lay out once, at the last size.
        for (int i = 0; i < 4; ++i)
            under.shell->resize(1100 + (step++ % 100), 800);
        QApplication::processEvents();
        under.shell->repaint();
    }
}

BENCHMARK(BM_ResizeFrameWithTheHomeDashboards)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
