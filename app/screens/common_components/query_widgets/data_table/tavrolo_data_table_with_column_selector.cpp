#include "screens/common_components/query_widgets/data_table/tavrolo_data_table_with_column_selector.h"

#include "ui_kit/content_widgets/tavrolo_data_table.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

TavroloDataTableWithColumnSelector::TavroloDataTableWithColumnSelector(
    DataTableWithColumnSelectorInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_selection(selectionInputs())
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuildTable();
}

ColumnSelectionInputs TavroloDataTableWithColumnSelector::selectionInputs() const
{
    return {.selectedColumns = m_inputs.selectedColumns,
            .availableMetrics = m_inputs.availableMetrics,
            .rows = m_inputs.rows ? *m_inputs.rows : metric_query::Rows(),
            .domain = m_inputs.domainType,
            .showTags = m_inputs.showTags,
            .selectionGeneration = m_inputs.selectionGeneration};
}

void TavroloDataTableWithColumnSelector::setInputs(DataTableWithColumnSelectorInputs inputs)
{
    m_inputs = std::move(inputs);
    m_selection.update(selectionInputs());
    // The view stays: a tick or a reload keeps where the user has scrolled to.
    if (m_table)
        m_table->setInputs(tableInputs());
    else
        rebuildTable();
}

void TavroloDataTableWithColumnSelector::removeColumn(const QString &key)
{
    const std::vector<QString> remaining = m_selection.removeColumn(key);
    // A new view first: the tapped one is still in its header's click, and what the callback
    // hands back goes to the new one.
    rebuildTable();
    if (m_inputs.onColumnsChanged)
        m_inputs.onColumnsChanged(remaining);
}

content_widgets::TavroloDataTableInputs TavroloDataTableWithColumnSelector::tableInputs()
{
    content_widgets::TavroloDataTableInputs table = m_inputs.table;
    table.rows = m_inputs.rows ? m_inputs.rows : std::make_shared<metric_query::Rows>();
    table.dateFormat = kit::activeThemeDatePattern();
    const std::vector<QString> shown = m_selection.shownColumns();
    table.columns = QStringList(shown.begin(), shown.end());
    table.removableColumns =
        QSet<QString>(m_selection.selectedColumns().begin(), m_selection.selectedColumns().end());
    const QPointer<TavroloDataTableWithColumnSelector> self(this);
    table.onColumnRemove = [self](const QString &key) {
        if (self)
            self->removeColumn(key);
    };
    return table;
}

void TavroloDataTableWithColumnSelector::rebuildTable()
{
    // The old table may be inside its own header tap: it goes at the next turn.
    if (m_table) {
        m_column->removeWidget(m_table);
        m_table->hide();
        m_table->deleteLater();
    }
    m_table = new content_widgets::TavroloDataTable(tableInputs(), this);
    m_column->addWidget(m_table);
}

} // namespace tavrolo::query_widgets
