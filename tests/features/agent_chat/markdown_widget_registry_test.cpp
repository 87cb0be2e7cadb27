/*
 * Checks how the registry builds, finds and drops the live views of widgets embedded in chat
 * messages. The fixture cuts a message text and registers its widgets as a page build would,
 * recording built spec ids in one list and dropped ones in another. Views are shared by message,
 * position and JSON, and stay alive while a holder has them. Releasing the holders then drives the
 * clean-up callback, whose calls the tests compare with the builds.
 */
#include "features/agent_chat/markdown_widget_registry.h"

#include "features/agent_chat/embed_cutter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

// Carries only the spec id it was built with, so a test can tell which build a lookup returned.
struct FakeView final : RenderedEmbedView
{
    explicit FakeView(QString specId)
        : specId(std::move(specId))
    {}

    QString specId;
};

class MarkdownWidgetRegistryTest : public ::testing::Test
{
protected:
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::vector<QString> dropped;
    std::vector<QString> built;
    // Declared after the clock and the lists, so it is destroyed before them and its callback
    // never refers to a list that is already gone.
    MarkdownWidgetRegistry registry{clock,
                                    [this](const QString &specId) { dropped.push_back(specId); }};

    MarkdownWidgetRegistry::Build build()
    {
        return [this](const QString &specId) {
            built.push_back(specId);
            return std::make_shared<FakeView>(specId);
        };
    }

    // One build of a message view: its widget embeds registered as the chat page does.
    void buildMessage(MarkdownWidgetRegistry::Holder holder,
                      const QString &messageId,
                      const QString &text)
    {
        for (const auto &piece : cutEmbeddedContent(text)) {
            const auto *widget = std::get_if<WidgetEmbedMatch>(&piece);
            // An embed without JSON has nothing to build from; such an embed can only look up a
            // live view by its id.
            if (!widget || !widget->json)
                continue;
            registry.registerWidget(
                holder,
                {messageId, widget->start, MarkdownWidgetRegistry::configHashOf(*widget->json)},
                widget->widgetId,
                build());
        }
    }
};

TEST_F(MarkdownWidgetRegistryTest, RebuildsOfAStreamingMessageMakeOneControllerUntilItsViewGoes)
{
    // Only the address of this variable matters, as the identity of a message view; its value is
    // not used.
    const int holder = 0;
    QString text = QStringLiteral("Your load: @@widget[load] {\"title\":\"Load\"}\n");
    // Words are added after the embed, so its start and its JSON hash stay the same. The 50
    // registrations thus meet one key, although the clock moves 7 ms each time.
    for (int build = 0; build < 50; ++build) {
        text += QStringLiteral("more words ");
        clock->advance(std::chrono::milliseconds(7));
        buildMessage(&holder, QStringLiteral("m1"), text);
    }
    ASSERT_EQ(built.size(), 1U);
    EXPECT_TRUE(built.front().startsWith(QStringLiteral("load_")));
    EXPECT_TRUE(dropped.empty());
    ASSERT_NE(registry.getWidget(QStringLiteral("load")), nullptr);

    registry.release(&holder);
    EXPECT_EQ(dropped, built);
    EXPECT_EQ(registry.getWidget(QStringLiteral("load")), nullptr);
    EXPECT_EQ(registry.size(), 0U);
}

TEST_F(MarkdownWidgetRegistryTest, AnIdOnlyEmbedFindsTheNewestLiveViewOfItsId)
{
    // Both values are 0, but the two objects have different addresses and so count as two holders.
    const int first = 0;
    const int second = 0;
    buildMessage(&first, QStringLiteral("m1"), QStringLiteral("@@widget[w] {\"v\":1}"));
    // The step in time makes the second view the newer one; releasing it below must bring the
    // first back under the same id.
    clock->advance(std::chrono::milliseconds(5));
    buildMessage(&second, QStringLiteral("m2"), QStringLiteral("@@widget[w] {\"v\":2}"));
    const auto newest =
        std::dynamic_pointer_cast<FakeView>(registry.getWidget(QStringLiteral("w")));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->specId, built.back());

    registry.release(&second);
    const auto older = std::dynamic_pointer_cast<FakeView>(registry.getWidget(QStringLiteral("w")));
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->specId, built.front());
    EXPECT_EQ(dropped, std::vector<QString>{built.back()});
}

TEST_F(MarkdownWidgetRegistryTest, AnEntryGoesWithItsLastHolderAndChangedJsonIsANewView)
{
    const int first = 0;
    const int second = 0;
    // The id and the JSON are equal in both embeds, so only their positions keep them apart.
    const QString text = QStringLiteral("@@widget[w] {\"v\":1} @@widget[w] {\"v\":1}");
    buildMessage(&first, QStringLiteral("m1"), text);
    buildMessage(&second, QStringLiteral("m1"), text);
    // Four registrations make two builds, since the second holder joins the entries of the first.
    ASSERT_EQ(built.size(), 2U);
    EXPECT_NE(built[0], built[1]); // one millisecond, two places: two controllers

    registry.release(&first);
    EXPECT_TRUE(dropped.empty());
    // The new JSON changes the hash and adds a third build. The two old entries stay with this
    // holder until its release, which then drops three.
    buildMessage(&second, QStringLiteral("m1"), QStringLiteral("@@widget[w] {\"v\":2}"));
    EXPECT_EQ(built.size(), 3U);
    registry.release(&second);
    EXPECT_EQ(dropped.size(), 3U);
}

TEST_F(MarkdownWidgetRegistryTest, AFailingControllerCleanUpDropsTheEntryAllTheSame)
{
    // The callback throws on release. The exception must not reach the test, and the entry must be
    // gone afterwards.
    MarkdownWidgetRegistry failing{
        clock, [](const QString &) { throw std::runtime_error("closed twice"); }};
    const int holder = 0;
    failing.registerWidget(&holder, {QStringLiteral("m"), 0, 1}, QStringLiteral("w"), build());
    failing.release(&holder);
    EXPECT_EQ(failing.getWidget(QStringLiteral("w")), nullptr);
}

} // namespace
} // namespace tavrolo::agent_chat
