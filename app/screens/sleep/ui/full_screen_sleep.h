#pragma once

#include "common/date_time.h"
#include "features/activity/daily_activity.h"
#include "features/sleep/sleep.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::sleep_ui {

class SleepDetails;

/// The training sessions and the daily activity of the day before a night. Each night is
/// loaded once however often it is set again; the answers of an earlier night that arrive
/// after a newer night was set are dropped, and a failed load is logged and keeps the values.
class FullScreenSleepController final
    : public QObject,
      public std::enable_shared_from_this<FullScreenSleepController>
{
    Q_OBJECT

public:
    using SessionsLoader = std::function<QCoro::Task<std::vector<training::TrainingSession>>(
        common::DateTime start, common::DateTime end)>;
    using ActivityLoader = std::function<QCoro::Task<std::vector<activity::DailyActivity>>(
        common::DateTime start, common::DateTime end)>;

    FullScreenSleepController(SessionsLoader sessions, ActivityLoader activity);

    /// Reads through the registered database and activity services.
    [[nodiscard]] static std::shared_ptr<FullScreenSleepController>
    fromRegistry(runtime::ServiceRegistry &registry);

    /// Starts both loads of the day before the night, unless this night is already the one.
    void setSleep(const sleep::Sleep &night);

    [[nodiscard]] const std::vector<training::TrainingSession> &sessions() const
    {
        return m_sessions;
    }

    [[nodiscard]] const std::optional<activity::DailyActivity> &previousDayActivity() const
    {
        return m_activity;
    }

signals:
    void changed();

private:
    static QCoro::Task<void> loadSessions(std::weak_ptr<FullScreenSleepController> weak,
                                          int generation,
                                          SessionsLoader loader,
                                          common::DateTime start,
                                          common::DateTime end);
    static QCoro::Task<void> loadActivity(std::weak_ptr<FullScreenSleepController> weak,
                                          int generation,
                                          ActivityLoader loader,
                                          common::DateTime start,
                                          common::DateTime end);

    SessionsLoader m_sessionsLoader;
    ActivityLoader m_activityLoader;
    std::optional<QString> m_nightKey;
    int m_generation = 0;
    std::vector<training::TrainingSession> m_sessions;
    std::optional<activity::DailyActivity> m_activity;
};

/// The night's details page beside the activity and the training sessions of the day before.
class FullScreenSleep final : public QWidget
{
    Q_OBJECT

public:
    FullScreenSleep(sleep::Sleep night,
                    std::shared_ptr<FullScreenSleepController> controller,
                    runtime::ServiceRegistry &registry,
                    QWidget *parent = nullptr);

    [[nodiscard]] SleepDetails &details() const { return *m_details; }

private:
    void rebuildSide();

    sleep::Sleep m_night;
    std::shared_ptr<FullScreenSleepController> m_controller;
    SleepDetails *m_details;
    QVBoxLayout *m_side;
};

} // namespace tavrolo::sleep_ui
