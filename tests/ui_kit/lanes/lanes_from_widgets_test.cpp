/*
 * Checks how lanes, sections and slots are derived from the positions stored in widgets, together
 * with remembered empty lanes and sections. The main table runs buildLanes and compares its result
 * as one line of text from shapeOf, which leaves out slot ids because they change with each call.
 * Separate tests cover those ids and the comparison, hashing and text form of the model types.
 */
#include "ui_kit/lanes/lanes_from_widgets.h"

#include "lane_fixtures.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tavrolo::lanes {
namespace {

using testing::placedWidget;

/// "lane:section[widgetId size order, …]" per section, lanes separated by "|".
QString shapeOf(const std::vector<DashboardLaneRenderable> &lanes)
{
    QStringList laneTexts;
    for (const auto &lane : lanes) {
        QStringList sections;
        for (const auto &section : lane.sections) {
            // Checked here so that each case also confirms that a section carries the number of
            // the lane it sits in.
            EXPECT_EQ(section.laneIndex, lane.laneIndex);
            QStringList slotList;
            for (const auto &slot : section.widgets)
                slotList << QStringLiteral("%1 %2 %3")
                                .arg(slot.widgetId,
                                     slot.size == LaneWidgetSize::Full ? QStringLiteral("F")
                                                                       : QStringLiteral("H"))
                                .arg(slot.order);
            sections << QStringLiteral("%1:%2[%3]")
                            .arg(lane.laneIndex)
                            .arg(section.index)
                            .arg(slotList.join(QStringLiteral(", ")));
        }
        // A lane without sections would leave an empty text, so it is written as its number and a
        // dash, such as "3:-".
        laneTexts << (sections.isEmpty() ? QStringLiteral("%1:-").arg(lane.laneIndex)
                                         : sections.join(QStringLiteral(" ")));
    }
    return laneTexts.join(QStringLiteral(" | "));
}

TEST(LanesFromWidgetsTest, DerivesLanesSectionsAndSlots)
{
    struct Case
    {
        const char *name;
        std::vector<widget_spec::TavroloWidgetSpecV2> widgets;
        EmptyLaneIndices emptyLanes;
        EmptySectionsByLane emptySections;
        QString expected;
    };

    // Lanes come from widgets and from the empty-lane set; remembered sections alone don't create
    // one, so those of lane 5 are dropped. Where the lane exists they are merged and sorted by
    // index, and an index that already holds a widget isn't doubled: {0, 2} with a widget in
    // section 2 gives "0:0[] 0:2[a F 0]". Lane 0 likewise appears once there although it is both
    // filled and remembered as empty. Equal orders need a stable sort, which keeps a before b.
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {}, QString()},
        {"empty lane without sections", {}, {3}, {}, QStringLiteral("3:-")},
        {"empty lane with its sections", {}, {3}, {{3, {1, 0}}}, QStringLiteral("3:0[] 3:1[]")},
        {"sections of a lane that does not exist",
         {placedWidget("a", 0, 0, 0)},
         {},
         {{5, {0}}},
         QStringLiteral("0:0[a F 0]")},
        {"gaps between lanes stay",
         {placedWidget("b", 7, 0, 0), placedWidget("a", 0, 0, 0)},
         {},
         {},
         QStringLiteral("0:0[a F 0] | 7:0[b F 0]")},
        {"negative lanes sort first",
         {placedWidget("a", 0, 0, 0), placedWidget("b", -1, 2, 0)},
         {},
         {{-1, {0}}},
         QStringLiteral("-1:0[] -1:2[b F 0] | 0:0[a F 0]")},
        {"widths above 2 are full",
         {placedWidget("w3", 0, 0, 0, 3),
          placedWidget("w2", 0, 0, 1, 2),
          placedWidget("w1", 0, 0, 2, 1),
          placedWidget("w0", 0, 0, 3, 0)},
         {},
         {},
         QStringLiteral("0:0[w3 F 0, w2 H 1, w1 H 2, w0 H 3]")},
        {"orders ascend, equal orders keep the stored order",
         {placedWidget("c", 0, 0, 5), placedWidget("a", 0, 0, 1), placedWidget("b", 0, 0, 1)},
         {},
         {},
         QStringLiteral("0:0[a F 1, b F 1, c F 5]")},
        {"empty sections join the lane's sections",
         {placedWidget("a", 0, 2, 0)},
         {0},
         {{0, {0, 2}}},
         QStringLiteral("0:0[] 0:2[a F 0]")},
    };
    for (const Case &test : cases) {
        const auto lanes = buildLanes(test.widgets, test.emptyLanes, test.emptySections);
        EXPECT_EQ(shapeOf(lanes), test.expected) << test.name;
    }
}

// Ids differ within one result and between two results for the same widgets, so an id must not be
// kept to find a slot again after lanes are rebuilt.
TEST(LanesFromWidgetsTest, SlotIdsAreFreshAndUnique)
{
    const std::vector widgets = {placedWidget("a", 0, 0, 0), placedWidget("b", 0, 0, 1)};
    const auto first = buildLanes(widgets, {}, {});
    const auto second = buildLanes(widgets, {}, {});
    const auto &a = first[0].sections[0].widgets;
    const auto &b = second[0].sections[0].widgets;
    EXPECT_NE(a[0].id, a[1].id);
    EXPECT_NE(a[0].id, b[0].id);
    EXPECT_FALSE(a[0].id.isEmpty());
    // Apart from the ids the derivations agree.
    auto renamed = second;
    // Comparing sections includes the slot ids, so these are copied over first; what remains must
    // then match exactly.
    for (std::size_t i = 0; i < a.size(); ++i)
        renamed[0].sections[0].widgets[i].id = a[i].id;
    EXPECT_EQ(renamed[0].sections, first[0].sections);
}

TEST(LaneModelTest, SectionsCompareAndHashOverTheirSlots)
{
    const DashboardSectionWidget slot{
        QStringLiteral("s1"), QStringLiteral("w1"), LaneWidgetSize::Half, 2};
    EXPECT_EQ(slot.toString(),
              QStringLiteral("DashboardSectionWidget(id: s1, widgetId: w1, size: "
                             "LaneWidgetSize.half, order: 2)"));
    const DashboardSectionWidget full = slot.copyWith(LaneWidgetSize::Full);
    EXPECT_EQ(full.size, LaneWidgetSize::Full);
    EXPECT_EQ(full.order, 2);
    // The two slots differ in size alone, so this holds only if size takes part in the hash.
    EXPECT_NE(qHash(full), qHash(slot));

    const DashboardSection a{0, 1, QString(), {slot}};
    const DashboardSection b{0, 1, QString(), {slot}};
    // Same lane, index and title as a, so the inequality below has to come from the slots.
    const DashboardSection other{0, 1, QString(), {full}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, other);
    EXPECT_EQ(a.toString(),
              QStringLiteral("DashboardSection(laneIndex: 0, index: 1, title: , widgets: [%1])")
                  .arg(slot.toString()));
}

} // namespace
} // namespace tavrolo::lanes
