// The folding row: its lines at a width, how a line shares its width, and a child's least
// width that grows after the row is shown.
#include "ui_kit/kit/folding_row.h"

#include "support/event_turns.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace folding_row_test {

constexpr int spacing = 8;
constexpr int lineSpacing = 4;
constexpr int height = 40;

QWidget *box(int leastWidth)
{
    auto *widget = new QWidget;
    widget->setMinimumWidth(leastWidth);
    widget->setFixedHeight(height);
    return widget;
}

QWidget *button(int width)
{
    auto *widget = box(width);
    widget->setFixedWidth(width);
    return widget;
}

/// A name, then two bounds and a button: the shape of a zone row.
struct ZoneRow
{
    FoldingRow row{spacing, lineSpacing};
    QWidget *name = box(100);
    QWidget *lower = box(60);
    QWidget *upper = box(60);
    QWidget *remove = button(30);

    ZoneRow()
    {
        row.addWidget(name, 2);
        row.addBreak();
        row.addWidget(lower, 1);
        row.addWidget(upper, 1);
        row.addWidget(remove);
    }

    void show(int width)
    {
        row.resize(width, row.heightForWidth(width));
        row.show();
        tavrolo::testing::settleEvents();
    }
};

TEST(FoldingRowTest, TheRowFoldsAtTheGroupsOnlyWhenItsWidthCannotHoldEveryChild)
{
    // One line needs 100 + 60 + 60 + 30 and three gaps: 274.
    const struct
    {
        int width;
        int lines;
        QRect name;
        QRect lower;
        QRect upper;
        QRect remove;
    } cases[] = {
        // 390 less the button's 30, shared 2:1:1: 180, 90, 90.
        {414,
         1,
         {0, 0, 180, height},
         {188, 0, 90, height},
         {286, 0, 90, height},
         {384, 0, 30, height}},
        {274,
         1,
         {0, 0, 100, height},
         {108, 0, 60, height},
         {176, 0, 60, height},
         {244, 0, 30, height}},
        // Folded: the name takes the first line, the bounds share the second.
        {273,
         2,
         {0, 0, 273, height},
         {0, 44, 114, height},
         {122, 44, 113, height},
         {243, 44, 30, height}},
        // Narrower than the bounds' group: that line keeps its least widths.
        {150,
         2,
         {0, 0, 150, height},
         {0, 44, 60, height},
         {68, 44, 60, height},
         {136, 44, 30, height}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        ZoneRow zone;
        zone.show(c.width);
        EXPECT_EQ(zone.row.lineCount(), c.lines);
        EXPECT_EQ(zone.row.heightForWidth(c.width), c.lines * height + (c.lines - 1) * lineSpacing);
        EXPECT_EQ(zone.name->geometry(), c.name);
        EXPECT_EQ(zone.lower->geometry(), c.lower);
        EXPECT_EQ(zone.upper->geometry(), c.upper);
        EXPECT_EQ(zone.remove->geometry(), c.remove);
    }
}

TEST(FoldingRowTest, AChildWhoseShareIsBelowItsLeastWidthTakesThatAndTheOthersShareTheRest)
{
    FoldingRow row(spacing, lineSpacing);
    QWidget *wide = box(200);
    QWidget *narrow = box(10);
    row.addWidget(wide, 1);
    row.addWidget(narrow, 1);
    row.resize(300, height);
    row.show();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(wide->width(), 200);
    EXPECT_EQ(narrow->width(), 92);
    EXPECT_EQ(row.minimumSizeHint(), QSize(218, height));
}

TEST(FoldingRowTest, AChildsLeastWidthGrowingAfterItIsShownFoldsTheRow)
{
    // A field measures its label once its font is set, after it is placed.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *zone = new ZoneRow;
    column->addWidget(&zone->row);
    column->addStretch(1);
    window.resize(300, 200);
    window.show();
    tavrolo::testing::settleEvents();
    ASSERT_EQ(zone->row.lineCount(), 1);

    zone->lower->setMinimumWidth(90);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(zone->row.lineCount(), 2);
    EXPECT_GE(zone->lower->width(), 90);
    EXPECT_EQ(zone->row.height(), 2 * height + lineSpacing) << "the column gives it both lines";
    EXPECT_EQ(window.minimumSizeHint().width(), 90 + 60 + 30 + 2 * spacing);
    column->removeWidget(&zone->row);
    zone->row.setParent(nullptr);
    delete zone;
}

} // namespace folding_row_test
} // namespace tavrolo::kit
