// Planning by hand: templates and plans dragged onto the calendar on a wide window, and the
// narrow window's schedule, templates and settings sheets.
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_settings_repository.h"
#include "features/planning/planning_repositories.h"
#include "navigation/speed_dial_fab.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/hoverable_session_widget.h"
#include "screens/planning/ui/load_projection_card.h"
#include "screens/planning/ui/template_list_item.h"
#include "support/await_task.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QDate>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
namespace {

using tavrolo::testing::awaitTask;

// The ids are fixed so that the tests and the clean-up can pick out their own rows by template id,
// whatever else the store holds.
const QString sheetsRunId = QStringLiteral("e2e-sheets-tempo");
const QString sheetsBikeId = QStringLiteral("e2e-sheets-sweet-spot");
const QString sheetsPlanId = QStringLiteral("e2e-sheets-plan-today");

/// Two templates and a plan at 07:00 today, as a user who planned before would have; the guard
/// takes them and every plan of them away again.
[[nodiscard]] auto storeSheetsPlanningData()
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    const auto sessions = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    awaitTask(templates->saveTemplate({.id = sheetsRunId,
                                       .title = QStringLiteral("Sheets tempo run"),
                                       .workoutType = planning::WorkoutType::run,
                                       .createdDate = common::DateTime::now()}));
    awaitTask(templates->saveTemplate({.id = sheetsBikeId,
                                       .title = QStringLiteral("Sheets sweet spot"),
                                       .workoutType = planning::WorkoutType::bike,
                                       .createdDate = common::DateTime::now()}));
    const QDate today = QDate::currentDate();
    planning::PlannedTrainingSession plan;
    plan.id = sheetsPlanId;
    plan.templateId = sheetsRunId;
    plan.scheduledDate = common::DateTime::local(today.year(), today.month(), today.day(), 7);
    plan.createdDate = common::DateTime::now();
    awaitTask(sessions->savePlannedSession(plan));
    // The guard holds its own copies of both repositories, since it outlives this function and
    // also runs when a failed ASSERT returns from the test early. Plans are matched by template id
    // rather than by sheetsPlanId because the tests also schedule the bike template through the
    // screens, under plan ids they never choose. Plans are deleted before the templates they refer
    // to.
    return qScopeGuard([templates, sessions] {
        dismissOverlays();
        for (const auto &stored : awaitTask(sessions->getPlannedSessions())) {
            if (stored.templateId == sheetsRunId || stored.templateId == sheetsBikeId)
                awaitTask(sessions->deletePlannedSession(stored.id));
        }
        awaitTask(templates->deleteTemplate(sheetsRunId));
        awaitTask(templates->deleteTemplate(sheetsBikeId));
    });
}

// Reads the store afresh on each call, so it can be polled inside waitUntil while the application
// is still saving.
[[nodiscard]] std::vector<planning::PlannedTrainingSession> sheetsPlansOf(const QString &templateId)
{
    const auto sessions = runtime::ServiceRegistry::instance()
                              .find<planning::AbstractPlannedTrainingSessionRepository>();
    std::vector<planning::PlannedTrainingSession> found;
    for (const auto &stored : awaitTask(sessions->getPlannedSessions())) {
        if (stored.templateId == templateId)
            found.push_back(stored);
    }
    return found;
}

// The hour is padded to two digits to match the slot's object name: hour 7 gives a name ending in
// "-07-00", where an unpadded "-7-00" would find no widget.
[[nodiscard]] QString sheetsSlotName(QDate day, int hour)
{
    return QStringLiteral("planning-week-slot-%1-%2-00")
        .arg(day.toString(Qt::ISODate))
        .arg(hour, 2, 10, QLatin1Char('0'));
}

TEST_F(Journey, ATemplateDraggedOntoAMonthDayIsScheduledThereAndAPlanDraggedToTheNextHourMoves)
{
    const auto cleanUp = storeSheetsPlanningData();
    // Declared after cleanUp, so it runs first: the page goes back to the month view, then the
    // stored rows are removed. The application is one shared instance, so a view left on the week
    // would carry over to whatever runs next.
    const auto backToMonth = qScopeGuard([] {
        if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
            click(month);
    });
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Planning"))) << describeVisible();
    if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
        click(month);
    planning::TemplateListItem *bike = nullptr;
    // The pointer is cleared on each pass so that an item found earlier, which a rebuild of the
    // list may have destroyed, is not kept.
    ASSERT_TRUE(waitUntil([&] {
        bike = nullptr;
        for (auto *item :
             RunningApp::instance().window()->findChildren<planning::TemplateListItem *>()) {
            if (item->isVisible() && item->shownTemplate().id == sheetsBikeId)
                bike = item;
        }
        return bike != nullptr;
    })) << describeVisible();

    // Onto a day of the shown month that is not today.
    const QDate today = QDate::currentDate();
    // The 15th and 16th exist in every month, so the date is valid and stays inside the current
    // month. On the 15th the target is the 16th; on any other day it is the 15th.
    const QDate target(today.year(), today.month(), today.day() == 15 ? 16 : 15);
    QWidget *day =
        waitForWidget(QStringLiteral("planning-month-day-") + target.toString(Qt::ISODate));
    ASSERT_NE(day, nullptr) << describeVisible();
    // The press has to land on the drag handle inside the list item, so the handle is looked up
    // rather than dragging the item itself.
    dragOnto(bike->findChild<QWidget *>(QStringLiteral("template-drag-handle")), day);
    // The drop proposes the template on that day at nine.
    QWidget *schedule = waitForWidget(QStringLiteral("assignment-schedule"));
    ASSERT_NE(schedule, nullptr) << describeVisible();
    EXPECT_NE(visibleWidget(QStringLiteral("assignment-template-card")), nullptr);
    click(schedule);
    // The click can return before the plan is stored, so the store is polled. Once this passes,
    // front() below has an element to return.
    ASSERT_TRUE(waitUntil([&] { return !sheetsPlansOf(sheetsBikeId).empty(); }))
        << describeVisible();
    const planning::PlannedTrainingSession dropped = sheetsPlansOf(sheetsBikeId).front();
    // The stored time is converted to local time before its date and hour are read, because the
    // target day and the proposed nine o'clock are both local.
    EXPECT_EQ(dropped.scheduledDate.toLocal().date(), target);
    EXPECT_EQ(dropped.scheduledDate.toLocal().hour(), 9);
    EXPECT_EQ(visibleWidget(QStringLiteral("dragPicture")), nullptr);

    // The week view: today's 07:00 plan carried to the next hour in view.
    clickWhenShown(QStringLiteral("planning-view-week"));
    QWidget *block = nullptr;
    // The block is searched for inside today's 07:00 slot, so finding it also shows that the week
    // view placed the plan at its hour. The slot is looked up again on each pass, as the view may
    // still be building.
    ASSERT_TRUE(waitUntil([&] {
        QWidget *slot = visibleWidget(sheetsSlotName(today, 7));
        block = slot ? slot->findChild<QWidget *>(QStringLiteral("planning-week-block")) : nullptr;
        return block && block->isVisible();
    })) << describeVisible();
    // The week opens scrolled to the hour of now (the small hours, say), so the user scrolls the
    // plan and the hour after it into view first.
    for (QWidget *up = block; up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(block, 0, 3 * block->height());
            break;
        }
    }
    // The drag works from positions on the screen, so the scrolling has to settle before they are
    // used.
    waitForStillScreen();
    int hour = 8;
    QWidget *next = visibleWidget(sheetsSlotName(today, hour));
    // A slot can count as visible and still be clipped away by the scroll area, which only an
    // empty visibleRegion() reveals. When 08:00 cannot be reached, the plan is carried to 06:00
    // instead, and hour keeps the choice for the checks after the drop.
    if (!next || next->visibleRegion().isEmpty()) {
        hour = 6;
        next = visibleWidget(sheetsSlotName(today, hour));
    }
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(next->visibleRegion().isEmpty());
    // The card inside the block takes the press.
    dragOnto(block->findChild<planning::HoverableSessionWidget *>(), next);
    // Exactly one plan at the new hour shows that the drag moved the plan; a copy left at 07:00
    // would make the count two.
    EXPECT_TRUE(waitUntil([hour] {
        const auto plans = sheetsPlansOf(sheetsRunId);
        return plans.size() == 1 && plans.front().scheduledDate.toLocal().hour() == hour;
    })) << describeVisible();
    // The store has changed by now, but the view may redraw later, so the block's arrival in its
    // new slot is awaited separately.
    EXPECT_TRUE(waitUntil([&] {
        QWidget *slot = visibleWidget(sheetsSlotName(today, hour));
        return slot && slot->findChild<QWidget *>(QStringLiteral("planning-week-block"));
    }));
    shoot(QStringLiteral("planning-week-after-drag"));
}

TEST_F(Journey, TheNarrowPlanningPageSchedulesFindsDeletesAndSavesThroughItsSheets)
{
    const auto cleanUp = storeSheetsPlanningData();
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const planning::PlanningSettings settingsBefore =
        awaitTask(planning::loadPlanningSettings(database, QString()));
    // Holds the settings as they were before the test and writes them back on every way out,
    // failed assertions included, so the switch flipped below does not outlast the test.
    const auto restoreSettings = qScopeGuard([database, settingsBefore] {
        awaitTask(planning::savePlanningSettings(database, QString(), settingsBefore));
    });
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Planning"))) << describeVisible();
    NoticeRecorder notices;
    // A named object, because an unnamed temporary would be destroyed at the end of this
    // statement. It has to live until the test ends.
    const ResizedWindow narrow(QSize(700, 860));
    QWidget *layout = waitForWidget(QStringLiteral("planning-mobile-layout"));
    ASSERT_NE(layout, nullptr) << describeVisible();
    ASSERT_NE(waitForWidget(QStringLiteral("planning-month-view")), nullptr) << describeVisible();
    auto *card = layout->findChild<planning_ui::PlanningLoadProjectionCard *>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isExpanded());
    shoot(QStringLiteral("planning-narrow"));

    // Schedule from the speed dial.
    auto *dial = qobject_cast<navigation::SpeedDialFab *>(
        waitForWidget(QStringLiteral("planning-speed-dial")));
    ASSERT_NE(dial, nullptr);
    // The dial's buttons are addressed by rectangles in the dial's own coordinates rather than as
    // child widgets, so the clicks go to the dial at the centre of each rectangle.
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->mainButtonRect().center().toPoint());
    // The items are clicked only once the dial is fully expanded, so that itemRect(1) is the
    // item's final place.
    ASSERT_TRUE(waitUntil([dial] { return dial->expansion() >= 1.0; }));
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->itemRect(1).center().toPoint());
    QWidget *sheet = waitForWidget(QStringLiteral("planning-schedule-sheet"));
    ASSERT_NE(sheet, nullptr) << describeVisible();
    QWidget *row = nullptr;
    // The rows are told apart by their "templateId" property. Widgets without it give an empty
    // string, which does not match the id.
    for (QWidget *each : sheet->findChildren<QWidget *>()) {
        if (each->property("templateId").toString() == sheetsBikeId)
            row = each;
    }
    ASSERT_NE(row, nullptr) << describeVisible(sheet);
    click(row);
    shoot(QStringLiteral("planning-narrow-schedule-sheet"));
    clickWhenShown(QStringLiteral("planning-schedule-confirm"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Training session scheduled successfully")));
    // Read without polling, so this also requires the plan to be in the store by the time the
    // success notice is shown.
    ASSERT_EQ(sheetsPlansOf(sheetsBikeId).size(), 1U);
    EXPECT_EQ(sheetsPlansOf(sheetsBikeId).front().status,
              planning::PlannedSessionStatus::scheduled);

    // Find and delete a template.
    clickWhenShown(QStringLiteral("planning-mobile-templates"));
    QWidget *search = waitForWidget(QStringLiteral("planning-templates-sheet-search"));
    ASSERT_NE(search, nullptr) << describeVisible();
    // Neither title contains "bike": they are "Sheets tempo run" and "Sheets sweet spot". The
    // templates differ in their workout type, so the search has to look further than the title to
    // tell them apart.
    typeInto(search, QStringLiteral("bike"));
    QWidget *templates = visibleWidget(QStringLiteral("planning-templates-sheet"));
    ASSERT_NE(templates, nullptr);
    const auto listed = [templates] {
        QStringList ids;
        for (auto *item : templates->findChildren<planning::TemplateListItem *>()) {
            if (item->isVisible())
                ids << item->shownTemplate().id;
        }
        return ids;
    };
    // Both halves are needed: an unfiltered list still holds the run, and a list that has not
    // filled yet lacks the bike.
    ASSERT_TRUE(waitUntil([&] {
        return listed().contains(sheetsBikeId) && !listed().contains(sheetsRunId);
    })) << listed().join(u',').toStdString();
    shoot(QStringLiteral("planning-narrow-templates-sheet"));
    // Looked up only after the filter has settled, so that the item clicked belongs to the list as
    // it now stands.
    planning::TemplateListItem *bike = nullptr;
    for (auto *item : templates->findChildren<planning::TemplateListItem *>()) {
        if (item->isVisible() && item->shownTemplate().id == sheetsBikeId)
            bike = item;
    }
    ASSERT_NE(bike, nullptr);
    click(bike->findChild<QWidget *>(QStringLiteral("template-delete")));
    QWidget *destroy = waitForWidget(QStringLiteral("dialog-destructive"));
    ASSERT_NE(destroy, nullptr) << describeVisible();
    click(destroy);
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Template deleted successfully")));
    dismissOverlays();
    // The sheet has to be gone before the next step clicks a button of the page beneath it.
    ASSERT_TRUE(
        waitUntil([] { return !visibleWidget(QStringLiteral("planning-templates-sheet")); }));

    // Switch the Intervals sync on and save.
    clickWhenShown(QStringLiteral("planning-mobile-settings"));
    QWidget *intervals = waitForWidget(QStringLiteral("planning-settings-sheet-intervals-sync"));
    ASSERT_NE(intervals, nullptr) << describeVisible();
    click(intervals);
    shoot(QStringLiteral("planning-narrow-settings-sheet"));
    clickWhenShown(QStringLiteral("planning-settings-sheet-confirm"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("Planning settings saved successfully")));
    const planning::PlanningSettings saved =
        awaitTask(planning::loadPlanningSettings(database, QString()));
    // The click flips the switch, so the expected value is the opposite of the one read at the
    // start, whichever that was. The two export settings must come through the save unchanged.
    EXPECT_EQ(saved.intervalsPlannedSessionSyncEnabled,
              !settingsBefore.intervalsPlannedSessionSyncEnabled);
    EXPECT_EQ(saved.garminExportEnabled, settingsBefore.garminExportEnabled);
    EXPECT_EQ(saved.garminApiExportEnabled, settingsBefore.garminApiExportEnabled);
}

} // namespace
} // namespace tavrolo::e2e
