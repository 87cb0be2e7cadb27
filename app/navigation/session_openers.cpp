#include "navigation/session_openers.h"

#include "common/display_words.h"
#include "features/training/model/training_session.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"

namespace tavrolo::navigation {

namespace {
TrainingSessionDetailsViews &installedViews()
{
    static TrainingSessionDetailsViews views;
    return views;
}

void logNotInstalled(const QString &sessionId)
{
    logging::getLogger().warning(
        QStringLiteral("Training session details are not available in this build: ") + sessionId);
}
} // namespace

void installTrainingSessionDetailsViews(TrainingSessionDetailsViews views)
{
    installedViews() = std::move(views);
}

void openTrainingSessionDetails(const training::TrainingSession &session)
{
    const auto &details = installedViews().details;
    if (!details) {
        logNotInstalled(session.fields().id);
        return;
    }
    TavroloNavigator::to(details(session), common::displayWords(session.fields().type));
}

bool canOpenTrainingSessionDetailsById()
{
    return static_cast<bool>(installedViews().detailsById);
}

void openTrainingSessionDetailsById(const QString &sessionId)
{
    const auto &detailsById = installedViews().detailsById;
    if (!detailsById) {
        logNotInstalled(sessionId);
        return;
    }
    TavroloNavigator::to(detailsById(sessionId),
                         l10n::L10n::pick(u"Training session", u"Treenisessio"));
}

} // namespace tavrolo::navigation
