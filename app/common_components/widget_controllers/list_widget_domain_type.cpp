/*
 * Takes one text from the widget's data section, chosen by the kind of data held, and maps it to a
 * domain.
 */
#include "common_components/widget_controllers/list_widget_domain_type.h"

namespace tavrolo::widget_controllers {

metric_query::DomainType
listWidgetDomainTypeFromSpec(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    QString name;
    // Data of another kind, or a query without a dataset, leaves name empty and so gives Training.
    if (const auto *query = widget.data().as<widget_spec::MetricsQueryData>())
        name = query->dataset.value_or(QString());
    else if (const auto *selection = widget.data().as<widget_spec::EntitySelectionData>())
        name = selection->source;
    return name.toLower() == QStringLiteral("sleep") ? metric_query::DomainType::Sleep
                                                     : metric_query::DomainType::Training;
}

} // namespace tavrolo::widget_controllers
