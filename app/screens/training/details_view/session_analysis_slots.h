#pragma once

#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/session_race_predictions_section.h"
#include "screens/training/details_view/session_section_factory.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::race {
class RaceResultsWatch;
}

namespace tavrolo::training_details_view {

/// The race block of the analysis slot: the predictions of a running session, with the
/// detected-race offer while no stored race result links to the session. It follows the live
/// list of race results, so a result stored for the session takes the offer away at once.
class SessionRaceBlock final : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> viewResults;
        /// Opens the form prefilled with the detected race.
        std::function<void()> addDetectedRace;
    };

    /// The predictions and the detection of the session with the id, computed beforehand.
    /// `watch` may be null (no race store): the offer then shows as long as the detection holds.
    SessionRaceBlock(QString sessionId,
                     std::vector<race::RacePrediction> predictions,
                     std::optional<race::RaceDetectionResult> detection,
                     std::unique_ptr<race::RaceResultsWatch> watch,
                     Actions actions,
                     QWidget *parent = nullptr);
    ~SessionRaceBlock() override;

    /// Whether the detected-race banner is offered now.
    [[nodiscard]] bool offersDetectedRace() const;

private:
    /// Builds the predictions again when the offer comes or goes; a delivery that leaves it as
    /// it was changes nothing shown.
    void rebuild();

    QString m_sessionId;
    std::vector<race::RacePrediction> m_predictions;
    std::optional<race::RaceDetectionResult> m_detection;
    std::unique_ptr<race::RaceResultsWatch> m_watch;
    Actions m_actions;
    QWidget *m_shown = nullptr;
    bool m_shownOffer = false;
};

/// The page's power-curve slot (sessions with power samples) and analysis slot (climbs and the
/// race block, for sessions with samples, from the session's figures), read from the
/// registry's stores.
class SessionAnalysisSlots final : public SessionSectionFactory
{
public:
    explicit SessionAnalysisSlots(runtime::ServiceRegistry &registry);

    QWidget *buildSection(SessionSection section,
                          const training::TrainingSession &session,
                          const std::shared_ptr<const SessionFigures> &figures,
                          QWidget *parent) override;

private:
    [[nodiscard]] QWidget *buildAnalysis(const training::TrainingSession &session,
                                         const SessionFigures &figures,
                                         QWidget *parent) const;

    runtime::ServiceRegistry &m_registry;
};

/// Registers the slots as the page's section factory, replacing one registered before.
void registerSessionAnalysisSlots(runtime::ServiceRegistry &registry);

} // namespace tavrolo::training_details_view
