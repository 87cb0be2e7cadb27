/*
 * Tests an adapter that mirrors chosen fields of a registered controller and signals its own
 * changes. The adapter finds its controller by the id of the spec, copies the fields on
 * construction and follows them until it is disposed. Updates to the adapter's spec stay with the
 * adapter and do not flow back to the controller.
 */
#include "common_components/widget_controllers/widget_state_notifier.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "scripted_widget_controllers.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_controllers {
namespace {

using testing::specWithTitle;
using testing::ValueController;

// An adapter as the views declare them: the controller and a list of mirrored fields.
class ValueStateNotifier final : public WidgetStateNotifier
{
public:
    ValueStateNotifier(widget_spec::TavroloWidgetSpecV2 spec, runtime::ServiceRegistry &registry)
        : WidgetStateNotifier(spec)
        , m_controller(getWidgetController<ValueController>(spec.id(), registry))
    {
        mirror(isLoading, m_controller->isLoading);
        mirror(value, m_controller->value);
    }

    MirroredField<bool> isLoading;
    MirroredField<int> value;

private:
    std::shared_ptr<ValueController> m_controller;
};

class WidgetStateNotifierTest : public ::testing::Test
{
protected:
    // The order matters: the value is set before the adapter copies it, the controller is
    // registered before the adapter looks it up, and the counter is connected last, so that the
    // setup itself is not counted.
    WidgetStateNotifierTest()
    {
        controller->value.set(7);
        registry.put<AbstractTavroloWidgetController>(controller, QStringLiteral("w1"));
        adapter = std::make_unique<ValueStateNotifier>(controller->spec.value(), registry);
        QObject::connect(adapter.get(), &WidgetStateNotifier::changed, [this] { ++notifications; });
    }

    runtime::ServiceRegistry registry;
    std::shared_ptr<ValueController> controller = std::make_shared<ValueController>(
        specWithTitle(QStringLiteral("w1"), QStringLiteral("Pace")),
        std::make_shared<runtime::ManualClock>(),
        std::make_shared<int>(0));
    // Declared after the registry and the controller, so it is destroyed before them.
    std::unique_ptr<ValueStateNotifier> adapter;

    ValueStateNotifier &notifier() { return *adapter; }

    int notifications = 0;
};

TEST_F(WidgetStateNotifierTest, MirrorsTheControllerAndNotifiesOnlyOnRealChanges)
{
    EXPECT_EQ(notifier().value(), 7);
    // A refresh leaves the value at 7, and the adapter must not pass that on as a change.
    controller->value.refresh();
    EXPECT_EQ(notifications, 0);
    controller->value.set(8);
    EXPECT_EQ(notifier().value(), 8);
    EXPECT_EQ(notifications, 1);

    // Handing over the spec it already has is silent; a different title counts as one change.
    notifier().updateWidget(controller->spec.value());
    EXPECT_EQ(notifications, 1);
    notifier().updateWidget(specWithTitle(QStringLiteral("w1"), QStringLiteral("HR")));
    EXPECT_EQ(notifications, 2);
    // The adapter now has the title HR, while the controller keeps its own spec.
    EXPECT_EQ(controller->spec.value().title(), QStringLiteral("Pace"));
}

TEST_F(WidgetStateNotifierTest, AfterDisposeNothingReachesIt)
{
    notifier().dispose();
    controller->value.set(9);
    controller->isLoading.set(true);
    notifier().updateWidget(specWithTitle(QStringLiteral("w1"), QStringLiteral("HR")));
    EXPECT_EQ(notifications, 0);
    // The controller has moved on to 9, but the mirrored field keeps the last value it had before
    // disposal.
    EXPECT_EQ(notifier().value(), 7);
}

TEST(WidgetStateNotifierLookup, FailsWithoutARegisteredController)
{
    runtime::ServiceRegistry registry;
    // The registry is empty, so the constructor throws during the lookup.
    EXPECT_THROW(ValueStateNotifier(specWithTitle(QStringLiteral("w9"), QString()), registry),
                 runtime::ServiceNotFound);
}

} // namespace
} // namespace tavrolo::widget_controllers
