/*
 * Tests the tag list, both inside its dialog, where list and form take turns, and as a bare widget
 * that reports errors through a callback. Entries are found by names built from the tag id, and a
 * lookup succeeds only for visible widgets, so waiting for an entry or a form also tells which
 * page is showing. Changes appear after some turns of the event loop, hence the waits after
 * opening, tapping and deleting. The database is read at the end of several tests to see whether
 * anything was written.
 */
#include "screens/tags/ui/tag_list.h"

#include "screens/tags/ui/add_tag_view.h"
#include "tag_screens_fixture.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::tags_ui {
namespace {

using testing::catalogueTag;
using testing::waitUntil;

class TagListTest : public testing::TagScreensTest
{
protected:
    TagListDialog *openDialog()
    {
        // The dialog is a child of the fixture's window, which owns it and makes its widgets
        // reachable through named().
        auto *dialog = new TagListDialog(true, m_window.get());
        dialog->resize(700, 560);
        dialog->show();
        settleEvents();
        return dialog;
    }

    void tap(const QString &name)
    {
        QWidget *entry = named(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        // Clicks 4 pixels in from the left edge at mid-height, then lets the loop run for 50 ms,
        // as the form opens after the click and not within it.
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(4, entry->height() / 2));
        runFor(50);
        settleEvents();
    }
};

TEST_F(TagListTest, AnEmptyCatalogueOffersNoCreateButtonButTheHeaderOpensTheForm)
{
    TagListDialog *dialog = openDialog();
    ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("tagListEmpty")); }));
    EXPECT_TRUE(showsText(QStringLiteral("No tags yet")));
    // Looks through the buttons of the dialog whether visible or not, so a hidden "Create tag"
    // button would fail the test as well.
    for (auto *button : dialog->findChildren<QAbstractButton *>())
        EXPECT_NE(button->text(), QStringLiteral("Create tag"));
    ASSERT_TRUE(press(QStringLiteral("tagListFormToggle")));
    ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("addTagView")); }));
    EXPECT_TRUE(showsText(QStringLiteral("Add tag")));
}

TEST_F(TagListTest, ATappedEntryOpensItsEditFormAndCancelOrTheHeaderReturnsToTheList)
{
    store(catalogueTag("t1", "Intervals"));
    store(catalogueTag("t2", "Long ride", "oura"));
    TagListDialog *dialog = openDialog();
    ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("tagListEntry-t2")); }));

    // The entry is opened twice, once for each way out. The header button that opens the empty
    // form from the list leads back to the list while a form is open.
    for (const char *leave : {"addTagCancel", "tagListFormToggle"}) {
        SCOPED_TRACE(leave);
        tap(QStringLiteral("tagListEntry-t2"));
        ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("addTagView")); }));
        EXPECT_TRUE(showsText(QStringLiteral("Edit tag")));
        EXPECT_EQ(named<kit::TavroloTextField>(QStringLiteral("tagNameField"))->text(),
                  QStringLiteral("Long ride"));
        ASSERT_TRUE(press(QString::fromUtf8(leave)));
        // The entry is hidden while the form shows, so finding it again means the list is back.
        ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("tagListEntry-t2")); }));
        EXPECT_FALSE(dialog->isFormShown());
    }
    // Leaving the form by either way neither adds nor removes a tag.
    EXPECT_EQ(catalogue().size(), 2U);
}

TEST_F(TagListTest, DeleteRemovesTheEntryWithoutAQuestion)
{
    store(catalogueTag("t1", "Intervals"));
    store(catalogueTag("t2", "Long ride"));
    openDialog();
    ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("tagListEntry-t1")); }));
    // One press is enough; no confirm step stands between it and the removal.
    ASSERT_TRUE(press(QStringLiteral("tagListDelete-t1")));
    // A rebuilt entry shows one event turn after the old one hides: wait for both.
    ASSERT_TRUE(waitUntil([this] {
        return !named(QStringLiteral("tagListEntry-t1"))
               && named(QStringLiteral("tagListEntry-t2"));
    }));
    ASSERT_EQ(catalogue().size(), 1U);
    EXPECT_EQ(catalogue().front().id, QStringLiteral("t2"));
}

TEST_F(TagListTest, ANotifierErrorIsShownOnceUntilItChanges)
{
    QStringList shown;
    auto *list = new TagList({.onTagTap = [](const database::AbstractTag &) {},
                              .showError = [&shown](const QString &message) { shown << message; }},
                             m_window.get());
    list->show();
    // The list has to be loaded before a failure is provoked, so that the errors counted below
    // come from the inserts alone.
    ASSERT_TRUE(waitUntil([list] { return list->hasLoaded(); }));
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON abstract_tags BEGIN SELECT "
                       "RAISE(ABORT, 'full'); END"));
    // Both attempts fail with the same text, "full", so the notifier's error does not change and
    // the second one is not shown again.
    for (int attempt = 0; attempt < 2; ++attempt)
        awaitTask(m_notifier->insertAbstractTag(catalogueTag("x", "X")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("Tag action failed: ")))
        << shown.front().toStdString();

    // Another failure is shown again.
    sql(QStringLiteral("DROP TRIGGER refuse"));
    // The trigger is created anew under the same name, which needs the DROP before it. Its text is
    // now "disk gone", so the error differs from the last one shown.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON abstract_tags BEGIN SELECT "
                       "RAISE(ABORT, 'disk gone'); END"));
    awaitTask(m_notifier->insertAbstractTag(catalogueTag("x", "X")));
    // One message for the two equal failures and one for the different one.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.back().contains(QStringLiteral("disk gone"))) << shown.back().toStdString();
}

} // namespace
} // namespace tavrolo::tags_ui
