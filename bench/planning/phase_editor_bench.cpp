#include "bench/support/qt_benchmark_main.h"
#include "features/planning/ui/phase_editor.h"
#include "features/planning/ui/phase_editor_slot.h"
#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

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

// Re-creates the editor of a repetition of 29 sub-phases as an accepted step does, `open`
// with its sub-phase list shown, and lays it out in a scroll area as a template editor shows
// its phases.
void rebuild(benchmark::State &state, bool open)
{
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
        std::make_shared<tavrolo::kit::ThemeService>(false));
    {
        QScrollArea window;
        window.setWidgetResizable(true);
        window.resize(900, 800);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *slot = new PhaseEditorSlot(
            0,
            {.phase = repetitionOf(29), .onUpdate = [](WorkoutStepPtr) {}, .isLast = true},
            content);
        column->addWidget(slot);
        window.setWidget(content);
        window.show();
        QApplication::processEvents();
        for (auto _ : state) {
            slot->setPhase(
                std::make_shared<const WorkoutStep>(*slot->editor()->controller()->phase()), true);
            if (open)
                slot->editor()->expandSubPhases();
            column->activate();
            QApplication::processEvents();
            benchmark::DoNotOptimize(slot->editor()->height());
        }
        state.counters["widgets"] =
            static_cast<double>(slot->editor()->findChildren<QWidget *>().size());
    }
    QApplication::processEvents();
    tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
}

// The hand-over of a 30-phase repetition: a new editor starts with its sub-phases folded.
// Target 30 ms.
void BM_RebuildThirtyPhaseEditor(benchmark::State &state)
{
    rebuild(state, false);
}

BENCHMARK(BM_RebuildThirtyPhaseEditor)->Unit(benchmark::kMillisecond);

// The same with all 30 phase editors built and shown: the sub-phase list reopens when the
// focus was in it.
void BM_RebuildThirtyPhaseEditorOpen(benchmark::State &state)
{
    rebuild(state, true);
}

BENCHMARK(BM_RebuildThirtyPhaseEditorOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
