#pragma once

#include "screens/common_components/query_widgets/data_table/table_column_selection.h"
#include "ui_kit/content_widgets/tavrolo_data_table_inputs.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tavrolo::content_widgets {
class TavroloDataTable;
}

namespace tavrolo::query_widgets {

/// What a data table with column selection is given.
struct DataTableWithColumnSelectorInputs
{
    /// The rows, shared with the table (its sorting reorders them).
    std::shared_ptr<metric_query::Rows> rows = std::make_shared<metric_query::Rows>();
    metric_query::DomainType domainType = metric_query::DomainType::Training;
    std::vector<QString> selectedColumns{};
    /// Raised by the parent when it hands a new selection list.
    quint64 selectionGeneration = 0;
    std::vector<metric_query::TavroloQuerableMetric> availableMetrics{};
    bool showTags = true;
    std::function<void(const std::vector<QString> &)> onColumnsChanged{};
    /// Row taps, tags, the chart action, selection and markers, handed to the table unchanged;
    /// its rows, columns, date format and removal are set here.
    content_widgets::TavroloDataTableInputs table{};
};

/// The data table for screens that let the user shape the columns: its own selection (the first
/// five metrics when none is given), every column removable from its header, and the new
/// selection reported after each removal.
class TavroloDataTableWithColumnSelector final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloDataTableWithColumnSelector(DataTableWithColumnSelectorInputs inputs,
                                                QWidget *parent = nullptr);

    [[nodiscard]] const TableColumnSelection &selection() const { return m_selection; }

    [[nodiscard]] content_widgets::TavroloDataTable *table() const { return m_table; }

    /// New arguments from the parent.
    void setInputs(DataTableWithColumnSelectorInputs inputs);

private:
    [[nodiscard]] ColumnSelectionInputs selectionInputs() const;
    void removeColumn(const QString &key);
    void rebuildTable();
    [[nodiscard]] content_widgets::TavroloDataTableInputs tableInputs();

    DataTableWithColumnSelectorInputs m_inputs;
    TableColumnSelection m_selection;
    QVBoxLayout *m_column;
    content_widgets::TavroloDataTable *m_table = nullptr;
};

} // namespace tavrolo::query_widgets
