/*
 * Shows a picker of available columns above a row of chips for the selected ones. A pick or a
 * chip's removal computes a new list and hands it to the owner without touching m_selected; the
 * chips change only when the owner answers with setSelectedColumns. recomputeColumns has to run
 * before either part is rebuilt, because the picker reads m_available and the chips take their
 * labels through m_availableByVariable.
 */
#include "screens/common_components/query_widgets/data_table/integration_aware_column_selector.h"

#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/common_components/query_widgets/data_table/table_column_choices.h"
#include "screens/common_components/query_widgets/internal/table_metric_picker.h"
#include "ui_kit/kit/wrap_row.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::query_widgets {

IntegrationAwareColumnSelector::IntegrationAwareColumnSelector(metric_query::DomainType domainType,
                                                               std::vector<QString> selectedColumns,
                                                               ColumnsChanged onChanged,
                                                               std::vector<QString> requiredColumns,
                                                               QWidget *parent)
    : QWidget(parent)
    , m_domainType(domainType)
    , m_selected(std::move(selectedColumns))
    , m_onChanged(std::move(onChanged))
    , m_required(std::move(requiredColumns))
{
    // The layout is installed first, since both rebuild methods fetch it through layout() and cast
    // it to QVBoxLayout.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    recomputeColumns();
    rebuildPicker();
    rebuildChips();
}

void IntegrationAwareColumnSelector::setSelectedColumns(std::vector<QString> selectedColumns)
{
    // The comparison includes order, so the same columns in another order do rebuild the chips.
    // The picker is left alone, which lets an owner answer from within a pick without deleting the
    // picker that is still reporting it.
    if (selectedColumns == m_selected)
        return;
    m_selected = std::move(selectedColumns);
    rebuildChips();
}

void IntegrationAwareColumnSelector::setDomainType(metric_query::DomainType domainType)
{
    if (domainType == m_domainType)
        return;
    // The selection is kept as it is; only the offered columns and the chip labels follow the new
    // domain.
    m_domainType = domainType;
    recomputeColumns();
    rebuildPicker();
    rebuildChips();
}

void IntegrationAwareColumnSelector::pick(const metric_query::TavroloQuerableMetric &metric)
{
    // A column that is already selected is ignored, so picking it twice reports one change once
    // the owner has passed the first list back.
    if (std::find(m_selected.begin(), m_selected.end(), metric.variable) != m_selected.end())
        return;
    if (m_onChanged)
        m_onChanged(columnsWithAdded(m_selected, metric.variable));
}

void IntegrationAwareColumnSelector::recomputeColumns()
{
    m_available = getAvailableColumns(m_domainType, activeColumnIntegrations());
    // The index is emptied first so that no variable of the previous domain can still supply a
    // label. If a variable occurs twice in the list, the later metric wins.
    m_availableByVariable.clear();
    for (const auto &metric : m_available)
        m_availableByVariable.insert(metric.variable, metric);
}

void IntegrationAwareColumnSelector::rebuildPicker()
{
    // On the first call the pointer is null and the delete does nothing. Later the old picker
    // leaves the layout as it is destroyed.
    delete m_picker;
    metric_picker::MetricDropdownOptions options;
    options.label = QStringLiteral("Add column");
    options.showLabel = true;
    options.width = 0;
    options.items = m_available;
    const QPointer<IntegrationAwareColumnSelector> self(this);
    options.onMetricSelected = [self](const metric_query::TavroloQuerableMetric &metric) {
        if (self)
            self->pick(metric);
    };
    m_picker = internal::makeTableMetricPicker(std::move(options), this);
    // Position 0 keeps the picker above the chips, also when it is replaced after they were added.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_picker);
}

void IntegrationAwareColumnSelector::rebuildChips()
{
    // A chip may be inside its own removal callback: the old row goes at the next turn.
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_chips) {
        // The old row is taken out of the layout and hidden at once, so that it is not seen beside
        // the new one while its deletion waits.
        column->removeWidget(m_chips);
        m_chips->hide();
        m_chips->deleteLater();
    }
    m_chips = new kit::WrapRow(8, 8, this);
    column->addWidget(m_chips);
    // With nothing selected the row is hidden and takes up no room in the layout.
    m_chips->setVisible(!m_selected.empty());
    for (const QString &key : columnChipOrder(m_selected, m_required)) {
        const bool required =
            std::find(m_required.begin(), m_required.end(), key) != m_required.end();
        std::function<void()> onRemove;
        // A required column gets an empty callback and the required flag, so its chip has no way
        // to report a removal.
        if (!required) {
            const QPointer<IntegrationAwareColumnSelector> self(this);
            onRemove = [self, key] {
                // The list is read when the chip is removed, not when it was built, so the report
                // starts from the selection held at that moment.
                if (self && self->m_onChanged)
                    self->m_onChanged(columnsWithoutFirst(self->m_selected, key));
            };
        }
        m_chips->addWidget(new ColumnChip(columnChipLabel(key, m_availableByVariable),
                                          key,
                                          std::move(onRemove),
                                          required,
                                          m_chips));
    }
    m_chips->updateGeometry();
}

} // namespace tavrolo::query_widgets
