/*
 * Shows the assistant's analysis of one session by turning the session into a request and giving
 * it to the panel factory found in the registry. The constructor looks the factory up, builds the
 * request with sessionAnalysisOptions() and puts the returned panel in a margin-free column.
 * isAvailable() makes the same lookup without building anything.
 */
#include "screens/training/details_view/session_ai_analysis_panel.h"

#include "features/training/model/training_session.h"
#include "features/training/model/training_units.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"

#include <QVBoxLayout>

#include <chrono>

namespace tavrolo::training_details_view {

QString sessionChatKey(const QString &sessionId)
{
    return QStringLiteral("session_analysis_") + sessionId;
}

// Builds the whole request from the session, and moves the close callback into it. Distance leaves
// here in metres and duration in whole minutes: 59 min 59 s is sent as 59.
agent::AnalysisPanelOptions sessionAnalysisOptions(const training::TrainingSession &session,
                                                   std::function<void()> onClose)
{
    agent_chat::TrainingSessionAttachment attachment{
        .sportType = session.type(),
        .startTime = session.startTime(),
        .sessionId = session.id(),
        .endTime = session.endTime(),
        // A session read for an athlete using miles carries miles.
        .distanceMeters = session.distanceUnits() == u"mi"
                              ? session.totalDistance() * training::metresPerMile
                              : session.totalDistance(),
        .durationMinutes =
            std::chrono::duration_cast<std::chrono::minutes>(session.duration()).count(),
        .integration = session.integration(),
        .tags = std::nullopt};
    // The chat key depends on the session's id alone, so opening the panel again for the same
    // session yields the same key. Prompt and hint are picked in the language in force at this
    // call.
    return {.chatKey = sessionChatKey(session.id()),
            .prompt = l10n::L10n::pick(
                u"Analyze this training session: how it went, how it compares to my recovery "
                u"state and to similar recent sessions.",
                u"Analysoi tämä harjoitus: miten se meni, miten se suhteutuu palautumistilaani "
                u"ja vastaaviin viimeaikaisiin harjoituksiin."),
            .skillName = QStringLiteral("session-analysis"),
            .attachments = {std::move(attachment)},
            .inputHint = l10n::L10n::pick(u"Ask a follow-up about this session...",
                                          u"Kysy jatkokysymys tästä harjoituksesta..."),
            .onClose = std::move(onClose),
            .panelKey = QStringLiteral("session_ai_analysis_panel"),
            .closeButtonKey = QStringLiteral("session_ai_analysis_close_button")};
}

SessionAiAnalysisPanel::SessionAiAnalysisPanel(const training::TrainingSession &session,
                                               std::function<void()> onClose,
                                               runtime::ServiceRegistry &registry,
                                               QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto factory = registry.tryFind<agent::AiAnalysisPanelFactory>();
    // The factory may be absent, or be registered with an empty create function; calling an empty
    // std::function would throw. In both cases the widget stays empty and onClose is dropped
    // uncalled.
    if (!factory || !factory->create) {
        return;
    }
    // A null result is tolerated and also leaves the column empty. The panel is made with this
    // widget as its parent.
    if (QWidget *panel =
            factory->create(sessionAnalysisOptions(session, std::move(onClose)), this)) {
        column->addWidget(panel);
    }
}

// Tests the same two conditions as the constructor, so a caller can find out beforehand whether a
// panel can be made. It can still be empty if create returns null.
bool SessionAiAnalysisPanel::isAvailable(runtime::ServiceRegistry &registry)
{
    const auto factory = registry.tryFind<agent::AiAnalysisPanelFactory>();
    return factory && factory->create;
}

} // namespace tavrolo::training_details_view
