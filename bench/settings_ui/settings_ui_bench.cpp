// The settings' roads in the application's own composition (its start-up's services, stores
// and notifiers over a new application folder): the first opening of the settings dialog, to
// the General page laid out and painted, and the first switch to "Custom Metrics". Each
// iteration opens the settings in a new window, with the pages' controllers not yet
// registered, as the first opening after a start finds them; each is timed until the first
// frame of what it shows is painted. Targets: 150 ms and 200 ms. The opening until the athlete
// form (built one turn after the first frame) has shown too is timed beside them.
#include "bench/support/app_composition.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/settings_base_page.h"
#include "screens/settings/ui/settings_metrics_page_controller.h"
#include "screens/settings/ui/settings_tags_page_controller.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using tavrolo::settings_ui::SettingsBasePage;

class Composition final
{
public:
    Composition()
    {
        tavrolo::config::setTavroloAppDirectoryOverride(m_folder.path());
        m_app = std::make_unique<tavrolo::bench::AppComposition>();
        m_app->registry().put(m_theme);
    }

    ~Composition()
    {
        m_app.reset();
        tavrolo::config::setTavroloAppDirectoryOverride({});
    }

    Composition(const Composition &) = delete;
    Composition &operator=(const Composition &) = delete;

    [[nodiscard]] tavrolo::runtime::ServiceRegistry &registry() const { return m_app->registry(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<tavrolo::bench::AppComposition> m_app;
    std::shared_ptr<tavrolo::kit::ThemeService> m_theme =
        std::make_shared<tavrolo::kit::ThemeService>(false);
};

std::unique_ptr<Composition> &compositionSlot()
{
    static std::unique_ptr<Composition> composition;
    if (!composition)
        composition = std::make_unique<Composition>();
    return composition;
}

// As before the first opening after a start: the pages' controllers not registered.
void forgetControllers(tavrolo::runtime::ServiceRegistry &registry)
{
    registry.remove<tavrolo::settings_ui::SettingsTagsPageController>();
    registry.remove<tavrolo::settings_ui::SettingsMetricsPageController>();
}

SettingsBasePage *shownSettings(QWidget &window)
{
    for (auto *page : window.findChildren<SettingsBasePage *>()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

// Sees the first frame of the settings painted.
class FirstFrame final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Runs the loop until the page's next frame is painted; false when none came.
bool untilPainted(QWidget &page)
{
    FirstFrame frame;
    page.installEventFilter(&frame);
    for (int turn = 0; turn < 1000 && !frame.painted; ++turn)
        QCoreApplication::processEvents();
    page.removeEventFilter(&frame);
    return frame.painted;
}

// A new window of the desktop's size, shown, with the pages' controllers forgotten.
std::unique_ptr<QWidget> newWindow(tavrolo::runtime::ServiceRegistry &registry)
{
    forgetControllers(registry);
    auto window = std::make_unique<QWidget>();
    window->resize(1440, 900);
    window->show();
    return window;
}

// Closes what the settings left open over the window, then the window.
void closeWindow(std::unique_ptr<QWidget> &window)
{
    tavrolo::kit::OverlayHost::of(window.get())->dismissAll();
    window.reset();
    QCoreApplication::processEvents();
}

// Opens the settings and runs the loop until their first frame is painted, then, with
// `block`, until the widget named so is shown too.
SettingsBasePage *openAndSettle(QWidget &window, const QString &block = {})
{
    tavrolo::runtime::fireAndForget(tavrolo::settings_ui::showSettingsNavigation(&window),
                                    QStringLiteral("settings"));
    SettingsBasePage *page = shownSettings(window);
    if (!page)
        return nullptr;
    const bool painted = untilPainted(*page);
    for (int turn = 0; turn < 1000 && !block.isEmpty(); ++turn) {
        const auto *shown = page->findChild<QWidget *>(block);
        if (shown && shown->isVisible())
            break;
        QCoreApplication::processEvents();
    }
    return painted ? page : nullptr;
}

// Each iteration opens the settings in a new window and is timed until their first frame, or
// with `block` until that widget is shown as well.
void timeFirstOpening(benchmark::State &state, const QString &block)
{
    auto &registry = compositionSlot()->registry();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = newWindow(registry);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        SettingsBasePage *page = openAndSettle(*window, block);
        state.PauseTiming();
        if (!page || (!block.isEmpty() && !page->findChild<QWidget *>(block))) {
            state.SkipWithError("the settings did not show");
            break;
        }
        closeWindow(window);
        state.ResumeTiming();
    }
}

void BM_FirstOpeningOfTheSettingsDialog(benchmark::State &state)
{
    timeFirstOpening(state, {});
}

BENCHMARK(BM_FirstOpeningOfTheSettingsDialog)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same opening until the athlete form, built after the first frame, is shown as well.
void BM_FirstOpeningUntilTheAthleteForm(benchmark::State &state)
{
    timeFirstOpening(state, QStringLiteral("athlete-settings-view"));
}

BENCHMARK(BM_FirstOpeningUntilTheAthleteForm)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstSwitchToCustomMetrics(benchmark::State &state)
{
    auto &registry = compositionSlot()->registry();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = newWindow(registry);
        SettingsBasePage *page = openAndSettle(*window);
        if (!page) {
            state.SkipWithError("the settings did not open");
            break;
        }
        int metrics = -1;
        for (int i = 0; i < static_cast<int>(page->destinations().size()); ++i)
            if (page->destinations()[static_cast<std::size_t>(i)].title == "Custom Metrics")
                metrics = i;
        state.ResumeTiming();
        page->select(metrics);
        // Until the switched page's first frame is painted.
        page->update();
        untilPainted(*page);
        state.PauseTiming();
        if (!page->pageAt(metrics) || !page->pageAt(metrics)->isVisible()) {
            state.SkipWithError("Custom Metrics did not show");
            break;
        }
        closeWindow(window);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstSwitchToCustomMetrics)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(
        argc, argv, [] { compositionSlot().reset(); });
}
