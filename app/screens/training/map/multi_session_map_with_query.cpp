/*
 * Shows a session-map card as a spinner, an error text or the map, following a controller looked
 * up by widget id. Changes in the controller's observables run sync(), which reads the current
 * values and picks the page. The map itself comes from an injected builder;
 * multiSessionMapBuilder() makes one that passes the controller's sessions and configuration to a
 * new map widget. If the sessions are already there at construction and a turn queue is
 * registered, the first sync() is put off to a later turn.
 */
#include "screens/training/map/multi_session_map_with_query.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "runtime/rx_changes.h"
#include "runtime/service_registry.h"
#include "runtime/turn_queue.h"
#include "screens/training/map/multi_session_map.h"
#include "screens/training/map/multi_session_map_controller.h"
#include "ui_kit/dashboard_cards/query_state_pages.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"

#include <QVBoxLayout>

namespace tavrolo::training_map {
namespace {

constexpr int spinnerMaxWidth = 200;

QWidget *centredSpinner()
{
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("session-map-loading"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 0, 16, 0);
    auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
    spinner->setMaximumWidth(spinnerMaxWidth);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    return holder;
}

} // namespace

MultiSessionMapWithQuery::MultiSessionMapWithQuery(const QString &widgetId,
                                                   OpenSession onOpen,
                                                   SessionMapCardBuilder builder,
                                                   runtime::ServiceRegistry &registry,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_controller(widget_controllers::getWidgetController<MultiSessionMapWithQueryController>(
          widgetId, registry))
    , m_onOpen(std::move(onOpen))
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("multi-session-map-with-query"));
    m_pages = std::make_unique<dashboard_cards::QueryStatePages>(this, centredSpinner());
    // The raw pointer is enough for connecting, since m_controller shares ownership for as long as
    // this widget lives.
    auto *controller = m_controller.get();
    // Connected before the first sync(), so a change that arrives while that call is still queued
    // is not missed.
    runtime::connectChanges({&controller->isLoading,
                             &controller->hasError,
                             &controller->errorMessage,
                             &controller->sessions,
                             &controller->mapConfiguration},
                            this,
                            &MultiSessionMapWithQuery::sync);
    // Made with its sessions at hand (a dashboard shown again), the map is built on a turn of
    // its own, as it is when its sessions come in: built inside the pass that builds the
    // dashboard's grid, the two held the window past a frame.
    const auto turns = registry.tryFind<runtime::TurnQueue>();
    // Only the building of a map is worth deferring. Without a queue, or when a spinner or an
    // error is due, the page is set at once.
    if (turns && controller->sessions() && !controller->isLoading() && !controller->hasError()) {
        // m_shown already starts as Spinner, so shown() agrees with the page until the queued call
        // runs.
        m_pages->showSpinner();
        // sync() reads the controller when it runs, so the page follows the state of that turn,
        // not the one tested above.
        m_firstSync = std::make_unique<runtime::QueuedCall>(turns, [this] { sync(); });
        m_firstSync->start();
        return;
    }
    sync();
}

MultiSessionMapWithQuery::~MultiSessionMapWithQuery() = default;

QWidget *MultiSessionMapWithQuery::content() const
{
    return m_pages->content();
}

void MultiSessionMapWithQuery::sync()
{
    // Loading is tested before the error, so a controller that loads again with its error still
    // set shows the spinner.
    if (m_controller->isLoading()) {
        m_shown = Shown::Spinner;
        m_pages->showSpinner();
        return;
    }
    if (m_controller->hasError()) {
        m_shown = Shown::Error;
        m_pages->showText(m_controller->errorMessage());
        return;
    }
    m_shown = Shown::Content;
    // Passes a lambda and not a finished widget, so when m_builder runs is left to the pages
    // object. The two revisions stand for the inputs that the content is made from.
    m_pages->showContent(
        {m_controller->sessions.revision(), m_controller->mapConfiguration.revision()},
        [this] { return m_builder(m_controller, m_onOpen); });
}

SessionMapCardBuilder multiSessionMapBuilder(std::function<maps::TileProvider *()> tiles,
                                             std::shared_ptr<runtime::TurnQueue> turns,
                                             bool darkTheme)
{
    // The tile function, queue and theme flag are fixed when the builder is made, while sessions
    // and configuration are read on each call. The captured shared pointer keeps the queue alive
    // as long as the builder.
    return [tiles = std::move(tiles), turns = std::move(turns), darkTheme](
               const std::shared_ptr<MultiSessionMapWithQueryController> &controller,
               const OpenSession &onOpen) -> QWidget * {
        MultiSessionMap::Options options{
            .sessions = controller->sessions(),
            .configuration = controller->mapConfiguration(),
            .darkTheme = darkTheme,
            .onSessionTap =
                [onOpen](const QString &sessionId) {
                    // An empty callback makes the tap do nothing; calling an empty std::function
                    // would throw.
                    if (onOpen)
                        onOpen(QVariantMap{{QStringLiteral("id"), sessionId}});
                },
            .turns = turns};
        // tiles() runs once per map built. An empty function gives the map a null tile source.
        return new MultiSessionMap(std::move(options), tiles ? tiles() : nullptr);
    };
}

} // namespace tavrolo::training_map
