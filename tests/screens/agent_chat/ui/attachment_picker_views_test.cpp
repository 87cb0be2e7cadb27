/*
 * Drives the attachment picker in its popup and bottom sheet forms against a scripted search,
 * checking what the widgets show and what they hand back. The fixture passes a loader that records
 * its calls and answers from prepared pages, a clock moved by hand and a callback that collects
 * the chosen attachments. Tests choose a type on the controller, let the event loop run until the
 * list has caught up, then tap, type or click as a user would. Pages are matched to searches by
 * call number, so they must be set up before the search that reads them.
 */
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/agent_attachment_list.h"
#include "screens/agent_chat/ui/agent_attachment_picker.h"
#include "screens/agent_chat/ui/attachment_converter.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;
using Type = AgentAttachmentType;
using tavrolo::testing::waitFor;

// One recorded search, so that a test can check the offset and query that the picker asked for.
struct PickerLoadCall
{
    gs::SearchOptions options;
    std::optional<QString> query;
};

// Answers each search at once with the page set up for its call (an empty page past them), or
// fails it.
struct InstantSearch
{
    // Its size also picks the next page: with one call recorded, the following search reads
    // pages[1].
    std::vector<PickerLoadCall> calls;
    std::vector<std::vector<gs::SearchResult>> pages;
    bool fails = false;

    // The returned function keeps a pointer to this object, so the object must stay where it is
    // for as long as a picker may search.
    AttachmentPickerController::SearchLoader loader()
    {
        return [this](gs::SearchOptions options,
                      std::optional<QString> query) -> QCoro::Task<std::vector<gs::SearchResult>> {
            const std::size_t index = calls.size();
            // Recorded before the failure check, so a failed search counts too and uses up a page
            // number.
            calls.push_back({options, query});
            // Thrown inside a coroutine, the error is stored in the task and reaches the picker
            // when it awaits the result, not at the call itself.
            if (fails)
                throw std::runtime_error("store closed");
            co_return index < pages.size() ? pages[index] : std::vector<gs::SearchResult>{};
        };
    }
};

// Ids are the prefix and a running number, so trainingHits(2) gives t0 and t1, and a second page
// with another prefix can't be mistaken for the first.
std::vector<gs::SearchResult> trainingHits(int count, const QString &prefix = QStringLiteral("t"))
{
    std::vector<gs::SearchResult> hits;
    // The day wraps after 28 to stay a valid January date for any count: i = 27 gives the 28th and
    // i = 28 the 1st again.
    for (int i = 0; i < count; ++i)
        hits.push_back(
            {.id = prefix + QString::number(i),
             .domain = gs::SearchDomain::training,
             .displayName = prefix,
             .data = gs::TrainingData{.type = QStringLiteral("Running"),
                                      .startTime = common::DateTime::local(2024, 1, 1 + i % 28)}});
    return hits;
}

// Two calls differ in their integration alone. Their shared date gives the converted attachments
// one common id, which the tick test relies on.
gs::SearchResult activityDay(const QString &integration)
{
    return {.id = QStringLiteral("ignored"),
            .domain = gs::SearchDomain::activity,
            .displayName = QStringLiteral("Day"),
            .data = gs::ActivityData{.date = common::DateTime::local(2024, 3, 3),
                                     .steps = 9000,
                                     .integration = integration}};
}

class AttachmentPickerViewsTest : public tavrolo::testing::ThemedTest
{
protected:
    // The window is sized and shown before a picker exists, so that pickers are laid out and
    // overlays have a real area to open in.
    void SetUp() override
    {
        ThemedTest::SetUp();
        window.resize(1000, 760);
        window.show();
    }

    // Builds a fresh set of options per picker, but they all point at the same search, clock and
    // handedOver, so a test sees what any of its pickers did.
    AttachmentPickerOptions options()
    {
        return {.loader = search.loader(),
                .onAttachmentsSelected =
                    [this](std::vector<AgentAttachment> chosen) {
                        // One entry per hand-over, which lets a test tell a single call with two
                        // attachments from two calls.
                        handedOver.push_back(std::move(chosen));
                    },
                .clock = clock};
    }

    // Gives null when no descendant has both the type and the object name; several tests use that
    // to show that a part is absent.
    template<typename T>
    T *find(const QWidget *root, const char *name) const
    {
        return root->findChild<T *>(QString::fromLatin1(name));
    }

    // A null widget counts as not shown, so the result of a lookup can be passed in unchecked.
    static bool isShown(const QWidget *widget)
    {
        return widget && widget->isVisibleTo(widget->window());
    }

    QWidget window;
    // Time for the search delay moves when a test calls advance, so no test has to sleep through
    // it.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    InstantSearch search;
    std::vector<std::vector<AgentAttachment>> handedOver;
};

// Opening must not cost a search: the loader is first called once a type has been chosen. The
// popup and the sheet differ here, as the popup keeps its attach button in place and disables it.
TEST_F(AttachmentPickerViewsTest, OpensOnNoKindWithoutQueryingAndADisabledAttachButton)
{
    AgentAttachmentPopupContent picker(options(), &window);
    picker.show();
    EXPECT_TRUE(search.calls.empty());
    EXPECT_NE(find<QWidget>(&picker, "attachment-no-kind"), nullptr);
    EXPECT_EQ(find<kit::TavroloTextField>(&picker, "attachment-search"), nullptr);
    auto *attach = find<kit::TavroloButton>(&picker, "attachment-attach");
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->accessibleName(), "Attach");
    EXPECT_FALSE(attach->isEnabled());

    // The sheet has no button at all while nothing is ticked.
    AgentAttachmentBottomSheet sheet(options(), &window);
    EXPECT_EQ(find<kit::TavroloButton>(&sheet, "attachment-attach"), nullptr);
}

// A page of 50 may have more behind it, while 49 shows that the results have ended. The two cases
// sit on either side of that limit.
TEST_F(AttachmentPickerViewsTest, OffersLoadMoreOnlyAfterAFullPage)
{
    struct Case
    {
        int firstPage;
        bool offered;
    };

    for (const Case &c : {Case{50, true}, Case{49, false}}) {
        SCOPED_TRACE(c.firstPage);
        // Clears the recorded calls as well as the pages. The first case leaves two calls behind,
        // so without this the second case would start at pages[2] and get an empty page.
        search = {};
        search.pages = {trainingHits(c.firstPage)};
        AgentAttachmentPopupContent picker(options(), &window);
        picker.show();
        picker.controller().chooseType(Type::trainingSession);
        // The controller gets the whole page at once, while the list builds its rows in batches,
        // so the two are waited for separately.
        ASSERT_TRUE(waitFor([&] {
            return picker.controller().filteredItems().size() == std::size_t(c.firstPage);
        }));
        auto *list = find<AgentAttachmentList>(&picker, "attachment-list");
        ASSERT_NE(list, nullptr);
        // The rows past the first batch follow on the next turns of the loop.
        EXPECT_LT(list->rows().size(), std::size_t(c.firstPage));
        ASSERT_TRUE(waitFor([&] { return list->rows().size() == std::size_t(c.firstPage); }));
        auto *more = find<QWidget>(&picker, "attachment-load-more");
        EXPECT_EQ(more != nullptr && !more->isHidden(), c.offered);
        if (c.offered) {
            // The button has to be visible in its window before it is clicked as a user would.
            ASSERT_TRUE(waitFor([&] { return isShown(more); }));
            qobject_cast<QAbstractButton *>(more)->click();
            ASSERT_TRUE(waitFor([&] { return search.calls.size() == 2; }));
            // The next page starts after the 50 items already held. Only one page was set up, so
            // this second search gets an empty one.
            EXPECT_EQ(search.calls[1].options.offset, 50);
            // The following page was empty: no more offers.
            ASSERT_TRUE(waitFor([&] {
                // Looked up again on each turn, since the list may have replaced the button while
                // it took in the new page.
                auto *button = find<QWidget>(&picker, "attachment-load-more");
                return button && button->isHidden();
            }));
        }
    }
}

// The first search comes from choosing the type, so typing three letters must add exactly one
// more. Its 3 hits replace the 50 listed before instead of joining them.
TEST_F(AttachmentPickerViewsTest, TypingQueriesOnce300MsAfterTheLastKeyFromTheFirstPage)
{
    search.pages = {trainingHits(50), trainingHits(3, QStringLiteral("hit"))};
    AgentAttachmentPopupContent picker(options(), &window);
    picker.show();
    picker.controller().chooseType(Type::trainingSession);
    auto *field = find<kit::TavroloTextField>(&picker, "attachment-search");
    ASSERT_NE(field, nullptr);
    auto *editor = qobject_cast<QLineEdit *>(field->editor());
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // The keys fall at 0, 200 and 400 ms and the loop ends at 600 ms. A delay counted from the
    // first key would have fired by now; counted from the last, just 200 ms have passed.
    for (const char *key : {"R", "u", "n"}) {
        QTest::keyClicks(editor, QString::fromLatin1(key));
        clock->advance(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(search.calls.size(), 1U);
    // This completes the 300 ms since the last key.
    clock->advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(waitFor([&] { return search.calls.size() == 2; }));
    // The typed text was "Run": the query goes out in lower case.
    EXPECT_EQ(search.calls[1].query, QStringLiteral("run"));
    EXPECT_EQ(search.calls[1].options.offset, 0);
    ASSERT_TRUE(waitFor([&] { return picker.controller().filteredItems().size() == 3; }));
    // Three hits are fewer than a full page, so the offer made for the first 50 must be gone,
    // whether the button was removed or just hidden.
    auto *more = find<QWidget>(&picker, "attachment-load-more");
    EXPECT_TRUE(more == nullptr || more->isHidden());
}

// Covers the way from opening over an anchor to the closed popup: ticks made under two types are
// kept together, counted by id and handed over in the order they were made.
TEST_F(AttachmentPickerViewsTest, TicksGoOutInTickOrderAndTheFirstOfOneIdIsHandedOver)
{
    // The first page answers the daily activity search and the second the training search, in the
    // order the types are chosen below.
    search.pages = {{activityDay(QStringLiteral("garmin")), activityDay(QStringLiteral("polar"))},
                    trainingHits(2)};
    auto *host = kit::OverlayHost::of(&window);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(40, 600, 80, 24);
    anchor->show();
    bool closed = false;
    // The coroutine takes what it needs as parameters because those live in its own frame.
    // Captures would go with the temporary lambda at its first suspension. The flag is a
    // reference, so the test waits for it before leaving.
    [](QWidget *chip, AttachmentPickerOptions options, bool &done) -> QCoro::Task<void> {
        co_await AgentAttachmentPopupContent::open(chip, std::move(options));
        done = true;
    }(anchor, options(), closed);
    auto *picker = host->findChild<AgentAttachmentPopupContent *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->width(), AgentAttachmentPopupContent::popupWidth);

    picker->controller().chooseType(Type::dailyActivity);
    ASSERT_TRUE(waitFor([&] {
        return find<AgentAttachmentList>(picker, "attachment-list") != nullptr
               && find<AgentAttachmentList>(picker, "attachment-list")->rows().size() == 2;
    }));
    auto rows = find<AgentAttachmentList>(picker, "attachment-list")->rows();
    // The second row's tick box and the first row's surface: both rows with the day's id tick.
    rows[1]->findChild<kit::TavroloDataTickCheckbox *>()->toggle();
    // Fetched anew, as the tick may have rebuilt the rows and left the old pointers behind.
    rows = find<AgentAttachmentList>(picker, "attachment-list")->rows();
    EXPECT_TRUE(rows[0]->isSelected());
    EXPECT_TRUE(rows[1]->isSelected());

    // Changing the type replaces the listed rows but must keep the day ticked.
    picker->controller().chooseType(Type::trainingSession);
    ASSERT_TRUE(waitFor([&] {
        return find<AgentAttachmentList>(picker, "attachment-list")
               && find<AgentAttachmentList>(picker, "attachment-list")->rows().size() == 2;
    }));
    find<AgentAttachmentList>(picker, "attachment-list")->rows()[1]->tap();
    auto *attach = find<kit::TavroloButton>(picker, "attachment-attach");
    ASSERT_NE(attach, nullptr);
    // The label counts ids, not rows: the two day rows share one id and count once, and the
    // training adds the second.
    EXPECT_EQ(attach->accessibleName(), "Attach (2)");
    EXPECT_TRUE(attach->isEnabled());
    EXPECT_NE(find<QWidget>(picker, "attachment-selected"), nullptr);

    attach->click();
    ASSERT_EQ(handedOver.size(), 1U);
    ASSERT_EQ(handedOver[0].size(), 2U);
    // The polar row was the one toggled, yet garmin is handed over, because it comes first among
    // the items with that id.
    const auto &day = std::get<DailyActivityAttachment>(handedOver[0][0].kind());
    EXPECT_EQ(day.integration, QStringLiteral("garmin"));
    EXPECT_EQ(handedOver[0][1].id(), QStringLiteral("t1"));
    // The opener resumes after the click has returned, so its flag has to be waited for.
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(host->surfaceCount(), 0);
}

// All cases have hasMore set, which shows that the load-more button also needs rows to be there
// and no load to be running.
TEST_F(AttachmentPickerViewsTest, TheListShowsASpinnerOnlyWhileItHasNoRows)
{
    const std::vector<AgentAttachment> rows =
        AttachmentConverter::searchResultsToAttachments(trainingHits(2));

    // The last three flags are the expected outcome: which of the spinner, the empty state and the
    // load-more button shows for the given items and loading state.
    struct Case
    {
        const char *name;
        std::vector<AgentAttachment> items;
        bool isLoading;
        bool spinner, empty, loadMore;
    };

    const std::vector<Case> cases{
        {"first load", {}, true, true, false, false},
        {"nothing found", {}, false, false, true, false},
        {"next page loading", rows, true, false, false, false},
        {"idle with rows", rows, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AgentAttachmentList list({.items = c.items,
                                  .isLoading = c.isLoading,
                                  .hasMore = true,
                                  .enablePaging = true,
                                  .emptyState = [] {
                                      auto *empty = new QWidget;
                                      empty->setObjectName(QStringLiteral("nothing-here"));
                                      return empty;
                                  }});
        EXPECT_EQ(list.findChild<QWidget *>(QStringLiteral("attachment-list-spinner")) != nullptr,
                  c.spinner);
        // Checked without running the event loop: two rows fit into the first batch.
        EXPECT_EQ(list.rows().size(), c.items.size());
        auto *more = list.findChild<QWidget *>(QStringLiteral("attachment-load-more"));
        EXPECT_EQ(more != nullptr && !more->isHidden(), c.loadMore);
        EXPECT_EQ(list.findChild<QWidget *>(QStringLiteral("nothing-here")) != nullptr, c.empty);
    }
}

// Also shows that a search which found nothing leads to the empty state, not to the error view.
TEST_F(AttachmentPickerViewsTest, AFailedLoadShowsRetryWhichReloadsTheFirstPage)
{
    search.fails = true;
    AgentAttachmentBottomSheet sheet(options(), &window);
    sheet.show();
    sheet.controller().chooseType(Type::sleepData);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(&sheet, "attachment-error") != nullptr; }));
    search.fails = false;
    // The failed search was call 0, so the retry reads the second page; the first is there to fill
    // the place.
    search.pages = {{}, {}};
    auto *retry = find<kit::TavroloButton>(&sheet, "attachment-retry");
    ASSERT_NE(retry, nullptr);
    retry->click();
    ASSERT_TRUE(waitFor([&] { return search.calls.size() == 2; }));
    EXPECT_EQ(search.calls[1].options.offset, 0);
    // No text was typed, so the query must be absent and not an empty string.
    EXPECT_FALSE(search.calls[1].query.has_value());
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(&sheet, "list-empty-state") != nullptr; }));
}

// Runs the same checks on a narrow and a wide window, as the sheet must not change into another
// form when there is more room.
TEST_F(AttachmentPickerViewsTest, TheSheetKeepsItsFrameAndTitleAbovePhoneWidths)
{
    for (const int width : {420, 760}) {
        SCOPED_TRACE(width);
        window.resize(width, 760);
        auto *host = kit::OverlayHost::of(&window);
        runtime::fireAndForget(AgentAttachmentBottomSheet::open(&window, options()));
        QWidget *frame = host->findChild<QWidget *>(QStringLiteral("sheet-page"));
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->findChild<AgentAttachmentBottomSheet *>(), nullptr);
        auto *title = frame->findChild<QLabel *>(QStringLiteral("sheet-page-title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Attach data");
        host->dismissAll();
        // Lets the dismissed sheet be removed before the next width. A frame left over would be
        // found first by its name and checked in place of the new one.
        tavrolo::testing::settleEvents();
    }
}

// Unlike the popup, the sheet creates its attach bar with the first tick and removes it with the
// last.
TEST_F(AttachmentPickerViewsTest, TheSheetShowsItsAttachBarOnceSomethingIsTicked)
{
    search.pages = {trainingHits(1)};
    AgentAttachmentBottomSheet sheet(options(), &window);
    sheet.show();
    sheet.controller().chooseType(Type::trainingSession);
    ASSERT_TRUE(waitFor([&] { return sheet.controller().filteredItems().size() == 1; }));
    find<AgentAttachmentList>(&sheet, "attachment-list")->rows()[0]->tap();
    auto *attach = find<kit::TavroloButton>(&sheet, "attachment-attach");
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->accessibleName(), "Attach (1)");
    // Removing the chip unticks it and the bar goes.
    sheet.controller().setSelected(QStringLiteral("t0"), false);
    EXPECT_EQ(find<kit::TavroloButton>(&sheet, "attachment-attach"), nullptr);
}

} // namespace
} // namespace tavrolo::agent_chat
