#pragma once

#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "features/routes/route_plan_repository.h"
#include "features/training/race/sqlite_race_results_repository.h"
#include "runtime/service_registry.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "tests/features/planning/state/planning_state_fixture.h"
#include "tests/features/training/data/stored_sessions_fixture.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace tavrolo::planning::testing {

/// Keeps the plans it is given; throws on reading while `failing`.
class ScriptedRoutePlans final : public routes::RoutePlanRepository
{
public:
    QCoro::Task<std::vector<routes::RoutePlan>> getPlansForRoute(QString) override
    {
        co_return plans;
    }

    QCoro::Task<std::vector<routes::RoutePlan>> getAllPlans() override
    {
        if (failing)
            throw std::runtime_error("route plans table is locked");
        co_return plans;
    }

    QCoro::Task<routes::RoutePlan> savePlan(routes::RoutePlan plan) override { co_return plan; }

    QCoro::Task<void> deletePlan(QString) override { co_return; }

    bool failing = false;
    std::vector<routes::RoutePlan> plans;
};

/// A planning state and a calendar state over stores in memory, and a window to show the
/// planning screens in; the theme and the route plans are in the application's registry.
class PlanningScreensFixture : public PlanningStateFixture
{
protected:
    PlanningScreensFixture()
    {
        m_registry.put<training::AbstractAthleteSettingsRepository>(
            tavrolo::testing::athleteSettingsHolding(training::AthleteSettings::defaultSettings()));
        auto &app = runtime::ServiceRegistry::instance();
        app.put<kit::ThemeService>(m_theme);
        app.put<routes::RoutePlanRepository>(m_routePlans);
    }

    ~PlanningScreensFixture() override
    {
        m_window.reset();
        if (m_calendar)
            m_calendar->dispose();
        auto &app = runtime::ServiceRegistry::instance();
        app.remove<routes::RoutePlanRepository>();
        app.remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    /// The planning state with what the stores hold, and a calendar over it on `date`.
    CalendarState &startCalendar(const common::DateTime &date = common::DateTime::local(2026, 3, 4))
    {
        return startCalendarOver(startState(), date);
    }

    /// A calendar on `date` over a planning state the test made itself.
    CalendarState &startCalendarOver(PlanningState &planning, const common::DateTime &date)
    {
        CalendarStateServices services;
        services.database = m_database;
        services.plannedSessionRepository = m_sessions;
        services.linkingService = m_linking;
        services.raceResults = std::make_shared<race::SqliteRaceResultsRepository>(m_database);
        services.registry = &m_registry;
        m_calendar = std::make_unique<CalendarState>(services, &planning);
        m_calendar->setCurrentDate(date);
        EXPECT_TRUE(waitFor([this] { return !m_calendar->needsDataLoad(); }));
        return *m_calendar;
    }

    /// A shown window of that size with `content` filling it.
    QWidget &showWindow(int width, QWidget *content = nullptr, int height = 800)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, height);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        if (content)
            layout->addWidget(content);
        m_window->show();
        tavrolo::testing::settleEvents();
        return *m_window;
    }

    [[nodiscard]] int openSurfaces() const
    {
        return kit::OverlayHost::of(m_window.get())->surfaceCount();
    }

    [[nodiscard]] QString toastText() const
    {
        const auto *toast = m_window->findChild<QLabel *>(QStringLiteral("toast-message"));
        return toast && toast->isVisible() ? toast->text() : QString();
    }

    /// The shown widget of that name: a rebuilt row leaves its old widgets hidden until they
    /// are deleted.
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        for (T *found : m_window->findChildren<T *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }

    void press(const QString &name)
    {
        QWidget *widget = find(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        tavrolo::testing::clickCentre(widget);
    }

    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
    std::shared_ptr<ScriptedRoutePlans> m_routePlans = std::make_shared<ScriptedRoutePlans>();
    std::unique_ptr<CalendarState> m_calendar;
    std::unique_ptr<QWidget> m_window;
};

} // namespace tavrolo::planning::testing
