/*
 * Pins down the arithmetic and the precedence rules behind the data table, without creating a
 * widget. Column descriptions made from names and options feed the width calculation, and separate
 * functions decide row entrance, row colour, scroll forwarding and header icon places. The last
 * test covers the table's configuration: its map and text forms, copying, and construction from a
 * presentation. The expected numbers are literal pixels and fractions, so a changed constant in
 * the layout code shows up here.
 */
#include "ui_kit/content_widgets/data_table_layout.h"

#include "ui_kit/content_widgets/data_table_configuration.h"

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {
namespace {

const QStringList someColumns{QStringLiteral("training.distance"),
                              QStringLiteral("position_samples"),
                              QStringLiteral("tags")};

TEST(DataTableLayoutTest, ColumnsOfANarrowAndAWideTable)
{
    // The date column comes first without being asked for. The mobile table has neither a
    // selection nor a menu column, hence one date column plus the three named ones.
    const auto narrow = dataTableColumns(someColumns, {.mobile = true});
    ASSERT_EQ(narrow.size(), 4U);
    EXPECT_EQ(narrow[0].kind, DataTableColumnKind::Date);
    EXPECT_EQ(narrow[0].fixedWidth, 70);
    EXPECT_EQ(narrow[1].fixedWidth, 130);
    EXPECT_EQ(narrow[2].kind, DataTableColumnKind::Route);
    EXPECT_FALSE(narrow[2].sortable);
    EXPECT_EQ(narrow[3].kind, DataTableColumnKind::Tags);

    const auto wide = dataTableColumns(someColumns, {.selectionMode = true});
    ASSERT_EQ(wide.size(), 6U);
    EXPECT_EQ(wide.front().kind, DataTableColumnKind::Selection);
    EXPECT_EQ(wide[1].fixedWidth, 88);
    EXPECT_EQ(wide[2].fixedWidth, 120);
    EXPECT_EQ(wide.back().kind, DataTableColumnKind::Menu);
    EXPECT_EQ(wide.back().fixedWidth, 60);

    const auto withoutTags = dataTableColumns({QStringLiteral("training.distance")}, {});
    // Without a tags column, the data column has no fixed width and takes what the others leave
    // over.
    EXPECT_EQ(withoutTags[1].fixedWidth, std::nullopt);
    EXPECT_TRUE(withoutTags[1].sortable);
}

TEST(DataTableLayoutTest, MinimumWidthAndColumnWidths)
{
    // The three names count at the full data width, tags included, and 150 comes on top: 70 + 390
    // + 150 = 610.
    EXPECT_EQ(dataTableMinimumWidth(someColumns, {.mobile = true}), 70 + 3 * 130 + 150);
    EXPECT_EQ(dataTableMinimumWidth(someColumns, {.selectionMode = true}),
              48 + 88 + 3 * 120 + 150 + 60);
    const auto columns = dataTableColumns({QStringLiteral("a.b")}, {});
    const auto widths = dataTableColumnWidths(columns, 500);
    // The flexible column gets 500 - 88 - 60 = 352, so the widths add up to the full 500.
    EXPECT_EQ(widths, (std::vector<int>{88, 500 - 88 - 60, 60}));
}

TEST(DataTableLayoutTest, DatePatternLosesItsTimePart)
{
    EXPECT_EQ(dateOnlyTablePattern(QStringLiteral("dd.MM.yyyy HH:mm")),
              QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(dateOnlyTablePattern(QStringLiteral("yyyy-MM-dd")), QStringLiteral("yyyy-MM-dd"));
}

TEST(DataTableLayoutTest, RowEntranceIsStaggered)
{
    EXPECT_DOUBLE_EQ(rowEntranceValue(0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(rowEntranceValue(0, 0.3), 1.0);
    // Row 0 runs from 0.0 to 0.3, so 0.15 is halfway. The expected 1 - 0.5^4 = 0.9375 fits a
    // quartic ease-out.
    EXPECT_NEAR(rowEntranceValue(0, 0.15), 1 - 0.0625, 1e-12);
    EXPECT_DOUBLE_EQ(rowEntranceValue(1, 0.05), 0.0);
    // Rows 15 to 19 end with the run; from row 20 the interval has no length.
    EXPECT_DOUBLE_EQ(rowEntranceValue(19, 1.0), 1.0);
    // Each row starts 0.05 after the one before, so row 19 starts at 0.95 and has only the last
    // 0.05 to finish in.
    EXPECT_GT(rowEntranceValue(19, 0.99), 0.0);
    // These rows jump from 0 to 1 at the very end. Progress through an interval of no length must
    // not be computed by division.
    for (const int row : {20, 29}) {
        EXPECT_DOUBLE_EQ(rowEntranceValue(row, 0.0), 0.0);
        EXPECT_DOUBLE_EQ(rowEntranceValue(row, 0.999), 0.0);
        EXPECT_DOUBLE_EQ(rowEntranceValue(row, 1.0), 1.0);
    }
}

TEST(DataTableLayoutTest, RowBackgroundPrefersTheMenuThenTheSelection)
{
    const QSet<QString> selected{QStringLiteral("a")};
    const QHash<QString, QColor> tints{{QStringLiteral("a"), QColor(Qt::red)}};
    // The inputs point to the selection and the tints instead of owning them, so both sets must
    // outlive the calls. Row a is selected and also has its menu open, and the menu's colour wins.
    RowTintInputs inputs{.rowId = QStringLiteral("a"),
                         .menuRowId = QStringLiteral("a"),
                         .selectedRowIds = &selected,
                         .primary = QColor(Qt::blue),
                         .oddRow = true};
    EXPECT_NEAR(dataTableRowBackground(inputs)->alphaF(), 0.18, 1e-3);
    // rgb() leaves out the alpha, which is why the strength is checked separately.
    EXPECT_EQ(dataTableRowBackground(inputs)->rgb(), QColor(Qt::blue).rgb());
    inputs.menuRowId.reset();
    inputs.rowTintColors = &tints;
    EXPECT_NEAR(dataTableRowBackground(inputs)->alphaF(), 0.12, 1e-3);
    EXPECT_EQ(dataTableRowBackground(inputs)->rgb(), QColor(Qt::red).rgb());
    // Without an id the row matches neither menu nor selection, and only the odd-row stripe
    // remains.
    inputs.rowId.reset();
    EXPECT_EQ(dataTableRowBackground(inputs), QColor(0xEE, 0xEE, 0xEE));
    inputs.dark = true;
    EXPECT_EQ(dataTableRowBackground(inputs), QColor(0x21, 0x21, 0x21));
    inputs.oddRow = false;
    EXPECT_EQ(dataTableRowBackground(inputs), std::nullopt);
}

TEST(DataTableLayoutTest, OverscrollMovesTheParentUntilItsEnd)
{
    EXPECT_EQ(forwardedParentOffset(100, 0, 300, 40), 140.0);
    // 280 + 40 would be 320, so the offset stops at the maximum of 300.
    EXPECT_EQ(forwardedParentOffset(280, 0, 300, 40), 300.0);
    // Less than a pixel from the end counts as being there: no offset is returned, and the parent
    // is not moved.
    EXPECT_EQ(forwardedParentOffset(299.6, 0, 300, 40), std::nullopt);
    EXPECT_EQ(forwardedParentOffset(0.4, 0, 300, -10), std::nullopt);
    EXPECT_EQ(forwardedParentOffset(50, 0, 300, -10), 40.0);
    EXPECT_EQ(forwardedParentOffset(50, 0, 300, 0), std::nullopt);
}

TEST(DataTableLayoutTest, HeaderIconsFollowTheLabelOrWrapUnderIt)
{
    const auto wide = headerCellLayout(QRectF(0, 0, 200, 38), 60, true, true);
    ASSERT_TRUE(wide.chartIcon && wide.removeIcon);
    // The chart icon starts 4 px after the 60 px label, and the remove icon 20 px further on.
    EXPECT_DOUBLE_EQ(wide.chartIcon->left(), 64);
    EXPECT_DOUBLE_EQ(wide.removeIcon->left(), 84);
    EXPECT_DOUBLE_EQ(wide.chartIcon->top(), wide.label.top());
    // A 70 px label leaves no room for an icon in 80 px, so the icon goes to the left edge below
    // the label.
    const auto narrow = headerCellLayout(QRectF(0, 0, 80, 38), 70, true, false);
    ASSERT_TRUE(narrow.chartIcon);
    EXPECT_FALSE(narrow.removeIcon);
    EXPECT_DOUBLE_EQ(narrow.chartIcon->left(), 0);
    EXPECT_GT(narrow.chartIcon->top(), narrow.label.bottom());
}

TEST(DataTableConfigurationTest, MapsTextAndCopies)
{
    const DataTableConfiguration empty;
    // Unset values are written as null rather than left out, so the keys are the same for an empty
    // and a filled configuration.
    EXPECT_EQ(empty.toMap().dump(),
              R"({"columns":[],"maxItems":null,"orderBy":null,"orderType":null,"showTags":true})");
    EXPECT_EQ(empty.copyWith(), empty);
    const auto changed = empty.copyWith(std::vector<QString>{QStringLiteral("a.b")},
                                        10,
                                        QStringLiteral("a.b"),
                                        widget_spec::OrderType::Descending,
                                        false);
    EXPECT_EQ(
        changed.toMap().dump(),
        R"({"columns":["a.b"],"maxItems":10,"orderBy":"a.b","orderType":"descending","showTags":false})");
    EXPECT_EQ(changed.toString(),
              QStringLiteral("DataTableConfiguration(columns: [a.b], maxItems: 10, orderBy: a.b, "
                             "orderType: descending, showTags: false)"));
    // An argument of nullopt means keep the current value, so copyWith cannot be used to clear
    // maxItems back to unset.
    EXPECT_EQ(
        changed.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true).maxItems,
        10);
    widget_spec::TablePresentation presentation;
    presentation.columns = {QStringLiteral("x.y")};
    presentation.maxItems = 5;
    EXPECT_EQ(DataTableConfiguration::fromPresentation(presentation).maxItems, 5);
}

} // namespace
} // namespace tavrolo::content_widgets
