/*
 * Copies five values from the home controller and turns their separate change signals into a
 * single changed(). The constructor takes the first values before it subscribes, so a layout can
 * read a complete state at once. Each handler updates its copy before emitting, and listeners
 * therefore read the new value.
 */
#include "features/home/home_dashboard_layout_notifier.h"

#include "features/home/home_page_controller.h"

namespace tavrolo::home {

HomeDashboardLayoutNotifier::HomeDashboardLayoutNotifier(HomePageController &controller,
                                                         QObject *parent)
    : QObject(parent)
    , m_isEditing(controller.isEditing.value())
    , m_isLoading(controller.isLoading.value())
    , m_dashboard(controller.selectedDashboard.value())
    , m_emptyLaneIndices(controller.emptyLaneIndices.value())
    , m_emptySectionIndices(controller.emptySectionIndices.value())
{
    // Keeps every connection so that dispose() can end them while this object still lives; using
    // this as context also ends them on its destruction.
    const auto watch = [this](runtime::RxNotifier &source, auto onChange) {
        m_subscriptions.push_back(
            connect(&source, &runtime::RxNotifier::changed, this, std::move(onChange)));
    };
    HomePageController *home = &controller;
    watch(controller.isEditing, [this, home] {
        // A notification that leaves the flag as it was is swallowed, sparing the layout a
        // rebuild.
        if (m_isEditing == home->isEditing.value())
            return;
        m_isEditing = home->isEditing.value();
        emit changed();
    });
    watch(controller.isLoading, [this, home] {
        if (m_isLoading == home->isLoading.value())
            return;
        m_isLoading = home->isLoading.value();
        emit changed();
    });
    // Passed on without comparing, unlike the two flags, so each notification of this value
    // reaches the layout.
    watch(controller.selectedDashboard, [this, home] {
        m_dashboard = home->selectedDashboard.value();
        emit changed();
    });
    watch(controller.emptyLaneIndices, [this, home] {
        m_emptyLaneIndices = home->emptyLaneIndices.value();
        emit changed();
    });
    watch(controller.emptySectionIndices, [this, home] {
        m_emptySectionIndices = home->emptySectionIndices.value();
        emit changed();
    });
}

HomeDashboardLayoutNotifier::~HomeDashboardLayoutNotifier()
{
    dispose();
}

void HomeDashboardLayoutNotifier::dispose()
{
    // Safe to repeat: a second call finds the list empty, as when the destructor follows an
    // explicit dispose.
    for (const auto &subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
}

} // namespace tavrolo::home
