#pragma once

#include "features/planning/planning_repositories.h"
#include "features/training/model/training_session.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/session_details_source.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::training_details_view {

/// The optimal heart-rate zone of a sport; the default reads the relational store.
using OptimalZoneLookup =
    std::function<QCoro::Task<std::optional<optimal_zone::OptimalZoneResult>>(QString sport)>;

/// The observable state of one session details page: the shown session, the hovered time, one
/// colour per lap, the athlete settings with their loading state, the planned template shown
/// and the optimal efficiency zone. Nothing loads until the registry starts it (onInit).
class TrainingSessionDetailsController final : public QObject,
                                               public runtime::Lifecycle,
                                               public training_charts::SessionDetailsSource
{
    Q_OBJECT

public:
    TrainingSessionDetailsController(training::TrainingSession session,
                                     runtime::ServiceRegistry &registry,
                                     OptimalZoneLookup optimalZoneLookup = {});

    runtime::Rx<training::TrainingSession> session;
    runtime::Rx<std::optional<common::DateTime>> currentTime;
    runtime::Rx<std::vector<widget_spec::ArgbColor>> lapColors;
    runtime::Rx<std::optional<training::AthleteSettings>> athleteSettingsValue;
    runtime::Rx<bool> isLoading{true};
    runtime::Rx<QString> errorMessage;
    runtime::Rx<std::optional<planning::TrainingSessionTemplate>> templateToShow;
    runtime::Rx<std::optional<optimal_zone::OptimalZoneResult>> optimalZone;

    void onInit() override;

    /// Replaces the shown session; always notifies, also for a value that compares equal.
    void setSession(training::TrainingSession value);
    void setTemplateToShow(planning::TrainingSessionTemplate value);
    void updateCurrentTime(std::optional<common::DateTime> time);
    [[nodiscard]] bool hasAnySamples() const;

    /// Cuts `source` to [start, end] and opens the trim view of the cut. A cut saved over the
    /// stored session is read back by id and shown; one saved as new leaves this page as it is.
    /// Dropped without a shown navigation shell.
    void handleTrim(const training::TrainingSession &source,
                    common::DateTime start,
                    common::DateTime end);

    [[nodiscard]] std::optional<training::AthleteSettings> athleteSettings() const override;
    [[nodiscard]] std::optional<optimal_zone::OptimalZoneResult> optimalZoneResult() const override;

    /// Where a session saved over the stored one is read back; the stored sessions by default.
    void setSessionReader(
        std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)> reader)
    {
        m_sessionReader = std::move(reader);
    }

    /// The set reader, else the stored sessions'.
    [[nodiscard]] std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)>
    sessionReader() const;

    /// Counts the pages showing this controller; the last page closed unregisters it.
    void retainPage() { ++m_pageCount; }

    /// The pages still showing it.
    int releasePage() { return m_pageCount > 0 ? --m_pageCount : 0; }

private:
    void initializeData();
    QCoro::Task<void> loadAthleteSettings();
    QCoro::Task<void> loadOptimalZone();
    static QCoro::Task<void> reloadSession(QPointer<TrainingSessionDetailsController> self,
                                           QString id);

    runtime::ServiceRegistry &m_registry;
    OptimalZoneLookup m_optimalZoneLookup;
    std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)>
        m_sessionReader;
    int m_pageCount = 0;
};

} // namespace tavrolo::training_details_view
