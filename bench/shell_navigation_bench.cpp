// The navigation shell: switching to a page already built, the first build of a page, and one
// resize frame of the window with the home page shown; with the home page shown, one frame of
// the sidebar's collapse animation, one resize frame of a detail window and one drag event of
// its title bar.
#include "bench/support/qt_benchmark_main.h"
#include "features/settings/settings_notifier.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/lazy_page_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/resizable_window_frame.h"
#include "navigation/root_navigator.h"
#include "navigation/window_manager_controller.h"
#include "navigation/window_title_bar.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "shell/base_navigation.h"
#include "shell/theme_controller.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

using tavrolo::runtime::ServiceRegistry;

/// A page of a dashboard's size: a grid of labelled cards.
QWidget *dashboardLikePage()
{
    // The page has no parent, so whoever calls this takes it over; the cards are its children and
    // go with it.
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // Six cards a row make eight rows: card 13 lands in row 2, column 1.
    for (int i = 0; i < 48; ++i) {
        auto *card = new QLabel(QStringLiteral("Widget %1\n72 bpm").arg(i), page);
        card->setFrameShape(QFrame::StyledPanel);
        grid->addWidget(card, i / 6, i % 6);
    }
    return page;
}

/// The theme and a navigation controller whose every page is dashboard-sized, registered.
std::shared_ptr<tavrolo::navigation::MainNavigationController> registerShellServices()
{
    // The registry is one instance for the whole process, so each fixture has to empty it again in
    // its destructor before the next benchmark registers its own services.
    auto &registry = ServiceRegistry::instance();
    registry.put(std::make_shared<tavrolo::shell::ThemeController>());
    registry.put(std::make_shared<tavrolo::kit::ThemeService>(true));
    auto navigation = std::make_shared<tavrolo::navigation::MainNavigationController>(registry);
    registry.put(navigation);
    // Every page number from 0 to 6 gets the same factory. The function itself is handed over, not
    // a finished page, so the cost of building falls where the page is first asked for.
    for (int page = 0; page < 7; ++page)
        navigation->setPageFactory(static_cast<tavrolo::navigation::Page>(page), dashboardLikePage);
    return navigation;
}

/// The shell over dashboard-sized pages, shown at 1280 × 800.
struct ShellUnderTest
{
    ShellUnderTest()
    {
        // The services have to be registered before the shell is constructed over the same
        // registry.
        navigation = registerShellServices();
        shell = std::make_unique<tavrolo::shell::BaseNavigation>(ServiceRegistry::instance());
        shell->resize(1280, 800);
        shell->show();
        // Handles the events of the first showing here, so that they do not fall into a
        // benchmark's first iteration.
        QApplication::processEvents();
    }

    ~ShellUnderTest()
    {
        // The shell goes first, while the services it was built over are still registered.
        shell.reset();
        ServiceRegistry::instance().deleteAll();
    }

    std::shared_ptr<tavrolo::navigation::MainNavigationController> navigation;
    std::unique_ptr<tavrolo::shell::BaseNavigation> shell;
};

void BM_SwitchToABuiltPage(benchmark::State &state)
{
    ShellUnderTest under;
    // Builds page 1 ahead of the loop, which then alternates between 0 and 1 and starts with the
    // switch back to 0.
    under.navigation->handleScreenChanged(1);
    QApplication::processEvents();
    int page = 0;
    for (auto _ : state) {
        under.navigation->handleScreenChanged(page);
        QApplication::processEvents();
        // repaint paints at once, so the painting is inside the measured time and not left to a
        // later turn of the loop.
        under.shell->repaint();
        page = 1 - page;
    }
}

BENCHMARK(BM_SwitchToABuiltPage)->Unit(benchmark::kMillisecond);

void BM_FirstBuildOfAPage(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A page is built for the first time only once per shell, so each iteration needs a new
        // one; making and destroying it is not timed.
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
    // Visits the other six pages so that they are built too, then returns to the home page; the
    // resize is measured with the full set of pages in place.
    for (int page = 1; page < 7; ++page)
        under.navigation->handleScreenChanged(page);
    under.navigation->handleScreenChanged(0);
    QApplication::processEvents();
    // Runs on across iterations: the first ends at a width of 1103, the second at 1107, and after
    // 1199 the widths start again at 1100. Each iteration therefore ends at another size than the
    // one before, and no resize is empty.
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

/// The shell under its root navigator at 1280 × 800 on the home page, with one detail window of
/// a dashboard's size open over it.
struct ShellWithWindow
{
    ShellWithWindow()
    {
        navigation = registerShellServices();
        auto &registry = ServiceRegistry::instance();
        // Not deleted by this struct: the shell is handed to the root navigator, which the struct
        // owns.
        auto *shell = new tavrolo::shell::BaseNavigation(registry);
        root = std::make_unique<tavrolo::navigation::RootNavigator>(shell, true);
        root->resize(1280, 800);
        root->show();
        QApplication::processEvents();
        sidebar = shell->sidebar();
        // registerShellServices does not register this controller, so it is looked up only after
        // the shell and its navigator exist.
        windows = registry.find<tavrolo::navigation::TavroloWindowManagerController>();
        windows->openInDetailView(dashboardLikePage(), QStringLiteral("Week"));
        // Gives the new window a few turns of the loop before its frame widget is searched for.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Exactly one window was opened, so the front one is it. Its id also forms the object name
        // of the frame.
        id = windows->windows()().front().id;
        frame = root->findChild<tavrolo::navigation::ResizableWindowFrame *>(
            QStringLiteral("window_") + id);
    }

    ~ShellWithWindow()
    {
        // The widgets go before the services. `sidebar` and `frame` point into this tree and must
        // not be used afterwards.
        root.reset();
        ServiceRegistry::instance().deleteAll();
    }

    std::shared_ptr<tavrolo::navigation::MainNavigationController> navigation;
    std::unique_ptr<tavrolo::navigation::RootNavigator> root;
    // Not owned, and null if the shell has no sidebar; the benchmark checks it before use. The
    // same holds for `frame` when the lookup by name finds nothing.
    tavrolo::navigation::DesktopSidebarNavigation *sidebar = nullptr;
    std::shared_ptr<tavrolo::navigation::TavroloWindowManagerController> windows;
    QString id;
    tavrolo::navigation::ResizableWindowFrame *frame = nullptr;
};

void BM_SidebarAnimationFrameWithTheHomeDashboards(benchmark::State &state)
{
    ShellWithWindow under;
    if (!under.sidebar) {
        state.SkipWithError("no sidebar");
        return;
    }
    // The 280-ms run in 60-Hz frames, there and back.
    constexpr int frames = 17;
    int step = 0;
    for (auto _ : state) {
        // One cycle is 34 steps: step 0 gives 1.0, step 16 about 0.06, step 17 gives 0, step 33
        // about 0.94, and step 34 is 1.0 again.
        const int at = step++ % (2 * frames);
        const double v = at < frames ? 1.0 - static_cast<double>(at) / frames
                                     : static_cast<double>(at - frames) / frames;
        // The value is set directly and no animation is started, so each iteration is exactly one
        // frame and does not depend on a timer.
        under.sidebar->controller().setValue(v);
        QApplication::processEvents();
        under.root->repaint();
    }
}

BENCHMARK(BM_SidebarAnimationFrameWithTheHomeDashboards)->Unit(benchmark::kMillisecond);

void BM_DetailWindowResizeFrame(benchmark::State &state)
{
    ShellWithWindow under;
    if (!under.frame) {
        state.SkipWithError("no window");
        return;
    }
    // Each size is computed from this first rectangle and not from the previous one, so the window
    // does not shrink further with every cycle.
    const QRectF start = *under.windows->getDetailViewPositionById(under.id);
    int step = 0;
    for (auto _ : state) {
        // The width shrinks by 0 to 117 px in steps of 3 and the height by half as much; step 39
        // takes off 117 and 58.5, and step 40 is back at the full size.
        const double grow = (step++ % 40) * 3.0;
        under.windows->updateDetailViewPositionById(under.id,
                                                    start.adjusted(0, 0, -grow, -grow / 2));
        QApplication::processEvents();
        under.root->repaint();
    }
}

BENCHMARK(BM_DetailWindowResizeFrame)->Unit(benchmark::kMillisecond);

void BM_DetailWindowDragEvent(benchmark::State &state)
{
    ShellWithWindow under;
    if (!under.frame) {
        state.SkipWithError("no window");
        return;
    }
    QWidget *bar = under.frame->titleBar();
    const QPointF grip(bar->width() / 3.0, bar->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress,
                      grip,
                      bar->mapToGlobal(grip),
                      Qt::LeftButton,
                      Qt::LeftButton,
                      Qt::NoModifier);
    // The press comes before the loop, so that the moves reach a title bar that has seen the
    // button go down.
    QApplication::sendEvent(bar, &press);
    // A fixed point on the screen. The bar travels with its window, so the moves are laid out from
    // here and not from the bar's current place.
    const QPointF origin = bar->mapToGlobal(grip);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, 3 px between two events, as a pointer moves.
        const int phase = step++ % 20;
        // Phase 9 gives 27 px, phase 10 the farthest point at 30 and phase 19 gives 3, so the
        // pointer is back at the origin every 20 events; the vertical way is a third of that.
        const double dx = 3.0 * (phase < 10 ? phase : 20 - phase);
        const QPointF global = origin + QPointF(dx, dx / 3.0);
        // The local position is mapped anew for each event, as the bar may have moved since the
        // last one. A move names no button of its own; the held left button is in the button
        // state.
        QMouseEvent move(QEvent::MouseMove,
                         bar->mapFromGlobal(global),
                         global,
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the time covers its handling and not
        // a wait in the queue.
        QApplication::sendEvent(bar, &move);
        state.PauseTiming();
        // The frame that follows is painted outside the event.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DetailWindowDragEvent)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The benchmarks create widgets, which need a QApplication.
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
