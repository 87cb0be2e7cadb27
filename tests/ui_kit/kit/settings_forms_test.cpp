#include "support/event_turns.h"
#include "support/pointer_moves.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <array>

namespace tavrolo::kit {
namespace {

using tavrolo::testing::settleEvents;

std::vector<QRectF> rowsOf(int count)
{
    std::vector<QRectF> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(0, i * 44.0, 300, 44);
    return rows;
}

TEST(SectionSeparators, OneBetweenEachTwoRows)
{
    EXPECT_TRUE(sectionSeparators(rowsOf(0), 300).empty());
    EXPECT_TRUE(sectionSeparators(rowsOf(1), 300).empty());
    const auto lines = sectionSeparators(rowsOf(3), 300);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QRectF(16, 43.75, 284, 0.5));
    EXPECT_EQ(lines[1], QRectF(16, 87.75, 284, 0.5));
}

TEST(ListTileTrailing, ByTypeValueAndTrailing)
{
    using Type = IosSettingsListTileType;

    struct Case
    {
        Type type;
        bool valueText, trailing;
        ListTileTrailing shown;
    };

    const std::array cases{
        Case{Type::Navigation, true, true, ListTileTrailing::ValueAndChevron},
        Case{Type::Navigation, false, true, ListTileTrailing::Trailing},
        Case{Type::Navigation, false, false, ListTileTrailing::Chevron},
        Case{Type::Toggle, true, true, ListTileTrailing::Checkbox},
        Case{Type::Info, true, true, ListTileTrailing::ValueText},
        Case{Type::Info, false, true, ListTileTrailing::Trailing},
        Case{Type::Info, false, false, ListTileTrailing::Nothing},
        Case{Type::Action, true, false, ListTileTrailing::Nothing},
        Case{Type::Action, false, true, ListTileTrailing::Trailing},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        EXPECT_EQ(listTileTrailing(c.type, c.valueText, c.trailing), c.shown);
    }
}

std::vector<QWidget *> tiles(int count)
{
    std::vector<QWidget *> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(new IosSettingsListTile({.title = QStringLiteral("Row %1").arg(i)}));
    return rows;
}

TEST(IosSettingsSection, DrawsSeparatorsBetweenItsRowsAndCapitalisesItsHeader)
{
    for (const int count : {1, 3}) {
        SCOPED_TRACE(count);
        IosSettingsSection section({.header = QStringLiteral("Display"), .children = tiles(count)});
        section.resize(320, section.sizeHint().height());
        section.show();
        settleEvents();
        EXPECT_EQ(section.separators().size(), static_cast<std::size_t>(count - 1));
        EXPECT_EQ(section.findChild<QLabel *>(QStringLiteral("settings-section-header"))->text(),
                  QStringLiteral("DISPLAY"));
    }
    IosSettingsSection asGiven({.header = QStringLiteral("Display"), .uppercaseHeader = false});
    EXPECT_EQ(asGiven.findChild<QLabel *>(QStringLiteral("settings-section-header"))->text(),
              QStringLiteral("Display"));
}

TEST(IosSettingsListTile, AToggleWithoutValueIsUncheckedAndATapTurnsItOn)
{
    std::vector<bool> reported;
    IosSettingsListTile tile({.title = QStringLiteral("Start at login"),
                              .type = IosSettingsListTileType::Toggle,
                              .onToggle = [&](bool value) { reported.push_back(value); }});
    auto *checkbox = tile.findChild<TavroloCheckbox *>();
    ASSERT_NE(checkbox, nullptr);
    EXPECT_FALSE(checkbox->value());
    tile.tap();
    checkbox->box()->toggle();
    EXPECT_EQ(reported, (std::vector<bool>{true, true}));
}

TEST(IosSettingsListTile, NavigationWithValueAndTrailingShowsTheValueAndTheChevron)
{
    QPointer<QWidget> trailing = new QLabel(QStringLiteral("custom"));
    int taps = 0;
    IosSettingsListTile tile({.title = QStringLiteral("Language"),
                              .trailing = trailing,
                              .onTap = [&] { ++taps; },
                              .valueText = QStringLiteral("English")});
    EXPECT_EQ(tile.trailingPart(), ListTileTrailing::ValueAndChevron);
    EXPECT_EQ(tile.findChild<QLabel *>(QStringLiteral("settings-tile-value"))->text(),
              QStringLiteral("English"));
    EXPECT_NE(tile.findChild<QWidget *>(QStringLiteral("settings-tile-chevron")), nullptr);
    EXPECT_TRUE(trailing.isNull());
    tile.tap();
    EXPECT_EQ(taps, 1);
}

TEST(FormRow, ACheckboxRowTogglesFromAnywhereAndKeepsItsTooltipOnTheBox)
{
    std::vector<bool> reported;
    std::unique_ptr<FormRow> row(FormRow::checkbox(
        QStringLiteral("Use imperial units"),
        [&](bool value) { reported.push_back(value); },
        true,
        QStringLiteral("imperialRow"),
        QStringLiteral("Miles and feet")));
    EXPECT_EQ(row->objectName(), QStringLiteral("imperialRow"));
    row->resize(400, 60);
    row->show();
    settleEvents();
    const QPointF onLabel(30, 30);
    tavrolo::testing::sendMouseEvent(
        *row, QEvent::MouseButtonRelease, onLabel, Qt::LeftButton, Qt::NoButton);
    row->checkboxControl()->box()->toggle();
    EXPECT_EQ(reported, (std::vector<bool>{false, false}));
    EXPECT_TRUE(row->toolTip().isEmpty());
    EXPECT_EQ(row->checkboxControl()->toolTip(), QStringLiteral("Miles and feet"));
}

TEST(IosSettingsScrollView, AShortPageStillFillsTheViewport)
{
    IosSettingsScrollView page({new IosSettingsSection({.children = tiles(1)}),
                                new IosSettingsSection({.children = tiles(1)})});
    page.resize(360, 700);
    page.show();
    settleEvents();
    EXPECT_GE(page.content()->height(), page.viewport()->height());
}

} // namespace
} // namespace tavrolo::kit
