/*
 * Runs the update and fetch cycle shared by the widget controllers. An update applies and stores a
 * definition, then fetches unless told not to. A counter numbers the fetches, and a ticket holds
 * the number it was given, so a fetch can tell after waiting whether its result is still wanted.
 */
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"

#include "runtime/tasks.h"

#include <QTimer>

namespace tavrolo::widget_controllers {

FetchTicket::FetchTicket(AbstractTavroloWidgetController *owner, std::uint64_t generation)
    : m_owner(owner)
    , m_generation(generation)
{}

bool FetchTicket::isNewest() const
{
    // The owner pointer turns null when the controller is deleted, so it is tested before the
    // counter is read. A default-made ticket has no owner and is never the newest.
    return m_owner && m_owner->m_fetchGeneration == m_generation;
}

AbstractTavroloWidgetController::AbstractTavroloWidgetController(
    widget_spec::TavroloWidgetSpecV2 initialSpec, QObject *parent)
    : QObject(parent)
    , spec(std::move(initialSpec))
{}

AbstractTavroloWidgetController::~AbstractTavroloWidgetController() = default;

QCoro::Task<void>
AbstractTavroloWidgetController::updateWidget(widget_spec::TavroloWidgetSpecV2 newSpec,
                                              UpdateOptions options)
{
    applyDefinition(newSpec);
    spec.set(std::move(newSpec));
    if (!options.refetch)
        co_return;
    co_await fetchData();
}

QCoro::Task<void> AbstractTavroloWidgetController::fetchData(FetchOptions options)
{
    return runFetch(options);
}

void AbstractTavroloWidgetController::onClose()
{
    // Fetches still running publish nothing into a closed controller.
    ++m_fetchGeneration;
}

void AbstractTavroloWidgetController::scheduleFirstUpdate(FirstUpdate when)
{
    // `this` is the context: a controller deleted before the call never runs it.
    const auto update = [this] {
        runtime::fireAndForget(updateWidget(spec.value()),
                               QStringLiteral("first update of widget ") + spec.value().id());
    };
    if (when == FirstUpdate::Microtask) {
        QMetaObject::invokeMethod(this, update, Qt::QueuedConnection);
        return;
    }
    QTimer::singleShot(0, this, update);
}

void AbstractTavroloWidgetController::applyDefinition(const widget_spec::TavroloWidgetSpecV2 &) {}

FetchTicket AbstractTavroloWidgetController::beginFetch()
{
    // If the counter stands at 4, this ticket gets 5 and a ticket holding 4 stops being the
    // newest.
    return FetchTicket(this, ++m_fetchGeneration);
}

} // namespace tavrolo::widget_controllers
