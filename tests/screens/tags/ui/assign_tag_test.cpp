/*
 * Drives the assign-tag dialog through its widgets and checks both what it reports back and what
 * rows it leaves in the database. The fixture starts the dialog in a detached coroutine, so a test
 * goes on clicking while that coroutine is suspended; the outcome arrives in m_result, and the
 * tags handed to onSave arrive in m_saved. A test therefore calls open() first, then ticks rows
 * and confirms, and waits for either an error text or a result before it reads the rows. The last
 * test needs no window and works on the selection state directly.
 */
#include "runtime/tasks.h"
#include "screens/tags/ui/assign_tag_dialog.h"
#include "screens/tags/ui/assign_tag_view.h"
#include "tag_screens_fixture.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::tags_ui {
namespace {

using common::DateTime;
using testing::catalogueTag;
using testing::waitUntil;

class AssignTagDialogTest : public testing::TagScreensTest
{
protected:
    void SetUp() override
    {
        TagScreensTest::SetUp();
        store(catalogueTag("a", "Easy"));
        store(catalogueTag("b", "Hills"));
        store(catalogueTag("c", "Race"));
        // store() writes through the repository, so the notifier learns of the tags on its own
        // time. Waiting for the three here keeps the tests from opening a dialog on a half-filled
        // catalogue.
        ASSERT_TRUE(waitUntil([this] { return m_notifier->abstractTags().size() == 3; }));
    }

    void open(std::optional<QString> sessionId)
    {
        // The coroutine lambda captures nothing and takes what it needs as parameters. Parameters
        // are copied into the coroutine frame, whereas captures would live in the closure, which
        // is gone once open() returns while the dialog is still waiting.
        auto run = [](AssignTagDialogTest *test,
                      DateTime date,
                      std::optional<QString> id) -> QCoro::Task<void> {
            auto onSave = [test](std::vector<TagModel> tags) {
                test->m_saved = std::move(tags);
                ++test->m_saves;
                if (test->m_onSaved)
                    test->m_onSaved();
            };
            auto shown = showAssignTagDialog(test->m_window.get(), date, id, onSave);
            // Suspends until the dialog is finished, so an empty m_result means it is still open
            // or has reopened with an error.
            test->m_result = co_await std::move(shown);
        };
        runtime::fireAndForget(run(this, m_date, std::move(sessionId)), QStringLiteral("test"));
        // A failed ASSERT here leaves open() but not the calling test, which would then run on
        // without a dialog.
        ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("assignTagView")); }));
        // The catalogue rows come with the view.
        ASSERT_TRUE(waitUntil([this] { return named(QStringLiteral("assignTagRow-a")); }));
    }

    void tick(const char *id)
    {
        QWidget *row = named(QStringLiteral("assignTagRow-") + QLatin1String(id));
        ASSERT_NE(row, nullptr) << id;
        // Clicks 4 pixels in from the right edge at mid-height; a row 300 wide and 40 high is hit
        // at (296, 20).
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        settleEvents();
    }

    QString shownError()
    {
        auto *label = named<QLabel>(QStringLiteral("assignTagError"));
        return label ? label->text() : QString();
    }

    /// Presses "Assign" and waits until the dialog has reopened or closed.
    void assign()
    {
        ASSERT_TRUE(press(QStringLiteral("dialog-confirm")));
        // The write and the reopening happen in the event loop after the click, so the loop gets
        // 200 ms before the caller looks at the outcome.
        runFor(200);
        settleEvents();
    }

    DateTime m_date = DateTime::local(2024, 5, 3, 7, 45);
    // Empty until the dialog's task ends, then false after a cancel and true after a completed
    // assignment.
    std::optional<bool> m_result;
    std::vector<TagModel> m_saved;
    int m_saves = 0;
    // Optional hook, called inside onSave after m_saved and m_saves are updated, for looking at
    // the screen at that very moment.
    std::function<void()> m_onSaved;
};

TEST_F(AssignTagDialogTest, AssignWithNothingTickedReopensWithTheErrorAndTheInputKept)
{
    open(std::nullopt);
    auto *comment = named<kit::TavroloTextField>(QStringLiteral("assignTagComment"));
    ASSERT_NE(comment, nullptr);
    QTest::keyClicks(comment->editor(), QStringLiteral("felt strong"));
    // The shown date is remembered and later compared with itself, so the test does not depend on
    // how dates are formatted.
    const QString dateText = named<QAbstractButton>(QStringLiteral("assignTagDate"))->text();
    assign();
    ASSERT_TRUE(waitUntil([this] { return shownError() == "Please select a tag to assign"; }))
        << shownError().toStdString();
    // The fields are looked up again by name, because the widgets found before the confirm belong
    // to the dialog as it was before it reopened.
    EXPECT_EQ(named<kit::TavroloTextField>(QStringLiteral("assignTagComment"))->text(),
              QStringLiteral("felt strong"));
    EXPECT_EQ(named<QAbstractButton>(QStringLiteral("assignTagDate"))->text(), dateText);
    EXPECT_FALSE(m_result.has_value());

    ASSERT_TRUE(press(QStringLiteral("dialog-cancel")));
    ASSERT_TRUE(waitUntil([this] { return m_result.has_value(); }));
    EXPECT_FALSE(*m_result);
    EXPECT_TRUE(assignments().empty());
    EXPECT_EQ(m_saves, 0);
}

TEST_F(AssignTagDialogTest, ThreeTicksWriteThreeRowsInSelectionOrderAndADateTagSuggestsNothing)
{
    open(std::nullopt);
    // The ticks run c, a, b, unlike the order the tags were stored in, so the later check can tell
    // selection order from catalogue order.
    tick("c");
    tick("a");
    tick("b");
    assign();
    ASSERT_TRUE(waitUntil([this] { return m_result.has_value(); }));
    EXPECT_TRUE(*m_result);
    ASSERT_EQ(m_saves, 1);
    ASSERT_EQ(m_saved.size(), 3U);
    QStringList order;
    QSet<QString> ids;
    for (const TagModel &tag : m_saved) {
        order << tag.abstractTagId;
        ids << tag.id;
        // An assigned tag carries the catalogue id as its type code: "c" here, not the "Race" that
        // the catalogue entry has as its own type code.
        EXPECT_EQ(tag.tagTypeCode, tag.abstractTagId);
        EXPECT_FALSE(tag.sessionId.has_value());
    }
    EXPECT_EQ(order, QStringList({"c", "a", "b"}));
    EXPECT_EQ(ids.size(), 3);
    const auto rows = assignments();
    ASSERT_EQ(rows.size(), 3U);
    for (const database::Tag &row : rows) {
        EXPECT_TRUE(ids.contains(row.id));
        // For a date without a session the day fields hold the same 07:45 moment as the time
        // fields; they are not cut to midnight.
        for (const DateTime &at : {row.startTime, row.endTime, row.startDay, row.endDay})
            EXPECT_TRUE(at.isAtSameMomentAs(m_date)) << at.toString().toStdString();
        EXPECT_FALSE(row.sessionId.has_value());
        EXPECT_EQ(row.integration, QStringLiteral("tavrolo"));
    }
    // An absence cannot be waited for with waitUntil, so the loop runs for 300 ms to give an
    // unwanted dialog the time to appear.
    runFor(300);
    EXPECT_EQ(named(QStringLiteral("similarSessionsDialog")), nullptr);
}

TEST_F(AssignTagDialogTest, ASessionTagOpensTheSimilarSessionsFlowAfterOnSave)
{
    open(QStringLiteral("s1"));
    tick("b");
    assign();
    ASSERT_TRUE(waitUntil([this] { return m_result.has_value(); }));
    EXPECT_EQ(m_saves, 1);
    ASSERT_EQ(assignments().size(), 1U);
    EXPECT_EQ(assignments().front().sessionId, QStringLiteral("s1"));
    // The follow-up dialog may come after the result is set, hence a wait and not a direct check.
    EXPECT_TRUE(waitUntil([this] { return named(QStringLiteral("similarSessionsDialog")); }));
}

// The write of the second of three tags fails; the dialog reopens with the error, and the
// second "Assign" writes only what is missing.
TEST_F(AssignTagDialogTest, AssignAgainAfterAPartialFailureLeavesOneRowPerTag)
{
    refuseAssignmentsOf(QStringLiteral("b"));
    open(QStringLiteral("s1"));
    tick("a");
    tick("b");
    tick("c");
    assign();
    ASSERT_TRUE(waitUntil([this] {
        return shownError().startsWith(QStringLiteral("Failed to assign tag: "));
    })) << shownError().toStdString();
    // The tag "a" was written, "b" was refused and "c" was not reached, which leaves one row.
    // onSave stays uncalled until the whole selection is written.
    EXPECT_EQ(assignments().size(), 1U);
    EXPECT_EQ(m_saves, 0);

    sql(QStringLiteral("DROP TRIGGER refuse_tag"));
    assign();
    ASSERT_TRUE(waitUntil([this] { return m_result.has_value(); }));
    EXPECT_TRUE(*m_result);
    const auto rows = assignments();
    EXPECT_EQ(rows.size(), 3U);
    QStringList tagged;
    for (const auto &row : rows)
        tagged << row.abstractTagId;
    tagged.sort();
    EXPECT_EQ(tagged, QStringList({"a", "b", "c"}));
    // onSave gets the full selection, including "a", which the first attempt had already written.
    ASSERT_EQ(m_saved.size(), 3U);
}

// Below 850 the sheet carries the confirm in its header, also from 600 up where the kit's sheet
// otherwise shows its content alone: nothing ticked keeps it open with the error; a tick then
// writes and closes it before onSave runs.
TEST_F(AssignTagDialogTest, ANarrowWindowConfirmsInTheSheetsHeader)
{
    // The width is set before the dialog opens; 700 lies between the two limits, 600 and 850.
    m_window->resize(700, 800);
    settleEvents();
    open(std::nullopt);
    ASSERT_NE(named(QStringLiteral("sheet-page-header")), nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("Assign tag to date")));
    ASSERT_TRUE(press(QStringLiteral("sheet-confirm")));
    ASSERT_TRUE(waitUntil([this] { return shownError() == "Please select a tag to assign"; }))
        << shownError().toStdString();
    EXPECT_NE(named(QStringLiteral("sheet-page")), nullptr);

    tick("b");
    EXPECT_TRUE(showsText(QStringLiteral("Selected tags")));
    // Stays -1 if onSave does not run, becomes 1 if a sheet is still visible when it runs and 0 if
    // the sheet has gone.
    int sheetsWhenSaved = -1;
    m_onSaved = [this, &sheetsWhenSaved] {
        sheetsWhenSaved = named(QStringLiteral("sheet-page")) ? 1 : 0;
    };
    ASSERT_TRUE(press(QStringLiteral("sheet-confirm")));
    ASSERT_TRUE(waitUntil([this] { return m_result.has_value(); }));
    EXPECT_TRUE(*m_result);
    EXPECT_EQ(sheetsWhenSaved, 0);
    ASSERT_EQ(assignments().size(), 1U);
    EXPECT_EQ(assignments().front().abstractTagId, QStringLiteral("b"));
}

TEST(AssignTagSelectionTest, UntickingAndTickingAgainMovesATagToTheEnd)
{
    AssignTagState state;
    // The state goes from [a, b, c] to [b, c] on the fourth toggle and to [b, c, a] on the fifth.
    for (const char *id : {"a", "b", "c", "a", "a"})
        toggleTagSelection(state, catalogueTag(id, id));
    QStringList order;
    for (const auto &tag : state.selectedTags)
        order << tag.id;
    EXPECT_EQ(order, QStringList({"b", "c", "a"}));
}

} // namespace
} // namespace tavrolo::tags_ui
