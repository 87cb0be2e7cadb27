// A new user brings activity files in by hand: the import dialog names what it takes and takes
// one file at a time, the notice opens the stored session, and the session page reads its
// source, its sport, its tags and its time axis as the user reads them.
#include "data/database/tavrolo_database.h"
#include "features/agent_chat/chat_sport_types.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "support/screenshots.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/chart_core/chart_canvas_data.h"
#include "ui_kit/charts/chart_canvas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tavrolo::e2e {
// Named: the journeys' files share one compilation.
namespace file_imports {

// A run whose watch named its sport profile "Run".
const QString fenixRun = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");
// A ride of a Wahoo ELEMNT, a maker the application has no name for, over six hours.
const QString elemntRide =
    QStringLiteral("python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit");

std::string joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

QMessageBox *shownMessageBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// The seconds an elapsed-time label reads ("1:16:40", "52:00", "00:58:14"); -1 for any other
// text.
int elapsedSecondsOf(const QString &label)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+):(\\d\\d)(?::(\\d\\d))?$"));
    const QRegularExpressionMatch match = form.match(label);
    if (!match.hasMatch())
        return -1;
    if (match.captured(3).isEmpty())
        return match.captured(1).toInt() * 60 + match.captured(2).toInt();
    return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60
           + match.captured(3).toInt();
}

// The labels the chart canvas draws under its plot: its ticks as the painter lays them out.
QStringList bottomLabels(const charts::ChartCanvas &canvas)
{
    const chart_core::ChartCanvasData &data = canvas.data();
    const chart_core::ChartSideTitles &bottom = data.titles.bottom;
    QStringList labels;
    if (!bottom.shown || !bottom.labelBuilder)
        return labels;
    for (const double tick : chart_core::chartTickValues(data.minX,
                                                         data.maxX,
                                                         bottom.interval,
                                                         bottom.includeMin,
                                                         bottom.includeMax,
                                                         bottom.tickOrigin.value_or(0.0)))
        labels << bottom.labelBuilder(tick, {}).text;
    return labels;
}

// The import dialog is named for the files it takes and takes one of them; the notice of the
// import opens the stored session, whose page names the file import as its source and the
// sport as "Running", whatever the watch called its profile.
TEST_F(Journey, TheImportDialogTakesOneFileAndItsNoticeOpensTheSession)
{
    TAVROLO_REQUIRE_FIXTURE(fenixRun);
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const QString run = recordedFitMovedTo(fenixRun,
                                           dayWithNoStoredSession(QDate::currentDate().addDays(-3)),
                                           homeFolder() + QStringLiteral("/fenix-run.fit"));
    ASSERT_FALSE(run.isEmpty());
    const QString ride = testing::fixturePath(recordedRide);
    const NoticeRecorder notices;
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                                  QStringLiteral("Import training")));
    QFileDialog *dialog = testing::waitForFileDialog();
    ASSERT_NE(dialog, nullptr) << describeVisible();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Import .fit or .tcx training file"));
    testing::saveScreenshot(dialog->grab().toImage(), QStringLiteral("e2e/70-import-dialog.png"));

    // Two files typed into the name field: the dialog says it takes one, and stays.
    ASSERT_TRUE(testing::typeIntoFileDialog(u'"' + run + QStringLiteral("\" \"") + ride + u'"'));
    QMessageBox *refusal = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (refusal = shownMessageBox()) != nullptr; }, 5s))
        << joined(notices.notices());
    EXPECT_EQ(refusal->text(),
              QStringLiteral("Choose one file: this dialog opens one file at a time."));
    testing::saveScreenshot(dialog->window()->grab().toImage(),
                            QStringLiteral("e2e/70-import-dialog-one-file.png"));
    testing::saveScreenshot(refusal->grab().toImage(),
                            QStringLiteral("e2e/70-import-dialog-one-file-notice.png"));
    refusal->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(notices.notices().contains(QStringLiteral("Importing your session")))
        << "nothing was imported of the two";

    ASSERT_TRUE(testing::typeIntoFileDialog(run));
    ASSERT_TRUE(notices.waitFor(QStringLiteral("Session imported successfully")))
        << joined(notices.notices());
    QWidget *view = waitForWidget(QStringLiteral("toast-action"));
    ASSERT_NE(view, nullptr) << describeVisible();
    EXPECT_EQ(qobject_cast<QAbstractButton *>(view)->text(), QStringLiteral("View Session"));
    shoot(QStringLiteral("70-import-notice"));
    click(view);
    QWidget *title = waitForWidget(QStringLiteral("session_title"));
    ASSERT_NE(title, nullptr) << "View Session opened no page: " << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("laps_table")), nullptr) << describeVisible();
    letSessionPageSettle(false);
    const QStringList texts = shownTexts(title->window());
    EXPECT_TRUE(texts.contains(QStringLiteral("Integration: File import"))) << joined(texts);
    EXPECT_TRUE(texts.contains(QStringLiteral("Running"))) << joined(texts);
    EXPECT_FALSE(texts.contains(QStringLiteral("Run"))) << joined(texts);
    EXPECT_EQ(joined(rawNamesAmong(texts)), "");
    shoot(QStringLiteral("70-imported-run"));

    // One sport, one name: the stored sports read "running" once, not "run" beside it.
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const QStringList sports = tavrolo::testing::awaitTask(agent_chat::getAllSportTypes(database));
    EXPECT_TRUE(sports.contains(QStringLiteral("running"))) << joined(sports);
    EXPECT_FALSE(sports.contains(QStringLiteral("run"))) << joined(sports);
}

// A tag typed on the session page reads as typed on its chip; the ride's time axis past its
// first hour reads in hours, at whole steps of its own time.
TEST_F(Journey, TheSessionPageShowsTheTagsNameAndReadsHoursOnItsTimeAxis)
{
    TAVROLO_REQUIRE_FIXTURE(elemntRide);
    const QString ride =
        recordedFitMovedTo(elemntRide,
                           dayWithNoStoredSession(QDate::currentDate().addDays(-5)),
                           homeFolder() + QStringLiteral("/elemnt-ride.fit"));
    ASSERT_FALSE(ride.isEmpty());
    QWidget *window = openImportedSession(ride);
    ASSERT_NE(window, nullptr) << describeVisible();
    EXPECT_TRUE(shownTexts(window).contains(QStringLiteral("Integration: File import")))
        << joined(shownTexts(window));

    // The time axis of the training chart (a row per metric): hours and minutes from the first
    // hour on, at whole steps of its own time.
    charts::ChartCanvas *canvas = nullptr;
    QStringList labels;
    ASSERT_TRUE(waitUntil([&] {
        QWidget *chart = visibleChild(window, QStringLiteral("TrainingMultiValueMultiGraph"));
        canvas = chart ? chart->findChild<charts::ChartCanvas *>() : nullptr;
        labels = canvas ? bottomLabels(*canvas) : QStringList();
        return labels.size() >= 3;
    })) << describeVisible(window);
    scrollIntoView(canvas);
    shoot(QStringLiteral("71-ride-time-axis"));
    QList<int> seconds;
    for (const QString &label : labels)
        seconds << elapsedSecondsOf(label.section(u' ', 0, 0));
    ASSERT_FALSE(seconds.contains(-1)) << joined(labels);
    EXPECT_TRUE(std::any_of(seconds.begin(), seconds.end(), [](int s) { return s >= 3600; }))
        << "a label past the first hour: " << joined(labels);
    for (qsizetype i = 0; i < seconds.size(); ++i) {
        EXPECT_EQ(seconds[i] % 60, 0) << "whole minutes: " << joined(labels);
        if (i >= 2) {
            EXPECT_EQ(seconds[i] - seconds[i - 1], seconds[1] - seconds[0])
                << "regular steps: " << joined(labels);
        }
    }

    // Every time axis of the page reads minutes past an hour, the efficiency section's
    // decoupling chart among them.
    QWidget *decoupling = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        decoupling = visibleChild(window, QStringLiteral("dr_seiler_view"));
        return decoupling && decoupling->findChild<charts::ChartCanvas *>();
    })) << describeVisible(window);
    QStringList elapsedLabels;
    for (charts::ChartCanvas *chart : window->findChildren<charts::ChartCanvas *>()) {
        if (!chart->isVisible())
            continue;
        for (const QString &label : bottomLabels(*chart)) {
            const QString elapsed = label.section(u' ', 0, 0);
            if (elapsedSecondsOf(elapsed) >= 0)
                elapsedLabels << elapsed;
        }
    }
    EXPECT_GT(elapsedLabels.size(), labels.size()) << joined(elapsedLabels);
    for (const QString &label : elapsedLabels) {
        const QStringList parts = label.split(u':');
        EXPECT_LT(parts.at(parts.size() - 2).toInt(), 60)
            << "minutes past an hour: " << joined(elapsedLabels);
    }
    scrollIntoView(decoupling);
    shoot(QStringLiteral("71-ride-decoupling-axis"));

    // The tag typed in its field: its chip reads "10 km", not the catalogue's code. The field of
    // this page's title row: pages kept from journeys before (the planning sidebar's templates)
    // hold tag fields of their own.
    QWidget *tagRow = visibleChild(window, QStringLiteral("session_tag_chips"));
    ASSERT_NE(tagRow, nullptr) << describeVisible(window);
    display_blocks::TagInputField *field = tagRow->findChild<display_blocks::TagInputField *>();
    ASSERT_NE(field, nullptr) << describeVisible(window);
    ASSERT_TRUE(field->isVisible()) << describeVisible(window);
    field->expand();
    typeInto(field->field(), QStringLiteral("10 km"));
    // Typed into the field as its letters are: the window the file dialog left need not be
    // the active one, and keys sent to the focus would go nowhere.
    QTest::keyClick(field->field(), Qt::Key_Return);
    letQueuedEventsRun();
    QStringList chips;
    ASSERT_TRUE(waitUntil([&] {
        chips.clear();
        for (QWidget *chip : visibleWidgets(QStringLiteral("tag-chip-label")))
            chips << qobject_cast<QLabel *>(chip)->text();
        return !chips.isEmpty();
    })) << describeVisible(window);
    EXPECT_EQ(chips, QStringList{QStringLiteral("10 km")});
    EXPECT_FALSE(chips.contains(QStringLiteral("10_km")));
    scrollToTop(visibleWidget(QStringLiteral("session_tag_chips")));
    shoot(QStringLiteral("71-ride-tag-chip"));
}

} // namespace file_imports
} // namespace tavrolo::e2e
