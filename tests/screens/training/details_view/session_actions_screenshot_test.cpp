/*
 * Renders the section efforts box, the tag chips, the trim view and its save options to gallery
 * images in light and dark themes. Fixed sample builders supply a matched route, tags and a run,
 * so the pictured data is the same each time. Each test hands a widget factory to the fixture,
 * which hosts the result in a temporary frame, lets an optional step change it, processes events
 * and then grabs the image. The trim test also shares a manual clock, a service registry and one
 * run between its factory and that step.
 */
#include "details_view_fakes.h"
#include "features/training/sample_builders.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/training/details_view/quick_trim_controller.h"
#include "screens/training/details_view/quick_trim_view.h"
#include "screens/training/details_view/section_efforts_box.h"
#include "screens/training/details_view/session_tag_chips.h"
#include "support/event_turns.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;

class SessionActionsScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    // Shoots the widget that `make` builds in light then dark, side by side under `name`.
    void shootBothThemes(
        const QString &name,
        QSize size,
        const std::function<QWidget *()> &make,
        const std::function<void()> &settle = [] {})
    {
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            // Frame and widget are built inside the callback, so each call starts fresh and reads
            // the palette registered at that moment.
            QWidget frame;
            frame.setAutoFillBackground(true);
            frame.setPalette(kit::ThemeService::registered()->palette());
            auto *layout = new QVBoxLayout(&frame);
            layout->setContentsMargins(24, 24, 24, 24);
            // The layout gives the new widget to the frame, which deletes it when the callback
            // returns. So make must return a fresh heap widget on every call, never one that is
            // kept or reused.
            layout->addWidget(make());
            layout->addStretch();
            frame.resize(size);
            frame.show();
            // Runs once the frame is visible but before events are settled, so that updates it
            // triggers can still reach the grab.
            settle();
            tavrolo::testing::settleEvents();
            shot = frame.grab().toImage();
        });
        // A non-fatal check: if one image fails, later shots in the same test still run.
        EXPECT_FALSE(path.isEmpty());
    }
};

MatchedRoute harbourLoop()
{
    MatchedRoute matched;
    // Route needs a value before the arrow accesses below can fill it.
    matched.route = database::SavedRoute{};
    matched.route->id = QStringLiteral("r1");
    matched.route->name = QStringLiteral("Harbour loop");
    const char *names[] = {"Bridge climb", "Seaside flat", "Park descent", "Final kick"};
    for (int i = 0; i < 4; ++i) {
        database::RouteSection section;
        section.id = QStringLiteral("s%1").arg(i);
        section.name = QString::fromLatin1(names[i]);
        section.sortOrder = i;
        matched.sections.push_back(section);
    }
    // An hr of 0 means no heart rate: hrAverage is then left unset rather than stored as zero.
    const auto effort = [](const char *section, std::int64_t seconds, double pace, int hr) {
        database::SectionEffort made;
        made.sectionId = QString::fromLatin1(section);
        made.durationSeconds = seconds;
        made.paceAverage = pace;
        if (hr > 0) {
            made.hrAverage = hr;
        }
        return made;
    };
    matched.efforts[QStringLiteral("s0")] = effort("s0", 75, 305.4, 152);
    // Covers a duration past one hour (3725 s is 1:02:05) with zero pace and no heart rate.
    // Section s2, Park descent, gets no entry in efforts at all.
    matched.efforts[QStringLiteral("s1")] = effort("s1", 3725, 0.0, 0);
    matched.efforts[QStringLiteral("s3")] = effort("s3", 48, 238.0, 171);
    return matched;
}

// The code doubles as the id, so tags shown together need distinct codes. The color text is passed
// through unparsed, in either 0xFF3B82F6 or #EF4444 form.
session_routes::TagModel tag(const char *code, const char *color)
{
    session_routes::TagModel made;
    made.id = QString::fromLatin1(code);
    made.tagTypeCode = QString::fromLatin1(code);
    made.customName = QStringLiteral("Custom name not shown");
    made.color = QString::fromLatin1(color);
    return made;
}

/// A 40-minute run in four laps with heart rate and speed every second.
training::TrainingSession fortyMinuteRun()
{
    using namespace training::testing;
    std::vector<training::Lap> laps;
    for (int lap = 0; lap < 4; ++lap) {
        training::LapOptions options;
        // Offset of the lap in seconds from the start of the run; lap 2 covers samples 1200 to
        // 1799, so the laps join without gap or overlap.
        const std::size_t first = static_cast<std::size_t>(lap) * 600;
        training::IntSeries::Builder heartRate;
        training::RealSeries::Builder speed;
        for (std::size_t i = 0; i < 600; ++i) {
            const double t = static_cast<double>(first + i);
            // Integer division adds one beat every 40 seconds across lap borders, from 120 at the
            // start to 179 at second 2399.
            heartRate.insert(atSecond(t), static_cast<std::int64_t>(120 + (first + i) / 40));
            speed.insert(atSecond(t), 3.0 + 0.4 * std::sin(t / 90.0));
        }
        options.hrSamples = std::move(heartRate).build();
        options.speedSamples = std::move(speed).build();
        options.totalDistance = 1900.0 + 50.0 * lap;
        const auto start = atSecond(static_cast<double>(first));
        laps.emplace_back(QStringLiteral("lap-%1").arg(lap),
                          start,
                          start.add(std::chrono::seconds(600)),
                          std::chrono::seconds(600),
                          std::move(options));
    }
    return sessionOf(QStringLiteral("Running"), 2400, {std::move(laps)});
}

TEST_F(SessionActionsScreenshotTest, EffortsBoxAndTagChipsInLightAndDark)
{
    shootBothThemes(QStringLiteral("session_efforts_box.png"), QSize(640, 220), [] {
        return new SectionEffortsBox(harbourLoop(), [] {});
    });
    shootBothThemes(QStringLiteral("session_tag_chips.png"), QSize(640, 110), [] {
        return new SessionTagChips(
            {tag("long_run", "0xFF3B82F6"), tag("race", "#EF4444"), tag("easy", "0xFF22C55E")},
            [](QString) {},
            [](QString) {});
    });
}

TEST_F(SessionActionsScreenshotTest, TheTrimViewAndItsSaveOptionsInLightAndDark)
{
    const auto clock = std::make_shared<runtime::ManualClock>();
    runtime::ServiceRegistry registry;
    testing::putAthleteSettingsStore(registry);
    const training::TrainingSession run = fortyMinuteRun();
    // Points at the view of the current shot only. The factory sets it again per call, and it
    // dangles once that call's frame is destroyed.
    QuickTrimView *shown = nullptr;
    shootBothThemes(
        QStringLiteral("session_trim_view.png"),
        QSize(860, 820),
        [&] {
            shown = new QuickTrimView(run, {.clock = clock}, registry);
            shown->setMinimumHeight(700);
            return shown;
        },
        [&] {
            shown->controller().setRange(0.12, 0.81);
            // Manual time moves without real waiting. It advances after the range change, so work
            // that change timed on this clock can fall due before the grab.
            clock->advance(300ms);
        });
    shootBothThemes(QStringLiteral("session_trim_save_options.png"), QSize(520, 200), [] {
        return new SaveTrimOptionsView([](bool) {});
    });
}

} // namespace
} // namespace tavrolo::training_details_view
