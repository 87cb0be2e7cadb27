#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>

#include <functional>

class QWidget;

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::navigation {

/// The views the session openers show: a service of the registry, registered by the session
/// details page.
struct TrainingSessionDetailsViews
{
    std::function<QWidget *(const training::TrainingSession &session)> details;
    std::function<QWidget *(const QString &sessionId)> detailsById;
};

/// Registers the views in place of those registered before.
void registerTrainingSessionDetailsViews(runtime::ServiceRegistry &registry,
                                         TrainingSessionDetailsViews views);

/// Opens a session's details through TavroloNavigator, titled with its type. Without a
/// registered view it logs that and opens nothing.
void openTrainingSessionDetails(runtime::ServiceRegistry &registry,
                                const training::TrainingSession &session);

/// Whether the page that loads a session by its id is registered: a control that opens it is
/// offered only then.
[[nodiscard]] bool canOpenTrainingSessionDetailsById(runtime::ServiceRegistry &registry);

/// Opens the page that loads the session by its id, titled "Training session". Without a
/// registered view it logs that and opens nothing.
void openTrainingSessionDetailsById(runtime::ServiceRegistry &registry, const QString &sessionId);

} // namespace tavrolo::navigation
