/*
 * Renders the session details page and the statistics view for a recorded run and saves light and
 * dark screenshots side by side. readRun parses the FIT fixture, then saveInBothThemes switches
 * the theme and calls a shoot callback, which builds a fresh widget and hands it to grabThemed.
 * The theme has to be set before the shot, because grabThemed takes the palette that is current at
 * that moment.
 */
#include "details_view_fakes.h"
#include "features/training/details_view/session_statistics_view.h"
#include "features/training/details_view/training_session_details.h"
#include "features/training/fit_parser/fit_parser.h"
#include "support/event_turns.h"
#include "support/fixtures.h"
#include "support/screenshots.h"
#include "tavrolo_ui_library/gallery/themed_gallery_test.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::training_details_view {
namespace {

const QString recordedRun = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");

// Gives nullopt when the file cannot be opened or parsed, which the tests turn into a failed
// assertion.
std::optional<training::TrainingSession> readRun()
{
    QFile file(tavrolo::testing::fixturePath(recordedRun));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The view handed to the parser points into this buffer, so it has to stay alive until
    // parseFit returns.
    const QByteArray bytes = file.readAll();
    auto result = fit_parser::parseFit(
        fit::ByteView(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size())));
    if (!result) {
        return std::nullopt;
    }
    return *result;
}

// Paints the widget on the current theme's background and grabs it once it is ready.
QImage grabThemed(
    QWidget &widget, QSize size, const std::function<bool()> &ready = [] { return true; })
{
    widget.setAutoFillBackground(true);
    widget.setPalette(kit::ThemeService::registered()->palette());
    widget.resize(size);
    widget.show();
    // A timeout gives a null image, which saveInBothThemes reports as a failure instead of saving
    // a half-loaded page.
    if (!QTest::qWaitFor(ready)) {
        return {};
    }
    tavrolo::testing::settleEvents();
    return widget.grab().toImage();
}

class SessionDetailsScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    // Shoots in light then dark and saves the pair side by side under `name`.
    void saveInBothThemes(const QString &name, const std::function<QImage()> &shoot)
    {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            shots[dark ? 1 : 0] = shoot();
            // A fatal assertion returns from this helper only, and needs it to return void; a
            // failed shot thus skips the save below.
            ASSERT_FALSE(shots[dark ? 1 : 0].isNull());
        }
        EXPECT_FALSE(gallery::saveSideBySide(shots[0], shots[1], name).isEmpty());
    }
};

TEST_F(SessionDetailsScreenshotTest, ARecordedRunInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRun);
    const auto run = readRun();
    ASSERT_TRUE(run);
    saveInBothThemes(QStringLiteral("session_details_run.png"), [&run] {
        // Declared before the page so that it is destroyed after it.
        runtime::ServiceRegistry registry;
        registry.put<training::AbstractAthleteSettingsRepository>(
            std::make_shared<testing::FakeAthleteSettingsStore>());
        TrainingSessionDetails page(*run, registry);
        return grabThemed(
            page, QSize(1000, 1000), [&page] { return !page.controller().isLoading(); });
    });
}

TEST_F(SessionDetailsScreenshotTest, StatisticsOfARecordedRunInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRun);
    const auto run = readRun();
    ASSERT_TRUE(run);
    saveInBothThemes(QStringLiteral("session_statistics_run.png"), [&run] {
        SessionStatisticsView view(*run, false);
        // The width is fixed, while the height follows the size hint so that the picture is as
        // tall as the view asks for.
        return grabThemed(view, QSize(600, view.sizeHint().height()));
    });
}

} // namespace
} // namespace tavrolo::training_details_view
