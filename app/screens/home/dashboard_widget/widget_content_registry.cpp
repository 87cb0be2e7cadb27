/*
 * Maps each view to the factory that builds its content, using the view's enum value as an array
 * index. The constructor fills the table from four groups of contents, and later registrations
 * overwrite single slots, so a lookup finds the factory stored last. An empty slot means the view
 * cannot be built, which both the queries and the build step respect.
 */
#include "screens/home/dashboard_widget/widget_content_registry.h"

#include "core/metric_query_engine/metric_domain_source.h"
#include "runtime/service_registry.h"
#include "screens/home/dashboard_widget/entity_widget_contents.h"
#include "screens/home/dashboard_widget/performance_widget_content.h"
#include "screens/home/dashboard_widget/query_widget_contents.h"
#include "screens/home/dashboard_widget/readiness_widget_content.h"

namespace tavrolo::home {

namespace {

// The result is used with at(), so a view whose value lies past the end of m_factories throws
// std::out_of_range. A view added to the enum must therefore fit the array's size.
std::size_t slotOf(widget_spec::WidgetView view)
{
    return static_cast<std::size_t>(view);
}

} // namespace

WidgetContentRegistry::WidgetContentRegistry()
{
    // The groups are applied in this order; a view listed in two of them would keep the later
    // group's factory.
    for (const auto &[view, factory] : queryWidgetContents())
        m_factories.at(slotOf(view)) = factory;
    for (const auto &[view, factory] : entityWidgetContents())
        m_factories.at(slotOf(view)) = factory;
    for (const auto &[view, factory] : performanceWidgetContents())
        m_factories.at(slotOf(view)) = factory;
    for (const auto &[view, factory] : readinessWidgetContents())
        m_factories.at(slotOf(view)) = factory;
}

WidgetContentRegistry &WidgetContentRegistry::instance()
{
    // Built on the first call and shared by later ones, so a factory registered through it stays
    // in place for the rest of the run.
    static WidgetContentRegistry registry;
    return registry;
}

void WidgetContentRegistry::registerContent(widget_spec::WidgetView view,
                                            WidgetContentFactory factory)
{
    m_factories.at(slotOf(view)) = std::move(factory);
}

bool WidgetContentRegistry::hasContent(widget_spec::WidgetView view) const
{
    return static_cast<bool>(m_factories.at(slotOf(view)));
}

bool WidgetContentRegistry::canRender(widget_spec::WidgetView view,
                                      runtime::ServiceRegistry &registry) const
{
    if (!hasContent(view))
        return false;
    switch (view) {
    case widget_spec::WidgetView::RecentSleep:
        return registry.isRegistered<RecentSleepCardSource>();
    case widget_spec::WidgetView::Readiness:
        return registry.isRegistered<metric_query_engine::ReadinessSource>();
    default:
        return true;
    }
}

QWidget *WidgetContentRegistry::buildWidgetContent(const WidgetContentInputs &inputs) const
{
    const WidgetContentFactory &factory = m_factories.at(slotOf(inputs.spec.view()));
    return factory ? factory(inputs) : nullptr;
}

} // namespace tavrolo::home
