/*
 * Checks the context menu built for a session row: which entries appear, what their submenus hold
 * and what running them does. The menu is built from a row together with the explorer state, whose
 * query, notice and sample hooks are replaced by recorders and empty answers. Tag data goes
 * through a real database and the registered tag services, so a quick tag can be read back from
 * its table. Actions finish later than the call that starts them, so the tests wait for their
 * effect.
 */
#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "explorer_fakes.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "runtime/service_registry.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/training_session_context_menu.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using tavrolo::testing::awaitTask;

// Answers a metric query with no rows, so the explorer state runs its normal path without any
// stored sessions.
QCoro::Task<Rows> noMenuRows(metric_query::MetricQueryParameters)
{
    co_return Rows{};
}

QCoro::Task<QHash<QString, training::VariableSamples>> noMenuSamples(QStringList)
{
    co_return {};
}

// The pointer refers into the given vector and is valid only while that vector lives and stays
// unchanged. The search covers one level, so submenu entries have to be looked up in their
// parent's list.
const kit::TavroloMenuItem *entry(const std::vector<kit::TavroloMenuItem> &items,
                                  const QString &label)
{
    for (const auto &item : items) {
        if (item.label == label)
            return &item;
    }
    return nullptr;
}

QStringList labelsOf(const std::vector<kit::TavroloMenuItem> &items)
{
    return tavrolo::testing::textsOf(items, &kit::TavroloMenuItem::label);
}

Row tagObject(std::initializer_list<metric_query::RowEntry> entries)
{
    return Row(entries);
}

// The explorer state is declared after the database and the registry, so it is destroyed before
// them, and TearDown disposes of it earlier still.
class WorkbenchMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tag services go into the registry before the state is built from it and before a
        // menu is requested.
        tags::registerTagServices(m_registry, m_database);
        SessionExplorerHooks hooks;
        hooks.metricQuery = [this](metric_query::MetricQueryParameters parameters) {
            // The parameters are copied into the record first, because the next line moves them
            // away.
            m_asked.push_back(parameters);
            return noMenuRows(std::move(parameters));
        };
        hooks.notice = [this](QObject *context, QString message, ExplorerNoticeKind) {
            // Keeps the context pointer along with the text, so a test can tell which widget a
            // notice was raised over.
            m_noticed.emplace_back(context, std::move(message));
        };
        hooks.sessionSamples = [](QStringList ids, QStringList) { return noMenuSamples(ids); };
        m_state = std::make_unique<SessionExplorerState>(*m_database, m_registry, hooks);
        testing::settle();
    }

    void TearDown() override { m_state->dispose(); }

    std::vector<kit::TavroloMenuItem> menuOf(const Row &row)
    {
        // The explorer part of the options carries the state pointer, so the menu's actions work
        // on the same state whose hooks are recorded here.
        return awaitTask(buildTrainingSessionContextMenuItems(
            &m_context, row, {.explorer = ExplorerSessionMenu{m_state.get()}}, m_registry));
    }

    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    runtime::ServiceRegistry m_registry;
    std::unique_ptr<SessionExplorerState> m_state;
    QWidget m_context;
    std::vector<metric_query::MetricQueryParameters> m_asked;
    std::vector<std::pair<QObject *, QString>> m_noticed;
};

TEST_F(WorkbenchMenuTest, TheEntriesFollowTheRowsTypeAndTagObjects)
{
    // The three tags cover the naming cases: t1 has only a type code, t2 has both a name and a
    // code, and t3 has only a name.
    const Row row{{"id", "ride-1"},
                  {"type", "RUNNING"},
                  {"_tagObjects",
                   metric_query::ValueList{
                       tagObject({{"id", "t1"}, {"tagTypeCode", "camp"}, {"color", "no colour"}}),
                       tagObject({{"id", "t2"},
                                  {"customName", "Race"},
                                  {"tagTypeCode", "race"},
                                  {"color", "0xFFFF0000"}}),
                       tagObject({{"id", "t3"}, {"customName", "Nameless"}})}}};
    const auto items = menuOf(row);
    EXPECT_EQ(labelsOf(items),
              (QStringList{"Open details",
                           "Add to workbench",
                           "Clip session",
                           "Find similar sessions",
                           "Add tag",
                           "Remove tag",
                           "Add multiple",
                           "Delete"}));

    const auto *remove = entry(items, QStringLiteral("Remove tag"));
    ASSERT_NE(remove, nullptr);
    // A custom name wins over the type code, so t2 reads Race rather than race, and t1 falls back
    // to camp.
    EXPECT_EQ(labelsOf(remove->subItems),
              (QStringList{"Remove camp", "Remove Race", "Remove Nameless"}));

    // Only tag objects with a type code offer their batch; an unparsable colour gives none.
    const auto *multiple = entry(items, QStringLiteral("Add multiple"));
    ASSERT_NE(multiple, nullptr);
    EXPECT_EQ(
        labelsOf(multiple->subItems),
        (QStringList{"Add all Running for time range", "Add all with camp", "Add all with Race"}));
    // Index 0 is the batch for the session type, so the camp batch is at 1 and the Race batch at
    // 2.
    EXPECT_FALSE(multiple->subItems[1].iconColor.has_value());
    ASSERT_TRUE(multiple->subItems[2].iconColor.has_value());
    // 0xFFFF0000 reads as alpha, red, green, blue: FF, FF, 00, 00, which is opaque red.
    EXPECT_EQ(*multiple->subItems[2].iconColor, QColor(255, 0, 0));
}

// The batch entries run the explorer's adds of the row's type and tag code, telling the outcome
// over the menu's context.
TEST_F(WorkbenchMenuTest, TheBatchEntriesAddAllOfTheRowsTypeAndTag)
{
    const Row row{{"id", "ride-1"},
                  {"type", "RUNNING"},
                  {"_tagObjects",
                   metric_query::ValueList{tagObject({{"id", "t1"}, {"tagTypeCode", "camp"}})}}};
    const auto items = menuOf(row);
    const auto *multiple = entry(items, QStringLiteral("Add multiple"));
    ASSERT_NE(multiple, nullptr);
    ASSERT_EQ(multiple->subItems.size(), 2U);
    // Drops the queries asked before this point, so that index 0 and index 1 below belong to the
    // two batches.
    m_asked.clear();
    for (const auto &batch : multiple->subItems) {
        // Calling an empty action would throw, so a missing one is reported with its label first.
        ASSERT_TRUE(batch.action) << batch.label.toStdString();
        batch.action();
    }
    // An action returns before its query has been answered. Each batch ends with one notice, even
    // though the query finds no rows, so two notices mean both are done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_noticed.size() == 2; }, 3000));
    ASSERT_EQ(m_asked.size(), 2U);
    const QStringList filterMetrics{"type", "tags"};
    const std::vector<std::string> values{"RUNNING", "camp"};
    // The first batch filters by the row's type and the second by the tag's code, in menu order.
    // Each query carries exactly one filter.
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_asked[i].filters.has_value());
        ASSERT_EQ(m_asked[i].filters->size(), 1U);
        EXPECT_EQ(m_asked[i].filters->front().metric, filterMetrics[int(i)]);
        EXPECT_EQ(m_asked[i].filters->front().values.front().get<std::string>(), values[i]);
        EXPECT_EQ(m_noticed[i].first, &m_context);
    }
}

TEST_F(WorkbenchMenuTest, RowsWithoutIdOrTagsGiveTheirShorterMenus)
{
    // An id that is empty and an id that is absent both give no menu at all, even when the type is
    // known.
    EXPECT_TRUE(menuOf(Row{{"id", ""}, {"type", "RUNNING"}}).empty());
    EXPECT_TRUE(menuOf(Row{{"type", "RUNNING"}}).empty());

    // The prefixed id counts; no tag objects: no removal, whatever is stored.
    const auto items = menuOf(Row{{"id", ""}, {"x.training.id", "ride-2"}});
    EXPECT_NE(entry(items, QStringLiteral("Open details")), nullptr);
    EXPECT_EQ(entry(items, QStringLiteral("Remove tag")), nullptr);
    // With neither a type nor tag objects in the row there is nothing to form a batch from, so the
    // entry itself is left out rather than shown empty.
    EXPECT_EQ(entry(items, QStringLiteral("Add multiple")), nullptr);
}

TEST_F(WorkbenchMenuTest, AQuickTagLateInTheEveningKeepsBothDaysOnTheStartDay)
{
    const auto repository = m_registry.find<tags::AbstractTagRepository>();
    database::AbstractTag camp{.id = QStringLiteral("abstract-camp"),
                               .tagTypeCode = QStringLiteral("camp"),
                               .customName = QStringLiteral("Camp"),
                               .integration = QStringLiteral("tavrolo"),
                               .color = QStringLiteral("0xFF00FF00")};
    // Stored before the menu is built, because the Add tag submenu lists the tags found at that
    // time.
    awaitTask(repository->insertAbstractTag(camp));
    const auto start = common::DateTime::local(2024, 5, 5, 23, 30);
    const auto items = menuOf(Row{{"id", "ride-1"}, {"start_time", start}});
    const auto *addTag = entry(items, QStringLiteral("Add tag"));
    ASSERT_NE(addTag, nullptr);
    EXPECT_EQ(labelsOf(addTag->subItems), (QStringList{"Open tag dialog...", "Camp"}));
    // Index 0 opens the dialog, so index 1 is the quick tag for the camp stored above.
    addTag->subItems[1].action();

    std::vector<database::Tag> stored;
    // The action gives nothing to wait on, so the table is read repeatedly until the row shows up
    // or three seconds have passed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            stored = awaitTask(m_database->select(database::TagsTable{}));
            return !stored.empty();
        },
        3000));
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().abstractTagId, camp.id);
    EXPECT_EQ(stored.front().sessionId, QStringLiteral("ride-1"));
    EXPECT_EQ(stored.front().startTime, start);
    // The tag lasts one hour from the start: 23:30 plus 1 h is 00:30 on the next day.
    EXPECT_EQ(stored.front().endTime, common::DateTime::local(2024, 5, 6, 0, 30));
    EXPECT_EQ(stored.front().startDay, common::DateTime::local(2024, 5, 5));
    // The end time falls on 6 May, yet the end day stays 5 May. Deriving it from the end time
    // would spread the tag over two days.
    EXPECT_EQ(stored.front().endDay, common::DateTime::local(2024, 5, 5));
}

} // namespace
} // namespace tavrolo::explorer
