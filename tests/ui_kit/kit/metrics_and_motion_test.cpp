/*
 * Pins the numbers and rules that the kit's sizing and motion follow: which width counts as which
 * form factor, what buttons measure on each, and how long animations run. The motion and
 * cross-fade checks switch a global reduce-motion flag, so they set it before they read durations
 * and turn it off again at the end. The cross-fade check also follows widget lifetime, since
 * replaced content has to be deleted and not just hidden.
 */
#include "common/ui_util.h"
#include "ui_kit/kit/button_metrics.h"
#include "ui_kit/kit/content_cross_fade.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/motion.h"

#include <QGraphicsEffect>
#include <QPointer>

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::kit {
namespace {

TEST(FormFactorTest, PhoneBelow600AndNeverForNaN)
{
    EXPECT_TRUE(isPhone(599.0));
    EXPECT_TRUE(isPhone(599.99));
    EXPECT_FALSE(isPhone(600.0));
    // A NaN width must fall to the wide side, here and in the Desktop check below, so an unknown
    // width never gives the phone layout.
    EXPECT_FALSE(isPhone(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(isTablet(700.0));
    EXPECT_EQ(formFactorForWidth(320.0), FormFactor::Phone);
    EXPECT_EQ(formFactorForWidth(800.0), FormFactor::Desktop);
    EXPECT_EQ(formFactorForWidth(std::numeric_limits<double>::quiet_NaN()), FormFactor::Desktop);
}

TEST(ButtonMetricsTest, SizingPerFormFactor)
{
    using V = TavroloButtonMetricsVariant;

    struct Case
    {
        FormFactor formFactor;
        V variant;
        TavroloButtonMetrics expected;
    };

    // On a phone the variants differ only in the second number, 14 for Primary and 13 for the
    // other three.
    const Case cases[] = {
        {FormFactor::Phone, V::Primary, {44, 14, QMarginsF(16, 12, 16, 12), 18, false}},
        {FormFactor::Phone, V::Destructive, {44, 13, QMarginsF(16, 12, 16, 12), 18, false}},
        {FormFactor::Phone, V::Outlined, {44, 13, QMarginsF(16, 12, 16, 12), 18, false}},
        {FormFactor::Phone, V::OutlinedWithIcon, {44, 13, QMarginsF(16, 12, 16, 12), 18, false}},
        {FormFactor::Tablet, V::Destructive, {48, 15, QMarginsF(20, 14, 20, 14), 18, false}},
        {FormFactor::Desktop, V::Outlined, {30, 11, QMarginsF(12, 0, 12, 0), 16, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        EXPECT_EQ(TavroloButtonMetrics::forFormFactor(c.formFactor, c.variant), c.expected);
    }
    // Leaving out the variant must still give a font size of 14 on a phone.
    EXPECT_EQ(TavroloButtonMetrics::forFormFactor(FormFactor::Phone).fontSize, 14.0);
}

TEST(ButtonMetricsTest, IconSizingPerRequestedSize)
{
    struct Case
    {
        FormFactor formFactor;
        double requested;
        TavroloIconButtonMetrics expected;
    };

    // Desktop keeps the requested size and the tablet rows add 2. The phone rows follow no single
    // offset: 16 and 18 both give 20, but 17 gives 19, and 12 is raised to 20. The last two
    // numbers stay 44 and 11 in all phone and tablet rows.
    const Case cases[] = {
        {FormFactor::Desktop, 16, {16, 26, 4}},
        {FormFactor::Desktop, 20, {20, 30, 4}},
        {FormFactor::Phone, 16, {20, 44, 11}},
        {FormFactor::Phone, 17, {19, 44, 11}},
        {FormFactor::Phone, 18, {20, 44, 11}},
        {FormFactor::Phone, 12, {20, 44, 11}},
        {FormFactor::Tablet, 16, {18, 44, 11}},
        {FormFactor::Tablet, 20, {22, 44, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(TavroloIconButtonMetrics::forFormFactor(c.formFactor, c.requested), c.expected);
    }
}

TEST(MotionTest, EveryAnimationStopsUnderReducedMotion)
{
    for (MotionKind kind : {MotionKind::Hover, MotionKind::Press, MotionKind::ProgressStep}) {
        // Each kind is read with normal motion first, so the zero that follows is known to come
        // from the flag.
        common::setReduceMotion(false);
        EXPECT_GT(Motion::of(kind).duration.count(), 0);
        common::setReduceMotion(true);
        EXPECT_EQ(Motion::of(kind).duration.count(), 0);
    }
    // The flag outlives the test, and the durations below are only nonzero with it off.
    common::setReduceMotion(false);
    EXPECT_EQ(Motion::of(MotionKind::Press).easing.type(), QEasingCurve::OutQuad);
    EXPECT_EQ(Motion::of(MotionKind::ProgressStep).duration.count(), 220);
    EXPECT_EQ(Motion::of(MotionKind::ProgressStep).easing.type(), QEasingCurve::OutCubic);
}

TEST(ContentCrossFadeTest, TheOldContentFadesOutAndGoesAtTheEnd)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        common::setReduceMotion(reduced);
        ContentCrossFade switcher;
        switcher.resize(200, 100);
        // A QPointer turns null when its widget is deleted, which is how the checks below see old
        // content go.
        QPointer<QWidget> first = new QWidget;
        switcher.setCurrent(first);
        EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 100));
        // The first content has nothing to fade from, so it fills the switcher and counts as
        // finished at once.
        EXPECT_EQ(switcher.progress(), 1.0);
        QPointer<QWidget> second = new QWidget;
        switcher.setCurrent(second);
        EXPECT_EQ(switcher.current(), second.data());
        // Under reduced motion the switch is immediate.
        EXPECT_EQ(first.isNull(), reduced);
        if (!reduced) {
            EXPECT_EQ(switcher.progress(), 0.0);
            EXPECT_EQ(Motion::of(MotionKind::CrossFade).duration.count(), 300);
            // Ends the fade without waiting out its 300 ms. The old widget must be deleted by the
            // time this returns.
            switcher.settle();
            EXPECT_TRUE(first.isNull());
        }
        // Holds in both runs: no opacity effect may stay on the new content once the switch is
        // over.
        EXPECT_EQ(second->graphicsEffect(), nullptr);
        // Even with normal motion this call removes the content at once, with no settle needed.
        switcher.setCurrent(nullptr, false);
        EXPECT_TRUE(second.isNull());
    }
    common::setReduceMotion(false);
}

} // namespace
} // namespace tavrolo::kit
