/*
 * Tests saved views through the controller and the SQLite repository: saving, loading, updating
 * and deleting, then the import of a legacy JSON file. The base fixture calls addDependencies()
 * when the controller is first made, and that is where the repository and the error list come in.
 * Database and settings folder last for the whole test, so controller and repository can be
 * dropped and made again over the same data. A mark in the database records that the file has been
 * imported.
 */
#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "metrics_page_fixture.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "screens/metrics_page/saved_views_repository.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::metrics_page {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;

// Keeps the order of the views, so comparing the result checks the sorting as well.
QStringList namesOf(const std::vector<SavedView> &views)
{
    return tavrolo::testing::textsOf(views, &SavedView::name);
}

class SavedViewsTest : public testing::MetricsPageControllerFixture
{
protected:
    // Opening with WriteOnly truncates, so a second call replaces the earlier file. The text is on
    // disk when the function returns, as the file closes at the end of its scope.
    void writeLegacy(const QByteArray &text)
    {
        QFile file(QDir(m_settings.path()).filePath("saved_views.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    bool isMarked()
    {
        // Captured by value below, so the callback has its own copy wherever the read runs it.
        const QString key = QString::fromLatin1(database::import_keys::savedViews);
        return awaitTask(m_database->read(
            [key](database::Session &session) { return database::isImportMarked(session, key); }));
    }

    // Made on first use over the shared database. After m_repository is reset, the next call gives
    // a new repository that sees the same rows and the same mark.
    std::shared_ptr<SqliteSavedViewsRepository> repository()
    {
        if (!m_repository)
            m_repository =
                std::make_shared<SqliteSavedViewsRepository>(m_database, m_settings.path());
        return m_repository;
    }

    // Runs after the base has filled in its defaults, so the preferences set here replace them:
    // m_preferences is not the store this controller uses.
    void addDependencies(MetricsPageController::Dependencies &dependencies) override
    {
        dependencies.savedViews = repository();
        dependencies.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
        dependencies.showError = [this](QString message) { m_errors << message; };
    }

    // Declared before the database, so it is set up before the database is made and taken down
    // after the fixture lets go of it.
    tavrolo::testing::TempAppFolder m_folder;
    QTemporaryDir m_settings;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<SqliteSavedViewsRepository> m_repository;
    QStringList m_errors;
};

TEST_F(SavedViewsTest, NamesAreTrimmedBlankOnesRefusedAndAResavedNameMovesLast)
{
    auto &page = controller();
    EXPECT_TRUE(awaitTask(page.saveCurrentView("  x ")));
    EXPECT_FALSE(awaitTask(page.saveCurrentView("   ")));
    EXPECT_TRUE(awaitTask(page.saveCurrentView("y")));
    EXPECT_EQ(namesOf(page.savedViews()), QStringList({"x", "y"}));
    EXPECT_FALSE(page.selectedSavedView());

    // Saving "x" again replaces it, its creation time included: it is now the newest.
    const auto before = page.savedViews().front().createdAt;
    // A second graph, so that the replaced view can be told from the first save by its content and
    // not just by its place.
    page.addGraph();
    const DateTime later = DateTime::now();
    // Waits for the clock to reach the next second, about one second at most. The creation times
    // are compared in whole seconds below, and a save within the same second would compare equal.
    while (DateTime::now().secondsSinceEpoch() == later.secondsSinceEpoch()) {
    }
    EXPECT_TRUE(awaitTask(page.saveCurrentView("x")));
    EXPECT_EQ(namesOf(page.savedViews()), QStringList({"y", "x"}));
    EXPECT_GT(page.savedViews().back().createdAt.secondsSinceEpoch(), before.secondsSinceEpoch());
    EXPECT_EQ(page.savedViews().back().graphs.size(), 2U);
}

TEST_F(SavedViewsTest, LoadingAViewTwiceGivesFreshGraphIdsAndKeepsARangeItLacks)
{
    auto &page = controller();
    page.addGraph();
    // Without a range on the page, the saved view has none either; loading it must then leave
    // alone the range set further down.
    page.pageTimeRange.set(std::nullopt);
    ASSERT_TRUE(awaitTask(page.saveCurrentView("no range")));
    const SavedView stored = page.savedViews().front();
    ASSERT_FALSE(stored.timeRange);

    const auto shown = widget_spec::TavroloTimeRange::fromDateTimeRange(
        {DateTime::local(2024, 1, 1), DateTime::local(2024, 2, 1)});
    page.pageTimeRange.set(shown);
    awaitTask(page.loadSavedView(stored));
    // A copy of the list, since the second load replaces the page's graphs.
    const auto firstIds = page.graphConfigurations();
    awaitTask(page.loadSavedView(stored));
    const auto secondIds = page.graphConfigurations();
    ASSERT_EQ(firstIds.size(), stored.graphs.size());
    for (std::size_t i = 0; i < firstIds.size(); ++i) {
        // Ids differ from the stored ones and from one load to the next, while the positions are
        // those of the view.
        EXPECT_NE(firstIds[i].id, stored.graphs[i].id);
        EXPECT_NE(firstIds[i].id, secondIds[i].id);
        EXPECT_EQ(firstIds[i].position, stored.graphs[i].position);
    }
    EXPECT_EQ(page.pageTimeRange(), std::optional(shown));
    EXPECT_EQ(page.selectedSavedView(), std::optional(stored));

    // Choosing "Current view" keeps the graphs.
    page.clearSelectedSavedView();
    EXPECT_FALSE(page.selectedSavedView());
    EXPECT_EQ(page.graphConfigurations().size(), secondIds.size());
}

TEST_F(SavedViewsTest, UpdatingStoresThePageAndSelectsTheViewAgain)
{
    auto &page = controller();
    ASSERT_TRUE(awaitTask(page.saveCurrentView("v")));
    const SavedView stored = page.savedViews().front();
    page.addGraph();
    page.addGraph();
    // The argument says which view to update; the content comes from the page. The stored copy has
    // one graph, the page by now three, and three are saved.
    EXPECT_TRUE(awaitTask(page.updateSavedView(stored)));
    ASSERT_EQ(page.savedViews().size(), 1U);
    EXPECT_EQ(page.savedViews().front().graphs.size(), 3U);
    ASSERT_TRUE(page.selectedSavedView());
    // The selection holds the updated view, not the copy that was passed in.
    EXPECT_EQ(page.selectedSavedView()->graphs.size(), 3U);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(SavedViewsTest, DeletingTheSelectedViewClearsTheSelectionAnotherKeepsIt)
{
    auto &page = controller();
    ASSERT_TRUE(awaitTask(page.saveCurrentView("a")));
    ASSERT_TRUE(awaitTask(page.saveCurrentView("b")));
    // Copies, as the list they come from changes with each delete.
    const SavedView a = page.savedViews()[0];
    const SavedView b = page.savedViews()[1];
    awaitTask(page.loadSavedView(a));
    EXPECT_TRUE(awaitTask(page.deleteSavedView(b)));
    EXPECT_EQ(page.selectedSavedView(), std::optional(a));
    EXPECT_TRUE(awaitTask(page.deleteSavedView(a)));
    EXPECT_FALSE(page.selectedSavedView());
    EXPECT_TRUE(page.savedViews().empty());
}

TEST_F(SavedViewsTest, TheLegacyFileIsImportedOnceNewerViewsWinOlderOnesAreSkipped)
{
    // A stored row from 2024; the file holds an older copy of it and a new view.
    SavedView stored{
        "kept", {}, {}, std::nullopt, DateTime::local(2024, 1, 1), DateTime::local(2024, 6, 1)};
    {
        // A repository of its own for the seeding, so that the fixture's is first used after the
        // file has been written.
        auto seed = std::make_shared<SqliteSavedViewsRepository>(m_database, QString());
        awaitTask(seed->saveSavedView(stored));
    }
    // The stored row was updated in June 2024. The file's copy of "kept" is from 2023 and loses;
    // "legacy" has no stored row and is added.
    const qint64 older = DateTime::local(2023, 1, 1).millisecondsSinceEpoch();
    const qint64 newer = DateTime::local(2025, 1, 1).millisecondsSinceEpoch();
    const QString text =
        QStringLiteral(R"([{"name": "kept", "graphs": [{"id": "g1"}], "updatedAt": %1},
                           {"name": "legacy", "graphs": [{"id": "g2"}, {"id": "g3"}], "filters": [],
                            "timeRange": null, "updatedAt": %2}])")
            .arg(older)
            .arg(newer);
    // The seeding repository had no folder, so it marked nothing.
    ASSERT_FALSE(isMarked());
    writeLegacy(text.toUtf8());
    tavrolo::testing::LogCapture log;
    const auto views = awaitTask(repository()->loadSavedViews());
    EXPECT_EQ(namesOf(views), QStringList({"legacy", "kept"}));
    // The file's copy had the graph "g1", so an empty list shows that the stored row was kept.
    EXPECT_TRUE(views[1].graphs.empty());
    EXPECT_EQ(views[0].graphs.size(), 2U);
    // A map without "createdAt" reads as the epoch, so the legacy view sorts first.
    EXPECT_EQ(views[0].createdAt.millisecondsSinceEpoch(), 0);
    // The message counts the views in the file: "kept" is among the 2 although its stored row won.
    EXPECT_TRUE(log.messages(logging::LogLevel::Info)
                    .contains("Imported 2 saved metric views from JSON to SQLite"));
    EXPECT_TRUE(isMarked());
}

TEST_F(SavedViewsTest, AMalformedLegacyFileFailsTheLoadAndIsTriedAgain)
{
    // Three ways to fail: an object where a list is expected; brackets that balance but nest 200
    // deep; and an otherwise empty list padded with 11 << 20 = 11,534,336 spaces, past the size
    // limit.
    const struct
    {
        QByteArray text;
        const char *error;
    } cases[] = {
        {R"({"name": "not a list"})", "Saved views JSON must be an array"},
        {QByteArray(200, '[') + QByteArray(200, ']'), "Saved views JSON cannot be read"},
        {"[" + QByteArray(11 << 20, ' ') + "]", "Saved views JSON is larger than 10 MB"},
    };

    for (const auto &each : cases) {
        writeLegacy(each.text);
        // Both are dropped, since the old controller was given the old repository. The next
        // controller() call makes a new pair over the same database.
        m_repository.reset();
        m_controller.reset();
        tavrolo::testing::LogCapture log;
        auto &page = controller();
        // The failure does not come out of the await: the controller logs it as a single error,
        // which is read next.
        awaitTask(page.loadSavedViews());
        const QStringList errors = log.messages(logging::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1) << each.error;
        EXPECT_TRUE(errors.front().startsWith("Error loading saved views: "));
        EXPECT_TRUE(errors.front().contains(QString::fromUtf8(each.error)))
            << errors.front().toStdString();
        // With no mark set, the file is read again on the next load.
        EXPECT_FALSE(isMarked());
    }
    // Once the file is mended the next load imports it.
    writeLegacy(R"([{"name": "mended"}])");
    // Uses the controller left from the last failed case, so the retry needs no new repository.
    awaitTask(controller().loadSavedViews());
    EXPECT_EQ(namesOf(controller().savedViews()), QStringList{"mended"});
    EXPECT_TRUE(isMarked());
}

TEST_F(SavedViewsTest, AFileOfSpacesCountsAsAbsent)
{
    writeLegacy("   \n ");
    EXPECT_TRUE(awaitTask(repository()->loadSavedViews()).empty());
    // No mark is set, unlike after an import.
    EXPECT_FALSE(isMarked());
}

TEST_F(SavedViewsTest, AViewKeepsItsGraphsFiltersAndRangeThroughTheTable)
{
    auto &page = controller();
    page.addGraph();
    widget_spec::TavroloFilter filter;
    filter.id = "f";
    filter.metric = "training.distance";
    filter.values = {"10"};
    page.pageFilters.set({filter});
    ASSERT_TRUE(awaitTask(page.saveCurrentView("full")));
    // Read back through the repository and not from the controller's list, so the comparison
    // covers the way into the table and out again.
    const SavedView read = awaitTask(repository()->loadSavedViews()).front();
    // Compares whole configurations: saving keeps the graphs as they are on the page, whereas
    // loading a view into the page gives them new ids.
    EXPECT_EQ(read.graphs, page.graphConfigurations());
    ASSERT_EQ(read.filters.size(), 1U);
    EXPECT_EQ(read.filters.front().metric, "training.distance");
    EXPECT_EQ(read.timeRange, page.pageTimeRange());
}

} // namespace
} // namespace tavrolo::metrics_page
