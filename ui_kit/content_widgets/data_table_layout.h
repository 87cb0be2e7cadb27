#pragma once

#include <QColor>
#include <QHash>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::content_widgets {

/// The column key that shows a route sketch instead of a value.
inline constexpr QStringView routePreviewColumnKey = u"position_samples";
/// The column entry that switches the tags column on.
inline constexpr QStringView tagsColumnKey = u"tags";

enum class DataTableColumnKind { Selection, Date, Route, Value, Tags, Menu };

/// The share of the free width a column without a fixed width takes.
enum class DataTableColumnSize { Small, Medium, Large };

struct DataTableColumn
{
    DataTableColumnKind kind = DataTableColumnKind::Value;
    QString key{};
    std::optional<int> fixedWidth{};
    DataTableColumnSize size = DataTableColumnSize::Small;
    bool sortable = false;

    bool operator==(const DataTableColumn &) const = default;
};

struct DataTableShape
{
    bool selectionMode = false;
    bool mobile = false; ///< narrower than 600 logical pixels
};

/// The table's columns in order: the checkbox column in selection mode, the date, one per
/// entry of `columns` other than "tags", the tags when "tags" is listed, and on wide screens
/// the row-menu column.
[[nodiscard]] std::vector<DataTableColumn> dataTableColumns(const QStringList &columns,
                                                            DataTableShape shape);

/// The least width of the table; it scrolls sideways when the view is narrower.
[[nodiscard]] int dataTableMinimumWidth(const QStringList &columns, DataTableShape shape);

/// The width of every column in a table of the width: fixed columns keep theirs, the others
/// share what is left by their size.
[[nodiscard]] std::vector<int> dataTableColumnWidths(const std::vector<DataTableColumn> &columns,
                                                     int tableWidth);

/// The date pattern of the date column: the pattern with any time part ("HH:mm" on) removed.
[[nodiscard]] QString dateOnlyTablePattern(const QString &pattern);

/// Row i's entrance value (0 hidden and 20 px low, 1 at rest) at `elapsed` of the 600 ms run
/// (0..1): it runs within min(0.05 i, 1) to min(0.05 i + 0.3, 1) with a quartic ease-out. A
/// row whose interval has no length is hidden before its start and at rest from it.
[[nodiscard]] double rowEntranceValue(int rowIndex, double elapsed);

/// What decides a row's background.
struct RowTintInputs
{
    std::optional<QString> rowId{};
    std::optional<QString> menuRowId{};
    const QSet<QString> *selectedRowIds = nullptr;
    const QHash<QString, QColor> *rowTintColors = nullptr;
    QColor primary;
    bool oddRow = false;
    bool dark = false;
};

/// The menu row at alpha 0.18, a selected row at 0.12 (its tint colour, else the primary
/// colour), odd rows striped, others none.
[[nodiscard]] std::optional<QColor> dataTableRowBackground(const RowTintInputs &inputs);

/// The parent scroll offset after a vertical overscroll past the table's end, or none when the
/// parent is already at that end (within 0.5) or nothing was overscrolled.
[[nodiscard]] std::optional<double>
forwardedParentOffset(double position, double minimum, double maximum, double overscroll);

/// Where a header cell draws its label and its icons.
struct HeaderCellLayout
{
    QRectF label;
    std::optional<QRectF> chartIcon{};
    std::optional<QRectF> removeIcon{};
};

inline constexpr double headerIconSize = 16.0;

/// The label, then 4 apart the chart icon and the remove icon when present, in a header cell;
/// the icons wrap under the label when the cell is too narrow.
[[nodiscard]] HeaderCellLayout
headerCellLayout(const QRectF &cell, double labelWidth, bool chartIcon, bool removeIcon);

} // namespace tavrolo::content_widgets
