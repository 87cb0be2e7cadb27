/*
 * Builds the content widgets for the views listed in the table at the end, which pairs each view
 * with a factory function taking the same inputs. The map and template factories first make sure
 * that a controller is registered under the tagged id, then build a widget over that id and
 * registry. The recent cards follow the home page's reload counter instead. The map also starts an
 * asynchronous store check, whose result reaches the map already built through a weak pointer and
 * later ones through a shared flag.
 */
#include "screens/home/dashboard_widget/entity_widget_contents.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "data/database/tavrolo_database.h"
#include "features/home/home_page_controller.h"
#include "platform/url_launcher.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/turn_queue.h"
#include "screens/home/dashboard_widget/stored_sessions.h"
#include "screens/home/dashboard_widget/training_session_samples_widget_content.h"
#include "screens/home/dashboard_widget/widget_content_bindings.h"
#include "screens/planning/template_widget/training_session_template_with_query.h"
#include "screens/planning/template_widget/training_session_template_with_query_controller.h"
#include "screens/training/details_view/training_card_with_future.h"
#include "screens/training/map/multi_session_map_controller.h"
#include "screens/training/map/multi_session_map_with_query.h"
#include "ui_kit/content_widgets/markdown_widget_display.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/network_tile_provider.h"
#include "ui_kit/maps/session_map_widget.h"

#include <QPointer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace tavrolo::home {

using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

namespace {

// The maps under `root` say that no training session is stored yet, in place of "No position
// data available".
void sayNoSessionStored(QWidget *root)
{
    // The map builder's result is passed in unchecked, so a null root simply means there is
    // nothing to label.
    if (!root)
        return;
    const QString text = noTrainingSessionsStoredText();
    if (auto *map = qobject_cast<maps::SessionMapWidget *>(root))
        map->setNoDataText(text);
    // findChildren looks at descendants only, which is why the root itself is tested separately
    // above.
    for (auto *map : root->findChildren<maps::SessionMapWidget *>())
        map->setNoDataText(text);
}

// The arguments are taken by value because they must live in the coroutine frame while the store
// is read. The flag is shared with the card's content builder and is written even if the card has
// gone, which is harmless as this task co-owns it.
QCoro::Task<> sayWhetherSessionsAreStored(QPointer<QWidget> card,
                                          std::shared_ptr<database::TavroloDatabase> database,
                                          std::shared_ptr<bool> noneStored)
{
    *noneStored = co_await noTrainingSessionStored(std::move(database));
    // The card may have gone while the store was read.
    if (*noneStored && card)
        sayNoSessionStored(card);
}

QWidget *sessionMap(const WidgetContentInputs &in)
{
    // Only the id of the tagged spec is used, as the registry key. The controller and the tap
    // callback get the spec as it came in.
    const TavroloWidgetSpecV2 bound = specUnderTag(in.spec, in.controllerTag);
    const TavroloWidgetSpecV2 spec = in.spec;
    widget_controllers::getOrCreateWidgetController<
        training_map::MultiSessionMapWithQueryController>(
        bound.id(),
        [&spec] {
            // The spec is captured by reference here, so this factory must run within the call and
            // not be kept for later.
            return std::make_shared<training_map::MultiSessionMapWithQueryController>(spec);
        },
        in.registry);
    // Copied out of the inputs, since the tap handler that uses it runs long after this function
    // has returned.
    const auto openSubDataPoint = in.callbacks.openSubDataPoint;
    // Read once and fixed in the builder: content built later by this card keeps the same
    // brightness.
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    // Known once the store is read: no training session is stored at all. A map built after
    // that says so at once.
    auto noneStored = std::make_shared<bool>(false);
    auto build =
        training_map::multiSessionMapBuilder([] { return maps::openStreetMapTileProvider(); },
                                             in.registry.tryFind<runtime::TurnQueue>(),
                                             dark);
    auto *card = new training_map::MultiSessionMapWithQuery(
        bound.id(),
        [spec, openSubDataPoint](const QVariantMap &point) {
            // The point is cut down to its id as text: a point with id "s1" and other keys is
            // passed on as {"id": "s1"}. A missing id becomes an empty string.
            if (openSubDataPoint) {
                openSubDataPoint(
                    spec,
                    nlohmann::ordered_json{
                        {"id", point.value(QStringLiteral("id")).toString().toStdString()}});
            }
        },
        [build, noneStored](const auto &controller, const training_map::OpenSession &open) {
            QWidget *content = build(controller, open);
            // Covers content built after the check has ended. Content built before it sees false
            // here and is labelled by the check itself.
            if (*noneStored)
                sayNoSessionStored(content);
            return content;
        },
        in.registry,
        in.parent);
    // Started once the card exists, so that the weak pointer has something to refer to.
    runtime::fireAndForget(
        sayWhetherSessionsAreStored(
            QPointer<QWidget>(card), in.registry.tryFind<database::TavroloDatabase>(), noneStored),
        QStringLiteral("stored sessions check"));
    return card;
}

/// Rebuilds its card from scratch whenever the home page's reload counter moves, so every
/// dashboard reload loads the card afresh; a plain rebuild keeps it.
class RecentCard final : public QWidget
{
public:
    // The connection has this card as its context and so ends with it; the weak pointer covers the
    // home controller going first.
    RecentCard(std::function<QWidget *()> build, HomePageController &home)
        : m_build(std::move(build))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        QPointer<HomePageController> controller(&home);
        connect(&home.reloadGeneration, &runtime::RxNotifier::changed, this, [this, controller] {
            // A signal that repeats the known number is ignored: going from 3 to 4 rebuilds once,
            // and another signal at 4 does nothing.
            if (controller && controller->reloadGeneration.value() != m_generation) {
                rebuild(controller->reloadGeneration.value());
            }
        });
        rebuild(home.reloadGeneration.value());
    }

private:
    void rebuild(int generation)
    {
        // Stored before the new card is built, so a signal with the same number arriving during
        // the build does not start a second one.
        m_generation = generation;
        // Out of the view at once; deleted later as the change may come from inside it.
        kit::discardWidget(m_card);
        m_card = m_build();
        // The build function may return null, as it does for sleep without a source. The view then
        // stays empty until a later reload tries again.
        if (m_card) {
            m_card->setProperty("generation", generation);
            layout()->addWidget(m_card);
        }
    }

    std::function<QWidget *()> m_build;
    QPointer<QWidget> m_card;
    int m_generation = 0;
};

// Serves two views: recent training is told apart by the spec, and whatever else is routed here
// gets the sleep card. The registry is captured by reference and must outlive the card, which uses
// it again at each rebuild.
QWidget *recent(const WidgetContentInputs &in)
{
    runtime::ServiceRegistry &registry = in.registry;
    if (in.spec.view() == WidgetView::RecentTraining) {
        return new RecentCard(
            [&registry] { return new training_details_view::TrainingCardWithFuture(registry); },
            in.homePageController);
    }
    return new RecentCard(
        [&registry]() -> QWidget * {
            // Looked up at each build and not once, so a source registered later shows up with the
            // next reload.
            const auto source = registry.tryFind<RecentSleepCardSource>();
            return source ? source->buildRecentSleepCard() : nullptr;
        },
        in.homePageController);
}

QWidget *workoutTemplate(const WidgetContentInputs &in)
{
    namespace templates = planning_template_widget;
    const auto factory = in.registry.tryFind<templates::TemplateWidgetControllerFactory>();
    // Both the factory object and the function it holds have to be present, as the function is
    // called below.
    if (!factory || !factory->create) {
        // Nothing stores templates yet: the widget has nothing to show.
        return new dashboard_cards::TavroloErrorText(QStringLiteral("No template data available."));
    }
    const TavroloWidgetSpecV2 bound = specUnderTag(in.spec, in.controllerTag);
    const TavroloWidgetSpecV2 spec = in.spec;
    widget_controllers::getOrCreateWidgetController<
        templates::TrainingSessionTemplateWithQueryController>(
        bound.id(), [&] { return factory->create(spec); }, in.registry);
    // The query widget finds its controller under the tagged id, while the card builder gets the
    // widget's own id.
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
