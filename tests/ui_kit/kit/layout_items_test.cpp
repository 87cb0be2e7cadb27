/*
 * Checks two helpers that take things out of a layout, and above all when each object dies.
 * Clearing a layout destroys its widgets before the call returns, while a replaced widget only
 * leaves the tree and is destroyed later by a posted event. Guarded pointers and an item that
 * flags its own deletion make those moments visible.
 */
#include "ui_kit/kit/layout_items.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidgetItem>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(LayoutItemDeletionTest, WidgetsAndSpacersGoAtOnce)
{
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    // A QPointer turns null when its object is destroyed. No events are processed before the
    // checks, so a widget left to deleteLater would still be found.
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

// A layout item that says when it is deleted: the layout gives up the item of a replaced widget.
class WatchedItem final : public QWidgetItem
{
public:
    // The flag is held by reference and written in the destructor, so it must outlive the item. A
    // QWidgetItem does not own its widget, so the label can survive it.
    WatchedItem(QWidget *widget, bool &deleted)
        : QWidgetItem(widget)
        , m_deleted(deleted)
    {}

    ~WatchedItem() override { m_deleted = true; }

private:
    bool &m_deleted;
};

TEST(LayoutItemDeletionTest, AReplacedWidgetGivesItsPlaceAndItsItemAndLeavesTheTreeAtOnce)
{
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    column->addWidget(new QLabel(QStringLiteral("above")));
    // The replaced widget stands in a row inside the column: the search goes into it.
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    const QPointer<QLabel> old = new QLabel(QStringLiteral("old"), &host);
    bool oldItemDeleted = false;
    row->addItem(new WatchedItem(old, oldItemDeleted));
    row->addWidget(new QLabel(QStringLiteral("beside")));
    auto *next = new QLabel(QStringLiteral("next"));

    replaceLayoutWidget(column, old, next);

    EXPECT_TRUE(oldItemDeleted);
    ASSERT_EQ(row->count(), 2);
    EXPECT_EQ(row->itemAt(0)->widget(), next);
    EXPECT_EQ(next->parentWidget(), &host);
    ASSERT_FALSE(old.isNull()) << "it may be running the call: it goes later";
    EXPECT_EQ(old->parentWidget(), nullptr);
    EXPECT_FALSE(host.findChildren<QLabel *>().contains(old.data()));
    // Deferred deletions have to be sent by name here, since no event loop is running to deliver
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

} // namespace
} // namespace tavrolo::kit
