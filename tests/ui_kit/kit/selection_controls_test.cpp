#include "overlay_test_window.h"
#include "support/event_turns.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_chip_with_dropdown.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>

namespace tavrolo::kit {
namespace {

using tavrolo::testing::settleEvents;
using testing::clickAt;
using testing::clickCentre;
using testing::OverlayTestWindow;
using testing::tapBarrier;

const std::vector<QString> sports{QStringLiteral("Running"),
                                  QStringLiteral("Cycling"),
                                  QStringLiteral("Cross-country skiing on a long loop")};

/// A dropdown in a shown window of the width, recording what it reports.
struct DropdownFixture
{
    explicit DropdownFixture(int windowWidth, std::optional<QString> value, bool enabled = true)
        : window(QSize(windowWidth, 700))
    {
        dropdown = new TavroloDropdownButton<QString>(
            {.value = std::move(value),
             .onChanged = [this](const QString &item) { reported << item; },
             .items = sports,
             .look = {.placeholder = QStringLiteral("Sport"),
                      .label = QStringLiteral("Sport"),
                      .width = 120,
                      .enabled = enabled}},
            window.window());
        dropdown->move(20, 20);
        dropdown->show();
        settleEvents();
    }

    OverlayTestWindow window;
    TavroloDropdownButton<QString> *dropdown;
    QStringList reported;
};

TEST(Dropdown, OnAPhoneWithoutValueTheSheetPreselectsTheFirstItem)
{
    DropdownFixture fixture(400, std::nullopt);
    ASSERT_TRUE(fixture.dropdown->isPhoneForm());
    EXPECT_TRUE(fixture.dropdown->showsPlaceholder());
    fixture.dropdown->open();
    settleEvents();
    auto *first = fixture.window.find(QStringLiteral("picker-row-0"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->property("selected").toBool());

    tapBarrier(fixture.window.host());
    settleEvents();
    EXPECT_TRUE(fixture.reported.isEmpty());
    EXPECT_TRUE(fixture.dropdown->showsPlaceholder());

    fixture.dropdown->open();
    settleEvents();
    clickCentre(fixture.window.find(QStringLiteral("picker-row-1")));
    settleEvents();
    EXPECT_EQ(fixture.reported, QStringList{QStringLiteral("Cycling")});
}

TEST(Dropdown, DisabledItIsDimmedAndOpensNothingInBothForms)
{
    for (const int width : {400, 1000}) {
        SCOPED_TRACE(width);
        DropdownFixture fixture(width, QStringLiteral("Running"), false);
        EXPECT_DOUBLE_EQ(fixture.dropdown->paintOpacity(), 0.5);
        clickAt(fixture.dropdown, QPoint(20, fixture.dropdown->height() - 8));
        fixture.dropdown->open();
        settleEvents();
        EXPECT_EQ(fixture.window.host()->surfaceCount(), 0);
    }
}

TEST(Dropdown, OnTheDesktopTheOwnersValueShowsAtOnceAndAPickIsReported)
{
    DropdownFixture fixture(1000, QStringLiteral("Running"));
    ASSERT_FALSE(fixture.dropdown->isPhoneForm());
    EXPECT_DOUBLE_EQ(fixture.dropdown->paintOpacity(), 1.0);
    EXPECT_EQ(fixture.dropdown->shownText(), QStringLiteral("Running"));
    fixture.dropdown->setValue(QStringLiteral("Cycling"));
    EXPECT_EQ(fixture.dropdown->shownText(), QStringLiteral("Cycling"));

    clickAt(fixture.dropdown, QPoint(20, fixture.dropdown->height() - 8));
    settleEvents();
    ASSERT_EQ(fixture.window.host()->surfaceCount(), 1);
    auto *longOption = fixture.window.find(QStringLiteral("dropdown-option-2"));
    ASSERT_NE(longOption, nullptr);
    // The option is cut in the list; its tooltip holds the whole text.
    EXPECT_EQ(longOption->toolTip(), sports[2]);
    clickCentre(longOption);
    settleEvents();
    EXPECT_EQ(fixture.reported, QStringList{sports[2]});
    // The owner did not take the pick over: the control still shows the owner's value.
    EXPECT_EQ(fixture.dropdown->shownText(), QStringLiteral("Cycling"));
}

TEST(SegmentIndexAt, SplitsTheInnerWidthEqually)
{
    const std::array<std::pair<double, std::optional<int>>, 7> cases{{
        {1.0, std::nullopt},
        {3.0, 0},
        {100.0, 0},
        {105.0, 1},
        {200.0, 1},
        {300.0, 2},
        {305.0, std::nullopt},
    }};
    for (const auto &[x, index] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(segmentIndexAt(x, 306.0, 3), index);
    }
    EXPECT_EQ(segmentIndexAt(10.0, 306.0, 0), std::nullopt);
}

TEST(SegmentedControl, TappingTheSelectedSegmentReportsItAgain)
{
    std::vector<int> reported;
    TavroloSegmentedControl<int> control(
        {.segments = {{7, QStringLiteral("Week")},
                      {30, QStringLiteral("Month")},
                      {365, QStringLiteral("Year")}},
         .value = 30,
         .onChanged = [&](const int &days) { reported.push_back(days); }});
    control.resize(306, 36);
    control.show();
    EXPECT_EQ(control.selectedIndex(), 1);
    clickAt(&control, QPoint(153, 18));
    clickAt(&control, QPoint(153, 18));
    clickAt(&control, QPoint(250, 18));
    EXPECT_EQ(reported, (std::vector<int>{30, 30, 365}));
    // Only the owner moves the selection.
    EXPECT_EQ(control.selectedIndex(), 1);
    control.setValue(365);
    EXPECT_EQ(control.selectedIndex(), 2);
}

TEST(Checkbox, TheLabelTogglesLikeTheBox)
{
    std::vector<bool> reported;
    TavroloCheckbox checkbox(
        true, [&](bool value) { reported.push_back(value); }, QStringLiteral("Show laps"));
    checkbox.show();
    settleEvents();
    clickAt(&checkbox, QPoint(checkbox.width() - 4, checkbox.height() / 2));
    clickCentre(checkbox.box());
    EXPECT_EQ(reported, (std::vector<bool>{false, false}));
    EXPECT_TRUE(checkbox.value());
}

TEST(ChipWithDropdown, UncheckingHidesTheDropdownAndWidensTheRightPadding)
{
    bool checked = true;
    TavroloChipWithDropdown<QString> chip(
        {.label = QStringLiteral("heart_rate"),
         .checked = true,
         .onCheckedChanged = [&](bool value) { checked = value; },
         .value = QStringLiteral("Left"),
         .items = {QStringLiteral("Left"), QStringLiteral("Right")},
         .placeholder = QStringLiteral("Axis")});
    chip.show();
    EXPECT_TRUE(chip.dropdownSlot()->isVisibleTo(&chip));
    EXPECT_EQ(chip.rightPadding(), 0);
    EXPECT_EQ(chip.dropdown()->shownText(), QStringLiteral("Left"));
    chip.findChild<TavroloDataTickCheckbox *>()->toggle();
    EXPECT_FALSE(checked);
    chip.setChecked(checked);
    EXPECT_FALSE(chip.dropdownSlot()->isVisibleTo(&chip));
    EXPECT_EQ(chip.rightPadding(), 8);
}

} // namespace
} // namespace tavrolo::kit
