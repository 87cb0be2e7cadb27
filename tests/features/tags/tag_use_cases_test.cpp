/*
 * Drives the tag use cases and the catalogue notifier on a real database. Services are looked up
 * by type in the registry, so SetUp has to register them before a test asks for one. Failures are
 * provoked inside the database with triggers that abort an insert or a delete. They surface in
 * three ways: the use cases return them as a TagResult, removeTag throws them, and the notifier
 * keeps them in lastError(). Row counts then show what the database really holds.
 */
#include "features/tags/usecases/tag_use_cases.h"

#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"
#include "features/tags/data/sqlite_tag_repository.h"
#include "features/tags/data/template_tags.h"
#include "features/tags/tag_services.h"
#include "features/tags/tags_notifier.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"
#include "tag_test_rows.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::tags {
namespace {

using common::DateTime;
using testing::awaitTask;
using testrows::assignment;
using testrows::catalogueTag;

class TagUseCasesTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTagServices(registry(), m_database); }

    void TearDown() override { registry().deleteAll(); }

    static runtime::ServiceRegistry &registry() { return runtime::ServiceRegistry::instance(); }

    // Looked up instead of constructed, so the tests also cover how registerTagServices wires the
    // services together.
    template<typename T>
    std::shared_ptr<T> useCase()
    {
        return registry().find<T>();
    }

    // Counts with plain SQL, independent of the use cases under test. The aggregate returns one
    // row even for an empty table.
    int count(const char *table)
    {
        const auto rows = awaitTask(m_database->customSelect(
            QStringLiteral("SELECT COUNT(*) AS n FROM ") + QLatin1String(table)));
        return static_cast<int>(std::get<std::int64_t>(rows.front().value(QStringLiteral("n"))));
    }

    /// Makes every delete from `table` fail inside the database.
    void refuseDeletesFrom(const char *table)
    {
        // SQLite fires the trigger for each row about to be deleted, so a delete that matches no
        // row still succeeds. ABORT undoes the statement, and the text 'deletes refused' becomes
        // part of the error.
        awaitTask(m_database->customStatement(
            QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 BEGIN SELECT "
                           "RAISE(ABORT, 'deletes refused'); END")
                .arg(QLatin1String(table))));
    }

    testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(TagUseCasesTest, WritesSucceedAsUpsertsAndForUnknownIds)
{
    awaitTask(useCase<SaveAbstractTagUseCase>()->call(catalogueTag("t1", "race")));
    database::Tag tag =
        assignment("a1", "t1", DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 1));
    EXPECT_TRUE(awaitTask(useCase<AssignTagToSessionUseCase>()->call({tag})).isSuccess());
    tag.comment = QStringLiteral("again");
    // The same id is assigned again: the row is replaced, not doubled, and carries the new
    // comment.
    EXPECT_TRUE(awaitTask(useCase<AssignTagToSessionUseCase>()->call({tag})).isSuccess());
    const auto rows = awaitTask(m_database->select(database::TagsTable{}));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows.front().comment, QStringLiteral("again"));

    // Removing or updating an unknown id is a success that touches nothing. In particular the
    // update does not insert the tag, as the two counts below show.
    EXPECT_TRUE(awaitTask(useCase<RemoveTagFromSessionUseCase>()->call({"unknown"})).isSuccess());
    EXPECT_TRUE(awaitTask(useCase<UpdateAbstractTagUseCase>()->call(
                              {"unknown", catalogueTag("unknown", "x")}))
                    .isSuccess());
    EXPECT_EQ(count("tags"), 1);
    EXPECT_EQ(count("abstract_tags"), 1);

    EXPECT_TRUE(awaitTask(useCase<AssignTagToTemplateUseCase>()->call({"tpl", "t1"})).isSuccess());
    EXPECT_EQ(count("template_tags"), 1);
    // A link to a missing tag comes back as a failure value and is not thrown, so the caller has
    // to look at the result.
    const TagResult missing =
        awaitTask(useCase<AssignTagToTemplateUseCase>()->call({"tpl", "missing"}));
    ASSERT_TRUE(missing.isFailure());
    EXPECT_TRUE(missing.errorOrNull()->message.startsWith("Failed to assign tag to template: "));
    EXPECT_TRUE(
        awaitTask(useCase<RemoveTagFromTemplateUseCase>()->call({"tpl", "t1"})).isSuccess());
    EXPECT_EQ(count("template_tags"), 0);
}

TEST_F(TagUseCasesTest, AFailingDeleteKeepsTheTagWithEveryLinkAndSaysWhy)
{
    awaitTask(m_database->insert(catalogueTag("t1", "race")));
    awaitTask(m_database->insert(assignment("a1",
                                            "t1",
                                            DateTime::local(2024, 3, 1),
                                            DateTime::local(2024, 3, 1),
                                            QStringLiteral("s1"))));
    awaitTask(addTemplateTag(m_database, "tpl", "t1"));
    // Only the catalogue row is protected, so deletes from the two link tables would go through.
    // That both links remain shows they share a transaction with the refused delete.
    refuseDeletesFrom("abstract_tags");

    const TagResult result = awaitTask(useCase<DeleteAbstractTagUseCase>()->call({"t1"}));
    ASSERT_TRUE(result.isFailure());
    EXPECT_TRUE(result.errorOrNull()->message.startsWith("Failed to delete tag: "))
        << result.errorOrNull()->message.toStdString();
    // The database's own reason is carried on behind the fixed prefix.
    EXPECT_TRUE(result.errorOrNull()->message.contains("deletes refused"));
    EXPECT_EQ(count("abstract_tags"), 1);
    EXPECT_EQ(count("tags"), 1);
    EXPECT_EQ(count("template_tags"), 1);
}

TEST_F(TagUseCasesTest, RemoveTagThrowsTheFailureOfTheRemoval)
{
    awaitTask(m_database->insert(catalogueTag("t1", "race")));
    awaitTask(m_database->insert(
        assignment("a1", "t1", DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 1))));
    // removeTag returns no result to inspect, so an ordinary return means the removal succeeded.
    awaitTask(removeTag(QStringLiteral("a1")));
    EXPECT_EQ(count("tags"), 0);

    awaitTask(m_database->insert(
        assignment("a2", "t1", DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 1))));
    refuseDeletesFrom("tags");
    try {
        awaitTask(removeTag(QStringLiteral("a2")));
        // Without this line the test would pass if the call did not throw.
        ADD_FAILURE() << "no error";
    } catch (const std::exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Failed to remove tag: "))
            << error.what();
    }
    EXPECT_EQ(count("tags"), 1);
}

// Inherits the registered services and the database, and adds a notifier built from them.
class TagsNotifierTest : public TagUseCasesTest
{
protected:
    // Each call makes a new notifier, held by the test alone, so subscriptions are not shared
    // between tests.
    std::shared_ptr<TagsNotifier> makeNotifier()
    {
        return std::make_shared<TagsNotifier>(useCase<AbstractTagRepository>(),
                                              useCase<SaveAbstractTagUseCase>(),
                                              useCase<UpdateAbstractTagUseCase>());
    }

    static QStringList names(const std::vector<database::AbstractTag> &tags)
    {
        // Gives the custom name, or the type code when there is none: t2 appears as "run" until it
        // is renamed.
        return tavrolo::testing::textsOf(
            tags, [](const database::AbstractTag &tag) { return abstractTagName(tag); });
    }
};

TEST_F(TagsNotifierTest, TheCatalogueFollowsItsTableAfterOneInitialisation)
{
    awaitTask(m_database->insert(catalogueTag("t1", "long", QStringLiteral("Long run"))));
    const auto notifier = makeNotifier();
    awaitTask(notifier->initialize());
    // The list is filled by the subscription, which may deliver after initialize() has returned,
    // so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier->abstractTags().size() == 1; }, 10'000));
    ASSERT_TRUE(notifier->isSubscribed());
    // A repeated call must leave the one subscription as it is. The count of changes further down
    // proves it.
    awaitTask(notifier->initialize());
    EXPECT_FALSE(notifier->lastError());

    awaitTask(notifier->insertAbstractTag(catalogueTag("t2", "run")));
    awaitTask(notifier->insertAbstractTag(catalogueTag("t3", "race", QStringLiteral("Race"))));
    // The inserts reach the list by way of the table and the subscription, so their effect is
    // awaited too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier->abstractTags().size() == 3; }, 10'000));
    // Matches text anywhere in the name and ignores case: "RUN" finds "Long run" and "run" but not
    // "Race". Empty text finds all three.
    EXPECT_EQ(names(notifier->getAbstractTagSuggestions(QStringLiteral("RUN"))),
              QStringList({"Long run", "run"}));
    EXPECT_EQ(notifier->getAbstractTagSuggestions({}).size(), 3U);

    // A second subscription would deliver every change twice.
    QSignalSpy changes(notifier.get(), &TagsNotifier::changed);
    awaitTask(notifier->updateAbstractTag(QStringLiteral("t2"),
                                          catalogueTag("t2", "run", QStringLiteral("Easy"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() >= 1; }, 10'000));
    // The first signal has arrived by now. The extra time gives a second one the chance to show up
    // before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(changes.count(), 1);
    // The renamed tag keeps its place between the other two.
    EXPECT_EQ(names(notifier->abstractTags()), QStringList({"Long run", "Easy", "Race"}));

    notifier->dispose();
    // Cleared after dispose(), so the final count covers only the insert that follows.
    changes.clear();
    awaitTask(m_database->insert(catalogueTag("t4", "walk")));
    QTest::qWait(100);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(TagsNotifierTest, AFailedSaveIsKeptAsTheLastError)
{
    const auto notifier = makeNotifier();
    awaitTask(notifier->initialize());
    database::AbstractTag invalid = catalogueTag("", "race");
    // Aborts an insert into the catalogue whatever the row holds, so the save is certain to fail.
    awaitTask(m_database->customStatement(
        QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON abstract_tags BEGIN SELECT "
                       "RAISE(ABORT, 'inserts refused'); END")));
    // The call returns normally although the save fails, so lastError() is where the failure can
    // be seen.
    awaitTask(notifier->insertAbstractTag(invalid));
    // Stops the test when no error was kept, since the next line dereferences it.
    ASSERT_TRUE(notifier->lastError());
    EXPECT_TRUE(notifier->lastError()->startsWith("Failed to save tag: "));
}

} // namespace
} // namespace tavrolo::tags
