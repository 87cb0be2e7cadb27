#include "screens/home/page/docked_ai_composer.h"

#include "common/ui_util.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "ui_kit/kit/snapshot_transition.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::home {
namespace {

class DockedAiComposerTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        area.resize(1000, 700);
        area.show();
    }

    /// The composer's variants: the pill, the expanded composer, or both while they swap.
    static int variants(const DockedAiComposer &composer)
    {
        int count = 0;
        for (const QObject *child : composer.children())
            count += qobject_cast<const MeasureChildSize *>(child) ? 1 : 0;
        return count;
    }

    QWidget area;
};

TEST_F(DockedAiComposerTest, TheSwapHoldsBothVariantsUntilItEndsThenTakesTheNewPlace)
{
    DockedAiComposer composer({}, true, &area);
    composer.show();
    tavrolo::testing::settleEvents();
    const QRect pill = composer.geometry();
    ASSERT_LT(pill.width(), DockedAiComposer::maxWidth);

    composer.setCollapsed(false);
    auto *swap = composer.findChild<kit::SnapshotTransition *>();
    ASSERT_NE(swap, nullptr);
    // Both pictures fit: the area is the expanded composer's box, which takes in the pill's.
    EXPECT_EQ(variants(composer), 2);
    EXPECT_EQ(composer.geometry().width(), DockedAiComposer::maxWidth);
    EXPECT_TRUE(composer.geometry().contains(pill));

    // Collapsing again mid-swap ends the first swap and starts from the expanded composer.
    composer.setCollapsed(true);
    EXPECT_EQ(variants(composer), 2);
    auto *back =
        composer.findChild<kit::SnapshotTransition *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(back, nullptr);
    for (auto *running : composer.findChildren<kit::SnapshotTransition *>())
        running->settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(variants(composer), 1);
    EXPECT_EQ(composer.geometry(), pill);
    EXPECT_TRUE(composer.isCollapsed());
}

TEST_F(DockedAiComposerTest, UnderReducedMotionTheVariantsSwapAtOnce)
{
    common::setReduceMotion(true);
    DockedAiComposer composer({}, true, &area);
    composer.show();
    composer.setCollapsed(false);
    common::setReduceMotion(false);
    EXPECT_EQ(composer.findChild<kit::SnapshotTransition *>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(variants(composer), 1);
    EXPECT_EQ(composer.geometry().width(), DockedAiComposer::maxWidth);
}

// The creator lays out its toolbar after it is first placed: the composer grows to hold it and
// reports the new height, so nothing of the creator is cut off at its bottom.
TEST_F(DockedAiComposerTest, TheExpandedComposerGrowsWithItsCreator)
{
    QVBoxLayout *column = nullptr;
    std::vector<double> heights;
    DockedAiComposer composer(
        {.creator =
             [&column](QWidget *parent) {
                 auto *creator = new QWidget(parent);
                 column = new QVBoxLayout(creator);
                 column->setContentsMargins(0, 0, 0, 0);
                 auto *line = new QWidget;
                 line->setFixedHeight(40);
                 column->addWidget(line);
                 return creator;
             },
         .onHeight = [&heights](double height) { heights.push_back(height); }},
        false,
        &area);
    composer.show();
    tavrolo::testing::settleEvents();
    ASSERT_NE(column, nullptr);
    const int before = composer.current()->height();
    ASSERT_FALSE(heights.empty());
    const double reportedBefore = heights.back();

    auto *toolbar = new QWidget;
    toolbar->setFixedHeight(36);
    column->addWidget(toolbar);
    tavrolo::testing::settleEvents();

    QWidget *shown = composer.current();
    EXPECT_EQ(shown->height(), shown->sizeHint().height());
    EXPECT_GE(shown->height(), before + 36);
    EXPECT_GE(heights.back(), reportedBefore + 36);
    EXPECT_TRUE(
        shown->rect().contains(QRect(toolbar->mapTo(shown, QPoint(0, 0)), toolbar->size())));
}

} // namespace
} // namespace tavrolo::home
