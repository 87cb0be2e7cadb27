#pragma once

#include "features/training/model/training_session.h"
#include "features/training/power_curve/power_curve_repository.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::settings {
class AbstractAthleteSettingsRepository;
}

namespace tavrolo::training_details_view {

/// The session's curve, the comparison curves of its sport and the athlete's weight.
struct SessionPowerCurveData
{
    double weightKg = 70.0;
    training::PowerCurveSummary session;
    training::PowerCurveComparisonResult comparison;
};

/// The stores the power curve section reads.
class SessionPowerCurveSource final
{
public:
    SessionPowerCurveSource(
        std::shared_ptr<database::TavroloDatabase> database,
        std::shared_ptr<settings::AbstractAthleteSettingsRepository> athleteSettings,
        training::PowerCurveRepository::NowProvider now = {});

    /// A session with power samples but no stored best efforts gets them computed and stored
    /// first. Throws without a database or when a read fails.
    static QCoro::Task<SessionPowerCurveData> load(std::shared_ptr<SessionPowerCurveSource> source,
                                                   training::TrainingSession session);

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> m_athleteSettings;
    std::unique_ptr<training::PowerCurveRepository> m_repository;
};

/// The texts of the value pills: "250 W", "240 W", "18500 J", or "-" where unknown.
struct PowerCurvePillTexts
{
    QString eftp;
    QString cp;
    QString wPrime;

    bool operator==(const PowerCurvePillTexts &) const = default;
};

[[nodiscard]] PowerCurvePillTexts powerCurvePillTexts(const training::PowerCurveSummary &curve);

/// "POWER CURVE": the session's best power per duration against the athlete's curves, with
/// eFTP, CP and W′, in watts or watts per kilogram. A spinner while loading; nothing for a
/// session without a curve or when the load fails (logged).
class SessionPowerCurveSection final : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<SessionPowerCurveData>(training::TrainingSession)>;

    SessionPowerCurveSection(const training::TrainingSession &session,
                             Loader loader,
                             QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<SessionPowerCurveData> &data() const { return m_data; }

    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] bool perKg() const { return m_perKg; }

    void setPerKg(bool perKg);

private:
    QCoro::Task<void> runLoad(training::TrainingSession session);
    void rebuild();

    Loader m_loader;
    std::optional<SessionPowerCurveData> m_data;
    bool m_loaded = false;
    bool m_perKg = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_shown = nullptr;
};

} // namespace tavrolo::training_details_view
