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

} // namespace
} // namespace tavrolo::navigation
