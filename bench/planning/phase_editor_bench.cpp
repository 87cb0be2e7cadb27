#include "bench/support/qt_benchmark_main.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/phase_editor.h"
#include "screens/planning/ui/phase_editor_slot.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace tavrolo::planning;

WorkoutStepPtr subPhase(int i)
{
    const bool fast = i % 2 == 0;
    return std::make_shared<const WorkoutStep>(WorkoutStep{
        .intensityClass = fast ? IntensityClass::active : IntensityClass::rest,
        .name = QStringLiteral("Phase %1").arg(i),
        .length = fast ? Length{LengthUnit::meter, 400} : Length{LengthUnit::second, 90},
        .intensityTarget =
            fast ? std::optional(IntensityTarget{IntensityUnit::pace, 225, 220, 230})
                 : std::optional(IntensityTarget{IntensityUnit::heartRate, 130, 120, 140})});
}

WorkoutStepPtr repetitionOf(int count)
{
    std::vector<WorkoutStepPtr> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(subPhase(i));
    return std::make_shared<const WorkoutStep>(
        WorkoutStep{.name = QStringLiteral("Intervals"),
                    .type = StepType::repetition,
                    .steps = std::move(steps),
                    .repeatCondition = RepeatCondition::stepCount(15)});
}

struct Window
{
    QScrollArea scroll;
    QVBoxLayout *column = nullptr;
    PhaseEditorSlot *slot = nullptr;
};

// A repetition of 29 sub-phases in a scroll area, as a template editor shows its phases.
void showRepetition(Window &window)
{
    window.scroll.setWidgetResizable(true);
    window.scroll.resize(900, 800);
    auto *content = new QWidget;
    window.column = new QVBoxLayout(content);
    window.slot = new PhaseEditorSlot(
        0, {.phase = repetitionOf(29), .onUpdate = [](WorkoutStepPtr) {}, .isLast = true}, content);
    window.column->addWidget(window.slot);
    window.scroll.setWidget(content);
    window.scroll.show();
    QApplication::processEvents();
}

// The editor handed a new step object, as an accepted step re-creates it.
void recreate(Window &window)
{
    window.slot->setPhase(
        std::make_shared<const WorkoutStep>(*window.slot->editor()->controller()->phase()), true);
}

// What the window's thread does before the event loop takes its next turn: the layout, the
// paint and the deletion of the old editor that the rebuild posted.
void finishTurn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether the new editor has all 29 sub-phase editors and the replaced ones are all gone.
bool rebuildDone(const Window &window)
{
    return window.slot->editor()->findChildren<PhaseEditor *>().size() == 29
           && window.slot->findChildren<PhaseEditor *>().size() == 30;
}

void withTheme(const std::function<void()> &run)
{
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
        std::make_shared<tavrolo::kit::ThemeService>(false));
    run();
    QApplication::processEvents();
    tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
}

// The hand-over of a 30-phase repetition: a new editor starts with its sub-phases folded.
// Target 30 ms.
void BM_RebuildThirtyPhaseEditor(benchmark::State &state)
{
    withTheme([&state] {
        Window window;
        showRepetition(window);
        for (auto _ : state) {
            recreate(window);
            window.column->activate();
            QApplication::processEvents();
            benchmark::DoNotOptimize(window.slot->editor()->height());
        }
        state.counters["widgets"] =
            static_cast<double>(window.slot->editor()->findChildren<QWidget *>().size());
    });
}

BENCHMARK(BM_RebuildThirtyPhaseEditor)->Unit(benchmark::kMillisecond);

// The same with the sub-phase list reopened and all 29 sub-phase editors built and shown: the
// first one (or, with the focus in the list, the focused one) in the first turn of the event
// loop, the rest in the turns after it, while the replaced editor is taken down. Reported: the
// first turn's time on the window's thread (target 30 ms), the mean and the longest later turn,
// and the time until every editor is built, laid out and painted and the replaced one is gone.
void rebuildOpen(benchmark::State &state, bool focusInLast)
{
    withTheme([&state, focusInLast] {
        Window window;
        showRepetition(window);
        QApplication::setActiveWindow(&window.scroll);
        window.slot->editor()->expandSubPhases();
        while (!rebuildDone(window))
            QCoreApplication::processEvents();
        double longestLater = 0;
        double later = 0;
        double total = 0;
        double turns = 0;
        for (auto _ : state) {
            if (focusInLast) {
                // The name of the last sub-phase, as when the user typed there.
                auto *last =
                    window.slot->editor()->findChild<QWidget *>(QStringLiteral("subphase_0_28"));
                last->findChild<QWidget *>(QStringLiteral("phaseNameEditor"))
                    ->setFocus(Qt::OtherFocusReason);
            }
            QElapsedTimer clock;
            clock.start();
            recreate(window);
            if (!focusInLast)
                window.slot->editor()->expandSubPhases();
            finishTurn();
            const qint64 firstTurn = clock.nsecsElapsed();
            while (!rebuildDone(window)) {
                const qint64 start = clock.nsecsElapsed();
                QCoreApplication::processEvents();
                finishTurn();
                const double turn = static_cast<double>(clock.nsecsElapsed() - start) / 1e6;
                longestLater = std::max(longestLater, turn);
                later += turn;
                ++turns;
            }
            total += static_cast<double>(clock.nsecsElapsed()) / 1e6;
            state.SetIterationTime(static_cast<double>(firstTurn) / 1e9);
        }
        const auto runs = static_cast<double>(state.iterations());
        state.counters["allTurnsMs"] = total / runs;
        state.counters["laterTurnMs"] = turns > 0 ? later / turns : 0;
        state.counters["longestLaterTurnMs"] = longestLater;
        state.counters["laterTurns"] = turns / runs;
        state.counters["widgets"] =
            static_cast<double>(window.slot->editor()->findChildren<QWidget *>().size());
    });
}

void BM_RebuildThirtyPhaseEditorOpen(benchmark::State &state)
{
    rebuildOpen(state, false);
}

BENCHMARK(BM_RebuildThirtyPhaseEditorOpen)->Unit(benchmark::kMillisecond)->UseManualTime();

// The list reopened for the focus in its last sub-phase.
void BM_RebuildThirtyPhaseEditorFocusInLast(benchmark::State &state)
{
    rebuildOpen(state, true);
}

BENCHMARK(BM_RebuildThirtyPhaseEditorFocusInLast)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
