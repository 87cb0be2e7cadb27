/*
 * Checks that emptying a layout deletes its widgets immediately, not on a later turn of the event
 * loop.
 */
#include "tavrolo_ui_library/kit/layout_items.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(LayoutItemDeletionTest, WidgetsAndSpacersGoAtOnce)
{
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    // A QPointer turns null when its object is deleted, so it can be tested after the call without
    // touching freed memory.
    const QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    const QPointer<QLabel> second = new QLabel(QStringLiteral("second"));
    column->addWidget(first);
    column->addSpacing(8);
    column->addWidget(second);
    column->addStretch(1);

    deleteLayoutItems(column);

    EXPECT_EQ(column->count(), 0);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(host.findChildren<QLabel *>().isEmpty());
}

} // namespace
} // namespace tavrolo::kit
