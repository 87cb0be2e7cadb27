/*
 * Supplies controllers whose fetches tests can time by hand. Each fetch takes a ticket and a
 * number, waits on the manual clock for the next scripted delay, and publishes its number if no
 * newer fetch has started meanwhile. Tests fill `delays` before a fetch starts and then advance
 * the clock they share with the controller.
 */
#pragma once

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "runtime/clock.h"

#include <chrono>
#include <deque>
#include <memory>

namespace tavrolo::widget_controllers::testing {

/// A widget kind whose query answers the number of the fetch after a scripted wait on a
/// manual clock; it copies the title as its setting.
class ScriptedController : public AbstractTavroloWidgetController
{
public:
    ScriptedController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                       std::shared_ptr<runtime::ManualClock> clock,
                       std::shared_ptr<int> closes)
        : AbstractTavroloWidgetController(initialSpec)
        , m_clock(std::move(clock))
        , m_closes(std::move(closes))
    {
        // Virtual calls made in the base constructor cannot reach this override, so the title is
        // first copied here.
        applyDefinition(initialSpec);
    }

    runtime::Rx<bool> isLoading{false};
    runtime::Rx<QString> title;
    runtime::Rx<int> value{0};
    int queriesRun = 0;
    bool lastBypassCache = false;
    // Each fetch takes one delay from the front, so the order here is the order in which fetches
    // start. With none left the delay is zero.
    std::deque<std::chrono::milliseconds> delays;

    void onInit() override
    {
        AbstractTavroloWidgetController::onInit();
        scheduleFirstUpdate(FirstUpdate::Microtask);
    }

    void onClose() override
    {
        AbstractTavroloWidgetController::onClose();
        // The counter is shared with the test, which can still read it when the controller is
        // gone.
        ++*m_closes;
    }

protected:
    void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec) override
    {
        title.set(newSpec.title());
    }

    QCoro::Task<void> runFetch(FetchOptions options) override
    {
        // The ticket and the number are both taken before the wait, so the order of starting
        // decides which answer counts, not the order of ending.
        const FetchTicket ticket = beginFetch();
        isLoading.set(true);
        lastBypassCache = options.bypassCache;
        const int answer = ++queriesRun;
        // This copy lives in the coroutine and keeps the clock alive during the wait, even if the
        // controller and its own pointer are destroyed.
        const auto clock = m_clock;
        std::chrono::milliseconds delay{0};
        if (!delays.empty()) {
            delay = delays.front();
            delays.pop_front();
        }
        co_await clock->sleep(delay);
        // The ticket is asked before any member is touched. An outdated fetch leaves isLoading
        // alone too, because the newer one is still responsible for ending it.
        if (!ticket.isNewest())
            co_return;
        value.set(answer);
        isLoading.set(false);
    }

private:
    std::shared_ptr<runtime::ManualClock> m_clock;
    std::shared_ptr<int> m_closes;
};

// This class and the next add nothing but a type of their own, which lets tests put two different
// kinds under the same id.
class ValueController final : public ScriptedController
{
public:
    using ScriptedController::ScriptedController;
};

class ProgressController final : public ScriptedController
{
public:
    using ScriptedController::ScriptedController;
};

inline widget_spec::TavroloWidgetSpecV2 specWithTitle(const QString &id, const QString &title)
{
    return widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = id, .title = title});
}

} // namespace tavrolo::widget_controllers::testing
