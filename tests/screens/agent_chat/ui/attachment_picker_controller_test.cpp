/*
 * Drives the attachment picker through a fake search and a manual clock, so no test waits for real
 * time. Choosing a kind, paging, typing and retrying end in loader calls, which the fake records
 * and answers from prepared pages in call order. Unless a test holds the searches, an answer
 * arrives before the triggering call returns, so results can be checked on the next line. Typed
 * text takes effect after a delay that the tests step through by advancing the clock.
 */
#include "screens/agent_chat/ui/attachment_picker_controller.h"

#include "support/texts_of.h"

#include <gtest/gtest.h>

#include <coroutine>

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;
using Type = AgentAttachmentType;

// The arguments of one search, copied so they can be checked after the search has finished.
struct LoadCall
{
    gs::SearchOptions options;
    std::optional<QString> query;
};

// Answers every search with pages the test sets up; a held search waits until released.
class FakeSearch
{
public:
    // Awaited by each fake search between recording its call and answering it, which is the point
    // where a test can stop it.
    struct Hold
    {
        FakeSearch *search;

        // When nothing is held the coroutine does not suspend, and the search runs to its answer
        // inside the caller's call.
        [[nodiscard]] bool await_ready() const noexcept { return !search->holding; }

        // Keeps the handle without owning the coroutine; a held search continues when
        // releaseInReverse resumes it.
        void await_suspend(std::coroutine_handle<> handle) { search->held.push_back(handle); }

        void await_resume() const noexcept {}
    };

    std::vector<LoadCall> calls;
    // The answer per call, in call order; calls past the end get an empty page.
    std::vector<std::vector<gs::SearchResult>> pages;
    // Must be set before the action that starts the search, as it is read once when the search
    // reaches its wait.
    bool holding = false;
    std::vector<std::coroutine_handle<>> held;

    // The coroutine reaches this object through the lambda's capture, even after a wait, so both
    // the fake and the returned function must outlive a held search. The parameters are taken by
    // value and live in the coroutine itself.
    AttachmentPickerController::SearchLoader loader()
    {
        return [this](gs::SearchOptions options,
                      std::optional<QString> query) -> QCoro::Task<std::vector<gs::SearchResult>> {
            // Fixed before the wait, so a held search still answers with its own page when later
            // calls have been recorded meanwhile.
            const std::size_t index = calls.size();
            calls.push_back({options, query});
            co_await Hold{this};
            co_return index < pages.size() ? pages[index] : std::vector<gs::SearchResult>{};
        };
    }

    // Holding is switched off first so that searches started by a resumed one run through. The
    // handles move to a local list, because a push onto held during the loop would otherwise
    // invalidate the iterators.
    void releaseInReverse()
    {
        holding = false;
        std::vector<std::coroutine_handle<>> waiting = std::move(held);
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
            it->resume();
    }
};

// Ids are the prefix and an index, "t0", "t1" and so on, so a different prefix shows which page an
// item came from.
std::vector<gs::SearchResult> sessions(int count, const QString &prefix = QStringLiteral("t"))
{
    std::vector<gs::SearchResult> hits;
    for (int i = 0; i < count; ++i) {
        hits.push_back({.id = prefix + QString::number(i),
                        .domain = gs::SearchDomain::training,
                        .displayName = prefix,
                        .data = gs::TrainingData{.startTime = common::DateTime::utc(2024, 1, 1)}});
    }
    return hits;
}

// The name doubles as the id, which lets the filter tests compare ids and still read as names.
std::vector<gs::SearchResult> templates(const QStringList &names)
{
    std::vector<gs::SearchResult> hits;
    for (const QString &name : names)
        hits.push_back({.id = name,
                        .domain = gs::SearchDomain::template_,
                        .displayName = name,
                        .data = gs::TemplateData{}});
    return hits;
}

QStringList ids(const std::vector<AgentAttachment> &items)
{
    return tavrolo::testing::textsOf(items, &AgentAttachment::id);
}

class AttachmentPickerControllerTest : public ::testing::Test
{
protected:
    // The picker's initializer uses the clock and the search, so both are declared before it; they
    // are also destroyed after it.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    FakeSearch search;
    AttachmentPickerController picker{search.loader(), clock};
};

TEST_F(AttachmentPickerControllerTest, OpensWithoutQueryingAndLoadsTheChosenKindsFirstPage)
{
    EXPECT_TRUE(search.calls.empty());
    EXPECT_FALSE(picker.selectedType().has_value());

    // A full page of 50 means there may be more, while the 49 of the second page mark the end.
    search.pages = {sessions(50), sessions(49, QStringLiteral("next"))};
    picker.chooseType(Type::trainingSession);
    ASSERT_EQ(search.calls.size(), 1U);
    // Refers into the calls vector, so these checks have to come before loadMore records another
    // call, which may move the elements.
    const gs::SearchOptions &options = search.calls[0].options;
    EXPECT_EQ(options.domains, std::set<gs::SearchDomain>{gs::SearchDomain::training});
    EXPECT_FALSE(options.includeTags);
    EXPECT_EQ(options.limit, 50);
    EXPECT_EQ(options.offset, 0);
    EXPECT_EQ(search.calls[0].query, std::nullopt);
    EXPECT_EQ(picker.filteredItems().size(), 50U);
    EXPECT_TRUE(picker.canLoadMore());

    picker.chooseType(Type::trainingSession);
    EXPECT_EQ(search.calls.size(), 1U) << "the same kind again queries nothing";

    picker.loadMore();
    ASSERT_EQ(search.calls.size(), 2U);
    EXPECT_EQ(search.calls[1].options.offset, 50);
    EXPECT_EQ(picker.filteredItems().size(), 99U);
    EXPECT_FALSE(picker.canLoadMore()) << "a page of 49 is the last";
}

TEST_F(AttachmentPickerControllerTest, TypingQueriesOnceAfterTheLastKeyFromTheFirstPage)
{
    search.pages = {sessions(50), sessions(3, QStringLiteral("hit"))};
    picker.chooseType(Type::trainingSession);
    picker.loadMore();
    // Two calls by now, the first page and the one after it, so the offset had moved on before the
    // typing starts.
    const std::size_t before = search.calls.size();

    // Each key restarts the delay of 300 ms. After three keys 897 ms have passed without a query,
    // because no pause reached 300; the single millisecond below completes the last one.
    for (const QString &text : {QStringLiteral("R"), QStringLiteral("Ru"), QStringLiteral("Run")}) {
        picker.setSearchText(text);
        clock->advance(std::chrono::milliseconds(299));
    }
    EXPECT_EQ(search.calls.size(), before);
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_EQ(search.calls.size(), before + 1);
    // The query is sent in lower case.
    EXPECT_EQ(search.calls.back().query, QStringLiteral("run"));
    EXPECT_EQ(search.calls.back().options.offset, 0);
    EXPECT_FALSE(picker.canLoadMore()) << "no paging while searching";
}

TEST_F(AttachmentPickerControllerTest, ClearingTheSearchOfAPagedKindReloadsItsFirstPage)
{
    search.pages = {sessions(50), sessions(50, QStringLiteral("hit")), sessions(50)};
    picker.chooseType(Type::sleepData);
    picker.setSearchText(QStringLiteral("x"));
    clock->advance(std::chrono::milliseconds(300));
    ASSERT_EQ(ids(picker.filteredItems()).front(), QStringLiteral("hit0"));

    // Clearing queries at once: the clock is not advanced before the third call is expected.
    picker.setSearchText(QString());
    ASSERT_EQ(search.calls.size(), 3U);
    EXPECT_EQ(search.calls[2].query, std::nullopt);
    EXPECT_EQ(search.calls[2].options.offset, 0);
    EXPECT_EQ(ids(picker.filteredItems()).front(), QStringLiteral("t0"));
    // The offset is 50 again because the reloaded first page was full and replaced the search hits
    // instead of being added to them.
    picker.loadMore();
    EXPECT_EQ(search.calls.back().options.offset, 50);
}

TEST_F(AttachmentPickerControllerTest, AppliesOnlyTheNewestLoad)
{
    search.holding = true;
    search.pages = {sessions(2, QStringLiteral("old")), sessions(1, QStringLiteral("new"))};
    // This is call 0 with the "old" page; the retry is call 1 with the "new" page, and both are
    // waiting.
    picker.chooseType(Type::trainingSession);
    picker.retry();
    EXPECT_TRUE(picker.isLoading());

    // The newer load answers first, the older one after it.
    search.releaseInReverse();
    // The old page arrives last and must neither replace the new one nor be added to it.
    EXPECT_EQ(ids(picker.filteredItems()), QStringList{QStringLiteral("new0")});
    EXPECT_FALSE(picker.isLoading());
}

TEST_F(AttachmentPickerControllerTest, FiltersUnpagedKindsWithoutQuerying)
{
    search.pages = {templates({QStringLiteral("Tempo run"), QStringLiteral("Long ride")})};
    picker.chooseType(Type::trainingSessionTemplate);
    EXPECT_FALSE(picker.canLoadMore());

    picker.setSearchText(QStringLiteral("RIDE"));
    clock->advance(std::chrono::milliseconds(300));
    // The delay has fully passed, so the unchanged count shows that the filter works on the loaded
    // items. The match ignores case, as "RIDE" finds "Long ride".
    EXPECT_EQ(search.calls.size(), 1U);
    EXPECT_EQ(ids(picker.filteredItems()), QStringList{QStringLiteral("Long ride")});
    // The display name takes part in the match.
    picker.setSearchText(QStringLiteral("template: tempo"));
    clock->advance(std::chrono::milliseconds(300));
    EXPECT_EQ(ids(picker.filteredItems()), QStringList{QStringLiteral("Tempo run")});
    // Takes effect without advancing the clock, and both templates return from what was already
    // loaded.
    picker.setSearchText(QString());
    EXPECT_EQ(picker.filteredItems().size(), 2U);
    EXPECT_EQ(search.calls.size(), 1U);
}

TEST_F(AttachmentPickerControllerTest, TicksByIdKeepingTheFirstItemAndTheTickOrderAcrossKinds)
{
    std::vector<gs::SearchResult> days;
    // Both days get the same attachment id, because it is built from the date; just the
    // integration tells them apart.
    for (const char *integration : {"oura", "polar"}) {
        days.push_back({.id = QStringLiteral("day"),
                        .domain = gs::SearchDomain::activity,
                        .data = gs::ActivityData{.date = common::DateTime::local(2024, 3, 2),
                                                 .steps = 100,
                                                 .integration = QString::fromLatin1(integration)}});
    }
    search.pages = {templates({QStringLiteral("Tempo")}), days};
    picker.chooseType(Type::trainingSessionTemplate);
    picker.setSelected(QStringLiteral("Tempo"), true);
    // Changing the kind replaces the list but must keep the earlier tick, which stays first in the
    // selection.
    picker.chooseType(Type::dailyActivity);

    const QString dayId = picker.filteredItems().front().id();
    ASSERT_EQ(picker.filteredItems()[1].id(), dayId);
    // The id fits two items, and the first in the list, "oura", is the one that gets attached.
    picker.setSelected(dayId, true);
    EXPECT_TRUE(picker.isSelected(dayId));
    ASSERT_EQ(picker.selectedAttachments().size(), 2U);
    EXPECT_EQ(picker.selectedAttachments()[0].id(), QStringLiteral("Tempo"));
    EXPECT_EQ(std::get<DailyActivityAttachment>(picker.selectedAttachments()[1].kind()).integration,
              QStringLiteral("oura"));

    // Unticking goes by id as well and leaves the tick made under the other kind in place.
    picker.setSelected(dayId, false);
    EXPECT_FALSE(picker.isSelected(dayId));
    EXPECT_EQ(ids(picker.selectedAttachments()), QStringList{QStringLiteral("Tempo")});
}

// Both functions are called on the class, so these texts need neither a search nor a clock.
TEST(AttachmentPickerKindsTest, LabelsAndPlaceholders)
{
    EXPECT_EQ(AttachmentPickerController::searchPlaceholder(Type::trainingSessionTemplate),
              QStringLiteral("Search training session plan template..."));
    EXPECT_EQ(AttachmentPickerController::typeLabel(Type::plannedTrainingSession),
              QStringLiteral("Planned training session"));
}

} // namespace
} // namespace tavrolo::agent_chat
