/*
 * Checks the form that creates and edits catalogue tags, by filling it in, awaiting save() and
 * comparing the catalogue rows with what was typed. The form calls back when it is done, which the
 * fixture counts in m_done; a refused or failed save leaves that count alone and puts its reason
 * in errorText(). The tests pay most attention to identity: which id a new tag gets, and what an
 * edit may change on an existing row.
 */
#include "screens/tags/ui/add_tag_view.h"
#include "screens/tags/ui/tag_writes.h"
#include "tag_screens_fixture.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavrolo::tags_ui {
namespace {

using testing::catalogueTag;

class TagFormTest : public testing::TagScreensTest
{
protected:
    AddTagView *openForm(std::optional<database::AbstractTag> edited = std::nullopt)
    {
        // Without an edited tag the form creates a new one. Each call adds another form to the
        // same window, so an edit form and a create form can exist side by side.
        auto *view = new AddTagView([this] { ++m_done; }, std::move(edited), m_window.get());
        view->resize(500, 560);
        view->show();
        settleEvents();
        return view;
    }

    static void type(AddTagView *view, const QString &name)
    {
        // Replaces the whole content of the field, so the same form can be given one name after
        // another.
        view->findChild<kit::TavroloTextField *>(QStringLiteral("tagNameField"))->setText(name);
    }

    std::optional<database::AbstractTag> stored(const QString &id)
    {
        for (const auto &tag : catalogue()) {
            if (tag.id == id)
                return tag;
        }
        return std::nullopt;
    }

    // Counts the form's callback, which runs after a successful save and after a cancel alike.
    int m_done = 0;
};

TEST_F(TagFormTest, ANewTagTakesTheTrimmedNameAndANameInUseOrAnEmptyOneIsRefused)
{
    store(catalogueTag("custom_Run", "Run"));
    AddTagView *view = openForm();
    type(view, QStringLiteral("  Long Run "));
    awaitTask(view->save());
    EXPECT_EQ(m_done, 1);
    // The id is "custom_" plus the trimmed name, with the inner space kept.
    const auto created = stored(QStringLiteral("custom_Long Run"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->tagTypeCode, QStringLiteral("Long Run"));
    EXPECT_EQ(created->customName, QStringLiteral("Long Run"));
    EXPECT_EQ(created->integration, QStringLiteral("tavrolo"));
    // No colour was picked, so this is the one the form starts with, written as alpha, red, green,
    // blue.
    EXPECT_EQ(created->color, QStringLiteral("#ff2196f3"));

    struct Case
    {
        const char *typed;
        const char *error;
    };

    // " run " is trimmed to "run" and still clashes with the stored "Run", as the comparison
    // ignores case; the message quotes the name as typed, without the spaces. Three spaces trim to
    // nothing.
    for (const Case &c : {Case{" run ", "A tag with the name \"run\" already exists"},
                          Case{"   ", "Tag name cannot be empty"}}) {
        SCOPED_TRACE(c.typed);
        type(view, QString::fromUtf8(c.typed));
        awaitTask(view->save());
        EXPECT_EQ(view->errorText(), QString::fromUtf8(c.error));
        // Still 1 from the first save: a refusal neither reports completion nor adds a row.
        EXPECT_EQ(m_done, 1);
        EXPECT_EQ(catalogue().size(), 2U);
    }
}

// A renamed tag keeps the id of its first name: a new tag of that name gets an id of its own.
TEST_F(TagFormTest, ATagCreatedWithARenamedTagsOldNameLeavesTheRenamedTag)
{
    store(catalogueTag("custom_Run", "Run"));
    AddTagView *edit = openForm(catalogueTag("custom_Run", "Run"));
    // Renaming changes the name on the row with id custom_Run and leaves that id taken.
    type(edit, QStringLiteral("Race"));
    awaitTask(edit->save());
    AddTagView *create = openForm();
    type(create, QStringLiteral("Run"));
    awaitTask(create->save());
    EXPECT_EQ(m_done, 2);

    const auto all = catalogue();
    ASSERT_EQ(all.size(), 2U);
    const auto renamed = stored(QStringLiteral("custom_Run"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->customName, QStringLiteral("Race"));
    // The rows come without a promised order, so the new one is whichever does not have the old
    // id.
    const auto &added = all[0].id == QStringLiteral("custom_Run") ? all[1] : all[0];
    EXPECT_EQ(added.customName, QStringLiteral("Run"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^custom_Run_[0-9a-f]{8}$")).match(added.id).hasMatch())
        << added.id.toStdString();
}

TEST_F(TagFormTest, EditingRenamesAndRecoloursAndAnOutsideTagKeepsItsTypeCode)
{
    struct Case
    {
        const char *integration;
        const char *color;
        const char *typeCodeAfter;
        bool noteShown;
        std::uint32_t colorShown;
    };

    // A tag from another integration keeps its type code "Sauna" and shows a note; for an own tag
    // the type code follows the new name. A colour text that cannot be parsed shows as the default
    // colour.
    const Case cases[] = {
        {"oura", "#ff4caf50", "Sauna", true, 0xFF4CAF50U},
        {"tavrolo", "not a colour", "Hot bath", false, defaultTagColor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.integration);
        const database::AbstractTag tag = catalogueTag("sauna", "Sauna", c.integration, c.color);
        store(tag);
        AddTagView *view = openForm(tag);
        EXPECT_EQ(view->selectedColor(), c.colorShown);
        EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("tagTypeCodeNote")) != nullptr,
                  c.noteShown);
        type(view, QStringLiteral("Hot bath"));
        view->setSelectedColor(0xFF123456U);
        awaitTask(view->save());
        const auto saved = stored(QStringLiteral("sauna"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->customName, QStringLiteral("Hot bath"));
        EXPECT_EQ(saved->color, QStringLiteral("#ff123456"));
        EXPECT_EQ(saved->tagTypeCode, QString::fromUtf8(c.typeCodeAfter));
        EXPECT_EQ(saved->integration, QString::fromUtf8(c.integration));
        EXPECT_EQ(catalogue().size(), 1U);
        // Both cases use the id "sauna", so the row is removed before the next one stores its own.
        sql(QStringLiteral("DELETE FROM abstract_tags"));
    }
}

TEST_F(TagFormTest, AFailedUpdateStaysInTheFormAndCancelWritesNothing)
{
    const database::AbstractTag tag = catalogueTag("t", "Tempo");
    store(tag);
    // The trigger aborts updates but not inserts, and so it is created after the tag is stored.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON abstract_tags BEGIN SELECT "
                       "RAISE(ABORT, 'read only'); END"));
    AddTagView *view = openForm(tag);
    type(view, QStringLiteral("Threshold"));
    awaitTask(view->save());
    // The form stays open after a failed write, so the callback has not run yet.
    EXPECT_EQ(m_done, 0);
    EXPECT_TRUE(view->errorText().startsWith(QStringLiteral("Failed to update tag: ")))
        << view->errorText().toStdString();
    ASSERT_TRUE(press(QStringLiteral("addTagCancel")));
    // Cancel also reports completion, which takes the count from 0 to 1 without a write.
    EXPECT_EQ(m_done, 1);
    EXPECT_EQ(stored(QStringLiteral("t"))->customName, QStringLiteral("Tempo"));
}

} // namespace
} // namespace tavrolo::tags_ui
