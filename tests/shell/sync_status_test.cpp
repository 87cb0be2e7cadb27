/*
 * Checks the sync indicator of the top bar: where its card is placed, which progress entries are
 * listed and how indicator and card follow the sync controller. The rule tests call plain
 * functions. The widget tests set fields on a shared fake controller and then call announce(),
 * which is what brings a change to an indicator that already exists. The card is a surface on the
 * window's overlay host, opened by hovering, so events have to settle before it is looked at.
 */
#include "shell/desktop_window_top_bar.h"
#include "shell/sync_status_indicator.h"
#include "shell/sync_status_rules.h"
#include "shell_fixture.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QEnterEvent>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

using integrations::SyncDataType;
using integrations::SyncDataTypeProgress;
using integrations::SyncDataTypeStatus;

QStringList texts(const QWidget *card)
{
    QStringList shown;
    for (const QLabel *label : card->findChildren<QLabel *>())
        shown << label->text();
    return shown;
}

TEST(SyncStatusRules, TheCardKeepsInsideTheWindow)
{
    struct Case
    {
        QRectF indicator;
        double windowWidth;
        QPointF topLeft;
    };

    // The card is 400 wide and sits 4 under the indicator: 10 + 20 + 4 = 34. In the last row 880 +
    // 400 = 1280 does not pass the window's edge, so the card is not flipped to 900 - 400 = 500
    // but held at 1280 - 400 - 8 = 872. In the 300 wide window the left limit of 8 wins over the
    // right one, 300 - 400 - 8 = -108.
    const Case cases[] = {
        {{1160, 10, 20, 20}, 1280, {780, 34}}, // right edge at 1180: 400 left of it
        {{300, 10, 20, 20}, 1280, {300, 34}},  // room to the right: left-aligned
        {{2, 10, 20, 20}, 300, {8, 34}},       // narrower than the card
        {{880, 0, 20, 20}, 1280, {872, 24}},   // exactly no room: kept 8 from the side
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.indicator.left());
        EXPECT_EQ(syncCardTopLeft(c.indicator, c.windowWidth), c.topLeft);
    }
}

TEST(SyncStatusRules, AFailedTypeWithNothingDoneIsLeftOut)
{
    // An entry is dropped only when it both failed and has nothing done: stress failed after 2 and
    // stays, body completed with 0 and stays. The order is kept.
    const std::vector<SyncDataTypeProgress> entries{
        {SyncDataType::training, 3, 10, SyncDataTypeStatus::inProgress},
        {SyncDataType::sleep, 0, std::nullopt, SyncDataTypeStatus::failed},
        {SyncDataType::stress, 2, std::nullopt, SyncDataTypeStatus::failed},
        {SyncDataType::body, 0, 0, SyncDataTypeStatus::completed},
    };
    const auto shown = shownProgressEntries(entries);
    // Asserted, since the lines below index into the result.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].dataType, SyncDataType::training);
    EXPECT_EQ(shown[1].dataType, SyncDataType::stress);
    EXPECT_EQ(shown[2].dataType, SyncDataType::body);
}

class SyncStatusTest : public ::testing::Test
{
protected:
    // The window must be shown, because isVisible() is false for a child of a hidden window.
    SyncStatusTest()
    {
        m_window.resize(1280, 800);
        m_window.show();
    }

    void hover(QWidget *indicator)
    {
        // The enter event is sent straight to the indicator, so the test does not depend on where
        // the real pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(indicator, &enter);
        tavrolo::testing::settleEvents();
    }

    testing::ShellServices m_services;
    std::shared_ptr<testing::FakeSyncLoadingController> m_sync =
        std::make_shared<testing::FakeSyncLoadingController>();
    // Declared last and so destroyed first, while the services and the controller still exist.
    QWidget m_window;
};

TEST_F(SyncStatusTest, WithoutSyncOrWithoutAControllerTheIndicatorTakesNoSpace)
{
    // The indicators are children of m_window but live on the stack. They go before the fixture
    // does and leave their parent's child list, so they are not deleted twice.
    DesktopWindowTopBarSyncStatus absent(nullptr, &m_window);
    DesktopWindowTopBarSyncStatus idle(m_sync, &m_window);
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(absent.isVisible());
    EXPECT_FALSE(idle.isVisible());
    hover(&absent);
    EXPECT_EQ(absent.card(), nullptr);
    // Setting the field alone tells nobody; the indicator appears on announce(), without events
    // having to settle.
    m_sync->syncing = true;
    m_sync->announce();
    EXPECT_TRUE(idle.isVisible());
}

TEST_F(SyncStatusTest, TheCardListsTheSyncsAndGoesWhenTheSyncEnds)
{
    m_sync->syncing = true;
    m_sync->integrations = {{QStringLiteral("polar"), QStringLiteral("Polar Flow")}};
    m_sync->statuses[QStringLiteral("polar")] = QStringLiteral("Downloading sessions");
    // Sleep failed with nothing done, so just one progress line is expected below.
    m_sync->progress[QStringLiteral("polar")] = {
        {SyncDataType::training, 3, 10, SyncDataTypeStatus::inProgress},
        {SyncDataType::sleep, 0, std::nullopt, SyncDataTypeStatus::failed},
    };
    DesktopWindowTopBarSyncStatus indicator(m_sync, &m_window);
    // At 1160 there is no room for 400 to the right, which gives the right-aligned placement
    // checked below.
    indicator.move(1160, 10);
    tavrolo::testing::settleEvents();
    hover(&indicator);
    ASSERT_NE(indicator.card(), nullptr);
    const QStringList shown = texts(indicator.card());
    EXPECT_TRUE(shown.contains(QStringLiteral("Sync in Progress")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Polar Flow")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Downloading sessions")));
    EXPECT_EQ(indicator.card()->findChildren<QWidget *>(QStringLiteral("syncProgressLine")).size(),
              1);
    // 400 left of the indicator's right edge, 4 under it.
    const QRect card = indicator.card()->geometry();
    EXPECT_EQ(card.left(), indicator.x() + indicator.width() - 400);
    EXPECT_EQ(card.top(), indicator.y() + indicator.height() + 4);

    // Still flagged, no integration left: the plain panel.
    m_sync->integrations.clear();
    m_sync->announce();
    tavrolo::testing::settleEvents();
    ASSERT_NE(indicator.card(), nullptr);
    // The whole list is compared, so the title and the rows of the earlier card must be gone.
    EXPECT_EQ(texts(indicator.card()), QStringList{QStringLiteral("No active syncs")});

    m_sync->syncing = false;
    m_sync->announce();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(indicator.card(), nullptr);
    // The surface must leave the overlay host too, not only the indicator's card pointer.
    EXPECT_EQ(kit::OverlayHost::of(&m_window)->surfaceCount(), 0);
}

TEST_F(SyncStatusTest, TheTopBarShowsTheRegisteredIndicator)
{
    // The bar is given no controller, so it has to find this one in the registry. Registering it
    // and setting the flag come first, as no announce() follows.
    runtime::ServiceRegistry::instance().put<integrations::SyncLoadingController>(m_sync);
    m_sync->syncing = true;
    DesktopWindowTopBar bar({.inNavigationShell = true}, &m_window);
    tavrolo::testing::settleEvents();
    ASSERT_NE(bar.syncStatus(), nullptr);
    // The bar itself is never shown, so isVisible() would be false here; isVisibleTo asks whether
    // the indicator would show along with the bar.
    EXPECT_TRUE(bar.syncStatus()->isVisibleTo(&bar));
}

} // namespace
} // namespace tavrolo::shell
