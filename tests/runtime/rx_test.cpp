/*
 * Counts change signals: setting 1 over 1 sends none, while setting 2, refreshing and updating 2
 * to 5 send one each, three in all.
 */
#include "runtime/rx.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::runtime {
namespace {

TEST(RxTest, SetNotifiesOnlyOnChangeAndRefreshAlways)
{
    Rx<int> value(1);
    QSignalSpy spy(&value, &RxNotifier::changed);
    value.set(1);
    EXPECT_EQ(spy.count(), 0);
    value.set(2);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(value(), 2);
    value.refresh();
    EXPECT_EQ(spy.count(), 2);
    value.update([](int &v) { v += 3; });
    EXPECT_EQ(value.value(), 5);
    EXPECT_EQ(spy.count(), 3);
}

} // namespace
} // namespace tavrolo::runtime
