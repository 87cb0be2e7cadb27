/*
 * Opens training session pages through builder functions kept in the service registry, so this
 * code needs no page class. Each opener looks up its builder anew at every call, logs and returns
 * if it is empty, and otherwise passes the built widget to TavroloNavigator with a title. The two
 * builders are independent: one may be set without the other.
 */
#include "navigation/session_openers.h"

#include "common/display_words.h"
#include "features/training/model/training_session.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"

namespace tavrolo::navigation {

namespace {
/// The registered views, or none.
TrainingSessionDetailsViews registeredViews(runtime::ServiceRegistry &registry)
{
    // Returned by value, so a caller's builder stays usable even if the views are registered anew
    // meanwhile.
    const auto views = registry.tryFind<TrainingSessionDetailsViews>();
    return views ? *views : TrainingSessionDetailsViews{};
}

void logNotRegistered(const QString &sessionId)
{
    logging::getLogger().warning(
        QStringLiteral("Training session details are not available in this build: ") + sessionId);
}
} // namespace

void registerTrainingSessionDetailsViews(runtime::ServiceRegistry &registry,
                                         TrainingSessionDetailsViews views)
{
    // The pair is replaced whole: a function left empty in the new views does not fall back to the
    // earlier one.
    registry.remove<TrainingSessionDetailsViews>();
    registry.put(std::make_shared<TrainingSessionDetailsViews>(std::move(views)));
}

void openTrainingSessionDetails(runtime::ServiceRegistry &registry,
                                const training::TrainingSession &session)
{
    const auto details = registeredViews(registry).details;
    if (!details) {
        logNotRegistered(session.fields().id);
        return;
    }
    TavroloNavigator::to(details(session), common::displayWords(session.fields().type));
}

bool canOpenTrainingSessionDetailsById(runtime::ServiceRegistry &registry)
{
    return static_cast<bool>(registeredViews(registry).detailsById);
}

void openTrainingSessionDetailsById(runtime::ServiceRegistry &registry, const QString &sessionId)
{
    const auto detailsById = registeredViews(registry).detailsById;
    if (!detailsById) {
        logNotRegistered(sessionId);
        return;
    }
    // Just the id is at hand here, so the title is a fixed text instead of the session's type.
    TavroloNavigator::to(detailsById(sessionId),
                         l10n::L10n::pick(u"Training session", u"Treenisessio"));
}

} // namespace tavrolo::navigation
