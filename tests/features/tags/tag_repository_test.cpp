/*
 * Exercises tag storage on a real SQLite database: range reads, joins, name lookups, template
 * links, a live watch and catalogue deletion. Rows are mostly put in directly with store(), then
 * read or changed through the repository, the free query functions or services found in the
 * registry. Calls that take no database, such as getTagsForSessions, work on the one SetUp
 * registers, so registration has to come first. Table sizes are read with plain SQL, which also
 * counts rows that a joined read would leave out.
 */
#include "core/metric_query/tag_enrichment.h"
#include "core/metric_query_engine/metric_value_suggestions_provider.h"
#include "data/database/planned_session_tags_table.h"
#include "data/database/tag_link_columns.h"
#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"
#include "features/tags/data/sqlite_tag_repository.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/data/template_tags.h"
#include "features/tags/tag_services.h"
#include "features/training/session_routes/session_tags.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"
#include "tag_test_rows.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::tags {
namespace {

using common::DateTime;
using testing::awaitTask;
using testrows::assignment;
using testrows::catalogueTag;

// Sorted, so a comparison does not depend on the order of the read. Duplicates are kept, so a tag
// returned twice would still fail a check.
QStringList idsOf(const std::vector<TypedTag> &tags)
{
    QStringList ids;
    for (const TypedTag &tag : tags)
        ids << tag.tag.id;
    ids.sort();
    return ids;
}

class TagRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTagServices(runtime::ServiceRegistry::instance(), m_database); }

    void TearDown() override { runtime::ServiceRegistry::instance().deleteAll(); }

    // Goes straight to the database, past the repository and use cases, so a test can also store
    // rows that those might refuse.
    void store(const database::AbstractTag &tag) { awaitTask(m_database->insert(tag)); }

    void store(const database::Tag &tag) { awaitTask(m_database->insert(tag)); }

    // The table name is pasted into the SQL, so pass only literal names. COUNT gives one row even
    // for an empty table, which makes front() valid, and its value arrives as a 64-bit integer.
    int count(const char *table)
    {
        const auto rows = awaitTask(m_database->customSelect(
            QStringLiteral("SELECT COUNT(*) AS n FROM ") + QLatin1String(table)));
        return static_cast<int>(std::get<std::int64_t>(rows.front().value(QStringLiteral("n"))));
    }

    testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Declared after m_database because its initialiser uses it.
    SqliteTagRepository m_repository{m_database};
};

TEST_F(TagRepositoryTest, ARangeReadsEveryTagWhoseDaysOverlapIt)
{
    store(catalogueTag("t1", "camp"));
    // Ranges of 2 to 5 March 2024; each tag by the days it spans.
    store(assignment(
        "before-and-into", "t1", DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 4, 12)));
    store(
        assignment("inside", "t1", DateTime::local(2024, 3, 3, 8), DateTime::local(2024, 3, 3, 9)));
    // Starts at 23:00 on 5 March and still counts, because the comparison goes by whole days.
    store(assignment(
        "on-the-last-day", "t1", DateTime::local(2024, 3, 5, 23), DateTime::local(2024, 3, 7)));
    // Its end at 22:00 on 1 March has the day 1 March, one day short of the range.
    store(assignment("ends-the-day-before",
                     "t1",
                     DateTime::local(2024, 2, 20),
                     DateTime::local(2024, 3, 1, 22)));
    store(assignment(
        "starts-the-day-after", "t1", DateTime::local(2024, 3, 6), DateTime::local(2024, 3, 6)));
    // Neither of its ends lies in the range, so a check for a start or end inside it would miss
    // this tag. It is also on a session, which does not keep it out of a range read.
    store(assignment("covers-it",
                     "t1",
                     DateTime::local(2024, 2, 1),
                     DateTime::local(2024, 4, 1),
                     QStringLiteral("s1")));

    // The end of the range is the first argument and the start the second: this reads 2 to 5
    // March.
    const auto found = awaitTask(
        m_repository.getTagsForRange(DateTime::local(2024, 3, 5), DateTime::local(2024, 3, 2, 15)));
    EXPECT_EQ(idsOf(found),
              QStringList({"before-and-into", "covers-it", "inside", "on-the-last-day"}));
    // Here the end is 10 February and the start 20 March. Comparing days alone would still find
    // "covers-it", which starts before 10 February and ends after 20 March, so reversed ranges
    // need a check of their own.
    EXPECT_TRUE(awaitTask(m_repository.getTagsForRange(DateTime::local(2024, 2, 10),
                                                       DateTime::local(2024, 3, 20)))
                    .empty())
        << "a start after the end reads nothing";
}

TEST_F(TagRepositoryTest, AMultiDayTagBegunBeforeTheFirstRowReachesTheRowsItCovers)
{
    store(catalogueTag("t1", "illness", QStringLiteral("Flu")));
    // The tag begins a day before the first row's date. Reading only tags that start within the
    // rows' dates would miss it.
    store(assignment("flu", "t1", DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 4)));
    const auto source = runtime::ServiceRegistry::instance().find<metric_query::RowTagSource>();
    using metric_query::Row;
    const metric_query::Rows rows = {Row{{"activity.date", DateTime::local(2024, 3, 2, 9)}},
                                     Row{{"activity.date", DateTime::local(2024, 3, 3, 9)}},
                                     Row{{"activity.date", DateTime::local(2024, 3, 5, 9)}}};
    // source stays in a local for the whole call, since enrichWithTags gets only the raw pointer.
    const metric_query::Rows tagged = awaitTask(metric_query::enrichWithTags(rows, source.get()));
    EXPECT_EQ(tagged[1].value(u"tags"), metric_query::Value(metric_query::ValueList{"Flu"}));
    EXPECT_EQ(tagged[0].value(u"tags"), metric_query::Value(metric_query::ValueList{"Flu"}));
    // 5 March lies after the tag's last day. The row comes back unchanged, without even an empty
    // "tags" value.
    EXPECT_EQ(tagged[2], rows[2]);

    const auto calendar =
        runtime::ServiceRegistry::instance().find<session_routes::AbstractDateRangeTagQuery>();
    // This query takes the start first, the reverse of getTagsForRange. The tag covers three of
    // the four days and is returned once, not once per day.
    const auto days = awaitTask(
        calendar->getTagsForDateRange(DateTime::local(2024, 3, 2), DateTime::local(2024, 3, 5)));
    ASSERT_EQ(days.size(), 1U);
    EXPECT_EQ(days.front().displayName(), QStringLiteral("Flu"));
}

TEST_F(TagRepositoryTest, JoinedReadsLeaveOutAssignmentsOfAMissingCatalogueTag)
{
    store(catalogueTag("t1", "race"));
    store(assignment("kept",
                     "t1",
                     DateTime::local(2024, 3, 1),
                     DateTime::local(2024, 3, 1),
                     QStringLiteral("s1")));
    // No catalogue tag "gone" exists, yet the insert succeeds: the tags table accepts such a row,
    // so the reads have to deal with it.
    store(assignment("orphan",
                     "gone",
                     DateTime::local(2024, 3, 1),
                     DateTime::local(2024, 3, 1),
                     QStringLiteral("s2")));
    store(assignment("on-days", "t1", DateTime::local(2024, 3, 1), DateTime::local(2024, 3, 1)));

    // Both sessions are asked for, but s2 holds only the orphan, so the join leaves one tag.
    const auto sessionTags = awaitTask(getTagsForSessions({"s1", "s2"}));
    ASSERT_EQ(sessionTags.size(), 1U);
    EXPECT_EQ(sessionTags.front().id, QStringLiteral("kept"));
    EXPECT_EQ(idsOf(awaitTask(m_repository.getAllTypedTags())), QStringList({"kept", "on-days"}));
    EXPECT_EQ(idsOf(awaitTask(m_repository.getTagsForRange(DateTime::local(2024, 3, 1),
                                                           DateTime::local(2024, 3, 1)))),
              QStringList({"kept", "on-days"}));

    // This lookup does not depend on the catalogue, so the orphan still leads to s2. "on-days" has
    // no session and gets no entry at all, rather than an empty one.
    const SessionIdsByTag sessions =
        awaitTask(getTrainingSessionIdsByTags({"kept", "orphan", "on-days"}));
    EXPECT_EQ(sessions, (SessionIdsByTag{{"kept", {"s1"}}, {"orphan", {"s2"}}}));
}

TEST_F(TagRepositoryTest, NamesAreSuggestedOnceInCodeUnitOrderAndFoundTrimmed)
{
    store(catalogueTag("t1", "a", QStringLiteral("run")));
    store(catalogueTag("t2", "b", QStringLiteral("Run")));
    store(catalogueTag("t3", "c", QStringLiteral("Run")));
    store(catalogueTag("t4", "", std::nullopt));
    store(catalogueTag("t5", "race", QStringLiteral("race ")));
    store(catalogueTag("t6", "race", QStringLiteral("race")));
    // The two "Run" tags give one entry, and t4, with neither name nor type code, gives none. Code
    // unit order puts capitals before small letters, hence "Run" before "race". "race" and "race "
    // stay separate names.
    EXPECT_EQ(awaitTask(getTagNameSuggestions()), QStringList({"Run", "race", "race ", "run"}));

    // The searched text is trimmed and case is ignored, so "  Race " looks for "race". t5 is
    // stored as "race " with a space and does not match, although it was stored before t6.
    const auto found = awaitTask(m_repository.findAbstractTagByName(QStringLiteral("  Race ")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, QStringLiteral("t6")) << "the stored name is not trimmed";
    EXPECT_FALSE(awaitTask(m_repository.findAbstractTagByName(QStringLiteral("walk"))));
}

// A filter on tags offers the names the catalogue holds as its values.
TEST_F(TagRepositoryTest, TagFilterValuesOfferTheStoredTagNames)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // Makes the catalogue's names available through the registry, which the provider below is
    // given. This has to happen before values are asked for.
    registerTagNameSuggestions(registry);
    store(catalogueTag("t1", "race", QStringLiteral("Race")));
    store(catalogueTag("t2", "sick", QStringLiteral("Sick")));
    store(catalogueTag("t3", "", std::nullopt));
    metric_query_engine::MetricValueSuggestionsProvider suggestions(registry);
    // t3 has neither a name nor a type code, so it offers no value.
    EXPECT_EQ(awaitTask(suggestions.getDistinctValues(QStringLiteral("training.tags"))),
              QStringList({"Race", "Sick"}));
}

TEST_F(TagRepositoryTest, NamesOfATemplateFindOrCreateTheirCatalogueTags)
{
    // Names are trimmed and blank ones dropped, but repeats are kept: three names give two ids,
    // both of the same new tag. The result can be shorter than the input, so its indexes do not
    // match those of the names.
    const QStringList created =
        awaitTask(getOrCreateAbstractTagIdsByName(m_database, {"  Long Run ", "", "Long Run"}));
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[0], created[1]);
    const auto rows = awaitTask(m_database->select(database::AbstractTagsTable{}));
    ASSERT_EQ(rows.size(), 1U);
    // A tag made from a name gets a type code in small letters with underscores, "Long Run" giving
    // long_run, and a grey colour. Its id is generated, so it is taken from the result.
    EXPECT_EQ(rows.front(),
              (database::AbstractTag{created[0],
                                     QStringLiteral("long_run"),
                                     QStringLiteral("Long Run"),
                                     QStringLiteral("tavrolo"),
                                     QStringLiteral("#808080")}));
    // Case is ignored when looking for a stored name, so no second tag is made.
    EXPECT_EQ(awaitTask(getOrCreateAbstractTagIdsByName(m_database, {"long run"})),
              QStringList{created[0]});

    // t3 has no custom name, so its type code "Tempo" serves as its name. "tempo" then fits t2 and
    // t3, and the call throws instead of picking one.
    store(catalogueTag("t2", "tempo", QStringLiteral("Tempo")));
    store(catalogueTag("t3", "Tempo"));
    EXPECT_ANY_THROW(awaitTask(getOrCreateAbstractTagIdsByName(m_database, {"tempo"})))
        << "a name of two tags is ambiguous";
}

TEST_F(TagRepositoryTest, TemplateLinksAreOnePerPairAndReplacedTogether)
{
    store(catalogueTag("t1", "easy"));
    store(catalogueTag("t2", "hard"));
    awaitTask(addTemplateTag(m_database, "tpl", "t1"));
    // Adding the same pair again is accepted and leaves the single link in place.
    awaitTask(addTemplateTag(m_database, "tpl", "t1"));
    EXPECT_EQ(count("template_tags"), 1);

    // Replaces the whole set: t1 was linked before and is gone afterwards.
    awaitTask(setTemplateTags(m_database, "tpl", {"t2"}));
    auto links = awaitTask(getTemplateTagsWithAbstractTag(m_database, "tpl"));
    ASSERT_EQ(links.size(), 1U);
    EXPECT_EQ(links.front().abstractTag.id, QStringLiteral("t2"));

    // A link to a missing tag fails the whole replacement: the previous links stay.
    EXPECT_ANY_THROW(awaitTask(setTemplateTags(m_database, "tpl", {"t1", "missing"})));
    // t1 exists and came before "missing" in the list, yet it is not linked either, and the
    // removal of t2 is undone with it.
    links = awaitTask(getTemplateTagsWithAbstractTag(m_database, "tpl"));
    ASSERT_EQ(links.size(), 1U);
    EXPECT_EQ(links.front().abstractTag.id, QStringLiteral("t2"));
}

TEST_F(TagRepositoryTest, ASessionWatchFollowsTagAndCatalogueChangesUntilDropped)
{
    store(catalogueTag("t1", "race", QStringLiteral("Race")));
    // Declared before the handle, so it is destroyed after it: the callback holds a reference to
    // this list for as long as the watch lives.
    std::vector<std::vector<TagModel>> seen;
    auto handle =
        getTagsForSessionStream(QStringLiteral("s1"), [&seen](std::vector<TagModel> tags) {
            seen.push_back(std::move(tags));
        });
    // The watch first delivers the current state, here an empty list. qWaitFor keeps the event
    // loop running until then. Waiting after each change ties each count to one change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 1; }, 10'000));
    EXPECT_TRUE(seen.back().empty());

    store(assignment("a1",
                     "t1",
                     DateTime::local(2024, 3, 1),
                     DateTime::local(2024, 3, 1),
                     QStringLiteral("s1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 10'000));
    ASSERT_EQ(seen.back().size(), 1U);

    // The first argument chooses the row. The id "ignored" inside the new values has no effect,
    // and the session watch reports the new name although no assignment changed.
    awaitTask(m_repository.updateAbstractTag(
        QStringLiteral("t1"), catalogueTag("ignored", "race", QStringLiteral("Marathon"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 3; }, 10'000));
    EXPECT_EQ(seen.back().front().displayName(), QStringLiteral("Marathon"));

    // Dropping the handle ends the watch.
    handle.reset();
    store(assignment("a2",
                     "t1",
                     DateTime::local(2024, 3, 2),
                     DateTime::local(2024, 3, 2),
                     QStringLiteral("s1")));
    // That nothing arrives can only be shown by letting the event loop run for a while before
    // counting again.
    QTest::qWait(100);
    EXPECT_EQ(seen.size(), 3U);
}

TEST_F(TagRepositoryTest, DeletingACatalogueTagRemovesEveryLinkInOneTransaction)
{
    store(catalogueTag("t1", "race"));
    store(catalogueTag("t2", "easy"));
    store(assignment("a1",
                     "t1",
                     DateTime::local(2024, 3, 1),
                     DateTime::local(2024, 3, 1),
                     QStringLiteral("s1")));
    store(assignment("a2",
                     "t1",
                     DateTime::local(2024, 3, 2),
                     DateTime::local(2024, 3, 2),
                     QStringLiteral("s2")));
    // Shares session s2 with a2 but has another catalogue tag. It must survive, which shows that
    // links are removed by tag and not by session.
    store(assignment("a3",
                     "t2",
                     DateTime::local(2024, 3, 2),
                     DateTime::local(2024, 3, 2),
                     QStringLiteral("s2")));
    awaitTask(addTemplateTag(m_database, "tpl", "t1"));
    awaitTask(m_database->insert(database::PlannedSessionTag{
        database::tagLinkId("p1", "t1"), "p1", "t1", DateTime::local(2024, 3, 1)}));
    // Connected after the rows are stored, so only the deletion is counted.
    int commits = 0;
    QObject::connect(
        m_database.get(), &database::TavroloDatabase::tablesUpdated, [&commits] { ++commits; });

    awaitTask(m_repository.deleteAbstractTag(QStringLiteral("t1")));
    // Rows leave four tables, yet one update is announced. Separate commits would raise the count,
    // and a failure between them could leave links to a deleted tag.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(count("abstract_tags"), 1);
    EXPECT_EQ(count("tags"), 1);
    EXPECT_EQ(count("template_tags"), 0);
    EXPECT_EQ(count("planned_session_tags"), 0);
}

} // namespace
} // namespace tavrolo::tags
