/*
 * Builds the context menu of a training session row against a real database holding one ride, then
 * checks its entries and runs their actions. Which entries appear depends on the row, on what is
 * stored and on the window width at the time the menu is built. Actions finish after they return,
 * so the tests wait on the event loop until a callback counter, a label on the window or the
 * stored rows show the outcome.
 */
#include "screens/explorer/training/training_session_context_menu.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/devices_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"
#include "tests/features/training/data/session_rows.h"
#include "tests/screens/training/details_view/details_view_fakes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using metric_query::Row;
using metric_query::Value;
using tavrolo::testing::awaitTask;

// Searches the given level only, not the sub-items. The pointer leads into the vector passed in,
// so that vector must outlive its use; without a match the result is null.
const kit::TavroloMenuItem *plainEntry(const std::vector<kit::TavroloMenuItem> &items,
                                       const QString &label)
{
    for (const auto &item : items) {
        if (item.label == label)
            return &item;
    }
    return nullptr;
}

// Keeps the order of the items, so comparing the result also checks the order of the menu.
QStringList plainLabels(const std::vector<kit::TavroloMenuItem> &items)
{
    return tavrolo::testing::textsOf(items, &kit::TavroloMenuItem::label);
}

// A removal that the store refuses.
class RefusingRemoval final : public tags::RemoveTagFromSessionUseCase
{
public:
    using RemoveTagFromSessionUseCase::RemoveTagFromSessionUseCase;

    // Answers with a failure and leaves the store alone, so the tag must still be there
    // afterwards.
    QCoro::Task<tags::TagResult> call(tags::RemoveTagFromSessionParams) override
    {
        co_return tags::TagResult(common::Failure{tags::TagFailure{QStringLiteral("disk full")}});
    }
};

// Holds one stored ride, "ride-0", a shown window and a registry with the services the menu looks
// up. The two counters record how often the menu called back after a tag edit or a deletion.
class TrainingSessionMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_registry.put<database::TavroloDatabase>(m_database);
        m_registry.put<training::AbstractAthleteSettingsRepository>(
            std::make_shared<training_details_view::testing::FakeAthleteSettingsStore>());
        tags::registerTagServices(m_registry, m_database);
        auto row = training::testrows::sessionRow("ride-0", 0, 3600);
        // The ride names a device, so a row for that device goes in first. InsertOrIgnore leaves a
        // device that already has this id as it is.
        database::DeviceEntity placeholder;
        placeholder.id = row.deviceId;
        awaitTask(m_database->insert(placeholder, database::InsertMode::InsertOrIgnore));
        awaitTask(m_database->insert(row));
        m_window.resize(1000, 700);
        // Children of a hidden window never count as visible, so shows() and the wait for the
        // dialog button depend on this call.
        m_window.show();
    }

    // The window serves as context unless a test passes its own widget. The callbacks capture the
    // fixture, and each call adds one to its counter.
    std::vector<kit::TavroloMenuItem> menuOf(const Row &row, QWidget *context = nullptr)
    {
        TrainingSessionMenuOptions options;
        options.onTagsUpdated = [this]() -> QCoro::Task<void> {
            ++m_tagUpdates;
            co_return;
        };
        options.onSessionDeleted = [this]() -> QCoro::Task<void> {
            ++m_deletions;
            co_return;
        };
        return awaitTask(buildTrainingSessionContextMenuItems(
            context ? context : &m_window, row, std::move(options), m_registry));
    }

    // Reads the database directly, so it tells what was really kept, whatever the menu reported.
    std::vector<database::Tag> storedTags()
    {
        return awaitTask(m_database->select(database::TagsTable{}));
    }

    // Searches the labels at every depth below the window and accepts the text as part of a longer
    // one.
    bool shows(const QString &text) const
    {
        const auto labels = m_window.findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(), [&text](const QLabel *label) {
            return label->isVisible() && label->text().contains(text);
        });
    }

    /// The ride tagged "camp", whose removal the store refuses.
    void tagTheRideWithARefusedRemoval()
    {
        database::Tag tag;
        tag.id = QStringLiteral("tag-1");
        tag.abstractTagId = QStringLiteral("abstract-camp");
        tag.startTime = common::DateTime::local(2024, 5, 5, 10);
        tag.endTime = common::DateTime::local(2024, 5, 5, 11);
        tag.startDay = common::DateTime::local(2024, 5, 5);
        tag.endDay = tag.startDay;
        tag.sessionId = QStringLiteral("ride-0");
        tag.integration = QStringLiteral("tavrolo");
        const auto repository = m_registry.find<tags::AbstractTagRepository>();
        // The abstract tag goes in before the tag that refers to its id. It has no custom name, so
        // the menu falls back on the type code and reads "Remove camp".
        awaitTask(repository->insertAbstractTag({.id = QStringLiteral("abstract-camp"),
                                                 .tagTypeCode = QStringLiteral("camp"),
                                                 .customName = std::nullopt,
                                                 .integration = QStringLiteral("tavrolo"),
                                                 .color = QStringLiteral("0xFF00FF00")}));
        awaitTask(repository->insertTag(tag));
        // The tag is already stored at this point; from here on, whoever looks up the removal use
        // case gets the refusing one. Tests call this before they build the menu.
        m_registry.remove<tags::RemoveTagFromSessionUseCase>();
        m_registry.put<tags::RemoveTagFromSessionUseCase>(
            std::make_shared<RefusingRemoval>(repository));
    }

    /// Picks "Remove camp" and expects the refusal told on the window, and nothing called back.
    void expectARefusedRemovalTold(const std::vector<kit::TavroloMenuItem> &items)
    {
        const auto *remove = plainEntry(items, QStringLiteral("Remove tag"));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(remove, nullptr);
        ASSERT_EQ(plainLabels(remove->subItems), QStringList{"Remove camp"});
        remove->subItems.front().action();
        // The action returns before the removal has been answered. Waiting for the message first
        // makes sure that the failure was handled before the counter and the stored tag are
        // checked.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return shows(QStringLiteral("Failed to remove tag")); }, 3000));
        EXPECT_EQ(m_tagUpdates, 0);
        EXPECT_EQ(storedTags().size(), 1U);
    }

    // Members are built in this order and destroyed in reverse: the folder exists before the
    // database is created, and the window goes before the registry and the database.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    runtime::ServiceRegistry m_registry;
    QWidget m_window;
    int m_tagUpdates = 0;
    int m_deletions = 0;
};

TEST_F(TrainingSessionMenuTest, TheEntriesFollowTheStoreTheRowAndTheWindowWidth)
{
    // The first tag object has a type code, the second only a custom name. Neither is stored, so
    // the "Remove tag" entry expected for this row comes from the row itself.
    const Row tagged{{"id", "ride-0"},
                     {"type", "RUNNING"},
                     {"_tagObjects",
                      metric_query::ValueList{
                          Row{{"id", "t1"}, {"tagTypeCode", "camp"}, {"color", "0xFF00FF00"}},
                          Row{{"id", "t2"}, {"customName", "Nameless"}}}}};

    struct Case
    {
        const char *what;
        Row row;
        int width;
        QStringList labels;
    };

    // Widths 849 and 850 sit on either side of the limit: 850 still offers "Add to workbench". The
    // row with an empty id falls back on "x.training.id", finds "ride-0" stored and so gets "Save
    // as route". It has neither a type nor tag objects, which is why "Add multiple to workbench"
    // is missing there, and a row without any id gets an empty menu.
    const std::vector<Case> cases = {
        {"stored, without GPS, wide",
         tagged,
         1000,
         {"Open details",
          "Save as route",
          "Find similar sessions",
          "Add tag",
          "Remove tag",
          "Add to workbench",
          "Add multiple to workbench",
          "Delete"}},
        {"below 850 px no workbench entries",
         tagged,
         849,
         {"Open details",
          "Save as route",
          "Find similar sessions",
          "Add tag",
          "Remove tag",
          "Delete"}},
        {"not stored: no route entries",
         Row{{"id", "elsewhere"}},
         1000,
         {"Open details", "Find similar sessions", "Add tag", "Add to workbench", "Delete"}},
        {"the prefixed id of an empty id",
         Row{{"id", ""}, {"x.training.id", "ride-0"}},
         850,
         {"Open details",
          "Save as route",
          "Find similar sessions",
          "Add tag",
          "Add to workbench",
          "Delete"}},
        {"no id", Row{{"type", "RUNNING"}}, 1000, {}},
    };
    for (const auto &c : cases) {
        // The width has to be set before the menu is built, since the entries are chosen at that
        // time.
        m_window.resize(c.width, 700);
        const auto items = menuOf(c.row);
        EXPECT_EQ(plainLabels(items), c.labels) << c.what;
        // The label comparison above already covers whether an entry is there, so these checks
        // just skip the cases without it.
        if (const auto *save = plainEntry(items, QStringLiteral("Save as route"))) {
            // The recorded rows carry no track.
            EXPECT_FALSE(save->enabled) << c.what;
        }
        if (const auto *workbench = plainEntry(items, QStringLiteral("Add to workbench"))) {
            EXPECT_FALSE(workbench->enabled) << c.what;
        }
        // The type "RUNNING" becomes "Running" in the first label, and "camp" gives the second.
        // The tag "Nameless" has no type code and adds none.
        if (const auto *multiple = plainEntry(items, QStringLiteral("Add multiple to workbench"))) {
            // Only tag objects with a type code offer theirs; all are shown, none acts here.
            EXPECT_EQ(plainLabels(multiple->subItems),
                      (QStringList{"Add all Running for time range", "Add all with camp"}))
                << c.what;
            // An entry must be both disabled and without an action to pass.
            for (const auto &sub : multiple->subItems)
                EXPECT_FALSE(sub.enabled || sub.action) << c.what;
        }
    }
}

TEST_F(TrainingSessionMenuTest, ARowWithoutTagObjectsRemovesTheStoredTagsAndEveryEditCallsBack)
{
    const auto repository = m_registry.find<tags::AbstractTagRepository>();
    const database::AbstractTag camp{.id = QStringLiteral("abstract-camp"),
                                     .tagTypeCode = QStringLiteral("camp"),
                                     .customName = QStringLiteral("Camp"),
                                     .integration = QStringLiteral("tavrolo"),
                                     .color = QStringLiteral("0xFF00FF00")};
    awaitTask(repository->insertAbstractTag(camp));
    // The row carries no tag objects, so the removable tags have to be looked up in the store by
    // the id of the ride.
    const Row row{{"id", "ride-0"}, {"start_time", common::DateTime::local(2024, 5, 5, 23, 30)}};

    const auto before = menuOf(row);
    EXPECT_EQ(plainEntry(before, QStringLiteral("Remove tag")), nullptr);
    const auto *addTag = plainEntry(before, QStringLiteral("Add tag"));
    ASSERT_NE(addTag, nullptr);
    ASSERT_EQ(plainLabels(addTag->subItems), (QStringList{"Open tag dialog...", "Camp"}));
    // Index 0 opens the dialog; index 1 is the stored abstract tag, which is assigned directly.
    addTag->subItems[1].action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tagUpdates == 1; }, 3000));
    // Neither this check nor the next one waits, so the tag must be stored and the message shown
    // by the time the callback has run.
    ASSERT_EQ(storedTags().size(), 1U);
    EXPECT_TRUE(shows(QStringLiteral("Camp assigned.")));

    // The first menu reflects the store as it was before the edit, so a new one is needed to see
    // the tag.
    const auto after = menuOf(row);
    const auto *remove = plainEntry(after, QStringLiteral("Remove tag"));
    ASSERT_NE(remove, nullptr);
    ASSERT_EQ(plainLabels(remove->subItems), QStringList{"Remove Camp"});
    remove->subItems.front().action();
    // The counter runs on over both edits: one for the assignment, two after the removal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tagUpdates == 2; }, 3000));
    EXPECT_TRUE(storedTags().empty());
    EXPECT_TRUE(shows(QStringLiteral("Tag removed.")));
}

TEST_F(TrainingSessionMenuTest, AFailedTagRemovalIsToldAndNotCalledBack)
{
    tagTheRideWithARefusedRemoval();
    expectARefusedRemovalTold(menuOf(Row{{"id", "ride-0"}}));
}

// A table rebuilt by a reload while its row menu was open: the entry picked after still tells
// its outcome, on the table's window.
TEST_F(TrainingSessionMenuTest, AnEntryPickedAfterTheTableWentTellsItsOutcomeOnTheWindow)
{
    tagTheRideWithARefusedRemoval();
    // The menu gets a child of the window as its context, and that child is deleted before the
    // entry is picked. The action may therefore not rely on the widget it was built for, and its
    // message has to appear on the window.
    auto *table = new QWidget(&m_window);
    const auto items = menuOf(Row{{"id", "ride-0"}}, table);
    delete table;
    expectARefusedRemovalTold(items);
}

TEST_F(TrainingSessionMenuTest, OnlyTheDialogsDeleteButtonDeletes)
{
    // Queries the database anew on each call, so it can be polled while a deletion is still
    // running.
    const auto storedIds = [this] {
        QStringList ids;
        for (const auto &session : awaitTask(m_database->select(database::TrainingSessionsTable{})))
            ids << session.id;
        return ids;
    };
    // Cancel comes first because the other button removes the only ride, which the cancel round
    // needs to find still stored.
    for (const auto *button : {"dialog-cancel", "dialog-destructive"}) {
        const bool deletes = QLatin1String(button) == QLatin1String("dialog-destructive");
        const auto items = menuOf(Row{{"id", "ride-0"}});
        const auto *remove = plainEntry(items, QStringLiteral("Delete"));
        ASSERT_NE(remove, nullptr);
        remove->action();
        QAbstractButton *pressed = nullptr;
        // The dialog opens some time after the action returns, so its button is looked up by
        // object name until it exists and is visible.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                pressed = m_window.findChild<QAbstractButton *>(QString::fromLatin1(button));
                return pressed && pressed->isVisible();
            },
            3000))
            << button;
        if (deletes) {
            EXPECT_EQ(pressed->text(), QStringLiteral("Delete"));
        }
        pressed->click();
        // After a cancel the ride is still stored and the condition below holds at once. The pause
        // gives a mistaken deletion time to show up before that is checked.
        QTest::qWait(200);
        // For cancel this waits for "not empty", for delete until the ride is gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedIds().isEmpty() == deletes; }, 3000))
            << button;
        // The counter is not reset between the rounds, so the 1 after the second also proves that
        // the cancel added nothing.
        EXPECT_EQ(m_deletions, deletes ? 1 : 0) << button;
        EXPECT_EQ(shows(QStringLiteral("Training session deleted.")), deletes) << button;
    }
}

} // namespace
} // namespace tavrolo::explorer
