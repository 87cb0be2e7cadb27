#include "bench/support/qt_benchmark_main.h"
#include "features/planning/ui/phase_editor.h"
#include "features/planning/ui/phase_editor_slot.h"
#include "runtime/service_registry.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QApplication>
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

// An accepted step re-creates its phase editor whole: here a repetition of 29 sub-phases, all
// shown, so 30 phase editors are built, laid out and the old ones deleted. Target 30 ms.
void BM_RebuildThirtyPhaseEditor(benchmark::State &state)
{
    tavrolo::runtime::ServiceRegistry::instance().put<tavrolo::kit::ThemeService>(
        std::make_shared<tavrolo::kit::ThemeService>(false));
    {
        QWidget window;
        window.resize(900, 800);
        auto *column = new QVBoxLayout(&window);
        auto *slot = new PhaseEditorSlot(
            0,
            {.phase = repetitionOf(29), .onUpdate = [](WorkoutStepPtr) {}, .isLast = true},
            &window);
        column->addWidget(slot);
        window.show();
        QApplication::processEvents();
        for (auto _ : state) {
            slot->setPhase(
                std::make_shared<const WorkoutStep>(*slot->editor()->controller()->phase()), true);
            slot->editor()->expandSubPhases();
            window.layout()->activate();
            QApplication::processEvents();
            benchmark::DoNotOptimize(slot->editor()->height());
        }
    }
    QApplication::processEvents();
    tavrolo::runtime::ServiceRegistry::instance().remove<tavrolo::kit::ThemeService>();
}

BENCHMARK(BM_RebuildThirtyPhaseEditor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
