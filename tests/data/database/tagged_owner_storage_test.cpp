/*
 * Tests the operations that save or delete a training template or planned session together with
 * its tag links. Each operation runs as one transaction, so a row and its links change together or
 * not at all. The fixture fills the catalogue with a few tags, and the tests then save, save
 * again, fail on purpose and delete, reading the owner and link tables after each phase. A save
 * treats the given tag list as the complete new set, not as an addition.
 */
#include "data/database/tagged_owner_storage.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/database_errors.h"
#include "data/database/planned_session_tags_table.h"
#include "data/database/planned_training_sessions_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/template_tags_table.h"
#include "data/database/training_templates_table.h"
#include "database_file_fixture.h"
#include "support/await_task.h"
#include "table_test_values.h"

#include <gtest/gtest.h>

namespace tavrolo::database {
namespace {

using test_values::at;

using common::DateTime;
using tavrolo::testing::awaitTask;

// The id is fixed, so saving two of these rows updates one template instead of creating two. Tests
// that need a second template change the id themselves.
TrainingTemplateEntity templateRowTitled(const char *title)
{
    TrainingTemplateEntity row;
    row.id = QStringLiteral("tpl");
    row.title = QString::fromLatin1(title);
    row.workoutType = QStringLiteral("bike");
    row.structureJson = QStringLiteral("[]");
    row.structureDisplayUnit = QStringLiteral("kilometer");
    row.createdDate = at(0);
    return row;
}

// The template id is just a reference: no template with that id has to exist. The scheduled date
// is 86,400 seconds, one day, after the creation date.
PlannedTrainingSessionEntity plannedRowWithStatus(const char *status)
{
    PlannedTrainingSessionEntity row;
    row.id = QStringLiteral("p1");
    row.templateId = QStringLiteral("tpl");
    row.scheduledDate = at(86'400);
    row.status = QString::fromLatin1(status);
    row.createdDate = at(0);
    return row;
}

// Keeps order and duplicates as given, so the tests can pass unsorted, repeated ids and check that
// the save deals with them.
std::vector<QString> ids(std::initializer_list<const char *> names)
{
    std::vector<QString> result;
    for (const char *name : names)
        result.push_back(QString::fromLatin1(name));
    return result;
}

class TaggedOwnerStorageTest : public DatabaseFileTest
{
protected:
    // Saves refuse ids that are not in the catalogue, so these tags have to be there first. Any id
    // other than a, b and c counts as unknown in the tests below.
    void SetUp() override
    {
        for (const char *id : {"a", "b", "c"}) {
            AbstractTag tag;
            tag.id = QString::fromLatin1(id);
            tag.tagTypeCode = tag.id;
            tag.integration = QStringLiteral("tavrolo");
            tag.color = QStringLiteral("#808080");
            awaitTask(m_database.insert(tag));
        }
    }

    // Reads the links of all templates, not of one, so leftovers from another owner would appear
    // too. Sorting by tag id makes the result comparable with a literal list, and each link's id
    // is checked against its owner and tag on the way.
    std::vector<QString> templateTagIds()
    {
        std::vector<QString> result;
        for (const TemplateTag &link : awaitTask(m_database.select(
                 TemplateTagsTable{}, Query{.orderBy = {orderBy(&TemplateTag::abstractTagId)}}))) {
            EXPECT_EQ(link.id, tagLinkId(link.templateId, link.abstractTagId));
            result.push_back(link.abstractTagId);
        }
        return result;
    }

    std::vector<PlannedSessionTag> plannedLinks()
    {
        return all(PlannedSessionTagsTable{}, orderBy(&PlannedSessionTag::abstractTagId));
    }
};

TEST_F(TaggedOwnerStorageTest, ASaveStoresOneLinkPerDistinctTagAndASecondSaveReplacesThem)
{
    // The repeated b is stored once, so three ids give two links.
    awaitTask(m_database.transaction(
        SaveTrainingTemplate{templateRowTitled("Sweet spot"), ids({"b", "a", "b"}), at(10)}));
    EXPECT_EQ(templateTagIds(), ids({"a", "b"}));

    TrainingTemplateEntity renamed = templateRowTitled("Sweet spot 2");
    // Goes from {a, b} to {b, c}: a loses its link, b keeps one and c gains one, while the
    // template row is updated in place.
    awaitTask(m_database.transaction(SaveTrainingTemplate{renamed, ids({"c", "b"}), at(20)}));
    EXPECT_EQ(templateTagIds(), ids({"b", "c"}));
    const auto rows = awaitTask(m_database.select(TrainingTemplateEntitiesTable{}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), renamed);

    awaitTask(m_database.transaction(
        SavePlannedTrainingSession{plannedRowWithStatus("scheduled"), ids({"a", "a"}), at(10)}));
    // The tag set is unchanged, yet the link's date moves from 10 to 30, which shows that links
    // take the time of the latest save.
    awaitTask(m_database.transaction(
        SavePlannedTrainingSession{plannedRowWithStatus("skipped"), ids({"a"}), at(30)}));
    const auto links = plannedLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front().id, QStringLiteral("p1_a"));
    EXPECT_EQ(links.front().createdDate, at(30));
    const auto planned = awaitTask(m_database.select(PlannedTrainingSessionEntitiesTable{}));
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned.front().status, QStringLiteral("skipped"));
}

TEST_F(TaggedOwnerStorageTest, UnknownTagIdsRefuseTheWholeSaveAndNameTheMissingIdsSorted)
{
    // These first saves set the state that the refused saves below must leave untouched.
    awaitTask(m_database.transaction(
        SaveTrainingTemplate{templateRowTitled("Before"), ids({"a"}), at(10)}));
    awaitTask(m_database.transaction(
        SavePlannedTrainingSession{plannedRowWithStatus("scheduled"), ids({"a"}), at(10)}));

    try {
        // Of the four ids, c is known and zz appears twice, so the error lists b9 and zz: known
        // ids left out, duplicates merged, the rest sorted.
        awaitTask(m_database.transaction(SaveTrainingTemplate{
            templateRowTitled("After"), ids({"zz", "c", "b9", "zz"}), at(20)}));
        FAIL() << "saved";
    } catch (const UnknownTagIdsError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Template references unknown tag IDs: [b9, zz]"));
        EXPECT_EQ(error.ids(), ids({"b9", "zz"}));
    }
    try {
        // One unknown id is enough to refuse the save, even though b exists; the message names a
        // planned session instead of a template.
        awaitTask(m_database.transaction(SavePlannedTrainingSession{
            plannedRowWithStatus("completed"), ids({"b", "a0"}), at(20)}));
        FAIL() << "saved";
    } catch (const UnknownTagIdsError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Planned session references unknown tag IDs: [a0]"));
    }

    // The old title, status and links are all still there, so a refused save leaves neither a
    // changed owner row nor a partial link set.
    const auto templates = awaitTask(m_database.select(TrainingTemplateEntitiesTable{}));
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates.front().title, QStringLiteral("Before"));
    EXPECT_EQ(templateTagIds(), ids({"a"}));
    const auto planned = awaitTask(m_database.select(PlannedTrainingSessionEntitiesTable{}));
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned.front().status, QStringLiteral("scheduled"));
    EXPECT_EQ(plannedLinks().size(), 1u);
}

TEST_F(TaggedOwnerStorageTest, ASaveWithoutTagsClearsTheLinks)
{
    awaitTask(m_database.transaction(
        SaveTrainingTemplate{templateRowTitled("Tagged"), ids({"a", "c"}), at(10)}));
    // An empty list means no tags, not "leave the links alone", so a caller that wants to keep
    // them has to pass them again.
    awaitTask(m_database.transaction(SaveTrainingTemplate{templateRowTitled("Bare"), {}, at(20)}));
    EXPECT_TRUE(templateTagIds().empty());
}

TEST_F(TaggedOwnerStorageTest, DeletingAnOwnerTakesOnlyItsOwnLinks)
{
    awaitTask(m_database.transaction(
        SaveTrainingTemplate{templateRowTitled("Kept links"), ids({"a"}), at(10)}));
    // Both templates use tag a, so a delete that went by tag instead of by owner would also take
    // the link of tpl.
    TrainingTemplateEntity other = templateRowTitled("Other");
    other.id = QStringLiteral("tpl2");
    awaitTask(m_database.transaction(SaveTrainingTemplate{other, ids({"a", "b"}), at(10)}));
    awaitTask(m_database.transaction(
        SavePlannedTrainingSession{plannedRowWithStatus("scheduled"), ids({"b"}), at(10)}));

    // Returns the number of owner rows, so the result is 1 although two links go with the
    // template.
    EXPECT_EQ(awaitTask(m_database.transaction(DeleteTrainingTemplate{QStringLiteral("tpl2")})), 1);
    EXPECT_EQ(templateTagIds(), ids({"a"}));
    // The planned session still names the deleted template; nothing cascades.
    EXPECT_EQ(awaitTask(m_database.select(PlannedTrainingSessionEntitiesTable{})).size(), 1u);

    EXPECT_EQ(awaitTask(m_database.transaction(DeletePlannedTrainingSession{QStringLiteral("p1")})),
              1);
    // Tag b was linked from tpl2 and p1, both deleted by now, which is what makes the plain delete
    // at the end possible; tag a is still held by tpl.
    EXPECT_TRUE(plannedLinks().empty());
    EXPECT_EQ(awaitTask(m_database.transaction(DeletePlannedTrainingSession{QStringLiteral("p1")})),
              0);
    // With no link left, the tag can go by a plain delete.
    EXPECT_EQ(awaitTask(m_database.deleteWhere(AbstractTagsTable{},
                                               equals(&AbstractTag::id, QStringLiteral("b")))),
              1);
}

} // namespace
} // namespace tavrolo::database
