#include "screens/tags/ui/internal/tap_frame.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace tavrolo::tags_ui::internal {
namespace {

// A session card holds its route map in a frame without an action: a tap on the map is the
// card's, while a frame with an action inside the card keeps its own taps.
TEST(TapFrame, AReleaseItDoesNotTapGoesOnToTheFrameAroundIt)
{
    struct Case
    {
        const char *name;
        bool innerTappable;
        Qt::MouseButton button;
        int outerTaps;
        int innerTaps;
    };

    const std::array cases{
        Case{"left click on a frame without an action", false, Qt::LeftButton, 1, 0},
        Case{"left click on a tappable frame", true, Qt::LeftButton, 0, 1},
        Case{"right click on a frame without an action", false, Qt::RightButton, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int outerTaps = 0;
        int innerTaps = 0;
        TapFrame outer([&outerTaps] { ++outerTaps; }, 8.0);
        outer.resize(200, 100);
        std::function<void()> innerAction;
        if (c.innerTappable)
            innerAction = [&innerTaps] { ++innerTaps; };
        auto *inner = new TapFrame(innerAction, 4.0, &outer);
        inner->setGeometry(10, 10, 80, 60);
        QTest::mouseClick(inner, c.button, {}, QPoint(20, 20));
        EXPECT_EQ(outerTaps, c.outerTaps);
        EXPECT_EQ(innerTaps, c.innerTaps);
    }
}

} // namespace
} // namespace tavrolo::tags_ui::internal
