#include "screens/training/details_view/session_details_openers.h"

#include "navigation/session_openers.h"
#include "screens/training/details_view/session_trim_opener.h"
#include "screens/training/details_view/training_session_details.h"
#include "screens/training/details_view/training_session_details_with_query.h"

namespace tavrolo::training_details_view {

void installSessionDetailsOpeners(runtime::ServiceRegistry &registry)
{
    navigation::registerTrainingSessionDetailsViews(
        registry,
        {.details = [&registry](const training::TrainingSession &session) -> QWidget * {
             return new TrainingSessionDetails(session, registry);
         },
         .detailsById = [&registry](const QString &sessionId) -> QWidget * {
             return new TrainingSessionDetailsWithQuery(
                 sessionId, registry, storedSessionReader(registry));
         }});
    // The trim view of every menu that clips a session (the Sessions page's rows among them);
    // an opener registered before, a test's, stays.
    registry.put<SessionTrimViewOpener>(std::make_shared<SessionTrimWindows>(registry));
}

} // namespace tavrolo::training_details_view
