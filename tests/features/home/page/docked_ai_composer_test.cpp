/*
 * Tests how the docked composer swaps between its small pill and its expanded form, with and
 * without animation. The tests count the variants that are alive, look for a running transition,
 * and compare the composer's geometry before and after.
 */
#include "features/home/page/docked_ai_composer.h"

#include "common/ui_util.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "tavrolo_ui_library/kit/snapshot_transition.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

// The base SetUp has to run first. The shown area of 1000 by 700 is the parent each composer is
// placed in.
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
    // The pill's geometry is read only after pending events have run, since it is compared again
    // at the end.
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
    // A variant deleted with deleteLater() stays a child until this event is delivered. Without
    // sending it here, the count could still include the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(variants(composer), 1);
    EXPECT_EQ(composer.geometry(), pill);
    EXPECT_TRUE(composer.isCollapsed());
}

TEST_F(DockedAiComposerTest, UnderReducedMotionTheVariantsSwapAtOnce)
{
    // The setting is global, so it is turned back right after the swap, before any check, to keep
    // it from reaching other tests. With it on, no transition may be created at all.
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

} // namespace
} // namespace tavrolo::home
