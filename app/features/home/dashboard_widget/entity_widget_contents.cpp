/*
 * Supplies the content widgets for dashboard entries that show sessions, recent cards, templates
 * or text. A table at the end pairs each view with a factory function, and a caller runs the
 * factory with the inputs of one tile. The map and template factories first register a controller
 * under the tile's tagged id, then build a view that is given that same id. Recent cards instead
 * follow the home page's reload counter, and the remaining factories build their widget straight
 * from the spec.
 */
#include "features/home/dashboard_widget/entity_widget_contents.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/home/dashboard_widget/training_session_samples_widget_content.h"
#include "features/home/dashboard_widget/widget_content_bindings.h"
#include "features/home/home_page_controller.h"
#include "features/planning/template_widget/training_session_template_with_query.h"
#include "features/planning/template_widget/training_session_template_with_query_controller.h"
#include "features/training/details_view/training_card_with_future.h"
#include "features/training/map/multi_session_map_controller.h"
#include "features/training/map/multi_session_map_with_query.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"
#include "tavrolo_ui_library/content_widgets/markdown_widget_display.h"
#include "tavrolo_ui_library/dashboard_cards/tavrolo_error_state.h"
#include "tavrolo_ui_library/kit/layout_items.h"
#include "tavrolo_ui_library/kit/theme_service.h"
#include "tavrolo_ui_library/maps/network_tile_provider.h"

#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace tavrolo::home {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

namespace {

// Two specs are in play: the id of the bound one keys the controller and the view, while the plain
// one goes to the controller and to the click callback.
QWidget *sessionMap(const WidgetContentInputs &in)
{
    const TavroloWidgetSpecV2 bound = specUnderTag(in.spec, in.controllerTag);
    const TavroloWidgetSpecV2 spec = in.spec;
    // Registration comes before the view is built, as the view receives the id and not the
    // controller. The factory lambda refers to a local variable, so it must not be kept beyond
    // this call.
    widget_controllers::getOrCreateWidgetController<
        training_map::MultiSessionMapWithQueryController>(
        bound.id(),
        [&spec] {
            return std::make_shared<training_map::MultiSessionMapWithQueryController>(spec);
        },
        in.registry);
    const auto openSubDataPoint = in.callbacks.openSubDataPoint;
    // Read once, so the brightness given to the map builder is that of the moment of building.
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    return new training_map::MultiSessionMapWithQuery(
        bound.id(),
        [spec, openSubDataPoint](const QVariantMap &point) {
            if (openSubDataPoint) {
                openSubDataPoint(
                    spec,
                    nlohmann::ordered_json{
                        {"id", point.value(QStringLiteral("id")).toString().toStdString()}});
            }
        },
        training_map::multiSessionMapBuilder([] { return maps::openStreetMapTileProvider(); },
                                             dark),
        in.parent);
}

/// Rebuilds its card from scratch whenever the home page's reload counter moves, so every
/// dashboard reload loads the card afresh; a plain rebuild keeps it.
class RecentCard final : public QWidget
{
public:
    RecentCard(std::function<QWidget *()> build, HomePageController &home)
        : m_build(std::move(build))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        QPointer<HomePageController> controller(&home);
        connect(&home.reloadGeneration, &runtime::RxNotifier::changed, this, [this, controller] {
            // A notice that leaves the counter unchanged is ignored: with generation 3 on show,
            // another 3 keeps the card and a 4 replaces it. The guarded pointer covers a
            // controller that has already been destroyed.
            if (controller && controller->reloadGeneration.value() != m_generation) {
                rebuild(controller->reloadGeneration.value());
            }
        });
        rebuild(home.reloadGeneration.value());
    }

private:
    void rebuild(int generation)
    {
        // Recorded before the build, so a repeated notice for the same generation arriving
        // meanwhile does not start another one.
        m_generation = generation;
        // Out of the view at once; deleted later as the change may come from inside it.
        kit::discardWidget(m_card);
        m_card = m_build();
        // The builder may return null, as it does without a sleep card source. The layout then
        // stays empty until the counter next moves.
        if (m_card) {
            m_card->setProperty("generation", generation);
            layout()->addWidget(m_card);
        }
    }

    std::function<QWidget *()> m_build;
    QPointer<QWidget> m_card;
    int m_generation = 0;
};

QWidget *recent(const WidgetContentInputs &in)
{
    // A reference to the registry itself, because the card's builder runs again long after the
    // inputs are gone. The registry must therefore outlive the card.
    runtime::ServiceRegistry &registry = in.registry;
    if (in.spec.view() == WidgetView::RecentTraining) {
        return new RecentCard(
            [&registry] { return new training_details_view::TrainingCardWithFuture(registry); },
            in.homePageController);
    }
    return new RecentCard(
        [&registry]() -> QWidget * {
            // Looked up at each rebuild instead of once, so a source registered later is picked up
            // by the next reload.
            const auto source = registry.tryFind<RecentSleepCardSource>();
            return source ? source->buildRecentSleepCard() : nullptr;
        },
        in.homePageController);
}

QWidget *workoutTemplate(const WidgetContentInputs &in)
{
    namespace templates = planning_template_widget;
    const auto factory = in.registry.tryFind<templates::TemplateWidgetControllerFactory>();
    // Both a missing factory and one whose create function is empty end here, before anything is
    // registered.
    if (!factory || !factory->create) {
        // Nothing stores templates yet: the widget has nothing to show.
        return new dashboard_cards::TavroloErrorText(QStringLiteral("No template data available."));
    }
    const TavroloWidgetSpecV2 bound = specUnderTag(in.spec, in.controllerTag);
    const TavroloWidgetSpecV2 spec = in.spec;
    // The controller is created from the plain spec but filed under the tagged id, which is also
    // the id handed to the view below.
    widget_controllers::getOrCreateWidgetController<
        templates::TrainingSessionTemplateWithQueryController>(
        bound.id(), [&] { return factory->create(spec); }, in.registry);
    return new templates::TrainingSessionTemplateWithQuery(
        bound.id(), templates::dashboardTemplateCardBuilder(in.spec.id()), in.registry);
}

QWidget *markdown(const WidgetContentInputs &in)
{
    // Only web and mail links reach the launcher, and only on a click.
    return new content_widgets::MarkdownWidgetDisplay(
        content_widgets::widgetCardText(in.spec.content()),
        [](const QUrl &url) { platform::urlLauncher()->launch(url); });
}

QWidget *note(const WidgetContentInputs &in)
{
    return new content_widgets::NoteWidget(content_widgets::widgetCardText(in.spec.content()));
}

QWidget *sessionSamples(const WidgetContentInputs &in)
{
    return new TrainingSessionSamplesWidgetContent(in.spec, in.registry);
}

} // namespace

// Both recent views share one function, which tells them apart by the spec and treats anything but
// RecentTraining as sleep. A further view pointed at it would get the sleep card.
std::vector<std::pair<WidgetView, WidgetContentFactory>> entityWidgetContents()
{
    return {
        {WidgetView::SessionMap, &sessionMap},
        {WidgetView::RecentTraining, &recent},
        {WidgetView::RecentSleep, &recent},
        {WidgetView::TrainingSessionSamples, &sessionSamples},
        {WidgetView::TrainingSessionTemplate, &workoutTemplate},
        {WidgetView::Note, &note},
        {WidgetView::Markdown, &markdown},
    };
}

} // namespace tavrolo::home
