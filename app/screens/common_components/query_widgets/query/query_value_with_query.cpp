/*
 * Shows a single value in a display widget, fed from a source that is chosen once in the
 * constructor. The choice is kept as m_inputs, a function that reads the source's current values
 * whenever it is called. Change signals from the source and from the athlete settings all end in
 * refresh(), which calls that function again with the current unit system.
 */
#include "screens/common_components/query_widgets/query/query_value_with_query.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/settings/athlete_settings_notifier.h"
#include "screens/common_components/query_widgets/query/query_value_widget_state_notifier.h"
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"

#include <QVBoxLayout>

namespace tavrolo::query_widgets {

content_widgets::QueryValueInputs
queryValueInputs(const std::optional<graph::TextQueryVariableResult> &result,
                 const content_widgets::QueryValueMetric &metric,
                 const QString &title,
                 bool useImperialUnits)
{
    content_widgets::QueryValueInputs inputs;
    inputs.metric = metric.metric;
    inputs.title = title;
    inputs.useImperialUnits = useImperialUnits;
    if (result) {
        // A reduction over no values reads 0; the tile says there is no data instead.
        if (result->itemCountForResult > 0)
            inputs.value = result->resultValue;
        // Set even when it is 0, so the inputs still tell a result without values from no result
        // at all.
        inputs.count = static_cast<int>(result->itemCountForResult);
    }
    return inputs;
}

QueryValueWithQuery::QueryValueWithQuery(widget_spec::TavroloWidgetSpecV2 spec,
                                         QueryValueWidgetStateNotifier *adapter,
                                         runtime::ServiceRegistry &registry,
                                         QWidget *parent)
    : QWidget(parent)
    , m_spec(std::move(spec))
    , m_registry(registry)
    , m_adapter(adapter)
    , m_display(new content_widgets::QueryValueWidget({.title = m_spec.title()}, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_display);

    // The spec parameter was moved into m_spec above, so the body reads the member.
    const QString title = m_spec.title();
    if (adapter) {
        // Captures the QPointer and not the raw parameter: it turns null when the adapter is
        // destroyed before this view, and the inputs then carry just the title and the units.
        m_inputs = [adapter = m_adapter, title](bool imperial) {
            if (!adapter)
                return queryValueInputs(std::nullopt, {}, title, imperial);
            return queryValueInputs(
                adapter->result(), adapter->queryValueMetric(), title, imperial);
        };
        connect(adapter, &QueryValueWidgetStateNotifier::changed, this, [this] { refresh(); });
    } else if (registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(
                   m_spec.id())) {
        // The factory below captures this copy instead of the view, so it does not depend on the
        // view's lifetime.
        const widget_spec::TavroloWidgetSpecV2 created = m_spec;
        auto controller =
            widget_controllers::getOrCreateWidgetController<TextQueryWidgetController>(
                m_spec.id(),
                [created, &registry] {
                    return std::make_shared<TextQueryWidgetController>(created, registry);
                },
                registry);
        // Result and metric are read together at each call, so a refresh caused by one of them
        // also picks up the current state of the other.
        m_inputs = [controller, title](bool imperial) {
            return queryValueInputs(
                controller->result(), controller->queryValueMetric(), title, imperial);
        };
        // The registry keeps the controller alive; the connections end with this view.
        connect(&controller->result, &runtime::RxNotifier::changed, this, [this] { refresh(); });
        connect(&controller->queryValueMetric, &runtime::RxNotifier::changed, this, [this] {
            refresh();
        });
    }
    // The settings are optional. They are watched only if registered when the view is built, while
    // usesImperialUnits() looks them up again at each refresh.
    if (const auto settings = registry.tryFind<settings::AthleteSettingsNotifier>())
        connect(settings.get(), &settings::AthleteSettingsNotifier::changed, this, [this] {
            refresh();
        });
    // The signals report later changes only, so the first content is set here, once m_inputs has
    // been chosen.
    refresh();
}

bool QueryValueWithQuery::usesImperialUnits() const
{
    const auto settings = m_registry.tryFind<settings::AthleteSettingsNotifier>();
    return settings && settings->settings().usesMiles();
}

void QueryValueWithQuery::refresh()
{
    const bool imperial = usesImperialUnits();
    if (m_inputs) {
        m_display->setInputs(m_inputs(imperial));
        return;
    }
    m_display->setInputs({.title = m_spec.title(), .useImperialUnits = imperial});
}

} // namespace tavrolo::query_widgets
