/*
 * Checks how a tag name is resolved to a catalogue tag, linked to a template and read back with
 * its colour. The fixture gives each of its tests a database object and a temporary folder of
 * their own; rows go in through addTag or the function under test and come out through the
 * catalogue or the template's links. Database calls are wrapped in awaitTask, so one finishes
 * before the next one reads. Where an id or a colour depends on the clock, the time is pinned
 * first.
 */
#include "features/planning/data/template_tag_functions.h"

#include "data/database/tavrolo_database.h"
#include "support/await_task.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tavrolo::planning {
namespace {

using database::AbstractTag;
using tavrolo::testing::awaitTask;

class TemplateTagFunctionsTest : public ::testing::Test
{
protected:
    // A null customName leaves the optional empty instead of storing an empty text; such a tag can
    // still be found by its type code.
    void addTag(const char *id, const char *typeCode, const char *customName)
    {
        AbstractTag tag{.id = QString::fromLatin1(id),
                        .tagTypeCode = QString::fromLatin1(typeCode),
                        .customName = std::nullopt,
                        .integration = QStringLiteral("tavrolo"),
                        .color = QStringLiteral("#808080")};
        if (customName != nullptr)
            tag.customName = QString::fromLatin1(customName);
        (void)awaitTask(m_database->insert(tag));
    }

    // Reads the whole tag table, so its size shows whether a call inserted a row or reused one.
    [[nodiscard]] std::vector<AbstractTag> catalogue()
    {
        return awaitTask(m_database->select(database::AbstractTagsTable{}));
    }

    [[nodiscard]] QString addLongRun(const char *templateId = "t1")
    {
        return awaitTask(createAndAddTemplateTag(m_database,
                                                 QString::fromLatin1(templateId),
                                                 QStringLiteral("Long Run"),
                                                 QStringLiteral("0xFF10B981")));
    }

    // Members are constructed in this order and destroyed in reverse, so the folder exists for the
    // database's whole lifetime. Keep the folder first.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
};

TEST_F(TemplateTagFunctionsTest, ANameOfTheCatalogueLinksThatTagAndCreatesNone)
{
    addTag("lr", "endurance", "long run");
    // "Long Run" matches the custom name "long run" regardless of case, so the existing id comes
    // back.
    EXPECT_EQ(addLongRun(), QStringLiteral("lr"));
    EXPECT_EQ(catalogue().size(), 1U);

    const auto joined = awaitTask(getTemplateTagsWithColors(m_database, QStringLiteral("t1")));
    ASSERT_EQ(joined.size(), 1U);
    // The link's id joins the template and tag ids with an underscore. An existing tag keeps its
    // stored colour; the one passed with the request is not applied.
    EXPECT_EQ(joined[0].link.id, QStringLiteral("t1_lr"));
    EXPECT_EQ(joined[0].tag.color, QStringLiteral("#808080"));
    EXPECT_TRUE(awaitTask(getTemplateTagsWithColors(m_database, QStringLiteral("t2"))).empty());
}

// The template lists read the tags of every listed template at once, however many they are.
TEST_F(TemplateTagFunctionsTest, TheTagsOfManyTemplatesComeGroupedByTemplateInOneRead)
{
    addTag("lr", "endurance", "long run");
    // With no custom name, this tag is matched through its type code "hills".
    addTag("hill", "hills", nullptr);
    EXPECT_EQ(addLongRun("t1"), QStringLiteral("lr"));
    EXPECT_EQ(addLongRun("t2"), QStringLiteral("lr"));
    (void)awaitTask(createAndAddTemplateTag(
        m_database, QStringLiteral("t2"), QStringLiteral("hills"), QStringLiteral("#000000")));
    // Past one statement's list of ids: the last template is in a later part.
    std::vector<QString> ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(QStringLiteral("none-%1").arg(i));
    ids.push_back(QStringLiteral("t1"));
    ids.push_back(QStringLiteral("t2"));

    const TemplateTagsById byTemplate = awaitTask(getTemplateTagsWithColors(m_database, ids));
    // Templates without tags get no entry, so 1002 ids give two keys. The assertion also stops the
    // test before at() could throw on a missing key.
    ASSERT_EQ(byTemplate.size(), 2U);
    ASSERT_EQ(byTemplate.at(QStringLiteral("t1")).size(), 1U);
    EXPECT_EQ(byTemplate.at(QStringLiteral("t1"))[0].tag.customName, QStringLiteral("long run"));
    std::vector<QString> second;
    for (const auto &joined : byTemplate.at(QStringLiteral("t2")))
        second.push_back(joined.tag.id);
    // The order of a template's tags is not part of the check, so the ids are sorted before
    // comparing.
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<QString>{QStringLiteral("hill"), QStringLiteral("lr")}));
    EXPECT_TRUE(awaitTask(getTemplateTagsWithColors(m_database, std::vector<QString>{})).empty());
}

TEST_F(TemplateTagFunctionsTest, ANewNameCreatesATemplateTagNamedByTheTime)
{
    const tavrolo::testing::ScopedNow now(
        common::DateTime::fromMillisecondsSinceEpoch(1'700'000'000'123));
    // The id combines a prefix, the pinned milliseconds and the name in lower case with an
    // underscore for the space, while the type code and custom name keep the text as typed.
    EXPECT_EQ(addLongRun(), QStringLiteral("template_1700000000123_long_run"));
    const auto tags = catalogue();
    ASSERT_EQ(tags.size(), 1U);
    EXPECT_EQ(tags[0].tagTypeCode, QStringLiteral("Long Run"));
    EXPECT_EQ(tags[0].customName, QStringLiteral("Long Run"));
    EXPECT_EQ(tags[0].integration, QStringLiteral("tavrolo_template"));
    EXPECT_EQ(tags[0].color, QStringLiteral("0xFF10B981"));
    // The same name again finds the tag it made; a second template gets its own link.
    EXPECT_EQ(addLongRun("t2"), tags[0].id);
    EXPECT_EQ(catalogue().size(), 1U);
    EXPECT_EQ(awaitTask(getTemplateTagsWithColors(m_database, QStringLiteral("t2"))).size(), 1U);

    // A name made of blanks is refused. The exception leaves the task through awaitTask, which is
    // why it can be expected here.
    EXPECT_THROW(awaitTask(createAndAddTemplateTag(
                     m_database, QStringLiteral("t1"), QStringLiteral("  "), QString())),
                 std::invalid_argument);
}

TEST_F(TemplateTagFunctionsTest, OfSeveralMatchingTagsTheFirstByIdIsLinked)
{
    addTag("m2", "long run", nullptr);
    addTag("m1", "other", "LONG RUN");
    // m1 matches by custom name and m2 by type code. m1 wins although it was inserted second, so
    // insertion order does not decide.
    EXPECT_EQ(addLongRun(), QStringLiteral("m1"));
    EXPECT_EQ(catalogue().size(), 2U);
}

TEST(DefaultTagColorTest, PicksThePaletteEntryOfTheMillisecond)
{
    for (const auto &[millis, colour] : {std::pair{8000, "0xFF3B82F6"},
                                         std::pair{8003, "0xFFEF4444"},
                                         std::pair{8007, "0xFF84CC16"}}) {
        // Pinned inside the loop body, so one override ends before the next begins.
        const tavrolo::testing::ScopedNow now(common::DateTime::fromMillisecondsSinceEpoch(millis));
        EXPECT_EQ(getDefaultTagColor(), QString::fromLatin1(colour));
    }
}

} // namespace
} // namespace tavrolo::planning
