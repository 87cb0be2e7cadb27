/*
 * Keeps the state and steps of saving a session as a route, or adding it to one, apart from the
 * widgets. Storage calls come in as functions, whose results and exceptions become a
 * SessionRouteOutcome. The coroutines are static and hold the form by shared pointer, so it
 * outlives a dialog closed meanwhile.
 */
#include "screens/routes/ui/session_route_forms.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/routes/ui/save_session_route.h"

namespace tavrolo::routes {

SaveAsRouteForm::SaveAsRouteForm(training::TrainingSession session, Saver saver)
    : m_session(std::move(session))
    , m_saver(std::move(saver))
{}

void SaveAsRouteForm::applyDefaultName()
{
    // A flag, not a test for an empty name: a name the user has cleared stays cleared.
    if (m_hasSetDefaultName)
        return;
    m_hasSetDefaultName = true;
    name = defaultRouteNameForSession(m_session);
}

QCoro::Task<std::optional<SessionRouteOutcome>>
SaveAsRouteForm::save(std::shared_ptr<SaveAsRouteForm> form)
{
    const QString name = form->name.trimmed();
    if (name.isEmpty() || form->m_isSaving)
        co_return std::nullopt;
    // Set before the first co_await, so the caller sees it as soon as the call returns a suspended
    // task.
    form->m_isSaving = true;
    QString error;
    try {
        auto result = co_await form->m_saver(name);
        if (!result)
            error = result.error().message;
    } catch (...) {
        error = runtime::errorMessage(std::current_exception());
    }
    if (!error.isEmpty()) {
        form->m_isSaving = false;
        co_return SessionRouteOutcome{false, QStringLiteral("Could not save route: ") + error};
    }
    // The saving flag stays set after a success, so pressing Enter again cannot store the route
    // twice.
    co_return SessionRouteOutcome{
        true, QStringLiteral("Route saved: \"%1\" saved to My Routes").arg(name)};
}

AddToRouteForm::AddToRouteForm(training::TrainingSession session, Loader loader, Adder adder)
    : m_session(std::move(session))
    , m_loader(std::move(loader))
    , m_adder(std::move(adder))
{}

QCoro::Task<void> AddToRouteForm::load(std::shared_ptr<AddToRouteForm> form)
{
    try {
        form->m_routes = co_await form->m_loader();
    } catch (...) {
        form->m_loadError = QStringLiteral("Error loading routes: ")
                            + runtime::errorMessage(std::current_exception());
    }
    form->m_loading = false;
}

// The order matters: a failed read also leaves the list empty and would otherwise pass for having
// no routes.
AddToRouteForm::RoutesState AddToRouteForm::routesState() const
{
    if (m_loading)
        return RoutesState::Loading;
    if (!m_loadError.isEmpty())
        return RoutesState::Failed;
    return m_routes.empty() ? RoutesState::Empty : RoutesState::Listed;
}

// An id that is not in the list leaves the earlier pick in place.
void AddToRouteForm::select(const QString &routeId)
{
    for (const database::SavedRoute &route : m_routes) {
        if (route.id == routeId)
            m_selected = route;
    }
}

QCoro::Task<std::optional<SessionRouteOutcome>>
AddToRouteForm::add(std::shared_ptr<AddToRouteForm> form)
{
    if (!form->canAdd())
        co_return std::nullopt;
    form->m_isSaving = true;
    // Copied because select() may change the pick during the await; the message must name the
    // route that was added.
    const database::SavedRoute route = *form->m_selected;
    QString error;
    try {
        co_await form->m_adder(route);
    } catch (...) {
        error = runtime::errorMessage(std::current_exception());
        logging::getLogger().error(QStringLiteral("Error adding session to route"), error);
    }
    if (!error.isEmpty()) {
        form->m_isSaving = false;
        co_return SessionRouteOutcome{false,
                                      QStringLiteral("Could not add session to route: ") + error};
    }
    co_return SessionRouteOutcome{true,
                                  QStringLiteral("Session added: \"%1\" session added to %2")
                                      .arg(form->m_session.type(), route.name)};
}

QString noSavedRoutesText()
{
    return QStringLiteral("No routes found. Create one first using \"Save as Route\".");
}

} // namespace tavrolo::routes
