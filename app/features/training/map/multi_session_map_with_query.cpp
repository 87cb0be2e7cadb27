/*
 * Shows the state of a query as one of three pages in a stacked layout: a spinner, an error text
 * or the built map. The controller is looked up by widget id, and a change of any observed value
 * runs sync, which picks the page from the controller's current state. The content page is built
 * again only when the sessions or the configuration have a new revision. multiSessionMapBuilder
 * supplies a builder that makes this page from the controller's values.
 */
#include "features/training/map/multi_session_map_with_query.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/training/map/multi_session_map.h"
#include "features/training/map/multi_session_map_controller.h"
#include "tavrolo_ui_library/dashboard_cards/tavrolo_error_state.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_spinner.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrolo::training_map {
namespace {

constexpr int spinnerMaxWidth = 200;

// The holder is made without a parent; adding it to the page layout gives it one.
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
                                                   QWidget *parent)
    : QWidget(parent)
    , m_controller(
          widget_controllers::getWidgetController<MultiSessionMapWithQueryController>(widgetId))
    , m_onOpen(std::move(onOpen))
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("multi-session-map-with-query"));
    m_pages = new QStackedLayout(this);
    m_spinner = centredSpinner();
    m_pages->addWidget(m_spinner);
    auto *controller = m_controller.get();
    for (runtime::RxNotifier *observable :
         std::initializer_list<runtime::RxNotifier *>{&controller->isLoading,
                                                      &controller->hasError,
                                                      &controller->errorMessage,
                                                      &controller->sessions,
                                                      &controller->mapConfiguration}) {
        connect(observable, &runtime::RxNotifier::changed, this, &MultiSessionMapWithQuery::sync);
    }
    // The signals report changes only, so the first page is chosen here from the state the
    // controller already has.
    sync();
}

// Loading is tested before the error and the error before the content, so a reload shows the
// spinner even while hasError is still set.
void MultiSessionMapWithQuery::sync()
{
    if (m_controller->isLoading()) {
        m_shown = Shown::Spinner;
        m_pages->setCurrentWidget(m_spinner);
        return;
    }
    if (m_controller->hasError()) {
        m_shown = Shown::Error;
        // The message goes in through the constructor, so each pass through here makes a new
        // widget. Deleting the old one also takes it out of the layout.
        delete m_error;
        m_error = new dashboard_cards::TavroloErrorText(m_controller->errorMessage());
        m_pages->addWidget(m_error);
        m_pages->setCurrentWidget(m_error);
        return;
    }
    m_shown = Shown::Content;
    const quint64 sessions = m_controller->sessions.revision();
    const quint64 configuration = m_controller->mapConfiguration.revision();
    // Revisions stand in for comparing the values. If loading goes on and off while both stay the
    // same, say at 4 and 2, the page built before is shown again as it was.
    if (!m_content || sessions != m_builtSessions || configuration != m_builtConfiguration) {
        delete m_content;
        m_content = m_builder(m_controller, m_onOpen);
        m_builtSessions = sessions;
        m_builtConfiguration = configuration;
        m_pages->addWidget(m_content);
    }
    m_pages->setCurrentWidget(m_content);
}

SessionMapCardBuilder multiSessionMapBuilder(std::function<maps::TileProvider *()> tiles,
                                             bool darkTheme)
{
    return [tiles = std::move(tiles),
            darkTheme](const std::shared_ptr<MultiSessionMapWithQueryController> &controller,
                       const OpenSession &onOpen) -> QWidget * {
        MultiSessionMap::Options options{
            .sessions = controller->sessions(),
            .configuration = controller->mapConfiguration(),
            .darkTheme = darkTheme,
            .onSessionTap = [onOpen](const QString &sessionId) {
                if (onOpen)
                    onOpen(QVariantMap{{QStringLiteral("id"), sessionId}});
            }};
        // The map has no parent yet and gets one when sync adds it to the pages. The tile function
        // is called for each map built, since a map takes its provider.
        return new MultiSessionMap(std::move(options), tiles ? tiles() : nullptr);
    };
}

} // namespace tavrolo::training_map
