#include "navigation/lazy_page_stack.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

// A page that was shown and left, such as the metrics page with its chat open, holds the window
// to no width of its own: the window narrows to the layout of the page it shows.
TEST(LazyPageStackTest, APageLeftHoldsTheStackToNoLeastSizeOfItsOwn)
{
    LazyPageStack stack;
    stack.setPages({[] { return new QWidget; },
                    [] {
                        auto *wide = new QWidget;
                        wide->setMinimumSize(900, 700);
                        return wide;
                    }});
    stack.show();
    stack.setIndex(1);
    QApplication::processEvents();
    EXPECT_GE(stack.minimumSizeHint().width(), 900);

    stack.setIndex(0);
    QApplication::processEvents();
    EXPECT_LT(stack.minimumSizeHint().width(), 900);
    EXPECT_LT(stack.minimumSizeHint().height(), 700);
    stack.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(stack.width(), 400);
}

// With the window's turn queue a page is built on a later turn than the one that asked for it
// and shown on the turn after, the page before it staying in view meanwhile; a page built before
// shows at once, and a page left before its turn came is not shown over the one asked for since.
TEST(LazyPageStackTest, APageIsBuiltAndShownOnTurnsOfTheirOwn)
{
    const auto turns = std::make_shared<runtime::TurnQueue>();
    LazyPageStack stack(nullptr, turns);
    const auto page = [] { return new QWidget; };
    stack.setPages({page, page, page});
    stack.resize(400, 300);
    stack.show();
    EXPECT_FALSE(stack.isBuilt(0)) << "not in the pass that builds the window";
    const auto settle = [] {
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
    };
    settle();
    ASSERT_TRUE(stack.isBuilt(0));
    EXPECT_TRUE(stack.page(0)->isVisible());

    stack.setIndex(1);
    EXPECT_FALSE(stack.isBuilt(1));
    QApplication::processEvents();
    ASSERT_TRUE(stack.isBuilt(1)) << "built on the next turn";
    EXPECT_FALSE(stack.page(1)->isVisible()) << "and shown on a turn after it";
    EXPECT_TRUE(stack.page(0)->isVisible()) << "the page before stays in view";
    settle();
    EXPECT_TRUE(stack.page(1)->isVisible());
    EXPECT_FALSE(stack.page(0)->isVisible());

    stack.setIndex(0);
    EXPECT_TRUE(stack.page(0)->isVisible()) << "built before: shown at once";

    stack.setIndex(2);
    stack.setIndex(0);
    settle();
    EXPECT_TRUE(stack.page(0)->isVisible());
    EXPECT_FALSE(stack.isBuilt(2) && stack.page(2)->isVisible());
    EXPECT_EQ(stack.index(), 0);
}

} // namespace
} // namespace tavrolo::navigation
