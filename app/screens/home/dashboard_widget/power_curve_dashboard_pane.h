#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/power_pane_data.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavrolo::home {

/// The performance widget's settings that the power pane reads.
struct PowerPaneSettings
{
    QString sport;
    bool useWattsPerKg = false;
    bool showRankings = false;

    bool operator==(const PowerPaneSettings &) const = default;
};

/// The best efforts of one duration, best first; a click on a row opens its session.
class PowerRankingsList final : public QWidget
{
    Q_OBJECT

public:
    using OpenSession = std::function<void(const QString &sessionId)>;

    PowerRankingsList(std::vector<training::PowerRankingEntry> rankings,
                      double weightKg,
                      bool perKg,
                      OpenSession openSession,
                      QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateDates();

    std::vector<training::PowerRankingEntry> m_rankings;
};

/// The power-duration curves of one sport (last 90 days, all time, previous season), or the
/// rankings of a chosen duration and period. The duration and period live only here.
class PowerCurveDashboardPane final : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<PowerCurveDashboardData>(PowerPaneRequest)>;

    PowerCurveDashboardPane(PowerPaneSettings settings,
                            runtime::ServiceRegistry &registry,
                            QWidget *parent = nullptr);
    PowerCurveDashboardPane(PowerPaneSettings settings,
                            Loader loader,
                            PowerRankingsList::OpenSession openSession = {},
                            QWidget *parent = nullptr);

    /// Another sport or view loads again; the unit alone redraws what is loaded.
    void setSettings(PowerPaneSettings settings);

    /// Stores what is given and loads everything again.
    void reload(std::optional<std::int64_t> rankingDurationSeconds = std::nullopt,
                std::optional<PowerRankingRange> rankingRange = std::nullopt);

    [[nodiscard]] const std::optional<PowerCurveDashboardData> &data() const { return m_data; }

    [[nodiscard]] bool hasFailed() const { return m_failed; }

    [[nodiscard]] std::int64_t rankingDurationSeconds() const { return m_durationSeconds; }

    [[nodiscard]] PowerRankingRange rankingRange() const { return m_range; }

private:
    QCoro::Task<void> runLoad(std::uint64_t ticket, PowerPaneRequest request);
    void rebuild();
    [[nodiscard]] QWidget *rankingControls();
    [[nodiscard]] QWidget *body() const;

    PowerPaneSettings m_settings;
    Loader m_loader;
    PowerRankingsList::OpenSession m_openSession;
    std::int64_t m_durationSeconds = 300;
    PowerRankingRange m_range = PowerRankingRange::AllTime;
    std::optional<PowerCurveDashboardData> m_data;
    bool m_failed = false;
    std::uint64_t m_ticket = 0;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_shown = nullptr;
};

} // namespace tavrolo::home
