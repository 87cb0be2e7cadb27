/*
 * Exercises the tag catalogue, the assignments of tags to sessions and the two link tables that
 * tie tags to templates and planned sessions. The builders at the top create entities that the
 * tests insert, join, upsert and delete through the database fixture. Links must refer to an
 * existing catalogue tag, while assignments need not, and many expectations follow from that
 * difference. Deleting a tag along with its dependents runs as a transaction, and lookup by name
 * compares case-folded text.
 */
#include "data/database/abstract_tags_table.h"
#include "data/database/database_errors.h"
#include "data/database/planned_session_tags_table.h"
#include "data/database/tag_storage.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"
#include "database_file_fixture.h"
#include "support/await_task.h"
#include "table_test_values.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using test_values::at;

using common::DateTime;
using tavrolo::testing::awaitTask;

// The type code is decoded as UTF-8 because some tests pass letters such as Ä and ß; ids are plain
// ASCII. Without a custom name the type code serves as the display name.
AbstractTag
catalogueTag(const char *id, const char *typeCode, std::optional<QString> customName = std::nullopt)
{
    return {.id = QString::fromLatin1(id),
            .tagTypeCode = QString::fromUtf8(typeCode),
            .customName = std::move(customName),
            .integration = QStringLiteral("tavrolo"),
            .color = QStringLiteral("#808080")};
}

// Times come from at(), which yields whole local seconds, so a stored assignment compares equal to
// the one written. The tag id may name a tag that does not exist.
Tag assignment(const char *id, const char *abstractTagId, std::optional<QString> sessionId)
{
    return {.id = QString::fromLatin1(id),
            .abstractTagId = QString::fromLatin1(abstractTagId),
            .startTime = at(0),
            .endTime = at(3600),
            .startDay = at(0),
            .endDay = at(0),
            .sessionId = std::move(sessionId),
            .comment = std::nullopt,
            .integration = QStringLiteral("tavrolo")};
}

// The id is derived from the owner and tag, so building the same pair twice gives the same primary
// key. The tests use that to provoke conflicts; seconds varies the date without changing the id.
TemplateTag templateLink(const char *templateId, const char *tagId, std::int64_t seconds = 0)
{
    const QString owner = QString::fromLatin1(templateId);
    const QString tag = QString::fromLatin1(tagId);
    return {.id = tagLinkId(owner, tag),
            .templateId = owner,
            .abstractTagId = tag,
            .createdDate = at(seconds)};
}

// Follows the same id rule as the template link, with a fixed date.
PlannedSessionTag plannedLink(const char *plannedId, const char *tagId)
{
    const QString owner = QString::fromLatin1(plannedId);
    const QString tag = QString::fromLatin1(tagId);
    return {.id = tagLinkId(owner, tag),
            .plannedSessionId = owner,
            .abstractTagId = tag,
            .createdDate = at(0)};
}

using TagTablesTest = DatabaseFileTest;

TEST_F(TagTablesTest, AnAssignmentWithoutSessionAndCommentReadsBackWithBothNull)
{
    // The catalogue is empty here, so the insert also shows that the table does not check the tag
    // id.
    awaitTask(m_database.insert(assignment("a1", "no-such-tag", std::nullopt)));
    const auto rows = awaitTask(m_database.select(TagsTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), assignment("a1", "no-such-tag", std::nullopt));
    EXPECT_FALSE(rows.front().sessionId.has_value());
    EXPECT_FALSE(rows.front().comment.has_value());
}

// How the tag readers join assignments with their definitions: an assignment whose
// definition is missing is accepted by the table and dropped by the join.
TEST_F(TagTablesTest, AnInnerJoinReadsBothRowsAndDropsAssignmentsWithoutDefinition)
{
    // Assignment a1 has a definition and a2 does not, though both belong to session s1. The
    // session filter would keep both, so the single result row is due to the join.
    awaitTask(m_database.insert(catalogueTag("t1", "easy", QStringLiteral("Easy"))));
    awaitTask(m_database.insert(assignment("a1", "t1", QStringLiteral("s1"))));
    awaitTask(m_database.insert(assignment("a2", "missing", QStringLiteral("s1"))));
    // Both tables have columns with the same names, such as id. Reading each under its own prefix
    // keeps them apart, so one result row can be mapped into two entities.
    const ResultRows rows = awaitTask(m_database.customSelect(
        QStringLiteral("SELECT ") + prefixedColumns<Tags>(QStringLiteral("tags")) + u','
            + prefixedColumns<AbstractTags>(QStringLiteral("abstract_tags"))
            + QStringLiteral(" FROM tags INNER JOIN abstract_tags ON abstract_tags.id = "
                             "tags.abstract_tag_id WHERE tags.session_id = ?"),
        {QStringLiteral("s1")}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TagsTable::map(rows.front(), QStringLiteral("tags")),
              assignment("a1", "t1", QStringLiteral("s1")));
    EXPECT_EQ(AbstractTagsTable::map(rows.front(), QStringLiteral("abstract_tags")),
              catalogueTag("t1", "easy", QStringLiteral("Easy")));
}

TEST_F(TagTablesTest, AnUpsertWithEveryColumnClearsAStoredSessionAndComment)
{
    Tag tagged = assignment("a1", "t1", QStringLiteral("s1"));
    tagged.comment = QStringLiteral("Copied from planned session template");
    // wholeRow marks each field as present, nulls included, so the second upsert overwrites the
    // stored session and comment with null. If null fields were left out of the write, s1 and the
    // old comment would survive.
    awaitTask(m_database.upsert(TagsCompanion::wholeRow(tagged)));
    awaitTask(m_database.upsert(TagsCompanion::wholeRow(assignment("a1", "t2", std::nullopt))));
    const auto rows = awaitTask(m_database.select(TagsTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), assignment("a1", "t2", std::nullopt));
}

TEST_F(TagTablesTest, ADuplicateLinkIsRefusedByAPlainInsertAndKeptOnceByInsertOrIgnore)
{
    awaitTask(m_database.insert(catalogueTag("t1", "easy")));
    awaitTask(m_database.insert(templateLink("tpl", "t1")));
    awaitTask(m_database.insert(plannedLink("p1", "t1")));

    // Same pair under another id: the unique key; same id: the primary key.
    TemplateTag sameTemplatePair = templateLink("tpl", "t1");
    // A different id gets past the primary key, leaving the owner and tag pair as the sole
    // conflict.
    sameTemplatePair.id = QStringLiteral("other");
    PlannedSessionTag samePlannedPair = plannedLink("p1", "t1");
    samePlannedPair.id = QStringLiteral("other");
    EXPECT_THROW(awaitTask(m_database.insert(sameTemplatePair)), DatabaseException);
    EXPECT_THROW(awaitTask(m_database.insert(templateLink("tpl", "t1"))), DatabaseException);
    EXPECT_THROW(awaitTask(m_database.insert(samePlannedPair)), DatabaseException);

    // The ignoring mode covers the unique key as well as the primary key: these rows have new ids
    // but known pairs, and each table still holds one link.
    awaitTask(m_database.insert(sameTemplatePair, InsertMode::InsertOrIgnore));
    awaitTask(m_database.insert(samePlannedPair, InsertMode::InsertOrIgnore));
    EXPECT_EQ(count("template_tags"), 1);
    EXPECT_EQ(count("planned_session_tags"), 1);
}

TEST_F(TagTablesTest, AnUpsertOfAnExistingTemplateLinkRenewsItsDate)
{
    awaitTask(m_database.insert(catalogueTag("t1", "easy")));
    awaitTask(m_database.upsert(templateLink("tpl", "t1", 0)));
    // Both calls build the same id, so this one updates the existing link, moving its date from 0
    // to 90 seconds, instead of adding a second row.
    awaitTask(m_database.upsert(templateLink("tpl", "t1", 90)));
    const auto rows = awaitTask(m_database.select(TemplateTagsTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().createdDate, at(90));
}

// The foreign key covers the catalogue tag but not the owner, so code that writes links cannot
// count on the database to notice an unknown template.
TEST_F(TagTablesTest, ALinkToAMissingCatalogueTagIsRefusedButAnUnknownOwnerIsNot)
{
    EXPECT_THROW(awaitTask(m_database.insert(templateLink("tpl", "missing"))), DatabaseException);
    EXPECT_THROW(awaitTask(m_database.insert(plannedLink("p1", "missing"))), DatabaseException);
    awaitTask(m_database.insert(catalogueTag("t1", "easy")));
    awaitTask(m_database.insert(templateLink("no-such-template", "t1")));
    EXPECT_EQ(count("template_tags"), 1);
}

TEST_F(TagTablesTest, APlainDeleteOfALinkedCatalogueTagFailsAndKeepsIt)
{
    awaitTask(m_database.insert(catalogueTag("t1", "easy")));
    awaitTask(m_database.insert(plannedLink("p1", "t1")));
    // A generic delete does not remove links first, so the one planned link is enough for the
    // foreign key to block it.
    EXPECT_THROW(awaitTask(m_database.deleteWhere(AbstractTagsTable{},
                                                  equals(&AbstractTag::id, QStringLiteral("t1")))),
                 DatabaseException);
    EXPECT_EQ(count("abstract_tags"), 1);
}

TEST_F(TagTablesTest, DeletingACatalogueTagTakesItsLinksAndAssignmentsWithIt)
{
    // Tag t1 gets one template link, two planned links and an assignment; t2 gets one template
    // link and an assignment that must survive. Both tags are linked to the same template, so a
    // delete by owner instead of by tag would show up.
    awaitTask(m_database.insert(catalogueTag("t1", "easy")));
    awaitTask(m_database.insert(catalogueTag("t2", "hard")));
    awaitTask(m_database.insert(templateLink("tpl", "t1")));
    awaitTask(m_database.insert(templateLink("tpl", "t2")));
    awaitTask(m_database.insert(plannedLink("p1", "t1")));
    awaitTask(m_database.insert(plannedLink("p2", "t1")));
    awaitTask(m_database.insert(assignment("a1", "t1", QStringLiteral("s1"))));
    awaitTask(m_database.insert(assignment("a2", "t2", std::nullopt)));

    // The result counts catalogue rows: it is 1 even though four dependent rows go as well.
    EXPECT_EQ(awaitTask(m_database.transaction(DeleteAbstractTag{QStringLiteral("t1")})), 1);

    const auto catalogue = awaitTask(m_database.select(AbstractTagsTable{}));
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue.front().id, QStringLiteral("t2"));
    EXPECT_EQ(count("planned_session_tags"), 0);
    const auto links = awaitTask(m_database.select(TemplateTagsTable{}));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front().abstractTagId, QStringLiteral("t2"));
    // Assignments do not block a delete of their tag, so their removal has to be checked
    // separately; a1 goes and a2 stays.
    const auto tags = awaitTask(m_database.select(TagsTable{}));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags.front().id, QStringLiteral("a2"));

    // Repeating the delete is no error; it reports 0 because the tag is already gone.
    EXPECT_EQ(awaitTask(m_database.transaction(DeleteAbstractTag{QStringLiteral("t1")})), 0);
}

TEST(TagNames, FoldingIsFullUnicodeCaseFolding)
{
    // Folding can change the length: ß becomes ss, and the single ligature character at the start
    // of the fifth name becomes the two letters f and i. A sigma at the end of a word folds to the
    // ordinary σ, not the final form, so this is more than lowercasing.
    const std::vector<std::pair<const char *, const char *>> cases{
        {"Easy Run", "easy run"},
        {"Straße", "strasse"},
        {"STRASSE", "strasse"},
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
        {"ﬁnish", "finish"},
        {"ÅLAND", "åland"},
        {"", ""},
    };
    for (const auto &[name, folded] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(foldedTagName(QString::fromUtf8(name)), QString::fromUtf8(folded));
    }
}

TEST_F(TagTablesTest, LookupsByNameCompareCaseFoldedNames)
{
    // The set covers a custom name with a different type code (t1, t3), a type code alone (t2),
    // and a custom name equal to another tag's type code when folded (t3 and t4).
    awaitTask(m_database.insert(catalogueTag("t1", "straße_run", QStringLiteral("Straße Run"))));
    awaitTask(m_database.insert(catalogueTag("t2", "ÄLYTÖN")));
    awaitTask(m_database.insert(catalogueTag("t3", "intervals", QStringLiteral("Hard day"))));
    awaitTask(m_database.insert(catalogueTag("t4", "hard day")));

    // The ids are compared as a list, so their order counts as well as their number.
    struct Case
    {
        const char *name;
        TagNameMatch match;
        std::vector<const char *> ids;
    };

    // Spaces around the name are dropped and the rest is folded: "  STRASSE RUN " becomes "strasse
    // run", which equals the folded "Straße Run". The whole name has to match, so "strasse" alone
    // finds nothing, and an empty name matches no tag.
    const std::vector<Case> cases{
        {"  STRASSE RUN ", TagNameMatch::DisplayName, {"t1"}},
        {"älytön", TagNameMatch::DisplayName, {"t2"}},
        {"HARD DAY", TagNameMatch::DisplayName, {"t3", "t4"}},
        // A custom name hides the type code from the display-name lookup only.
        {"intervals", TagNameMatch::DisplayName, {}},
        {"intervals", TagNameMatch::CustomNameOrTypeCode, {"t3"}},
        {"STRASSE_RUN", TagNameMatch::CustomNameOrTypeCode, {"t1"}},
        {"strasse", TagNameMatch::CustomNameOrTypeCode, {}},
        {"", TagNameMatch::DisplayName, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup returns a list because names are not unique: "HARD DAY" is the custom name of
        // t3 and the type code of t4.
        const auto found =
            awaitTask(m_database.read(FindAbstractTagsByName{QString::fromUtf8(c.name), c.match}));
        std::vector<QString> ids;
        for (const AbstractTag &tag : found)
            ids.push_back(tag.id);
        std::vector<QString> expected;
        for (const char *id : c.ids)
            expected.push_back(QString::fromLatin1(id));
        EXPECT_EQ(ids, expected);
    }
}

} // namespace
} // namespace tavrolo::database
