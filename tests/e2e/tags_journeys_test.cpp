// Tags on sessions: stored ones shown on the session page, in tables, calendars and the search;
// made in the tag manager and assigned from a table row.
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/state/planning_state.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "runtime/service_registry.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/recorded_files.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// The tag field of the open session page, in any shown window.
display_blocks::TagInputField *sessionTagField()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (auto *field : top->findChildren<display_blocks::TagInputField *>()) {
            if (field->isVisible())
                return field;
        }
    }
    return nullptr;
}

// Tags stored through the tag use cases show where the application shows tags: the palette's
// search finds the session by its tag's name, its page shows the tag's chip and the tag field
// suggests the stored names, a dashboard table lists them in its tags column and offers them in
// its row menu, and the calendar gives them to the session's day.
TEST_F(Journey, StoredTagsShowOnTheSessionPageATableACalendarAndInTheSearch)
{
    // A ride of its own, which no other tag is on yet.
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const QDate rideDate = dayWithNoStoredSession(QDate::currentDate().addDays(-1));
    ASSERT_TRUE(importNewSession(
        recordedFitMovedTo(recordedRide, rideDate, homeFolder() + QStringLiteral("/tagged.fit"))));
    dismissOverlays();
    const auto stored = storedSessionOn(rideDate);
    ASSERT_TRUE(stored);
    const std::optional<std::pair<QString, common::DateTime>> session{
        std::in_place,
        stored->first,
        common::DateTime::fromSecondsSinceEpoch(stored->second.toSecsSinceEpoch())};
    ASSERT_TRUE(storeTagsForJourney(session->first, session->second));

    QStringList rows;
    ASSERT_TRUE(waitUntil([&] {
        rows = paletteRows(QStringLiteral("Race day"));
        return rows.contains(QStringLiteral("Cycling"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("Race day")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] {
        return !visibleWidgets(QStringLiteral("session_tag_chip")).isEmpty();
    })) << describeVisible();
    EXPECT_EQ(visibleWidgets(QStringLiteral("session_tag_chip")).size(), 1);
    scrollToTop(visibleWidget(QStringLiteral("session_tag_chips")));
    shoot(QStringLiteral("17-session-tag-chip"));

    // The page's tag menu offers the catalogue's tags.
    clickWhenShown(QStringLiteral("Tag options"));
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Altitude camp")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    EXPECT_NE(visibleMenuEntry(QStringLiteral("Race day")), nullptr)
        << visibleMenuEntries().join(u',').toStdString();
    shoot(QStringLiteral("17-session-tag-menu"));
    dismissOverlays();

    display_blocks::TagInputField *field = sessionTagField();
    ASSERT_NE(field, nullptr) << describeVisible();
    field->expand();
    typeInto(field->field(), QStringLiteral("ca"));
    ASSERT_TRUE(waitUntil([field] { return field->suggestionsShown(); }, 5s));
    shoot(QStringLiteral("17-tag-field-suggestions"));
    EXPECT_TRUE(showsText(field->window(), QStringLiteral("Altitude camp")))
        << describeVisible(field->window());
    field->field()->clear();
    dismissOverlays();
    closeDetailWindows();

    const QString dashboard = writeTaggedRidesDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(showImportedDashboard(dashboard, QStringLiteral("Tagged rides")))
        << dashboardNames().join(u',').toStdString();

    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Rides with tags"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("17-failed")).toStdString();
    // The ride's row carries its own tag and the camp that covers its day.
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_TRUE(headers.contains(QStringLiteral("Tags"), Qt::CaseInsensitive))
        << headers.join(u',').toStdString();

    const QDate rideDay = session->second.toLocal().date();
    ASSERT_TRUE(moveCalendarToShow({rideDay})) << describeVisible();
    const auto calendar =
        calendarOnceDayHolds(QStringLiteral("Ride calendar"), rideDay, [](const auto &sessions) {
            return !sessions.empty() && !sessions.front().richTags.empty();
        });
    ASSERT_NE(calendar, nullptr) << shoot(QStringLiteral("17-failed")).toStdString();
    EXPECT_EQ(calendar->sessionsByDate().at(rideDay).front().richTags.front().name,
              QStringLiteral("Race day"));
    shoot(QStringLiteral("17-tagged-rides-dashboard"));

    // The row menu offers the stored tags to add and the session's own to remove.
    ASSERT_TRUE(openRowMenuOffering([] { return tileTable(QStringLiteral("Rides with tags")); },
                                    QStringLiteral("Add tag")))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Add tag")));
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Altitude camp")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    EXPECT_NE(visibleMenuEntry(QStringLiteral("Race day")), nullptr);
    shoot(QStringLiteral("17-table-row-quick-tags"));
    dismissOverlays();
}

// The session explorer's controller over the application's own services: the stored ride
// with its tag, and the training metrics that have data.
TEST_F(Journey, TheSessionExplorerControllerListsStoredSessionsWithTheirTags)
{
    const auto session = haveNewestRideTaggedRaceDay();
    ASSERT_TRUE(session);
    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    explorer::SessionExplorerState state(
        *database, registry, explorer::defaultSessionExplorerHooks(*database, registry));
    state.setTimeRange({.start = session->second.subtract(std::chrono::hours(48)),
                        .end = session->second.add(std::chrono::hours(48)),
                        .type = std::nullopt});
    const auto listedRide = [&]() -> const metric_query::Row * {
        for (const auto &row : state.sessions()) {
            if (row.value(u"id").isText() && row.value(u"id").toText() == session->first)
                return &row;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return !state.isLoading() && listedRide() != nullptr; }))
        << state.sessions().size();
    QStringList labels;
    if (const auto *tags = listedRide()->find(u"tags"); tags && tags->isList()) {
        for (const auto &label : tags->toList())
            labels << metric_query::textForm(label);
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Race day"))) << labels.join(u',').toStdString();

    const auto provider = registry.find<metric_query_engine::QueryableMetricsProvider>();
    // The catalogue reads the stores again after the tags were stored: its training metrics
    // are read once it lists them again.
    QStringList expected;
    ASSERT_TRUE(waitUntil([&] {
        expected.clear();
        if (!provider->isLoaded())
            return false;
        for (const auto &metric : provider->availableMetrics()) {
            if (metric.variable.startsWith(QLatin1String("training.")))
                expected << metric.variable;
        }
        return !expected.isEmpty();
    }));
    QStringList offered;
    for (const auto &metric : state.getAvailableTrainingMetrics())
        offered << metric.variable;
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(offered.contains(QStringLiteral("training.distance")))
        << offered.join(u',').toStdString();
    state.dispose();
}

// The stored assignments of a session, read from the tag repository.
std::vector<session_routes::TagModel> storedTagsOfSessionForTagScreens(const QString &sessionId)
{
    std::optional<std::vector<session_routes::TagModel>> read;
    auto load = [&read](QString id) -> QCoro::Task<void> {
        const auto repository =
            runtime::ServiceRegistry::instance().find<tags::AbstractTagRepository>();
        auto task = repository->getTagsForSessions(QStringList{id});
        read = co_await std::move(task);
    };
    auto reading = load(sessionId);
    waitUntil([&read] { return read.has_value(); }, 5s);
    return read.value_or(std::vector<session_routes::TagModel>{});
}

// The tag manager from the palette makes a tag; a dashboard table row's menu assigns it to its
// ride in the assign dialog, which then offers the similar sessions, as the row's "Find similar
// sessions" does; the session page's "Tag session" and the home bar's "Tags" open the same
// screens.
TEST_F(Journey, ATagMadeInTheTagManagerIsAssignedFromATableRow)
{
    ASSERT_TRUE(haveNewestRideTaggedRaceDay());
    ASSERT_TRUE(haveTaggedRidesDashboard());
    // The tag is new to the manager: an earlier run's one goes with its assignments first.
    const QString tagId = QStringLiteral("custom_Tempo block");
    const auto removed = tavrolo::testing::awaitTask(
        runtime::ServiceRegistry::instance().find<tags::DeleteAbstractTagUseCase>()->call({tagId}));
    ASSERT_TRUE(removed.isSuccess());
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Manage tags")));
    ASSERT_NE(waitForWidget(QStringLiteral("tagListDialog")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("tagList")); }));
    shoot(QStringLiteral("19-tag-manager"));
    clickWhenShown(QStringLiteral("tagListFormToggle"));
    QWidget *name = waitForWidget(QStringLiteral("tagNameField"), 5s);
    ASSERT_NE(name, nullptr) << describeVisible();
    typeInto(name->findChild<QLineEdit *>(), QStringLiteral("  Tempo block "));
    shoot(QStringLiteral("19-tag-form"));
    clickWhenShown(QStringLiteral("addTagSave"));
    ASSERT_TRUE(waitUntil([&tagId] {
        return visibleWidget(QStringLiteral("tagListEntry-") + tagId) != nullptr;
    })) << shoot(QStringLiteral("19-failed")).toStdString();
    shoot(QStringLiteral("19-tag-manager-with-tag"));
    dismissOverlays();

    // The dashboard of the tagged rides lists them in a table.
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Tagged rides")));
    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Rides with tags"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("19-failed")).toStdString();
    const auto session = newestStoredSessionForTags();
    ASSERT_TRUE(session);
    const std::size_t before = storedTagsOfSessionForTagScreens(session->first).size();

    const auto ridesTable = [] { return tileTable(QStringLiteral("Rides with tags")); };
    // On the desktop the dialog's entry leads the row menu's "Add tag".
    ASSERT_TRUE(openRowMenuOffering(ridesTable, QStringLiteral("Add tag")))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Add tag")));
    ASSERT_TRUE(pickMenuEntry(QStringLiteral("Open tag dialog...")))
        << visibleMenuEntries().join(u',').toStdString();
    ASSERT_NE(waitForWidget(QStringLiteral("assignTagView")), nullptr) << describeVisible();
    QWidget *row = nullptr;
    ASSERT_TRUE(waitUntil([&row, &tagId] {
        return (row = visibleWidget(QStringLiteral("assignTagRow-") + tagId));
    })) << describeVisible();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 8, row->height() / 2));
    shoot(QStringLiteral("19-assign-dialog"));
    clickWhenShown(QStringLiteral("dialog-confirm"));

    // The ride carries the tag, and the similar sessions of the ride are offered.
    ASSERT_TRUE(waitUntil([&] {
        return storedTagsOfSessionForTagScreens(session->first).size() == before + 1;
    })) << shoot(QStringLiteral("19-failed")).toStdString();
    const auto stored = storedTagsOfSessionForTagScreens(session->first);
    EXPECT_TRUE(std::ranges::any_of(
        stored, [&tagId](const auto &tag) { return tag.abstractTagId == tagId; }));
    ASSERT_NE(waitForWidget(QStringLiteral("similarSessionsDialog")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("similarSessionsContent"))
               || visibleWidget(QStringLiteral("similarSessionsError"));
    })) << describeVisible();
    shoot(QStringLiteral("19-similar-sessions-after-assign"));
    EXPECT_NE(visibleWidget(QStringLiteral("similarSessionsContent")), nullptr)
        << describeVisible();
    clickWhenShown(QStringLiteral("similarSessionsClose"));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("similarSessionsDialog")); }));

    ASSERT_TRUE(openRowMenuOffering(ridesTable, QStringLiteral("Find similar sessions")))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Find similar sessions")));
    ASSERT_NE(waitForWidget(QStringLiteral("similarSessionsContent")), nullptr)
        << describeVisible();
    shoot(QStringLiteral("19-similar-sessions-from-row"));
    dismissOverlays();

    // The home bar's "Tags", in its edit mode's "More" menu, opens the tag manager.
    clickWhenShown(QStringLiteral("edit-dashboard"));
    QWidget *more = waitForWidget(QStringLiteral("more-dashboard-options"), 5s);
    ASSERT_NE(more, nullptr) << describeVisible();
    waitForStillScreen();
    click(more);
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Tags")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Tags")));
    EXPECT_TRUE(waitUntil([&tagId] {
        return visibleWidget(QStringLiteral("tagListEntry-") + tagId) != nullptr;
    })) << describeVisible();
    dismissOverlays();
    clickWhenShown(QStringLiteral("save-dashboard"));
    ASSERT_NE(waitForWidget(QStringLiteral("edit-dashboard")), nullptr);

    // The session page's "Tag session" opens the assign dialog for the ride.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Cycling"), QStringLiteral("Race day")));
    ASSERT_NE(waitForWidget(QStringLiteral("session_title")), nullptr) << describeVisible();
    // The page may still rebuild its tag row as its reads land: a press on a button it then
    // replaces opens nothing, so the press is repeated until the menu shows.
    bool menuShown = false;
    for (int attempt = 0; attempt < 4 && !menuShown; ++attempt) {
        ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("Tag options")); }));
        clickWhenShown(QStringLiteral("Tag options"));
        menuShown =
            waitUntil([] { return visibleMenuEntry(QStringLiteral("Tag session")); }, 2500ms);
    }
    ASSERT_TRUE(menuShown) << visibleMenuEntries().join(u',').toStdString();
    click(visibleMenuEntry(QStringLiteral("Tag session")));
    ASSERT_NE(waitForWidget(QStringLiteral("assignTagView")), nullptr) << describeVisible();
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("assignTagSessionSummary")); }))
        << describeVisible();
    shoot(QStringLiteral("19-assign-dialog-from-session-page"));
    clickWhenShown(QStringLiteral("dialog-cancel"));
}

} // namespace
} // namespace tavrolo::e2e
