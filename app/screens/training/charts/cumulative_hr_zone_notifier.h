#pragma once

#include "features/settings/athlete_settings.h"
#include "features/training/data/queries/get_session_samples_by_variable.h"
#include "features/training/zones/hr_zone_time_calculator.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::training_charts {

/// Loads named sample series of one session (as getSessionSamplesByVariable does).
using SessionSamplesLoader =
    std::function<QCoro::Task<training::VariableSamples>(QString sessionId, QStringList variables)>;

/// The cumulative time in each heart-rate zone of one session: loads its heart-rate samples and
/// has the zone times accumulated. Only the newest load applies; clear() and dispose() drop a
/// running load's result without notifying.
class CumulativeHRZoneNotifier final : public QObject
{
    Q_OBJECT

public:
    CumulativeHRZoneNotifier(settings::AthleteSettings athleteSettings,
                             SessionSamplesLoader loadSamples,
                             QObject *parent = nullptr);

    [[nodiscard]] const std::optional<zones::CumulativeZoneTimeData> &data() const
    {
        return m_data;
    }

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

    [[nodiscard]] const QString &sessionId() const { return m_sessionId; }

    /// Completes when the load has ended; failures land in error(). A session already loaded
    /// is not loaded again.
    QCoro::Task<void> loadSessionData(QString sessionId);
    /// Back to idle: no data, session or error; a running load is dropped.
    void clear();
    /// Ends the notifier: running loads are dropped and nothing notifies any more.
    void dispose();

signals:
    void changed();

private:
    [[nodiscard]] bool isCurrentLoad(int generation) const
    {
        return !m_disposed && generation == m_loadGeneration;
    }

    void finishLoad(int generation,
                    std::optional<zones::CumulativeZoneTimeData> data,
                    std::optional<QString> error);

    settings::AthleteSettings m_athleteSettings;
    SessionSamplesLoader m_loadSamples;
    std::optional<zones::CumulativeZoneTimeData> m_data;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QString m_sessionId;
    bool m_disposed = false;
    int m_loadGeneration = 0;
};

} // namespace tavrolo::training_charts
