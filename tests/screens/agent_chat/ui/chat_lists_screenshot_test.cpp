/*
 * Captures the agent chat's attachment picker, chat history lists and header menus as images in
 * both themes, over a seeded chat history. A test sizes the window and hands expectShots a
 * callback that opens one surface; shootInBothThemes drives shoot, which runs that callback, grabs
 * the window and clears it again. The callback runs anew for a shot, so it has to create the
 * widgets it needs itself. Picker sessions come from a fixed list instead of a search.
 */
#include "chat_views_fixture.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/agent_attachment_list.h"
#include "screens/agent_chat/ui/agent_attachment_picker.h"
#include "screens/agent_chat/ui/agent_chat_app_bar_actions.h"
#include "screens/agent_chat/ui/chat_history_dropdown.h"
#include "screens/agent_chat/ui/chat_history_sheet.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;
using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;
using tavrolo::testing::waitFor;

// Ids and start days count down together from 20: the first row becomes session-20 on 20 May 2024,
// the last session-16 on 16 May. tickPicker depends on these ids and on the number of rows, so
// both have to change together.
std::vector<gs::SearchResult> fixtureSessions()
{
    const std::vector<std::tuple<const char *, double, std::int64_t, const char *>> rows{
        {"Running", 10240.5, 3120, "garmin"},
        {"Cycling", 52010.0, 7260, "polar"},
        {"Swimming", 1800.0, 2400, "garmin"},
        {"Strength", 0.0, 2700, "garmin"},
        {"Running", 21097.0, 6530, "polar"},
    };
    std::vector<gs::SearchResult> hits;
    int day = 20;
    for (const auto &[type, distance, seconds, integration] : rows) {
        hits.push_back(
            {.id = QStringLiteral("session-%1").arg(day),
             .domain = gs::SearchDomain::training,
             .displayName = QString::fromLatin1(type),
             .data = gs::TrainingData{.type = QString::fromLatin1(type),
                                      .distance = distance,
                                      .durationSeconds = seconds,
                                      .integration = QString::fromLatin1(integration),
                                      .startTime = common::DateTime::local(2024, 5, day, 7, 30)}});
        --day;
    }
    return hits;
}

class ChatListsScreenshotTest : public ChatViewsFixture
{
protected:
    void SetUp() override
    {
        ChatViewsFixture::SetUp();
        window.setAutoFillBackground(true);
        // Ages are given in minutes and run from 5 minutes over 20 and 50 hours to 9, 20, 40 and
        // 60 days; 60 * 24 * 9 is 12960 minutes, or nine days.
        store(QStringLiteral("Marathon taper plan"),
              QStringLiteral("How should I taper for the Helsinki marathon in three weeks?"),
              5);
        store(QStringLiteral("Why was my sleep short?"),
              QStringLiteral("My sleep score dropped to 61 after the long ride."),
              60 * 20);
        store(QStringLiteral("Bike fit questions"),
              QStringLiteral("Saddle height and knee pain"),
              60 * 50);
        store(QStringLiteral("Weekly load review"),
              QStringLiteral("Compare this week with last."),
              60 * 24 * 9);
        store(QStringLiteral("Recovery after intervals"),
              QStringLiteral("How long should I rest?"),
              60 * 24 * 20);
        store(QStringLiteral("Race day nutrition"),
              QStringLiteral("Gels every 30 minutes?"),
              60 * 24 * 40);
        store(QStringLiteral("Zone 2 explained"), QStringLiteral("What is zone 2?"), 60 * 24 * 60);
        // store() awaits only the save, so the history is refreshed before conversations() is
        // read. Its second entry is then loaded into the primary session's notifier.
        awaitTask(history->refresh());
        ASSERT_TRUE(
            awaitTask(notifier->loadConversationFromHistory(history->conversations().at(1).id)));
    }

    /// The window in the current theme after `open` ran, its overlays included.
    QImage shoot(const std::function<void()> &open)
    {
        // Set for each shot, because the registered theme differs between the two runs of the same
        // callback.
        window.setPalette(kit::ThemeService::registered()->palette());
        open();
        // Waits inside the callback end as soon as their condition holds, so the loop runs on for
        // a while before the grab.
        runFor(400);
        QImage shot = window.grab().toImage();
        // Dismissing lets the tasks that opened the surfaces resume on later turns of the loop.
        // Settling comes before the deletion so that they resume while the widgets they were
        // opened from still exist.
        host()->dismissAll();
        tavrolo::testing::settleEvents();
        // Removes the headers and chips the callback parented to the window, which would otherwise
        // show up in the next shot.
        qDeleteAll(window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        return shot;
    }

    void expectShots(const QString &name, const std::function<void()> &open)
    {
        const QString path = shootInBothThemes(name, [&](QImage &shot) { shot = shoot(open); });
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    AttachmentPickerOptions pickerOptions()
    {
        // The loader ignores the search options and captures nothing, so its coroutine does not
        // depend on the lambda object staying alive.
        return {.loader = [](gs::SearchOptions, std::optional<QString>)
                    -> QCoro::Task<std::vector<gs::SearchResult>> { co_return fixtureSessions(); },
                .onAttachmentsSelected = {},
                .clock = clock};
    }

    // Switches the picker to training sessions and ticks two of them. A failed assertion returns
    // from this helper only; the calling callback ends normally and the shot is still taken, with
    // the failure recorded.
    void tickPicker(AgentAttachmentPicker *picker)
    {
        ASSERT_NE(picker, nullptr);
        picker->controller().chooseType(AgentAttachmentType::trainingSession);
        // The sessions arrive through a task, so selection waits until all five fixture rows are
        // listed.
        ASSERT_TRUE(waitFor([&] { return picker->controller().filteredItems().size() == 5; }));
        // Ticks the cycling row (20 - 1) and the strength row (20 - 3), leaving unticked rows
        // between and around them.
        picker->controller().setSelected(QStringLiteral("session-19"), true);
        picker->controller().setSelected(QStringLiteral("session-17"), true);
    }

    // Builds a 48 pixel high bar across the window with the header actions at its right edge, and
    // returns the actions rather than the bar. Callers search it for the dropdown or cast it back
    // to its real type.
    QWidget *chatHeader(bool isMobile)
    {
        auto *bar = new QWidget(&window);
        bar->setGeometry(0, 0, window.width(), 48);
        auto *row = new AgentChatAppBarActions(services(), isMobile, bar);
        // The row needs its final size first, since its x position is the window width minus its
        // own width.
        row->adjustSize();
        row->move(window.width() - row->width(), 8);
        // A child added to a window already on screen stays hidden until shown; showing the bar
        // shows the row inside it too.
        bar->show();
        return row;
    }
};

TEST_F(ChatListsScreenshotTest, TheAttachmentPickerAsPopupAndSheet)
{
    window.resize(1000, 760);
    expectShots(QStringLiteral("agent-chat-attachment-popup.png"), [&] {
        auto *chip = new QWidget(&window);
        chip->setGeometry(40, 150, 90, 26);
        chip->show();
        // The task is not awaited, because the surface has to stay open while it is ticked and
        // grabbed.
        runtime::fireAndForget(AgentAttachmentPopupContent::open(chip, pickerOptions()));
        tickPicker(host()->findChild<AgentAttachmentPopupContent *>());
    });
    window.resize(420, 820);
    expectShots(QStringLiteral("agent-chat-attachment-sheet.png"), [&] {
        runtime::fireAndForget(AgentAttachmentBottomSheet::open(&window, pickerOptions()));
        tickPicker(host()->findChild<AgentAttachmentBottomSheet *>());
    });
}

TEST_F(ChatListsScreenshotTest, TheRecentChatsPopupAndTheHistoryDialog)
{
    window.resize(1000, 760);
    expectShots(QStringLiteral("agent-chat-recent-chats.png"),
                [&] { chatHeader(false)->findChild<ChatHistoryDropdown *>()->openPopup(); });
    expectShots(QStringLiteral("agent-chat-history-dialog.png"), [&] {
        runtime::fireAndForget(
            chatHeader(false)->findChild<ChatHistoryDropdown *>()->showFullHistoryDialog());
        // The dialog is opened by a task, so the callback returns only once its content is
        // visible.
        ASSERT_TRUE(waitFor([&] { return shownOf<ChatHistoryDialogContent>() != nullptr; }));
    });
}

TEST_F(ChatListsScreenshotTest, TheHistorySheetAndBothHeaderMenus)
{
    window.resize(420, 820);
    expectShots(QStringLiteral("agent-chat-history-sheet.png"), [&] {
        runtime::fireAndForget(showAgentChatHistorySheet(&window, services(), [] {}));
        ASSERT_TRUE(waitFor([&] { return shownOf<AllChatsBottomSheet>() != nullptr; }));
    });
    expectShots(QStringLiteral("agent-chat-header-menu-narrow.png"), [&] {
        qobject_cast<AgentChatAppBarActions *>(chatHeader(true))->openOptionsMenu();
    });
    window.resize(1000, 420);
    expectShots(QStringLiteral("agent-chat-header-menu-wide.png"), [&] {
        qobject_cast<AgentChatAppBarActions *>(chatHeader(false))->openOptionsMenu();
    });
}

} // namespace
} // namespace tavrolo::agent_chat
