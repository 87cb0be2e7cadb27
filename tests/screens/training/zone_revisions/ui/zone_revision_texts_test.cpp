/*
 * Checks the text helpers of the zone revision screen on plain values, without a page or a
 * database: zone bounds and ranges, a revision's period, and the reason a start date is refused.
 */
#include "screens/training/zone_revisions/ui/zone_revision_texts.h"

#include <gtest/gtest.h>

namespace tavrolo::zone_revisions {
namespace {

common::DateTime dateOf(int month, int n)
{
    return common::DateTime::local(2025, month, n);
}

TEST(ZoneRevisionTextsTest, BoundsAreWholeOrOneDecimal)
{
    struct Case
    {
        double bound;
        const char *text;
    };

    // 3.54 and 3.56 lie on either side of the midpoint 3.55, so the pair tells rounding from
    // cutting off. Whole values lose their decimal.
    const Case cases[] = {{120.0, "120"}, {3.54, "3.5"}, {3.56, "3.6"}, {0.0, "0"}, {-2.5, "-2.5"}};
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(formatZoneBound(testCase.bound), QString::fromLatin1(testCase.text));
    }
    ZoneDefinition zone;
    zone.lowerBound = 120.0;
    zone.upperBound = 150.0;
    EXPECT_EQ(formatZoneRange(zone), u"120 \u2013 150");
}

TEST(ZoneRevisionTextsTest, PeriodOfAnOpenAndAClosedRevision)
{
    ZoneRevision revision;
    revision.startDate = dateOf(3, 1);
    EXPECT_EQ(revisionPeriod(revision), u"2025-03-01 \u2013 active");
    revision.endDate = dateOf(6, 1);
    EXPECT_EQ(revisionPeriod(revision), u"2025-03-01 \u2013 2025-06-01");
}

TEST(ZoneRevisionTextsTest, ANewRevisionMustStartAfterTheActiveOne)
{
    ZoneRevision closed;
    closed.startDate = dateOf(1, 1);
    closed.endDate = dateOf(3, 1);
    ZoneRevision open;
    open.name = QStringLiteral("Spring");
    open.startDate = dateOf(3, 1);
    const std::vector<ZoneRevision> timeline{closed, open};
    EXPECT_TRUE(revisionStartProblem(timeline, dateOf(3, 2)).isEmpty());
    EXPECT_EQ(revisionStartProblem(timeline, dateOf(3, 1)),
              u"The start date must be after 2025-03-01, the start of the active revision "
              u"\"Spring\".");
    // 2025-02-01 falls within the closed revision, but what refuses it is the active one's start
    // on 2025-03-01. With first(1) only the closed revision is left, and the same date is
    // accepted.
    EXPECT_FALSE(revisionStartProblem(timeline, dateOf(2, 1)).isEmpty());
    EXPECT_TRUE(revisionStartProblem(std::span(timeline).first(1), dateOf(2, 1)).isEmpty())
        << "without an active revision any date goes";
}

} // namespace
} // namespace tavrolo::zone_revisions
