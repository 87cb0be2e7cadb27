#pragma once

#include "features/activity/daily_activity.h"
#include "features/agent/analysis_panel.h"
#include "runtime/runtime_fwd.h"
#include "screens/activity/ui/day_details_page.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::activity_ui {

/// Seconds as whole minutes, rounded half away from zero: "2 min" for 90 s, "1 min" for 89 s.
[[nodiscard]] QString activityMinutesText(std::int64_t seconds);

/// Metres as kilometres with two decimals, without unit ("5.23").
[[nodiscard]] QString activityKilometres(std::int64_t meters);

/// "activity_analysis_", the day as yyyy-MM-dd, "_" and the integration.
[[nodiscard]] QString activityChatKey(const activity::DailyActivity &day);

/// What the day's analysis asks and attaches.
[[nodiscard]] agent::AnalysisPanelOptions
activityAnalysisOptions(const activity::DailyActivity &day, std::function<void()> onClose);

/// What the details page knows of its record.
class ActivityDetailsController final
{
public:
    explicit ActivityDetailsController(activity::DailyActivity day)
        : m_day(std::move(day))
    {}

    [[nodiscard]] const activity::DailyActivity &activity() const { return m_day; }

    [[nodiscard]] bool hasActivityClasses() const { return !m_day.activityClasses.empty(); }

private:
    activity::DailyActivity m_day;
};

/// The day's activity classes minute by minute.
class ActivityClassGraph final : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityClassGraph(const activity::DailyActivity &day, QWidget *parent = nullptr);
};

/// A compact card of one day: its date, "Activity Summary", then steps, total calories and
/// score.
class ActivityCard final : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityCard(const activity::DailyActivity &day, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The scrolling page of one provider's day: key figures, the step, calorie and activity-time
/// summaries, the activity classes and the day's AI analysis. The page owns its controller: a
/// day read again (after a sync) opens with its new record.
class ActivityDetailsView final : public DayDetailsPage
{
    Q_OBJECT

public:
    ActivityDetailsView(activity::DailyActivity day,
                        runtime::ServiceRegistry &registry,
                        QWidget *parent = nullptr);

    [[nodiscard]] const ActivityDetailsController &controller() const { return *m_controller; }

    /// Opens the class graph in a dialog.
    void showClassesFullScreen();

private:
    [[nodiscard]] QWidget *buildScrolledContent() override;
    [[nodiscard]] QWidget *buildBody();

    std::unique_ptr<ActivityDetailsController> m_controller;
};

} // namespace tavrolo::activity_ui
