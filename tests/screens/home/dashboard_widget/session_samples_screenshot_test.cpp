/*
 * Draws the session samples widget from made-up runs, without a database, and checks that changing
 * the variable does not load again. threeRuns() computes the data, and fixtureLoad() hands it over
 * through the loader argument of the content, so the registry can stay empty. One test grabs the
 * chip and the stacked form together in both themes; the other clicks a chip and counts the
 * loader's calls.
 */
#include "runtime/service_registry.h"
#include "screens/home/dashboard_widget/training_session_samples_widget_content.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::home {
namespace {

/// Three runs of about an hour: heart rate, speed and pace drifting apart.
SessionSamplesLoad threeRuns()
{
    SessionSamplesLoad load;
    for (int s = 0; s < 3; ++s) {
        std::vector<SamplePoint> hr, speed, pace;
        // 240 points are the most that reduceSamplePoints leaves untouched. With steps of 15, 16
        // and 17 seconds the runs last from 239 * 15 = 3585 to 239 * 17 = 4063 seconds.
        for (int i = 0; i < 240; ++i) {
            const double x = i * (15.0 + s);
            const double wave = std::sin(i / 14.0 + s);
            hr.push_back({x, 128 + s * 6 + i / 12.0 + 4 * wave});
            // The wave stays between -1 and 1, so the first run moves between 9.7 and 11.3 km/h.
            // Speed never gets near zero, which keeps the division for the pace below valid; 10.5
            // km/h gives about 343 s/km.
            const double kmh = 10.5 + s * 0.6 + 0.8 * wave;
            speed.push_back({x, kmh});
            pace.push_back({x, 3600 / kmh});
        }
        // The runs start on different days and at different hours, 7:15, 8:15 and 9:15. Power is
        // present as a variable but has no points, so the widget also meets an empty list.
        load.series.push_back({common::DateTime::local(2025, 3, 3 + 2 * s, 7 + s, 15),
                               {{QStringLiteral("hr"), hr},
                                {QStringLiteral("speed"), speed},
                                {QStringLiteral("pace"), pace},
                                {QStringLiteral("power"), {}}}});
    }
    return load;
}

// The spec is accepted to match the loader's signature and is not read: every widget gets the same
// runs.
QCoro::Task<SessionSamplesLoad> fixtureLoad(widget_spec::TavroloWidgetSpecV2)
{
    co_return threeRuns();
}

widget_spec::TavroloWidgetSpecV2 samplesWidget(bool multiple)
{
    widget_spec::TrainingSessionSamplesPresentation presentation;
    presentation.showMultipleGraphs = multiple;
    presentation.showAverages = multiple;
    // No data selection or time range is set, since the fixture loader ignores them.
    return widget_spec::TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("samples"), .presentation = presentation});
}

class SessionSamplesScreenshotTest : public gallery::ThemedGalleryTest
{};

TEST_F(SessionSamplesScreenshotTest, ChipsAndStackedChartsInLightAndDark)
{
    runtime::ServiceRegistry registry;
    const QString path =
        shootInBothThemes(QStringLiteral("session_samples.png"), [&](QImage &shot) {
            // The page lives on the stack and owns the layout and both contents, so each run of
            // the callback cleans up after its own picture.
            QWidget page;
            paintInTheme(page);
            auto *column = new QVBoxLayout(&page);
            column->setContentsMargins(12, 12, 12, 12);
            column->setSpacing(16);
            auto *chips = new TrainingSessionSamplesWidgetContent(
                samplesWidget(false), registry, &fixtureLoad);
            chips->setFixedHeight(240);
            auto *stacked = new TrainingSessionSamplesWidgetContent(
                samplesWidget(true), registry, &fixtureLoad);
            stacked->setFixedHeight(400);
            column->addWidget(chips);
            column->addWidget(stacked);
            // The heights add up to 240 + 400, plus 16 between them and 24 for the margins: 680,
            // which fits in 690.
            page.resize(620, 690);
            page.show();
            // Both contents load independently, so both are waited for. A failed assertion leaves
            // just this callback, not the whole test.
            ASSERT_TRUE(QTest::qWaitFor([&] { return chips->isLoaded() && stacked->isLoaded(); }));
            tavrolo::testing::settleEvents();
            shot = page.grab().toImage();
        });
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(SessionSamplesScreenshotTest, AChipClickSwitchesTheChartWithoutALoad)
{
    runtime::ServiceRegistry registry;
    int loads = 0;
    // The counter wraps the fixture loader, so each load the widget asks for is seen.
    TrainingSessionSamplesWidgetContent content(
        samplesWidget(false), registry, [&loads](widget_spec::TavroloWidgetSpecV2 spec) {
            ++loads;
            return fixtureLoad(std::move(spec));
        });
    content.resize(500, 200);
    content.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return content.isLoaded(); }));
    tavrolo::testing::settleEvents();
    auto *chip = content.findChild<QWidget *>(QStringLiteral("session-samples-chip-pace"));
    ASSERT_NE(chip, nullptr);
    // The click needs the chip to exist, and the chips are built from the loaded variables; hence
    // the wait and the settled events above.
    QTest::mouseClick(chip, Qt::LeftButton);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(content.selectedVariable(), QStringLiteral("pace"));
    EXPECT_NE(content.findChild<QWidget *>(QStringLiteral("session-samples-chart-pace")), nullptr);
    // The one load is the first. The switch to pace has to work from the series already held.
    EXPECT_EQ(loads, 1);
}

} // namespace
} // namespace tavrolo::home
