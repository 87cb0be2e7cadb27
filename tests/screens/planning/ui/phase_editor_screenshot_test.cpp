/*
 * Draws a whole sample template, one PhaseEditorSlot per phase in a column, and saves the light
 * and dark pictures side by side as one image. The sample mixes length units and target kinds so
 * that one picture shows many of the editor's input forms.
 */
#include "phase_steps.h"
#include "screens/planning/ui/phase_editor.h"
#include "screens/planning/ui/phase_editor_slot.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/window_shots.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::planning {
namespace {

using testing::repetition;
using testing::step;
using testing::timed;

// Returns warm-up, intervals and cool-down, with the two interval steps nested inside the second.
// Together they cover zone, pace, heart-rate and percent targets, and lengths in seconds, metres
// and kilometres.
std::vector<WorkoutStepPtr> sampleTemplate()
{
    auto fast =
        step({.intensityClass = IntensityClass::active,
              .name = QStringLiteral("Fast 400"),
              .length = {LengthUnit::meter, 400},
              .intensityTarget = IntensityTarget{IntensityUnit::pace, 225.0, 220.0, 230.0}});
    auto easy = step({.intensityClass = IntensityClass::rest,
                      .name = QStringLiteral("Jog"),
                      .length = {LengthUnit::second, 90}});
    // Copied so that the name and target are set on a step this function owns; the copy goes on
    // sharing the two nested steps.
    auto intervals = std::make_shared<WorkoutStep>(*repetition({fast, easy}));
    intervals->name = QStringLiteral("6 x 400 m");
    intervals->intensityTarget = IntensityTarget{IntensityUnit::heartRate, 157.5, 150.0, 165.0};
    return {step({.intensityClass = IntensityClass::warmUp,
                  .name = QStringLiteral("Warm up"),
                  .length = {LengthUnit::second, 600},
                  .intensityTarget = IntensityTarget{IntensityUnit::heartRateZone, 0, 100, 130}}),
            intervals,
            step({.intensityClass = IntensityClass::coolDown,
                  .name = QStringLiteral("Cool down"),
                  .length = {LengthUnit::kilometer, 2},
                  .intensityTarget =
                      IntensityTarget{IntensityUnit::percentOfThresholdHr, 70, 112, 126}})};
}

class PhaseEditorScreenshotTest : public tavrolo::testing::ThemedTest
{};

TEST_F(PhaseEditorScreenshotTest, ATemplatesPhasesWithANestedRepetitionLightAndDark)
{
    const auto shots =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(860, 1560), [](QWidget &window) {
            auto *column = new QVBoxLayout(&window);
            column->setContentsMargins(16, 16, 16, 16);
            const auto phases = sampleTemplate();
            for (std::size_t i = 0; i < phases.size(); ++i) {
                // The callbacks do nothing because no input is sent while the pictures are taken.
                auto *slot = new PhaseEditorSlot(static_cast<int>(i),
                                                 {.phase = phases[i],
                                                  .onUpdate = [](WorkoutStepPtr) {},
                                                  .onDelete = [] {},
                                                  .onAddSubPhase = [] {},
                                                  .isLast = i + 1 == phases.size()},
                                                 &window);
                column->addWidget(slot);
                // Sub-phases are hidden until expanded, so without this the nested steps would be
                // missing from the picture.
                slot->editor()->expandSubPhases();
            }
            // Takes up the spare height, so the phases keep their natural size at the top.
            column->addStretch(1);
        });
    // The only expectation here is that a result comes back from saving; no pixels are compared.
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("phase_editor.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::planning
