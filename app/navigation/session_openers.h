#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::navigation {

/// The views the session openers show; installed by the session details page.
struct TrainingSessionDetailsViews
{
    std::function<QWidget *(const training::TrainingSession &session)> details;
    std::function<QWidget *(const QString &sessionId)> detailsById;
};

/// Replaces the installed views; empty functions uninstall them.
void installTrainingSessionDetailsViews(TrainingSessionDetailsViews views);

/// Opens a session's details through TavroloNavigator, titled with its type. Without an
/// installed view it logs that and opens nothing.
void openTrainingSessionDetails(const training::TrainingSession &session);

/// Whether the page that loads a session by its id is installed: a control that opens it is
/// offered only then.
[[nodiscard]] bool canOpenTrainingSessionDetailsById();

/// Opens the page that loads the session by its id, titled "Training session". Without an
/// installed view it logs that and opens nothing.
void openTrainingSessionDetailsById(const QString &sessionId);

} // namespace tavrolo::navigation
