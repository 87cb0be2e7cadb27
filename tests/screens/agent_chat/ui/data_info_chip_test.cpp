/*
 * Drives the real chip widgets in a real window: it places a chip, sends hover events and mouse
 * clicks, and reads the card's visibility and geometry. A window 900 wide gives the hover
 * behaviour, one 500 wide the tap behaviour with a close button. The window belongs to the fixture
 * and owns each placed chip, so the tests create chips with new and do not delete them.
 */
#include "screens/agent_chat/ui/data_info_chip.h"

#include "support/themed_test.h"
#include "support/wait_for.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using tavrolo::testing::waitFor;

/// A chip at a chosen place of a window of a chosen size.
class DataInfoChipTest : public tavrolo::testing::ThemedTest
{
protected:
    // The base fixture is set up first. The window must be shown, because a child widget does not
    // count as visible while its window is hidden.
    void SetUp() override
    {
        ThemedTest::SetUp();
        window.show();
    }

    // The window gets its size before the chip joins it, since that size decides between hover and
    // tap behaviour. Setting a parent hides a widget, hence the later show(), and processing
    // events lets pending layout work finish before a test measures anything.
    template<typename Chip>
    Chip *place(Chip *chip, QSize windowSize, QPoint at)
    {
        window.resize(windowSize);
        chip->setParent(&window);
        chip->adjustSize();
        chip->move(at);
        chip->show();
        QApplication::processEvents();
        return chip;
    }

    // Sends the enter or leave event straight to the chip, so the result does not depend on where
    // the real pointer is. sendEvent returns after the event is handled, which lets the tests
    // check the card at once.
    static void hover(QWidget *chip, bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), chip->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(chip, &enter);
            return;
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(chip, &leave);
    }

    // Maps a widget's rectangle to window coordinates, so chip and card can be compared even if
    // their parents differ.
    [[nodiscard]] QRect inWindow(const QWidget *widget) const
    {
        return {widget->mapTo(&window, QPoint(0, 0)), widget->size()};
    }

    QWidget window;
};

TEST_F(DataInfoChipTest, OnAWideWindowTheCardShowsWhileThePointerIsOverTheChip)
{
    auto *chip = place(new IntegrationsTooltipWidget({"oura", "garmin", "polar"}, false, {}),
                       QSize(900, 600),
                       QPoint(40, 100));
    EXPECT_EQ(chip->labelText(), QStringLiteral("3 integrations"));
    hover(chip, true);
    ASSERT_TRUE(chip->isCardVisible());
    QWidget *card = chip->card();
    EXPECT_FALSE(chip->isCardAbove());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge before
    // the gap of 4.
    EXPECT_EQ(inWindow(card).top(), inWindow(chip).bottom() + 1 + 4);
    EXPECT_EQ(inWindow(card).left(), inWindow(chip).left());
    EXPECT_EQ(card->width(), 300);
    const auto *title = card->findChild<QLabel *>(QStringLiteral("agent_chat_data_info_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("You have data from 3 integrations"));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("agent_chat_data_info_close")), nullptr)
        << "the cross is for narrow windows";

    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(chip->isCardVisible()) << "a tap closes an open card";
    // After a tap has closed the card, leaving and entering again is enough to reopen it.
    hover(chip, false);
    hover(chip, true);
    EXPECT_TRUE(chip->isCardVisible());
    hover(chip, false);
    EXPECT_FALSE(chip->isCardVisible());
}

TEST_F(DataInfoChipTest, AChipNearTheBottomOpensItsCardAboveAndOneNearTheRightShiftsItLeft)
{
    // At x 820 a card 300 wide would end at 1120, and at y 570 there is no room below in a window
    // 600 high, so both corrections are needed here.
    auto *chip = place(
        new SportTypesTooltipWidget({"running", "cycling"}), QSize(900, 600), QPoint(820, 570));
    hover(chip, true);
    ASSERT_TRUE(chip->isCardVisible());
    EXPECT_TRUE(chip->isCardAbove());
    const QRect card = inWindow(chip->card());
    EXPECT_EQ(card.bottom() + 1, inWindow(chip).top() - 4);
    EXPECT_EQ(card.right() + 1, 900 - 8) << "ends 8 inside the window";
    hover(chip, false);
    EXPECT_FALSE(chip->isCardVisible());
    // Closing also resets the flag, so a closed card does not report its last side.
    EXPECT_FALSE(chip->isCardAbove());
}

TEST_F(DataInfoChipTest, OnANarrowWindowTapsOpenAndCloseTheCardAndATapOutsideClosesIt)
{
    auto *chip = place(new SportTypesTooltipWidget({"running"}), QSize(500, 700), QPoint(20, 40));
    EXPECT_EQ(chip->labelText(), QStringLiteral("1 type"));
    hover(chip, true);
    EXPECT_FALSE(chip->isCardVisible()) << "no hover cards on narrow windows";
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(chip->isCardVisible());
    EXPECT_EQ(chip->card()->width(), 300);
    auto *close = chip->card()->findChild<QWidget *>(QStringLiteral("agent_chat_data_info_close"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing through the cross or a tap outside may finish later, so these checks wait; a second
    // tap on the chip is expected to close it at once.
    EXPECT_TRUE(waitFor([&] { return !chip->isCardVisible(); }));

    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(chip->isCardVisible());
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(chip->isCardVisible());

    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(chip->isCardVisible());
    kit::OverlayHost *host = kit::OverlayHost::of(&window);
    // The point (400, 650) is clear of the chip and of its card. childAt gives null where no child
    // lies, and then the host takes the click. The position (5, 5) is relative to the receiving
    // widget.
    QTest::mouseClick(host->childAt(QPoint(400, 650)) ? host->childAt(QPoint(400, 650)) : host,
                      Qt::LeftButton,
                      {},
                      QPoint(5, 5));
    EXPECT_TRUE(waitFor([&] { return !chip->isCardVisible(); }));
}

TEST_F(DataInfoChipTest, EmptyListsShowNoChipUnlessTheIntegrationsChipIsAskedFor)
{
    // place() calls show() in any case, so an empty chip has to keep itself hidden.
    auto *sports = place(new SportTypesTooltipWidget({}), QSize(900, 600), QPoint(10, 10));
    EXPECT_FALSE(sports->isVisible());
    auto *hidden =
        place(new IntegrationsTooltipWidget({}, false, {}), QSize(900, 600), QPoint(10, 40));
    EXPECT_FALSE(hidden->isVisible());
    // The callback holds a reference to this local, while the chip lives on with the fixture's
    // window, so it must not be clicked after the test body ends.
    int pressed = 0;
    auto *shown = place(new IntegrationsTooltipWidget({}, true, [&pressed] { ++pressed; }),
                        QSize(900, 600),
                        QPoint(10, 70));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->labelText(), QStringLiteral("0 integrations"));
    hover(shown, true);
    // With nothing to list, hovering opens no card, and the click goes to the callback instead.
    EXPECT_FALSE(shown->isCardVisible());
    QTest::mouseClick(shown, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(shown->isCardVisible());
}

} // namespace
} // namespace tavrolo::agent_chat
