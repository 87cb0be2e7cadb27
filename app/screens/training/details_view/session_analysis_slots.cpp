/*
 * Fills the page's power-curve and analysis slots. SessionAnalysisSlots is registered as the
 * section factory; buildSection() returns a widget for a slot it can fill and null otherwise. The
 * analysis slot stacks climbs and a SessionRaceBlock, which stays live after it is built: each
 * change signalled by its watch runs rebuild(), and that swaps the shown predictions when the
 * detected-race offer flips.
 */
#include "screens/training/details_view/session_analysis_slots.h"

#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/training/race/race_results_repository.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/details_view/section_blocks.h"
#include "screens/training/details_view/session_climbs_section.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_power_curve_section.h"
#include "screens/training/details_view/session_race_predictions_section.h"
#include "screens/training/race/ui/detected_race_prefill.h"
#include "screens/training/race/ui/show_race_results_dialog.h"

#include <QFrame>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::training_details_view {

SessionRaceBlock::SessionRaceBlock(QString sessionId,
                                   std::vector<race::RacePrediction> predictions,
                                   std::optional<race::RaceDetectionResult> detection,
                                   std::unique_ptr<race::RaceResultsWatch> watch,
                                   Actions actions,
                                   QWidget *parent)
    : QWidget(parent)
    , m_sessionId(std::move(sessionId))
    , m_predictions(std::move(predictions))
    , m_detection(std::move(detection))
    , m_watch(std::move(watch))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("session-race-block"));
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
    // Without a watch nothing triggers a later rebuild, and the first one below settles what is
    // shown.
    if (m_watch) {
        connect(
            m_watch.get(), &race::RaceResultsWatch::resultsChanged, this, [this] { rebuild(); });
    }
    // Needs the layout made above, since rebuild() adds its widget through layout().
    rebuild();
}

// Defined here because the header only forward-declares RaceResultsWatch, and destroying the
// unique_ptr needs the complete type.
SessionRaceBlock::~SessionRaceBlock() = default;

bool SessionRaceBlock::offersDetectedRace() const
{
    if (!m_detection) {
        return false;
    }
    // An empty list until the first delivery.
    if (!m_watch || !m_watch->results()) {
        return true;
    }
    // One linked result is enough to end the offer: results linked to sessions a and b leave it
    // open for c, and a further one linked to c closes it.
    return std::ranges::none_of(*m_watch->results(), [this](const race::RaceResult &result) {
        return result.linkedSessionId == m_sessionId;
    });
}

void SessionRaceBlock::rebuild()
{
    const bool offers = offersDetectedRace();
    // The test of m_shown forces the first build, when m_shownOffer is still false and may equal
    // the new answer. Later calls stop here unless the offer changed.
    if (m_shown && offers == m_shownOffer) {
        return;
    }
    m_shownOffer = offers;
    if (m_shown) {
        // Deleted later: a delivery may come while its banner handles a click.
        m_shown->hide();
        // Deletion waits for the event loop, so without the hide() above the old section would
        // stay visible beside its replacement until then.
        m_shown->deleteLater();
    }
    // The members are not moved from, because a later rebuild needs them again.
    RacePredictionsInputs inputs{.predictions = m_predictions,
                                 .onViewResults = m_actions.viewResults};
    // An offer implies a detection, as offersDetectedRace() returns false without one, so
    // m_detection can be dereferenced here.
    if (offers) {
        inputs.detectedRace = m_detection->distance.labelText();
        inputs.onAddAsRace = m_actions.addDetectedRace;
    }
    m_shown = new SessionRacePredictionsSection(std::move(inputs), this);
    layout()->addWidget(m_shown);
}

// Keeps a reference, so the registry must outlive this object. Stores are looked up when a section
// is built, not here.
SessionAnalysisSlots::SessionAnalysisSlots(runtime::ServiceRegistry &registry)
    : m_registry(registry)
{}

QWidget *SessionAnalysisSlots::buildSection(SessionSection section,
                                            const training::TrainingSession &session,
                                            const std::shared_ptr<const SessionFigures> &figures,
                                            QWidget *parent)
{
    if (section == SessionSection::powerCurve && session.hasPowerSamples()) {
        // The load function holds the source through a shared_ptr, which keeps it alive for as
        // long as the section keeps the function.
        auto source = std::make_shared<SessionPowerCurveSource>(
            m_registry.tryFind<database::TavroloDatabase>(),
            m_registry.tryFind<settings::AbstractAthleteSettingsRepository>());
        return new SessionPowerCurveSection(
            session,
            [source](training::TrainingSession shown) {
                return SessionPowerCurveSource::load(source, std::move(shown));
            },
            parent);
    }
    // Figures that are still null give no analysis widget; the caller has to ask again once they
    // exist.
    if (section == SessionSection::analysis && figures && session.hasAnySamples()) {
        return buildAnalysis(session, *figures, parent);
    }
    return nullptr;
}

QWidget *SessionAnalysisSlots::buildAnalysis(const training::TrainingSession &session,
                                             const SessionFigures &figures,
                                             QWidget *parent) const
{
    const std::vector<climbs::DetectedClimb> &climbs = figures.climbs;
    const bool predicts = !figures.racePredictions.empty();
    if (climbs.empty() && !predicts) {
        return nullptr;
    }
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("session-analysis-slot"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (!climbs.empty()) {
        column->addWidget(new SessionClimbsSection(climbs, block));
    }
    if (predicts) {
        const auto repository = m_registry.tryFind<race::RaceResultsRepository>();
        // The callbacks can run after the block is gone; the QPointer then yields null instead of
        // a dangling pointer.
        QPointer<QWidget> context(block);
        // Copied out because the callbacks below outlive the references to the session and its
        // figures.
        const QString sessionId = session.id();
        const common::Microseconds duration = session.duration();
        const common::DateTime start = session.startTime();
        const std::optional<race::RaceDetectionResult> detection = figures.raceDetection;
        SessionRaceBlock::Actions actions{
            .viewResults =
                [context] {
                    runtime::fireAndForget(race::showRaceResultsDialog(context.data()),
                                           QStringLiteral("race results"));
                },
            .addDetectedRace =
                [context, detection, sessionId, duration, start] {
                    if (!detection) {
                        return;
                    }
                    // The current time is read when the action runs, not when the block is built.
                    runtime::fireAndForget(
                        race::showRaceResultsDialog(
                            context.data(),
                            race::detectedRacePrefill(
                                *detection, sessionId, duration, start, common::DateTime::now())),
                        QStringLiteral("race results"));
                },
        };
        column->addWidget(new SessionRaceBlock(sessionId,
                                               figures.racePredictions,
                                               detection,
                                               repository ? repository->watchAll() : nullptr,
                                               std::move(actions),
                                               block));
    }
    column->addWidget(sectionDivider(block));
    return block;
}

void registerSessionAnalysisSlots(runtime::ServiceRegistry &registry)
{
    // The old factory is removed before the new one is put in its place, so calling this twice
    // leaves the second one registered.
    registry.remove<SessionSectionFactory>();
    registry.put<SessionSectionFactory>(std::make_shared<SessionAnalysisSlots>(registry));
}

} // namespace tavrolo::training_details_view
