/*
 * Creates single widgets for a graph card: an icon button, the category dropdown, and the chart or
 * its empty state. The button and the dropdown are returned without a parent, so the caller has to
 * put them into a layout or own them; the chart goes straight under the parent it is given.
 */
#include "screens/common_components/graph/multidata/graph_card_controls.h"

#include "screens/common_components/graph/multidata/graph_card_actions.h"
#include "ui_kit/charts/graph_empty_state.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

namespace tavrolo::graph {

kit::TavroloIconButton *cardIconButton(kit::Icon icon,
                                       const QString &name,
                                       const QString &tooltip,
                                       std::function<void()> onPressed,
                                       bool enabled)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed), .tooltip = tooltip, .enabled = enabled});
    button->setObjectName(name);
    return button;
}

kit::TavroloDropdownButton<QString> *cardCategoryDropdown(GraphCardActions &actions,
                                                          kit::DropdownLook look)
{
    // A column name is its own label, so the user reads "sleep.type" as it is stored, and the same
    // string reaches chooseCategory().
    const QStringList columns = categoryColumns();
    return new kit::TavroloDropdownButton<QString>(
        {.value = actions.inputs().configuration.xAxis,
         .onChanged = [&actions](const QString &field) { actions.chooseCategory(field); },
         .items = {columns.begin(), columns.end()},
         .itemLabel = [](const QString &field) { return field; },
         .look = std::move(look)});
}

QWidget *
cardChartOrEmpty(const GraphCardInputs &inputs, const QString &emptyMessage, QWidget *parent)
{
    // The series with data decide here, not inputs.variables: a card with chosen variables but no
    // entries in variablesWithData shows the message.
    if (inputs.variablesWithData.empty()) {
        auto *empty = new charts::GraphEmptyState(parent);
        empty->setMessage(emptyMessage);
        return empty;
    }
    auto *chart = new charts::MultiTypeGraphWidget(parent);
    chart->setFeatures({.mobileInspect = false, .inspectLabel = QStringLiteral("Inspect")});
    chart->setData(inputs.configuration, inputs.variablesWithData);
    return chart;
}

} // namespace tavrolo::graph
