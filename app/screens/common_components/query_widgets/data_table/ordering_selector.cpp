/*
 * Lays out three controls: a text field for the row limit, a metric picker for the order and a
 * drop-down for the direction. The picker and the drop-down report as soon as a choice is made,
 * while the limit passes through MaxItemsFieldState, which delays it. The values given at
 * construction are only shown, not reported, and each callback may be left empty. Destroying the
 * block sends out a limit that is still waiting, so whatever receives it must outlive the block.
 */
#include "screens/common_components/query_widgets/data_table/ordering_selector.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "screens/common_components/query_widgets/data_table/ordering_selector_state.h"
#include "screens/common_components/query_widgets/internal/table_metric_picker.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

using widget_spec::OrderType;

OrderingSelector::OrderingSelector(std::optional<int> maxItems,
                                   std::optional<QString> orderBy,
                                   std::optional<OrderType> orderType,
                                   Callbacks callbacks,
                                   QWidget *parent)
    : QWidget(parent)
    , m_maxItems(std::make_unique<MaxItemsFieldState>(maxItems, callbacks.onMaxItemsChanged))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    kit::TavroloDenseTextFieldOptions limit;
    // The text comes from the state, so a missing limit shows as an empty field.
    limit.field.text = m_maxItems->text();
    limit.field.label = QStringLiteral("Max items");
    // The pattern also accepts an empty text, so the user can clear the field, which
    // parseMaxItemsText reads as no limit.
    limit.field.validator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")));
    MaxItemsFieldState *state = m_maxItems.get();
    limit.field.onChanged = [state](const QString &text) { state->edit(text); };
    limit.width = 200;
    m_maxItemsField = new kit::TavroloDenseTextField(std::move(limit), this);
    column->addWidget(m_maxItemsField, 0, Qt::AlignLeft);

    metric_picker::MetricDropdownOptions picker;
    picker.label = QStringLiteral("Order by");
    picker.showLabel = true;
    picker.width = 0;
    // The tags metric is tried when the catalogue has no entry for the variable. If neither
    // matches, the picker starts without a selection and the stored order is not changed.
    if (const auto selected = selectedOrderBy(orderBy)) {
        if (const auto *entry = metric_query::kQueryableMetrics().find(*selected))
            picker.selectedMetric = *entry;
        else if (*selected == metric_query::tagsQueryableMetric().variable)
            picker.selectedMetric = metric_query::tagsQueryableMetric();
    }
    // The callback is copied into the closure, because the constructor's parameter is gone by the
    // time the user picks something.
    picker.onMetricSelected = [onOrderBy = callbacks.onOrderByChanged](
                                  const metric_query::TavroloQuerableMetric &metric) {
        if (onOrderBy)
            onOrderBy(metric.variable);
    };
    column->addWidget(internal::makeTableMetricPicker(std::move(picker), this));

    using Dropdown = kit::TavroloDropdownButton<OrderType>;
    // The drop-down keeps no value of its own: it shows each choice once reported.
    auto shown = std::make_shared<QPointer<Dropdown>>();
    kit::TavroloDropdownOptions<OrderType> direction;
    // With no stored direction the drop-down displays Descending, but nothing is reported until
    // the user chooses, so the definition stays without one.
    direction.value = shownOrderType(orderType);
    direction.items = {OrderType::Ascending, OrderType::Descending};
    direction.itemLabel = [](const OrderType &type) {
        return type == OrderType::Ascending ? QStringLiteral("Ascending")
                                            : QStringLiteral("Descending");
    };
    // The closure is made before the drop-down exists and reaches it through the shared holder
    // filled below. The choice is displayed first and reported second, so the control is already
    // up to date if the report has further effects.
    direction.onChanged = [shown,
                           onOrderType = callbacks.onOrderTypeChanged](const OrderType &type) {
        if (*shown)
            (*shown)->setValue(type);
        if (onOrderType)
            onOrderType(type);
    };
    direction.look.label = QStringLiteral("Order type");
    direction.look.placeholder = QStringLiteral("Order type");
    auto *dropdown = new Dropdown(std::move(direction), this);
    *shown = dropdown;
    column->addWidget(dropdown);
}

// The state's own destructor reports nothing, so close() has to be called while the callback's
// receiver still exists.
OrderingSelector::~OrderingSelector()
{
    // An edit made just before the block closes still counts.
    m_maxItems->close();
}

} // namespace tavrolo::query_widgets
