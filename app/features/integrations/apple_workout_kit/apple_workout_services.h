#pragma once

#include "common/date_time.h"
#include "runtime/service_registry.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace tavrolo::planning {
struct TrainingSessionTemplate;
}

// Sending a planned workout to an Apple Watch. This platform has no WorkoutKit: every call
// that would reach it answers "not available"; only the workout payload is really built.
namespace tavrolo::apple_workout_kit {

/// The outcome of scheduling a workout on the watch.
struct AppleWorkoutScheduleResult
{
    QString workoutId{};
    common::DateTime scheduledDate{};
    bool success = false;
    QString errorMessage{};

    /// No id, now, not a success, "WorkoutKit is not available on this platform".
    [[nodiscard]] static AppleWorkoutScheduleResult failure();
    /// "workoutId", "scheduledDate" (ISO text), "success", "errorMessage".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// "AppleWorkoutScheduleResult(success: false, error: …)".
    [[nodiscard]] QString toString() const;

    bool operator==(const AppleWorkoutScheduleResult &) const = default;
};

/// The exclusive or of the four fields' hashes.
[[nodiscard]] std::size_t qHash(const AppleWorkoutScheduleResult &result, std::size_t seed = 0);

class AppleWorkoutService
{
public:
    /// Always false here.
    QCoro::Task<bool> checkPermissions();
    /// False without asking the user anything.
    QCoro::Task<bool> requestPermissions();
    /// "id", "title", "workoutType", "structure" (the top-level steps' map forms) and
    /// "structureDisplayUnit"; none for a sport the watch has no workout of (mtb, xcSki,
    /// other).
    [[nodiscard]] std::optional<nlohmann::ordered_json>
    buildNativeWorkoutData(const planning::TrainingSessionTemplate &workout) const;
};

class AppleWorkoutSchedulerClient
{
public:
    /// The failure result.
    QCoro::Task<AppleWorkoutScheduleResult> presentPreview();
    /// Warns that removal by id is retired and answers false.
    QCoro::Task<bool> remove(QString workoutId);
};

/// What the watch reports of one workout's sync; nothing reports it on this platform.
struct WorkoutSyncStatus
{};

struct WorkoutSyncUiState
{};

/// The watch sync state by workout key; both maps start and stay empty here.
class AppleWorkoutKitNotifier final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    explicit AppleWorkoutKitNotifier(QObject *parent = nullptr);

    [[nodiscard]] const std::map<QString, WorkoutSyncStatus> &syncStatus() const
    {
        return m_syncStatus;
    }

    [[nodiscard]] const std::map<QString, WorkoutSyncUiState> &syncUiState() const
    {
        return m_syncUiState;
    }

    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    /// Clears both maps and stops notifying.
    void dispose();

    /// The registry's close hook: disposes.
    void onClose() override { dispose(); }

signals:
    void changed();

private:
    std::map<QString, WorkoutSyncStatus> m_syncStatus;
    std::map<QString, WorkoutSyncUiState> m_syncUiState;
    bool m_disposed = false;
};

/// Registers one service, one scheduler client and one notifier.
void registerAppleWorkoutServices(runtime::ServiceRegistry &registry);

} // namespace tavrolo::apple_workout_kit
