#pragma once

#include "ui_kit/content_widgets/crumb_trail.h"
#include "ui_kit/content_widgets/data_table_layout.h"
#include "ui_kit/content_widgets/tavrolo_data_table_inputs.h"

#include <QAbstractTableModel>

#include <optional>

namespace tavrolo::content_widgets::internal {

/// What the delegate paints in a cell.
struct DataTableCell
{
    DataTableColumnKind kind = DataTableColumnKind::Value;
    QString text{};
    const kit::TavroloDataTableRowIndicator *indicator = nullptr;
    kit::TagCellContent tags{};
    const CrumbTrailSketch *sketch = nullptr;
    bool hasRowId = false;
    /// The selection column's tick: the row's id is among the selected ones.
    bool ticked = false;
};

/// The route sketch: 100 wide, as high as a row lets it be.
inline constexpr QSizeF routeSketchSize{100, 34};

/// The table's rows as a model over the caller's list, with what each row shows worked out
/// once per row (ids, dates, tags, route sketches) until the rows change.
class DataTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataTableModel(TavroloDataTableInputs inputs, QObject *parent = nullptr);

    void setShape(DataTableShape shape);
    /// New inputs in place: the rows and columns anew, unsorted, no row menu open.
    void setInputs(TavroloDataTableInputs inputs);

    [[nodiscard]] const TavroloDataTableInputs &inputs() const { return m_inputs; }

    [[nodiscard]] const std::vector<DataTableColumn> &columnSpecs() const { return m_columns; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant
    headerData(int section, Qt::Orientation orientation, int role) const override;

    [[nodiscard]] const metric_query::Row &row(int index) const;
    [[nodiscard]] std::optional<QString> rowId(int index) const;
    [[nodiscard]] DataTableCell cell(const QModelIndex &index) const;
    /// The header's label of a column.
    [[nodiscard]] QString headerLabel(int section) const;

    /// Sorts the rows by the column; false when it is not sortable.
    bool sortByColumn(int section, bool ascending);

    [[nodiscard]] std::optional<int> sortColumn() const { return m_sortColumn; }

    [[nodiscard]] bool sortAscending() const { return m_sortAscending; }

    [[nodiscard]] const std::optional<QString> &menuRowId() const { return m_menuRowId; }

    void setMenuRowId(std::optional<QString> rowId);

private:
    struct RowCache
    {
        std::optional<QString> id;
        QString dateText;
        std::optional<CrumbTrailSketch> sketch;
        bool filled = false;
    };

    const RowCache &cached(int index) const;
    void clearCaches();

    TavroloDataTableInputs m_inputs;
    std::vector<DataTableColumn> m_columns;
    DataTableShape m_shape;
    std::optional<int> m_sortColumn;
    bool m_sortAscending = true;
    std::optional<QString> m_menuRowId;
    QString m_datePattern;
    mutable std::vector<RowCache> m_cache;
};

} // namespace tavrolo::content_widgets::internal
