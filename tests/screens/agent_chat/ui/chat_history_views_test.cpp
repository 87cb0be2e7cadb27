/*
 * Exercises the chat history in its three places: the popup of recent chats, the full dialog and
 * the bottom sheet. Tests store conversations through the shared fixture, open one of these
 * surfaces in the overlay host and act on it with clicks, typing or drags. Opening, closing and
 * deleting can finish on later turns of the event loop, so such results are waited for, while
 * search filtering is checked at once. Several tests also count the open surfaces, because a
 * choice must close its surface as well as take effect.
 */
#include "chat_views_fixture.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/ui/chat_conversation_menu.h"
#include "screens/agent_chat/ui/chat_history_dropdown.h"
#include "screens/agent_chat/ui/chat_history_sheet.h"
#include "screens/agent_chat/ui/chat_list_parts.h"
#include "support/scoped_time.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::waitFor;

// The flag is shared: a surface dismissed as the test ends resumes its opener afterwards.
QCoro::Task<void> runToEnd(QCoro::Task<void> task, std::shared_ptr<bool> done)
{
    // If the task throws, the flag stays false, so a test waiting for it fails instead of taking
    // the error for a normal close.
    co_await std::move(task);
    *done = true;
}

// A missing label gives an empty string, so the comparison fails with a readable message instead
// of following a null pointer.
QString labelText(const QWidget *root, const char *name)
{
    const auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

class ChatHistoryViewsTest : public ChatViewsFixture
{
protected:
    // Created on first use so that a test can still exchange the history before the services are
    // read. Later calls return the same widget, which the window owns.
    ChatHistoryDropdown &dropdown()
    {
        if (!m_dropdown) {
            m_dropdown = new ChatHistoryDropdown(
                services(),
                {.onConversationLoaded = [this] { ++loaded; }, .onNewChat = [this] { ++newChats; }},
                &window);
            m_dropdown->move(900, 20);
            m_dropdown->show();
        }
        return *m_dropdown;
    }

    // Reads the stored chats first, so the popup has its entries from the start. The result is
    // null if no popup opened, which callers check.
    RecentChatsPopupContent *openPopup()
    {
        awaitTask(history->refresh());
        dropdown().openPopup();
        return host()->findChild<RecentChatsPopupContent *>();
    }

    ChatHistoryDialogContent *openDialog()
    {
        awaitTask(history->refresh());
        // Started without waiting for it to end, since the tests need the dialog while it is open.
        runtime::fireAndForget(dropdown().showFullHistoryDialog());
        ChatHistoryDialogContent *content = nullptr;
        // An ASSERT can't be used in a function that returns a value, so a timeout is recorded
        // here and the null result is left to the caller.
        EXPECT_TRUE(waitFor([&] { return (content = shownOf<ChatHistoryDialogContent>()); }));
        return content;
    }

    ChatHistoryDropdown *m_dropdown = nullptr;
    // Counters instead of flags, so that a callback run twice would be noticed.
    int loaded = 0;
    int newChats = 0;
};

// Seven is one more than the popup lists: the seventh chat is missing from the titles but included
// in the footer's count.
TEST_F(ChatHistoryViewsTest, ThePopupShowsTheSixNewestAndCountsThemAll)
{
    storeMany(7);
    RecentChatsPopupContent *popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->listedTitles(),
              QStringList({"Chat 1", "Chat 2", "Chat 3", "Chat 4", "Chat 5", "Chat 6"}));
    EXPECT_EQ(
        popup->findChild<QWidget *>(QStringLiteral("recent-chats-view-all"))->accessibleName(),
        "View all 7 chats");
    EXPECT_LE(host()->topSurface()->width(), RecentChatsPopupContent::maxWidth);
}

// With nothing stored, the footer drops its count and the list explains why it is empty.
TEST_F(ChatHistoryViewsTest, AnEmptyHistoryOffersToViewTheHistoryAndSaysWhy)
{
    RecentChatsPopupContent *popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->listedTitles().isEmpty());
    EXPECT_EQ(labelText(popup, "list-empty-title"), "No previous conversations");
    EXPECT_EQ(
        popup->findChild<QWidget *>(QStringLiteral("recent-chats-view-all"))->accessibleName(),
        "View history");
}

TEST_F(ChatHistoryViewsTest, ThePopupOpenedBeforeTheHistoryIsReadFillsInOnceItIs)
{
    storeMany(2);
    // As just after a start: the list has not read the stored chats when the popup opens.
    history = unreadProvider();
    ASSERT_TRUE(history->conversations().empty());
    dropdown().openPopup();
    auto *popup = host()->findChild<RecentChatsPopupContent *>();
    ASSERT_NE(popup, nullptr);
    // The popup is already open here, so the titles can arrive only by its following the history.
    EXPECT_TRUE(waitFor([&] {
        return popup->listedTitles() == QStringList({"Chat 1", "Chat 2"});
    })) << popup->listedTitles().join(u'|').toStdString();
    // Collects the visible footers, so one that is still around but hidden doesn't count. Exactly
    // one must be left, and it must show the new number.
    QStringList footers;
    for (const QWidget *footer :
         popup->findChildren<QWidget *>(QStringLiteral("recent-chats-view-all")))
        if (footer->isVisibleTo(popup))
            footers << footer->accessibleName();
    EXPECT_EQ(footers, QStringList{"View all 2 chats"});
}

TEST_F(ChatHistoryViewsTest, TheOpenConversationIsHighlightedInThePopupAndTheDialog)
{
    storeMany(3);
    // The second in the list, so a highlight that simply went to the first entry would fail.
    const QString openId = history->conversations().at(1).id;
    ASSERT_TRUE(awaitTask(notifier->loadConversationFromHistory(openId)));

    RecentChatsPopupContent *popup = openPopup();
    ASSERT_NE(popup, nullptr);
    const auto highlighted = popup->findChildren<QWidget *>(QStringLiteral("history-entry-open"));
    ASSERT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted[0]->accessibleName(), "Chat 2");
    // The popup is dismissed first, so that the dialog is the surface being looked at next.
    host()->dismissAll();

    ChatHistoryDialogContent *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    const auto inDialog = dialog->findChildren<QWidget *>(QStringLiteral("history-entry-open"));
    ASSERT_EQ(inDialog.size(), 1);
    EXPECT_EQ(inDialog[0]->accessibleName(), "Chat 2");
}

// The search ignores case and covers the preview as well as the title: MARATHON finds one chat by
// its title and another by its first message.
TEST_F(ChatHistoryViewsTest, TheDialogSearchFiltersAndSaysWhenNothingMatches)
{
    store(QStringLiteral("Marathon plan"), QStringLiteral("How do I taper?"), 1);
    store(QStringLiteral("Sleep"), QStringLiteral("Why was my marathon night short?"), 2);
    store(QStringLiteral("Bike fit"), QStringLiteral("Saddle height"), 3);
    ChatHistoryDialogContent *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->listedTitles(), QStringList({"Marathon plan", "Sleep", "Bike fit"}));

    typeInto(dialog->searchField()->editor(), QStringLiteral("MARATHON"));
    EXPECT_EQ(dialog->listedTitles(), QStringList({"Marathon plan", "Sleep"}));
    typeInto(dialog->searchField()->editor(), QStringLiteral("zzz"));
    EXPECT_TRUE(dialog->listedTitles().isEmpty());
    EXPECT_EQ(labelText(dialog, "list-empty-title"), "No matching conversations");
    EXPECT_EQ(labelText(dialog, "list-empty-hint"), "Try a different title or preview search.");
    // Clearing the field must bring back the full list, not keep the last result.
    typeInto(dialog->searchField()->editor(), QString());
    EXPECT_EQ(dialog->listedTitles().size(), 3);
}

TEST_F(ChatHistoryViewsTest, AConfirmedDeleteRemovesTheEntryFromTheOpenDialogACancelKeepsIt)
{
    store(QStringLiteral("Keep me"), QStringLiteral("a"), 1);
    store(QStringLiteral("Delete me"), QStringLiteral("b"), 2);
    ChatHistoryDialogContent *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Looks the buttons up at every use, as the list may have been rebuilt since the last click.
    // Index 1 is the second entry, the one to delete.
    const auto deleteButtonOf = [&](int index) {
        return dialog->findChildren<QWidget *>(QStringLiteral("history-entry-delete")).at(index);
    };

    tavrolo::testing::clickCentre(deleteButtonOf(1));
    clickInTopSurface(QStringLiteral("dialog-cancel"));
    // Gives a wrongly started deletion the chance to show before the unchanged list is checked.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(dialog->listedTitles().size(), 2);

    tavrolo::testing::clickCentre(deleteButtonOf(1));
    clickInTopSurface(QStringLiteral("dialog-destructive"));
    // The entry goes once the deletion has run, so this waits; the dialog stays open and updates
    // in place.
    ASSERT_TRUE(waitFor([&] { return dialog->listedTitles() == QStringList{"Keep me"}; }));
    EXPECT_EQ(history->conversations().size(), 1U);
}

TEST_F(ChatHistoryViewsTest, ADialogEntryClosesTheDialogAndOpensTheConversation)
{
    storeMany(2);
    ChatHistoryDialogContent *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Read before the click, so the expected id doesn't depend on anything that opening the
    // conversation may change.
    const QString wanted = history->conversations().at(1).id;
    auto entries = dialog->findChildren<TapSurface *>(QStringLiteral("history-entry"));
    ASSERT_EQ(entries.size(), 2);
    tavrolo::testing::clickCentre(entries[1]);
    ASSERT_TRUE(waitFor([&] { return loaded == 1; }));
    ASSERT_TRUE(notifier->state().currentConversation.has_value());
    EXPECT_EQ(notifier->state().currentConversation->id(), wanted);
    // By the time the conversation is reported as loaded, the dialog must already be gone.
    EXPECT_EQ(host()->surfaceCount(), 0);
}

// The clock changed in Helsinki on 31 March, which made that day 23 hours long; it must still be
// labelled as yesterday.
TEST_F(ChatHistoryViewsTest, TheDialogGroupsByLocalCalendarDay)
{
    const tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    // The zone is set first because this local time is worked out in it. Fixing the current time
    // keeps the labels the same on any day of the run.
    const tavrolo::testing::ScopedNow now(common::DateTime::local(2024, 4, 1, 12));
    store(QStringLiteral("Today"), QStringLiteral("a"), 0, common::DateTime::local(2024, 4, 1, 9));
    store(QStringLiteral("Day before"),
          QStringLiteral("b"),
          0,
          common::DateTime::local(2024, 3, 31, 10));
    store(QStringLiteral("Long ago"),
          QStringLiteral("c"),
          0,
          common::DateTime::local(2024, 3, 2, 10));
    ChatHistoryDialogContent *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Nothing falls into this week, and that group gets no heading.
    EXPECT_EQ(dialog->groupLabels(), QStringList({"Today", "Yesterday", "Older"}));
}

TEST_F(ChatHistoryViewsTest, NewChatAndViewAllCloseThePopupFirst)
{
    storeMany(1);
    RecentChatsPopupContent *popup = openPopup();
    ASSERT_NE(popup, nullptr);
    tavrolo::testing::clickCentre(popup->findChild<QWidget *>(QStringLiteral("recent-chats-new")));
    // The callback has run by the time the click returns, while the popup may take further turns
    // to go, hence the wait below.
    EXPECT_EQ(newChats, 1);
    ASSERT_TRUE(waitFor([&] { return host()->surfaceCount() == 0; }));

    popup = openPopup();
    ASSERT_NE(popup, nullptr);
    tavrolo::testing::clickCentre(
        popup->findChild<QWidget *>(QStringLiteral("recent-chats-view-all")));
    ASSERT_TRUE(waitFor([&] { return shownOf<ChatHistoryDialogContent>() != nullptr; }));
    // The dialog must replace the popup, not open on top of it.
    EXPECT_EQ(host()->findChildren<RecentChatsPopupContent *>().size(), 0);
}

class ChatHistorySheetTest : public ChatViewsFixture
{
protected:
    // Opens the sheet and waits until both it and its frame are shown. The flag turns true when
    // the task that shows the sheet ends, which is how tests notice that it closed.
    void openSheet(AllChatsSheetCallbacks callbacks = {})
    {
        awaitTask(history->refresh());
        runtime::fireAndForget(
            runToEnd(showAllChatsBottomSheet(&window, history, std::move(callbacks)), closed));
        ASSERT_TRUE(waitFor([&] { return (sheet = shownOf<AllChatsBottomSheet>()) != nullptr; }));
        frame = shownOf<ChatHistorySheetFrame>();
        ASSERT_NE(frame, nullptr);
    }

    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
    // Both pointers belong to the open sheet and must not be used once it has closed.
    AllChatsBottomSheet *sheet = nullptr;
    ChatHistorySheetFrame *frame = nullptr;
};

// The sheet opens at 0.7 of the host's height. One drag of a tenth leaves it at 0.6, where it
// stays open; the second brings it to 0.5 and it closes on release.
TEST_F(ChatHistorySheetTest, DraggedToHalfHeightItCloses)
{
    openSheet();
    EXPECT_DOUBLE_EQ(frame->heightRatio(), 0.7);
    const double height = host()->height();
    frame->dragBy(0.1 * height);
    frame->endDrag();
    // Without running the loop here, a close that was wrongly started might not have reached the
    // flag yet.
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(*closed);
    frame->dragBy(0.1 * height);
    frame->endDrag();
    ASSERT_TRUE(waitFor([&] { return *closed; }));
}

// SADDLE appears in the preview of the second chat and not in its title, so this covers previews
// and case together.
TEST_F(ChatHistorySheetTest, TheSearchFiltersAtOnceAndSaysWhenNothingMatches)
{
    store(QStringLiteral("Marathon plan"), QStringLiteral("taper"), 1);
    store(QStringLiteral("Bike fit"), QStringLiteral("saddle"), 2);
    openSheet();
    EXPECT_EQ(sheet->listedTitles(), QStringList({"Marathon plan", "Bike fit"}));
    typeInto(sheet->searchField()->editor(), QStringLiteral("SADDLE"));
    EXPECT_EQ(sheet->listedTitles(), QStringList{"Bike fit"});
    typeInto(sheet->searchField()->editor(), QStringLiteral("nothing like it"));
    EXPECT_EQ(labelText(sheet, "chat-history-sheet-empty"), "No matching conversations");
    typeInto(sheet->searchField()->editor(), QString());
    EXPECT_EQ(sheet->listedTitles().size(), 2);
}

// The search field must stay even when there is nothing to search.
TEST_F(ChatHistorySheetTest, AnEmptyHistorySaysSoBesideTheSearchField)
{
    openSheet();
    EXPECT_EQ(labelText(sheet, "chat-history-sheet-empty"), "No previous conversations");
    EXPECT_NE(sheet->searchField(), nullptr);
}

TEST_F(ChatHistorySheetTest, ATapClosesTheSheetBeforeTheConversationOpens)
{
    storeMany(2);
    // Starts at a value that no count can have, so a callback that didn't run is not mistaken for
    // one that found no surfaces.
    int surfacesWhenSelected = -1;
    QString selected;
    openSheet({.onSelectConversation = [&](const QString &id) {
        // Counted inside the callback, since a count taken after the click couldn't show which
        // came first.
        surfacesWhenSelected = host()->surfaceCount();
        selected = id;
    }});
    auto entries = sheet->findChildren<TapSurface *>(QStringLiteral("history-entry"));
    ASSERT_EQ(entries.size(), 2);
    tavrolo::testing::clickCentre(entries[0]);
    EXPECT_EQ(selected, history->conversations().at(0).id);
    EXPECT_EQ(surfacesWhenSelected, 0);
}

TEST_F(ChatHistorySheetTest, ALongPressInAWideWindowOpensTheMenuAtThePressPoint)
{
    storeMany(1);
    openSheet();
    // The menu opens at the press point in wide windows, so the fixture's window has to be at
    // least this wide for the test to mean anything.
    ASSERT_GE(window.width(), 600);
    auto *entry = sheet->findChild<TapSurface *>(QStringLiteral("history-entry"));
    ASSERT_NE(entry, nullptr);
    const QPoint pressed(40, 10);
    entry->longPressAt(pressed);
    QWidget *menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = shown(QStringLiteral("menu-kit"))) != nullptr; }));
    // The press is given in the entry's own coordinates and the menu is placed in the host's, so
    // the point goes through global coordinates to compare them.
    const QPoint at = host()->mapFromGlobal(entry->mapToGlobal(pressed));
    // Leaves the menu a few pixels of offset: the horizontal and vertical distances together may
    // come to 16.
    EXPECT_LE((menu->mapTo(host(), QPoint(0, 0)) - at).manhattanLength(), 16);
}

// Goes through the conversation menu and the confirming dialog, both opened above the sheet. The
// sheet must stay open and drop the entry by itself.
TEST_F(ChatHistoryViewsTest, ADeletionFromTheSheetShowsOnceItCompletes)
{
    store(QStringLiteral("Keep me"), QStringLiteral("a"), 1);
    store(QStringLiteral("Delete me"), QStringLiteral("b"), 2);
    const auto done = std::make_shared<bool>(false);
    runtime::fireAndForget(runToEnd(showAgentChatHistorySheet(&window, services(), [] {}), done));
    AllChatsBottomSheet *sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = shownOf<AllChatsBottomSheet>()) != nullptr; }));
    auto buttons = sheet->findChildren<ChatConversationMenuButton *>();
    ASSERT_EQ(buttons.size(), 2);
    // The second button belongs to the second entry listed, the one to delete.
    buttons[1]->open();
    clickWhenShown(QStringLiteral("menu-item"), QStringLiteral("Delete"));
    clickInTopSurface(QStringLiteral("dialog-destructive"));
    ASSERT_TRUE(waitFor([&] { return sheet->listedTitles() == QStringList{"Keep me"}; }));
    // The flag would be true if deleting had closed the sheet.
    EXPECT_FALSE(*done);
}

} // namespace
} // namespace tavrolo::agent_chat
