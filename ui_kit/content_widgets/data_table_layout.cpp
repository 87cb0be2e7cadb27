/*
 * Works out the geometry, row colours and motion values of the data table without painting
 * anything. The column list built from the keys is the input for the width calculation, which
 * returns one width per column in the same order. The other functions stand alone and depend only
 * on their arguments, so each can be called in any order.
 */
#include "ui_kit/content_widgets/data_table_layout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavrolo::content_widgets {

namespace {

constexpr int selectionColumnWidth = 48;
constexpr int menuColumnWidth = 60;

int dateColumnWidth(bool mobile)
{
    return mobile ? 70 : 88;
}

double sizeShare(DataTableColumnSize size)
{
    switch (size) {
    case DataTableColumnSize::Small:
        return 0.67;
    case DataTableColumnSize::Medium:
        return 1.0;
    case DataTableColumnSize::Large:
        return 1.2;
    }
    return 1.0;
}

// On wide screens without tags a value column gets no fixed width and shares the free space at the
// default Small size. With tags on it is fixed at 120, which leaves the free space to the tags
// column and any route column.
DataTableColumn valueColumn(const QString &key, bool mobile, bool tagsOn)
{
    if (key == routePreviewColumnKey)
        return {.kind = DataTableColumnKind::Route, .key = key, .size = DataTableColumnSize::Large};
    std::optional<int> width;
    if (mobile)
        width = 130;
    else if (tagsOn)
        width = 120;
    return {.kind = DataTableColumnKind::Value, .key = key, .fixedWidth = width, .sortable = true};
}

} // namespace

std::vector<DataTableColumn> dataTableColumns(const QStringList &columns, DataTableShape shape)
{
    // "tags" acts as a switch: wherever it stands in the list, its column comes after the value
    // columns.
    const bool tagsOn = columns.contains(tagsColumnKey);
    std::vector<DataTableColumn> result;
    if (shape.selectionMode)
        result.push_back(
            {.kind = DataTableColumnKind::Selection, .fixedWidth = selectionColumnWidth});
    result.push_back({.kind = DataTableColumnKind::Date,
                      .fixedWidth = dateColumnWidth(shape.mobile),
                      .size = DataTableColumnSize::Medium,
                      .sortable = true});
    for (const QString &key : columns) {
        if (key != tagsColumnKey)
            result.push_back(valueColumn(key, shape.mobile, tagsOn));
    }
    if (tagsOn)
        result.push_back({.kind = DataTableColumnKind::Tags,
                          .size = DataTableColumnSize::Medium,
                          .sortable = true});
    if (!shape.mobile)
        result.push_back({.kind = DataTableColumnKind::Menu, .fixedWidth = menuColumnWidth});
    return result;
}

int dataTableMinimumWidth(const QStringList &columns, DataTableShape shape)
{
    const bool tagsOn = columns.contains(tagsColumnKey);
    // Wide, without selection, columns a and b: 88 + 2 * 120 + 60 = 388; selection mode makes it
    // 436. A "tags" entry counts in the per-entry product and adds 150 on top.
    return (shape.selectionMode ? selectionColumnWidth : 0) + dateColumnWidth(shape.mobile)
           + static_cast<int>(columns.size()) * (shape.mobile ? 130 : 120) + (tagsOn ? 150 : 0)
           + (shape.mobile ? 0 : menuColumnWidth);
}

std::vector<int> dataTableColumnWidths(const std::vector<DataTableColumn> &columns, int tableWidth)
{
    int fixed = 0;
    double shares = 0.0;
    for (const DataTableColumn &column : columns) {
        if (column.fixedWidth)
            fixed += *column.fixedWidth;
        else
            shares += sizeShare(column.size);
    }
    // A table narrower than its fixed columns leaves nothing to share, so flexible columns get
    // width 0 rather than a negative one.
    const int free = std::max(tableWidth - fixed, 0);
    std::vector<int> widths;
    widths.reserve(columns.size());
    for (const DataTableColumn &column : columns) {
        // Rounding down keeps the shared widths from adding up to more than the free space. With
        // 352 free, a Small and a Large column get 126 and 225, and one pixel stays unused. The
        // division is reached only for a flexible column, so shares is above zero here.
        widths.push_back(column.fixedWidth ? *column.fixedWidth
                                           : static_cast<int>(
                                               std::floor(free * sizeShare(column.size) / shares)));
    }
    return widths;
}

QString dateOnlyTablePattern(const QString &pattern)
{
    static const QRegularExpression timePart(QStringLiteral("\\s*HH:mm.*$"));
    QString datePart = pattern;
    return datePart.remove(timePart);
}

double rowEntranceValue(int rowIndex, double elapsed)
{
    // Row 2 runs from 0.1 to 0.4; at 0.25 it is halfway, which eases to 1 - 0.5^4 = 0.9375. From
    // row 20 on, start and end are both 1, and the two returns below keep the division from seeing
    // a zero length.
    const double start = std::min(0.05 * rowIndex, 1.0);
    const double end = std::min(0.05 * rowIndex + 0.3, 1.0);
    if (elapsed < start)
        return 0.0;
    if (elapsed >= end)
        return 1.0;
    const double t = (elapsed - start) / (end - start);
    return 1.0 - std::pow(1.0 - t, 4);
}

std::optional<QColor> dataTableRowBackground(const RowTintInputs &inputs)
{
    // Dereferences rowId, so it may be called only after a check that the row has an id.
    const auto tint = [&inputs](double alpha) {
        QColor color = inputs.primary;
        if (inputs.rowTintColors && inputs.rowTintColors->contains(*inputs.rowId))
            color = inputs.rowTintColors->value(*inputs.rowId);
        color.setAlphaF(static_cast<float>(alpha));
        return color;
    };
    // Two empty optionals compare equal, so without the first check a row lacking an id would pass
    // as the menu row whenever no menu is open. Tested before the selection, so the menu tint wins
    // on a selected row.
    if (inputs.rowId && inputs.menuRowId == inputs.rowId)
        return tint(0.18);
    if (inputs.rowId && inputs.selectedRowIds && inputs.selectedRowIds->contains(*inputs.rowId))
        return tint(0.12);
    if (inputs.oddRow)
        return inputs.dark ? QColor(0x21, 0x21, 0x21) : QColor(0xEE, 0xEE, 0xEE);
    return std::nullopt;
}

std::optional<double>
forwardedParentOffset(double position, double minimum, double maximum, double overscroll)
{
    if (overscroll == 0)
        return std::nullopt;
    if (overscroll > 0 && position + 0.5 >= maximum)
        return std::nullopt;
    if (overscroll < 0 && position <= minimum + 0.5)
        return std::nullopt;
    // The clamp stops the parent at its end: at 95 of 0 to 100, an overscroll of 20 gives 100, not
    // 115.
    return std::clamp(position + overscroll, minimum, maximum);
}

HeaderCellLayout
headerCellLayout(const QRectF &cell, double labelWidth, bool chartIcon, bool removeIcon)
{
    constexpr double spacing = 4.0;
    const int iconCount = (chartIcon ? 1 : 0) + (removeIcon ? 1 : 0);
    // Two icons take 2 * 16 + 4 = 36, so a label of 60 needs a cell 100 wide to stay on one line
    // with them.
    const double iconsWidth = iconCount * headerIconSize + std::max(iconCount - 1, 0) * spacing;
    const bool oneLine = iconCount == 0 || labelWidth + spacing + iconsWidth <= cell.width();
    const double lineHeight = headerIconSize;
    // Centres the whole block vertically: for a centre at 20, one line starts at 12, two lines
    // start at 2 with the icons at 22.
    const double top = cell.center().y() - (oneLine ? lineHeight : 2 * lineHeight + spacing) / 2;
    HeaderCellLayout layout;
    layout.label = QRectF(cell.left(), top, std::min(labelWidth, cell.width()), lineHeight);
    double x = oneLine ? layout.label.right() + spacing : cell.left();
    const double iconTop = oneLine ? top : top + lineHeight + spacing;
    if (chartIcon) {
        layout.chartIcon = QRectF(x, iconTop, headerIconSize, headerIconSize);
        // Moves on only when the chart icon is there, so a lone remove icon takes the first place.
        x += headerIconSize + spacing;
    }
    if (removeIcon)
        layout.removeIcon = QRectF(x, iconTop, headerIconSize, headerIconSize);
    return layout;
}

} // namespace tavrolo::content_widgets
