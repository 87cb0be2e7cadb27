#pragma once

#include <QObject>
#include <QPointer>

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#endif

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace tavrolo::widget_controllers {

struct UpdateOptions
{
    /// False: only the definition and the kind's settings change; no query runs.
    bool refetch = true;
};

struct FetchOptions
{
    /// Runs the metric query afresh and replaces its cached result.
    bool bypassCache = false;
};

class AbstractTavroloWidgetController;

/// One started fetch of a controller. Only the newest fetch of a living controller may
/// publish: an older one that ends later would show stale data.
class FetchTicket
{
public:
    FetchTicket() = default;

    /// Safe after any co_await: false once the controller is gone, closed or fetching anew.
    [[nodiscard]] bool isNewest() const;

private:
    friend class AbstractTavroloWidgetController;

    FetchTicket(AbstractTavroloWidgetController *owner, std::uint64_t generation);

    QPointer<AbstractTavroloWidgetController> m_owner;
    std::uint64_t m_generation = 0;
};

/// The base of every controller of a dashboard widget that loads its own data. It owns the
/// widget's definition; each kind adds its observables (settings copied from the
/// definition, isLoading and the result) and its query.
///
/// A kind:
/// - overrides applyDefinition() to copy its settings from a new definition (runs
///   synchronously inside updateWidget, before the definition is stored);
/// - overrides runFetch(): take a ticket with beginFetch(), copy the query's inputs into
///   locals, await the query (metric_query_engine::tavroloMetricQuery), and touch `this`
///   again only when ticket.isNewest();
/// - overrides onInit() to call this class's onInit() and then scheduleFirstUpdate().
/// Controllers live in the service registry under this class and the widget's id (see
/// widget_controller_registry.h); views read them directly or through a WidgetStateNotifier.
class AbstractTavroloWidgetController : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    ~AbstractTavroloWidgetController() override;

    runtime::Rx<widget_spec::TavroloWidgetSpecV2> spec;

    /// Copies the kind's settings from newSpec and stores it; then, with refetch, awaits
    /// fetchData(). Without refetch it completes before returning. A kind that ignores some
    /// definitions overrides it and calls this one for those it takes.
    virtual QCoro::Task<void> updateWidget(widget_spec::TavroloWidgetSpecV2 newSpec,
                                           UpdateOptions options = {});

    /// Runs the kind's query and publishes its result; errors become the kind's error state.
    QCoro::Task<void> fetchData(FetchOptions options = {});

    void onClose() override;

protected:
    explicit AbstractTavroloWidgetController(widget_spec::TavroloWidgetSpecV2 initialSpec,
                                             QObject *parent = nullptr);

    /// How a kind's first update is scheduled at registration.
    enum class FirstUpdate {
        /// A queued call: runs at the next turn of the event loop.
        Microtask,
        /// After the next frame has been drawn.
        AfterNextFrame,
    };

    /// Schedules one updateWidget() with the then current definition (so the first fetch).
    void scheduleFirstUpdate(FirstUpdate when);

    virtual void applyDefinition(const widget_spec::TavroloWidgetSpecV2 &newSpec);

    virtual QCoro::Task<void> runFetch(FetchOptions options) = 0;

    /// Makes every earlier ticket stale.
    [[nodiscard]] FetchTicket beginFetch();

private:
    friend class FetchTicket;

    std::uint64_t m_fetchGeneration = 0;
};

} // namespace tavrolo::widget_controllers
