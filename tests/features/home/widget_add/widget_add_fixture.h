/*
 * Lets tests drive a widget editor on a clock they move by hand, a fake clipboard and a registry
 * of their own. open() builds the editor from services() and runs pending events before it hands
 * the editor back. Saved specs collect in saved unless the test brings its own callback, while a
 * stat card's queries are counted and answered with no rows. Teardown has a fixed order: the
 * editor goes before the registry is emptied.
 */
#pragma once

#include "common_components/query_widgets/query/text_query_widget_controller.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/home/dashboard_widget/tile_controllers.h"
#include "features/home/widget_add/add_edit_widget_controller.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/fake_clipboard.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::home_widget_add::testing {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

inline QCoro::Task<metric_query::Rows> noRows()
{
    co_return metric_query::Rows{};
}

/// An editor over its own registry, a manual clock and a fake clipboard; single values count
/// the queries their controller runs.
class WidgetAddTest : public ::testing::Test
{
protected:
    WidgetAddTest() { runtime::Clock::setShared(clock); }

    ~WidgetAddTest() override
    {
        // The editor goes while its registry and clock still work, and settling lets events it
        // left queued run before the controllers are deleted. The shared clock is global state, so
        // it is withdrawn at the end or a later test would inherit this one's.
        editor.reset();
        settle();
        registry.deleteAll();
        runtime::Clock::setShared(nullptr);
    }

    void settle() { tavrolo::testing::settleEvents(10); }

    AddEditWidgetServices services()
    {
        return {.registry = &registry,
                .clock = clock,
                .controllerFactory = [this](const TavroloWidgetSpecV2 &spec,
                                            const QString &tag,
                                            runtime::ServiceRegistry &services)
                    -> std::shared_ptr<widget_controllers::AbstractTavroloWidgetController> {
                    // Only stat cards get the counting controller. Any other view gets what
                    // home::tileController builds, and queries does not move for it.
                    if (spec.view() != WidgetView::StatCard)
                        return home::tileController(spec, tag, services);
                    return widget_controllers::getOrCreateWidgetController<
                        query_widgets::TextQueryWidgetController>(
                        tag,
                        [&] {
                            return std::make_shared<query_widgets::TextQueryWidgetController>(
                                spec, services, [this](metric_query::MetricQueryParameters) {
                                    ++queries;
                                    return noRows();
                                });
                        },
                        services);
                },
                .clipboard = clipboard,
                .newId = [] { return QStringLiteral("new-id"); }};
    }

    AddEditWidgetController &open(AddEditWidgetInputs inputs = {})
    {
        // With a callback of the test's own, saved stays empty.
        if (!inputs.onSave)
            inputs.onSave = [this](TavroloWidgetSpecV2 spec) { saved.push_back(std::move(spec)); };
        // On a second open() the new editor is built before the old one is destroyed, so for a
        // moment both use the same registry.
        editor = std::make_unique<AddEditWidgetController>(std::move(inputs), services());
        settle();
        return *editor;
    }

    [[nodiscard]] bool hasWidgetController(const QString &tag)
    {
        return registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(tag);
    }

    tavrolo::testing::LogCapture log;
    runtime::ServiceRegistry registry;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<tavrolo::testing::FakeClipboard> clipboard =
        std::make_shared<tavrolo::testing::FakeClipboard>();
    std::unique_ptr<AddEditWidgetController> editor;
    std::vector<TavroloWidgetSpecV2> saved;
    int queries = 0;
};

} // namespace tavrolo::home_widget_add::testing
