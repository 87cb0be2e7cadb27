/*
 * Drives a real dashboard card with synthetic pointer events and checks when its action button
 * exists and when its menu opens. makeCard connects the card to a CardProbe: the item builder
 * reads the probe's items, and the menu callback counts there instead of opening anything. The
 * tests read actionButton, which is null while the button is hidden.
 */
#include "support/await_task.h"
#include "support/event_turns.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/charts/chart_inspect_scope.h"
#include "ui_kit/dashboard_cards/card_hover_scope.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::dashboard_cards {
namespace {

// Must outlive the card, whose callbacks hold a reference to it. Declaring it before the card in
// each test ensures that, since locals are destroyed in reverse order.
struct CardProbe
{
    int menusShown = 0;
    std::size_t lastItemCount = 0;
    CardItems items{DashboardActionButtonMenuItem{.id = QStringLiteral("refresh"),
                                                  .label = QStringLiteral("Refresh widget")}};
};

// The card is shown at 300 by 200, and the button position check depends on that width.
std::unique_ptr<DashboardWidgetWithActionButtons>
makeCard(CardProbe &probe, bool isMobile, bool isEditing = false)
{
    DashboardCardInputs inputs{
        .spec = widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("card")}),
        .contentBuilder =
            [](QWidget *, const widget_spec::TavroloWidgetSpecV2 &) {
                auto *content = new QWidget;
                content->setObjectName(QStringLiteral("content"));
                return content;
            },
        .showMenu = [&probe](QWidget *, CardItems items, kit::MenuPosition) -> QCoro::Task<void> {
            // Finishes without waiting for anything, so both values are set once the awaited task
            // is done.
            ++probe.menusShown;
            probe.lastItemCount = items.size();
            co_return;
        },
        .menuItemsBuilder =
            [&probe](QWidget *, const widget_spec::TavroloWidgetSpecV2 &, bool, bool, int, int) {
                // Returns a copy of the items as they are at the time of the call, so a test can
                // change the probe after the card is made.
                return probe.items;
            },
        .isMobile = isMobile,
        .isEditing = isEditing};
    auto card = std::make_unique<DashboardWidgetWithActionButtons>(std::move(inputs));
    card->resize(300, 200);
    card->show();
    return card;
}

// Keeps the button down 100 ms longer than the platform's hold interval, so that a long press is
// recognised before the release arrives.
void holdOn(QWidget *target)
{
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(20, 20));
}

TEST(DashboardCardTest, DesktopButtonFollowsThePointer)
{
    CardProbe probe;
    auto card = makeCard(probe, false);
    EXPECT_EQ(card->actionButton(), nullptr);
    // The event goes straight to the card, so the position of the real cursor does not matter.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(card.get(), &enter);
    ASSERT_NE(card->actionButton(), nullptr);
    EXPECT_TRUE(CardHoverScope::of(card->content()));
    // QRect::right() is left + width - 1, so a margin of 8 in a card 300 wide puts it at 291.
    EXPECT_EQ(card->actionButton()->geometry().right(), 300 - 8 - 1);
    EXPECT_EQ(card->actionButton()->geometry().top(), 8);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card.get(), &leave);
    EXPECT_EQ(card->actionButton(), nullptr);
    EXPECT_FALSE(CardHoverScope::of(card->content()));
}

TEST(DashboardCardTest, EditModeAlwaysShowsTheButton)
{
    CardProbe probe;
    // No pointer event is sent here: edit mode alone has to bring up the button.
    for (const bool isMobile : {false, true}) {
        auto card = makeCard(probe, isMobile, true);
        EXPECT_NE(card->actionButton(), nullptr) << isMobile;
    }
}

TEST(DashboardCardTest, PhoneLongPressRevealsAndTapHides)
{
    CardProbe probe;
    auto card = makeCard(probe, true);
    // A phone card ignores the same enter event that reveals the button on desktop.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(card.get(), &enter);
    EXPECT_EQ(card->actionButton(), nullptr);
    // The release that ends the hold must not count as the tap that hides the button again.
    holdOn(card->content());
    ASSERT_NE(card->actionButton(), nullptr);
    QTest::mouseClick(card->content(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(card->actionButton(), nullptr);
}

TEST(DashboardCardTest, LongPressStaysWithAnInspectingChart)
{
    CardProbe probe;
    auto card = makeCard(probe, true);
    chart_core::ChartInspectController inspect;
    auto *chart = new QWidget(card->content());
    // Covers the point (20, 20) that holdOn presses.
    chart->setGeometry(0, 0, 100, 100);
    chart->show();
    new charts::ChartInspectScope(&inspect, chart);
    // While the chart is inspecting, a long press belongs to it. The same press after deactivate
    // must reach the card, which shows that the chart was the only thing holding it back.
    inspect.activate();
    holdOn(chart);
    EXPECT_EQ(card->actionButton(), nullptr);
    inspect.deactivate();
    holdOn(chart);
    EXPECT_NE(card->actionButton(), nullptr);
}

TEST(DashboardCardTest, MenuOpensOnlyWithItemsAndHandsOnCopies)
{
    CardProbe probe;
    int tapped = 0;
    probe.items.front().onTap = [&tapped] { ++tapped; };
    auto card = makeCard(probe, false, true);
    auto *button = qobject_cast<QAbstractButton *>(card->actionButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Widget actions"));
    tavrolo::testing::awaitTask(card->showActionsMenu());
    EXPECT_EQ(probe.menusShown, 1);
    EXPECT_EQ(probe.lastItemCount, 1u);
    // The builder is asked again for each opening. It now returns no items, so no menu is shown
    // and the count stays at 1.
    probe.items.clear();
    tavrolo::testing::awaitTask(card->showActionsMenu());
    EXPECT_EQ(probe.menusShown, 1);
}

} // namespace
} // namespace tavrolo::dashboard_cards
