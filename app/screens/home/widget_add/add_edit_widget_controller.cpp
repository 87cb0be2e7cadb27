/*
 * Keeps one widget definition in step with its live preview while the editor is open, and hands
 * the result to the caller. Edits come in through onWidgetChanged(), while a new type or an
 * imported map goes through transitionToWidget(), which may swap the preview's controllers. The
 * definition carries the preview's tag as its id throughout; widgetForCaller() turns it back into
 * the widget's own id. handleSave() delivers the widget, and close() stops the timers and cleans
 * up, after which the changing calls do nothing.
 */
#include "screens/home/widget_add/add_edit_widget_controller.h"

#include "common/uuid.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "features/agent/generated_widget_repairs.h"
#include "logging/log_manager.h"
#include "platform/clipboard.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/home/widget_add/preview_tag.h"
#include "screens/home/widget_add/widget_editor_extensions.h"
#include "screens/home/widget_add/widget_editor_rules.h"
#include "screens/home/widget_add/widget_type_catalog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace tavrolo::home_widget_add {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

namespace {

runtime::ServiceRegistry &registryOf(const AddEditWidgetServices &services)
{
    return services.registry ? *services.registry : runtime::ServiceRegistry::instance();
}

// A new widget takes newId as it is, while an edited one gets a preview id derived from its own,
// so the preview's controllers are registered under a different tag. A lane or section given by
// the caller wins over the one in the layout.
TavroloWidgetSpecV2 startingWidget(const AddEditWidgetInputs &inputs, const QString &newId)
{
    if (!inputs.initialWidget)
        return newWidgetSpec(newId, inputs.laneIndex, inputs.sectionIndex);
    const TavroloWidgetSpecV2 &initial = *inputs.initialWidget;
    return initial.copyWith({.id = previewControllerTag(initial.id())})
        .copyWithLayout([&](widget_spec::WidgetLayout &layout) {
            layout.x = inputs.laneIndex.value_or(layout.x);
            layout.y = inputs.sectionIndex.value_or(layout.y);
            if (hidesHeaderByDefault(initial))
                layout.hideHeader = true;
        });
}

// Replaces all four sizes and the header setting with the view's defaults; the position in the
// layout stays.
TavroloWidgetSpecV2 resizedForView(const TavroloWidgetSpecV2 &spec)
{
    const widget_spec::TavroloWidgetDimensions size =
        widget_spec::defaultWidgetDimensions(spec.view());
    return spec.copyWithLayout([&](widget_spec::WidgetLayout &layout) {
        layout.width = size.width;
        layout.height = size.height;
        layout.smallScreenWidth = size.smallScreenWidth;
        layout.smallScreenHeight = size.smallScreenHeight;
        layout.hideHeader = hidesHeaderByDefault(spec);
    });
}

void logChartSave(const TavroloWidgetSpecV2 &spec)
{
    const auto *chart = spec.presentation().as<widget_spec::ChartPresentation>();
    const auto *query = spec.data().as<widget_spec::MetricsQueryData>();
    if (!chart || !query)
        return;
    logging::getLogger().debug(QStringLiteral("Dialog save: chart widget %1 has %2 series and %3 "
                                              "metrics")
                                   .arg(spec.id())
                                   .arg(chart->series.size())
                                   .arg(query->metrics.size()));
}

} // namespace

// The members are initialised in declaration order, and the later ones read the earlier:
// m_controllers needs m_services, and m_isAdding needs m_inputs. They must read the members, since
// the parameters have been moved from by then.
AddEditWidgetController::AddEditWidgetController(AddEditWidgetInputs inputs,
                                                 AddEditWidgetServices services,
                                                 QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
    , m_services(std::move(services))
    , m_controllers(registryOf(m_services), m_services.controllerFactory)
    , m_isAdding(!m_inputs.initialWidget)
{
    if (!m_services.clock)
        m_services.clock = runtime::Clock::shared();
    const QString newId =
        m_isAdding ? (m_services.newId ? m_services.newId() : common::generateUuidV4()) : QString();
    TavroloWidgetSpecV2 start = startingWidget(m_inputs, newId);
    // Kept apart from currentWidget because handleSave() puts the widget's own id back into the
    // definition, while close() still has to find the controllers under the preview's tag.
    m_tag = start.id();
    selectedView.set(start.view());
    // The page form's creation wizard names a new widget itself; without it the name shown in
    // the editor is the one saved.
    const auto extensions = registry().tryFind<WidgetEditorExtensions>();
    const bool wizardNames =
        m_isAdding && !m_inputs.isDialog && extensions && extensions->creationWizard;
    title.set(wizardNames ? QString() : start.title());
    currentWidget.set(start);
    m_controllers.registerFor(start);
    m_controllers.sync(start);
}

AddEditWidgetController::~AddEditWidgetController()
{
    close();
}

runtime::ServiceRegistry &AddEditWidgetController::registry() const
{
    return m_controllers.registry();
}

// The preview's controller gets the new definition at once but without fetching; the fetch waits
// for the timer. currentWidget is set even if there is no controller to update.
void AddEditWidgetController::onWidgetChanged(const TavroloWidgetSpecV2 &spec)
{
    if (m_closed)
        return;
    currentWidget.set(spec);
    if (title() != spec.title())
        title.set(spec.title());
    const auto controller = m_controllers.widgetController(spec.id());
    if (!controller)
        return;
    runtime::fireAndForget(controller->updateWidget(spec, {.refetch = false}),
                           QStringLiteral("Widget preview update"));
    // Each change drops the waiting fetch and starts a new delay. Changes at 0, 100 and 150 ms
    // lead to one fetch, at 350 ms.
    cancelRefetch();
    const QPointer<AddEditWidgetController> self(this);
    // Held weakly, so a waiting timer does not keep a controller alive that was removed in the
    // meantime.
    const std::weak_ptr<widget_controllers::AbstractTavroloWidgetController> target = controller;
    m_refetchTimer =
        m_services.clock->startTimer(std::chrono::milliseconds(refetchDelayMs), [self, target] {
            if (!self || self->m_closed)
                return;
            // The timer has fired, so its number is forgotten before a later cancelRefetch() could
            // try to cancel it.
            self->m_refetchTimer.reset();
            if (const auto living = target.lock())
                runtime::fireAndForget(living->fetchData(), QStringLiteral("Widget preview fetch"));
        });
}

void AddEditWidgetController::handleTypeChanged(WidgetView view)
{
    transitionToWidget(specOfView(currentWidget(), view, title()));
}

void AddEditWidgetController::transitionToWidget(TavroloWidgetSpecV2 spec)
{
    if (m_closed)
        return;
    const TavroloWidgetSpecV2 previous = currentWidget();
    // Whatever id the new definition brings is dropped: the controllers and m_tag depend on the
    // editor's id staying the same.
    spec = spec.copyWith({.id = previous.id()});
    if (spec.view() == previous.view()) {
        if (const auto controller = m_controllers.widgetController(spec.id()))
            runtime::fireAndForget(controller->updateWidget(spec),
                                   QStringLiteral("Widget preview transition"));
    } else {
        // The old and the new controllers share one id, so the old graph buttons go before
        // anything is registered for the new view.
        if (isGraphView(previous.view()))
            m_controllers.removeGraphButtons(spec.id());
        spec = resizedForView(spec);
        m_controllers.registerFor(spec);
        m_controllers.sync(spec);
    }
    // The definition is set before the view, because the dialog rebuilds its editors on a change
    // of selectedView and reads currentWidget while doing so.
    currentWidget.set(spec);
    selectedView.set(spec.view());
    title.set(spec.title());
}

TavroloWidgetSpecV2 AddEditWidgetController::widgetForCaller() const
{
    const TavroloWidgetSpecV2 &current = currentWidget();
    // Only the prefix the editor put in front of an edited widget's id goes.
    return m_isAdding ? current : current.copyWith({.id = withoutPreviewPrefix(current.id())});
}

// The title comes from the title holder rather than the definition, so a name set only there is
// saved as well.
void AddEditWidgetController::handleSave()
{
    if (m_closed)
        return;
    const QString previousId = currentWidget().id();
    TavroloWidgetSpecV2 saved =
        agent::ensureMandatoryDateColumn(widgetForCaller().copyWith({.title = title()}));
    currentWidget.set(saved);
    logChartSave(saved);
    // Removed under the id from before the save. For an edited widget that is the preview's id,
    // which the definition no longer carries at this point.
    m_controllers.removeWidgetController(previousId);
    // Set before onSave, since the caller may close the editor from inside it and close() reads
    // this flag.
    m_saved = true;
    if (m_inputs.onSave)
        m_inputs.onSave(std::move(saved));
}

QString AddEditWidgetController::copyCurrentWidgetJson()
{
    const QString json = QString::fromStdString(widgetForCaller().toMap().dump(2));
    const auto clipboard = m_services.clipboard ? m_services.clipboard : platform::clipboard();
    clipboard->setText(json);
    return json;
}

std::optional<QString> AddEditWidgetController::importWidgetMap(const nlohmann::ordered_json &map)
{
    auto read = TavroloWidgetSpecV2::fromMap(map);
    if (!read) {
        const QString message = read.error().toString();
        logging::getLogger().error(QStringLiteral("Failed to import widget JSON: ") + message);
        return message;
    }
    // The map is repaired before it is shown: time ranges first, then the id and the place in the
    // dashboard, and the mandatory date column last.
    TavroloWidgetSpecV2 imported = agent::normalizeGeneratedWidgetTimeRanges(
        *read, QStringLiteral("add_widget_dialog_json_import"));
    imported =
        imported.copyWith({.id = currentWidget().id()})
            .copyWithLayout([&](widget_spec::WidgetLayout &layout) {
                layout.x = m_inputs.laneIndex.value_or(layout.x);
                layout.y = m_inputs.sectionIndex.value_or(layout.y);
                if (imported.view() == WidgetView::Note || imported.view() == WidgetView::Markdown)
                    layout.hideHeader = true;
            });
    // Sizes from the map last only if the view stays the same; with another view,
    // transitionToWidget() puts that view's default sizes in their place.
    transitionToWidget(agent::ensureMandatoryDateColumn(imported));
    triggerHighlight();
    return std::nullopt;
}

void AddEditWidgetController::triggerHighlight()
{
    if (m_closed)
        return;
    showHighlight.set(true);
    emit highlightRestarted();
    const QPointer<AddEditWidgetController> self(this);
    m_highlightTimers.push_back(
        m_services.clock->startTimer(std::chrono::milliseconds(highlightMs), [self] {
            if (self && !self->m_closed)
                self->showHighlight.set(false);
        }));
}

void AddEditWidgetController::cancel()
{
    if (m_inputs.onCancel)
        m_inputs.onCancel();
}

// Runs at most once, though both the dialog's destructor and this class's own call it.
void AddEditWidgetController::close()
{
    if (m_closed)
        return;
    m_closed = true;
    cancelRefetch();
    for (const int timer : m_highlightTimers)
        m_services.clock->cancelTimer(timer);
    m_highlightTimers.clear();
    // A saved new widget keeps its id on the dashboard, where its tile now owns the
    // controllers under it.
    if (m_isAdding && m_saved)
        return;
    // The removal below runs when this object may be gone, so it works on copies and on the
    // registry, which must outlive the editor.
    const QString tag = m_tag;
    const bool graph = isGraphView(currentWidget().view());
    auto &registry = m_controllers.registry();
    // The views being torn down in this event may still look their controller up.
    QTimer::singleShot(0, QCoreApplication::instance(), [&registry, tag, graph] {
        // A short-lived helper on the same registry stands in for m_controllers; it needs no
        // factory because it only removes.
        PreviewControllers controllers(registry, {});
        controllers.removeWidgetController(tag);
        if (graph)
            controllers.removeGraphButtons(tag);
    });
}

void AddEditWidgetController::cancelRefetch()
{
    if (m_refetchTimer)
        m_services.clock->cancelTimer(*m_refetchTimer);
    m_refetchTimer.reset();
}

} // namespace tavrolo::home_widget_add
