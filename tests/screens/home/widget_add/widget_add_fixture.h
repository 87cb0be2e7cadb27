/*
 * Gives widget editor tests a fixture that builds an editor on the home page test's registry and
 * clock, with query results made up in memory. A test calls open(), which creates the editor with
 * services(), lets pending events run and returns it; the specs it saves then collect in `saved`.
 * The controller factory picks a controller by the spec's view: charts get two weeks of generated
 * rows, stat cards get an empty result and raise `queries`, and other views go to the dashboard's
 * factory. The editor's callbacks point back into the fixture, so the editor has to go first.
 */
#pragma once

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"
#include "screens/home/widget_add/add_edit_widget_controller.h"
#include "support/event_turns.h"
#include "support/fake_clipboard.h"
#include "tests/features/home/home_controller_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tavrolo::home_widget_add::testing {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

inline QCoro::Task<metric_query::Rows> noRows()
{
    co_return metric_query::Rows{};
}

/// Two weeks of daily values before the manual clock's start, a wave per asked metric.
inline QCoro::Task<metric_query::Rows> twoWeeks(metric_query::MetricQueryParameters parameters)
{
    // Rows run from oldest to newest: day 13 goes back 312 hours to 18 December, day 0 stays on 31
    // December. For day 0 the formula gives 140 + 0 + 0 = 140. Nothing in it is random, so charts
    // look the same on each run, and metrics asked together share the same values.
    metric_query::Rows rows;
    const common::DateTime last = common::DateTime::local(2024, 12, 31);
    for (int day = 13; day >= 0; --day) {
        metric_query::Row row{{"date", last.add(std::chrono::hours(-24 * day))}};
        for (const QString &metric : parameters.metrics)
            row.set(metric, 140.0 + 12.0 * std::sin(day * 0.7) + (day % 3) * 4.0);
        rows.push_back(std::move(row));
    }
    co_return rows;
}

/// An editor over the home page's test registry, its manual clock and a fake clipboard;
/// single values count the queries their controller runs.
class WidgetAddTest : public home::testing::HomePageControllerTest
{
protected:
    // The editor is destroyed here, while the registry, the clipboard and the counters its
    // callbacks use still exist; settle() then delivers the deletions this leaves behind.
    ~WidgetAddTest() override
    {
        editor.reset();
        settle();
    }

    // Runs queued events first, then deferred deletions, which ordinary event processing may leave
    // waiting. Checks that a widget or controller is gone depend on both steps.
    void settle()
    {
        tavrolo::testing::settleEvents(10);
        // Rebuilt views let go of their old parts with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The factory and query lambdas capture the fixture, so the returned services must not outlive
    // it. Inside the factory, `services` means the registry parameter, not this method.
    AddEditWidgetServices services()
    {
        return {
            .registry = &registry,
            .clock = clock,
            .controllerFactory = [this](const TavroloWidgetSpecV2 &spec,
                                        const QString &tag,
                                        runtime::ServiceRegistry &services)
                -> std::shared_ptr<widget_controllers::AbstractTavroloWidgetController> {
                if (spec.view() == WidgetView::Chart)
                    return widget_controllers::getOrCreateWidgetController<
                        graph::GraphWithDataQueryController>(
                        tag,
                        [&] {
                            return std::make_shared<graph::GraphWithDataQueryController>(
                                spec,
                                services,
                                graph::GraphQueryServices{.query = &twoWeeks, .processSeries = {}});
                        },
                        services);
                // Past this line the view is StatCard, since charts returned above.
                if (spec.view() != WidgetView::StatCard)
                    return dashboardControllerFactory()(spec, tag, services);
                return widget_controllers::getOrCreateWidgetController<
                    query_widgets::TextQueryWidgetController>(
                    tag,
                    [&] {
                        return std::make_shared<query_widgets::TextQueryWidgetController>(
                            spec, services, [this](metric_query::MetricQueryParameters) {
                                // Counts when the query is started, whether or not its task is
                                // awaited.
                                ++queries;
                                return noRows();
                            });
                    },
                    services);
            },
            .clipboard = clipboard,
            .newId = [] { return QStringLiteral("new-id"); }};
    }

    // Fills in onSave when the caller gave none; a test with its own onSave leaves `saved`
    // untouched. On a second call the new editor is built before the assignment destroys the
    // former one, and references from earlier calls become invalid.
    AddEditWidgetController &open(AddEditWidgetInputs inputs = {})
    {
        if (!inputs.onSave)
            inputs.onSave = [this](TavroloWidgetSpecV2 spec) { saved.push_back(std::move(spec)); };
        editor = std::make_unique<AddEditWidgetController>(std::move(inputs), services());
        settle();
        return *editor;
    }

    [[nodiscard]] bool hasWidgetController(const QString &tag)
    {
        return registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(tag);
    }

    std::shared_ptr<tavrolo::testing::FakeClipboard> clipboard =
        std::make_shared<tavrolo::testing::FakeClipboard>();
    std::unique_ptr<AddEditWidgetController> editor;
    // Specs in the order they were saved; open() clears neither this nor `queries`, so both add up
    // over a test.
    std::vector<TavroloWidgetSpecV2> saved;
    int queries = 0;
};

} // namespace tavrolo::home_widget_add::testing
