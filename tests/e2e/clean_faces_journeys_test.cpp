// A user switches themes over the planning page, the Sessions page and a ride's page and reads
// every text of them; the chips, legends and search rows there read in words, not keys.
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"
#include "features/training/data/save_session.h"
#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/training/charts/chip_legend.h"
#include "support/await_task.h"
#include "support/fixtures.h"
#include "support/text_contrast.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/theme_service.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::e2e {
// Named: the journeys' files share one compilation.
namespace clean_faces {

// A ride with heart rate and power: its page has the statistics table and the power curve.
const QString rideWithPower =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

// Text a user reads: the 4.5:1 of ordinary text.
constexpr double readable = 4.5;

class CleanFacesJourney : public ThemedJourney
{};

// A template with a description, planned today, so that the planning page shows its card and
// the load card a planned load.
bool storePlannedTemplate()
{
    auto &registry = runtime::ServiceRegistry::instance();
    using tavrolo::testing::awaitTask;
    const auto saveTemplate = registry.find<planning::SaveTrainingSessionTemplateUseCase>();
    const auto savePlan = registry.find<planning::SavePlannedTrainingSessionUseCase>();
    const planning::TrainingSessionTemplate workout{
        .id = QStringLiteral("clean-faces-template"),
        .title = QStringLiteral("Tempo ride"),
        .description = QStringLiteral("Two blocks at tempo with easy spinning between"),
        .workoutType = planning::WorkoutType::bike,
        .totalTimePlanned = 1.5,
        .tssPlanned = 80,
        .createdDate = common::DateTime::now()};
    const planning::PlannedTrainingSession plan{.id = QStringLiteral("clean-faces-plan"),
                                                .templateId = workout.id,
                                                .scheduledDate = common::DateTime::now(),
                                                .createdDate = common::DateTime::now()};
    return awaitTask(saveTemplate->call({workout})).isSuccess()
           && awaitTask(savePlan->call({plan})).isSuccess();
}

QStringList faintLabels(const QString &screen, QWidget *root)
{
    QStringList faint;
    for (const QString &label : testing::lowContrastLabels(root, readable))
        faint << screen + QStringLiteral(": ") + label;
    return faint;
}

bool openPlanningPage()
{
    if (!openSidebarPage(QStringLiteral("Planning")))
        return false;
    if (!waitForWidget(QStringLiteral("planning-calendar")))
        return false;
    waitForWidget(QStringLiteral("template-list-item"), 5s);
    waitForWidget(QStringLiteral("load-projection-tile"), 5s);
    waitForStillScreen();
    return true;
}

// The load card paints its tiles' values: each value (the lower half of its tile, below the
// label) against the tile's tint, as shown in the window.
QStringList faintTileValues(const QString &screen)
{
    QStringList faint;
    QWidget *window = RunningApp::instance().window();
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = image.devicePixelRatio();
    for (QWidget *tile : visibleWidgets(QStringLiteral("load-projection-tile"))) {
        const QRect lower(tile->mapTo(window, QPoint(12, tile->height() / 2)),
                          QSize(tile->width() - 24, tile->height() / 2 - 8));
        const QRect box = QRect(lower.topLeft() * scale, lower.size() * scale);
        const double ratio = testing::textContrast(image, box.intersected(image.rect()));
        if (ratio < readable)
            faint << QStringLiteral("%1: tile \"%2\" (%3:1)")
                         .arg(screen, tile->accessibleName())
                         .arg(ratio, 0, 'f', 2);
    }
    return faint;
}

// The main window's screen in the light theme, then the dark one, with what hardly stands out
// in either (the painted texts the check is given too); each shot as "clean-faces-<name>-…".
QStringList faintInBothThemes(const QString &name,
                              const std::function<QStringList(const QString &)> &painted = {})
{
    QStringList faint;
    for (const bool dark : {false, true}) {
        if (!setDarkTheme(dark))
            return {QStringLiteral("the theme did not turn")};
        waitForStillScreen();
        const QString screen = name + (dark ? QStringLiteral(" dark") : QStringLiteral(" light"));
        faint << faintLabels(screen, RunningApp::instance().window());
        if (painted)
            faint << painted(screen);
        shoot(QStringLiteral("clean-faces-") + QString(screen).replace(u' ', u'-'));
    }
    return faint;
}

// Built in one theme and read in both: every text of the planning page stands out.
TEST_F(CleanFacesJourney, ThePlanningPageReadsInBothThemes)
{
    ASSERT_TRUE(storePlannedTemplate());
    ASSERT_TRUE(setDarkTheme(true));
    ASSERT_TRUE(openPlanningPage()) << describeVisible();
    ASSERT_EQ(visibleWidgets(QStringLiteral("load-projection-tile")).size(), 4);
    const QStringList faint = faintInBothThemes(QStringLiteral("planning"), faintTileValues);
    EXPECT_TRUE(faint.isEmpty()) << faint.join(u'\n').toStdString();
}

// The Sessions page built in the dark theme and read in both; its column chips in words.
TEST_F(CleanFacesJourney, TheSessionsPageReadsInBothThemes)
{
    ASSERT_TRUE(setDarkTheme(true));
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Sessions"), QStringLiteral("Explore")));
    ASSERT_NE(waitForWidget(QStringLiteral("explorer-result-count")), nullptr);
    waitForStillScreen();
    const QStringList faint = faintInBothThemes(QStringLiteral("sessions"));
    EXPECT_TRUE(faint.isEmpty()) << faint.join(u'\n').toStdString();
    const QStringList raw = rawNamesAmong(shownTexts(RunningApp::instance().window()));
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();

    // The chips of the shown columns name them as the metric picker does, not by their keys.
    QStringList chips;
    if (QWidget *row = visibleWidget(QStringLiteral("explorer-column-chips"))) {
        for (const auto *chip : row->findChildren<query_widgets::ColumnChip *>())
            chips << chip->label();
    }
    EXPECT_TRUE(chips.contains(QStringLiteral("Distance"))) << chips.join(u'|').toStdString();
    EXPECT_TRUE(chips.contains(QStringLiteral("Duration"))) << chips.join(u'|').toStdString();
    for (const QString &chip : chips)
        EXPECT_NE(chip, chip.toLower()) << chip.toStdString();
}

// The page's heading of a section ("STATISTICS"), or null.
QLabel *sectionHeading(QWidget *page, const QString &text)
{
    for (auto *label : page->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return label;
    }
    return nullptr;
}

// The lines of the power curve's legend as drawn now.
std::vector<training_charts::LegendChip> powerCurveLegend()
{
    QWidget *chart = visibleWidget(QStringLiteral("session-power-chart"));
    auto *legend = chart ? chart->findChild<training_charts::ChipLegend *>() : nullptr;
    return legend ? legend->chips() : std::vector<training_charts::LegendChip>{};
}

// The ride's page opened in the light theme and read in both: the statistics table, the power
// curve and the cycling dynamics stand out once the theme has changed under the open page. The
// power curve compares the ride with the same ride stored 40 days ago and in the middle of the
// previous calendar year (the comparison's years are UTC years: a ride a year ago to the day
// lies in this one on the first hours of January), so the legend holds every comparison line
// whatever else is stored.
TEST_F(CleanFacesJourney, TheRidesPageReadsInBothThemes)
{
    TAVROLO_REQUIRE_FIXTURE(rideWithPower);
    ASSERT_EQ(rideWithPower, recordedRide);
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(haveRecordedRideOn(today.addDays(-40)));
    ASSERT_TRUE(haveRecordedRideOn(QDate(QDateTime::currentDateTimeUtc().date().year() - 1, 7, 1)));
    ASSERT_TRUE(setDarkTheme(false));
    QWidget *window = openImportedSession(testing::fixturePath(rideWithPower));
    ASSERT_NE(window, nullptr) << describeVisible();
    // The texts of the ride's page: those of the page a journey before left behind it lie
    // partly under it, where their box holds the ride page's pixels.
    QWidget *ridePage = detailWindowOf(visibleWidget(QStringLiteral("session_title")));
    if (!ridePage)
        ridePage = window;
    QStringList faint;
    for (const bool dark : {true, false}) {
        ASSERT_TRUE(setDarkTheme(dark));
        waitForStillScreen();
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const QString &section : {QStringLiteral("STATISTICS"),
                                       QStringLiteral("POWER CURVE"),
                                       QStringLiteral("BIOMECHANICS")}) {
            QLabel *heading = sectionHeading(window, section);
            ASSERT_NE(heading, nullptr) << section.toStdString();
            scrollToTop(heading);
            waitForStillScreen();
            faint << faintLabels(QStringLiteral("ride ") + theme + u' ' + section, ridePage);
            shoot(QStringLiteral("clean-faces-ride-") + theme + u'-' + section.toLower());
        }
        // The session's line is seen on the page: not black on the dark one.
        const auto legend = powerCurveLegend();
        QStringList lines;
        for (const auto &chip : legend) {
            if (chip.mark != training_charts::ChipMark::None)
                lines << chip.label;
        }
        EXPECT_EQ(lines,
                  QStringList({QStringLiteral("Session"),
                               QStringLiteral("All-Time"),
                               QStringLiteral("Last 90d"),
                               QStringLiteral("Prev Season")}));
        const QColor page = kit::ThemeService::current().app.scheme.surface;
        for (const auto &chip : legend) {
            if (chip.mark != training_charts::ChipMark::None) {
                EXPECT_GE(kit::contrastRatio(chip.color, page), kit::markContrast)
                    << theme.toStdString() << ": " << chip.label.toStdString() << " "
                    << chip.color.name().toStdString();
            }
        }
    }
    EXPECT_TRUE(faint.isEmpty()) << faint.join(u'\n').toStdString();
}

// A run from a file, stored without a source the catalogue knows, as a file import stores it.
void storeRunOfUnknownSource()
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    const auto start = common::DateTime::local(2001, 5, 6, 7);
    training::TrainingSessionOptions options;
    options.totalDistance = 78940.6;
    training::TrainingSession run(QStringLiteral("clean-faces-run"),
                                  QStringLiteral("running"),
                                  QStringLiteral("unknown"),
                                  start,
                                  start,
                                  start.add(std::chrono::minutes(393)),
                                  std::chrono::minutes(393),
                                  options);
    tavrolo::testing::awaitTask(training::saveTrainingSession(*database, registry, run));
}

// The palette's rows name a session's sport and source in words, every part of its line.
TEST_F(CleanFacesJourney, PaletteRowsReadInWords)
{
    storeRunOfUnknownSource();
    QStringList raw;
    QStringList parts;
    for (const QString &query : {QStringLiteral("running"), QStringLiteral("cycling")}) {
        for (const QString &text : paletteRowTexts(query))
            parts << text.split(QStringLiteral(" • "));
    }
    EXPECT_TRUE(parts.contains(QStringLiteral("Unknown"))) << parts.join(u'|').toStdString();
    for (const QString &found : rawNamesAmong(parts))
        raw << found;
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

} // namespace clean_faces
} // namespace tavrolo::e2e
