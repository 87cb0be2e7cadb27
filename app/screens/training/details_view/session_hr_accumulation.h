#pragma once

#include "features/settings/athlete_settings.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/charts/cumulative_hr_zone_notifier.h"

#include <QWidget>

#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// The loader of the session's stored sample series, keeping only the samples within the
/// session's own span: a device left recording after the session adds no zone time. The
/// registry is the application's and outlives the loads.
[[nodiscard]] training_charts::SessionSamplesLoader
sessionSamplesLoader(runtime::ServiceRegistry &registry, const training::TrainingSession &session);

/// The page's heart-rate zone accumulation block: loads the session's heart-rate samples once
/// through its own notifier and shows the loading icon, then the chart under its title; an
/// error or no points leave the block out.
class SessionHrAccumulation final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int blockHeight = 250;

    SessionHrAccumulation(settings::AthleteSettings athleteSettings,
                          training_charts::SessionSamplesLoader loadSamples,
                          QString sessionId,
                          QWidget *parent = nullptr);
    ~SessionHrAccumulation() override;

    [[nodiscard]] const QString &sessionId() const { return m_sessionId; }

    /// The zones it accumulates the time in.
    [[nodiscard]] const std::vector<settings::HeartRateZone> &heartRateZones() const
    {
        return m_heartRateZones;
    }

    /// Loading or a chart; false once it has turned out to have nothing to show.
    [[nodiscard]] bool hasContent() const { return m_content != nullptr; }

private:
    void render();

    QString m_sessionId;
    std::vector<settings::HeartRateZone> m_heartRateZones;
    training_charts::CumulativeHRZoneNotifier m_notifier;
    QWidget *m_content = nullptr;
};

} // namespace tavrolo::training_details_view
