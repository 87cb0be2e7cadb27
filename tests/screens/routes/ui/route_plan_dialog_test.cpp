/*
 * Drives the route plan dialog in a real window, against a repository that keeps plans in memory.
 * The fixture registers that repository and a theme service, opens the dialog as a running
 * coroutine and stores its result in a shared answer, which stays empty until the dialog closes.
 * Tests find widgets by object name, click them or await a save, let pending events run, and then
 * look at the stored plans, the toast, the answer and the number of open overlay surfaces. Window
 * width decides whether a dialog or a page sheet appears.
 */
#include "screens/routes/ui/route_plan_dialog.h"

#include "features/routes/route_plan_repository.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/window_shots.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::routes {
namespace {

/// Keeps what it is given; throws while `failing`.
class ScriptedPlanRepository final : public RoutePlanRepository
{
public:
    // The route id is ignored: whatever has been saved is returned for any route.
    QCoro::Task<std::vector<RoutePlan>> getPlansForRoute(QString) override { co_return saved; }

    QCoro::Task<std::vector<RoutePlan>> getAllPlans() override { co_return saved; }

    QCoro::Task<RoutePlan> savePlan(RoutePlan plan) override
    {
        // The throw comes before the plan is stored, so a failed save leaves `saved` as it was.
        if (failing)
            throw std::runtime_error("disk full");
        // Only a plan without an id gets one; an edited plan must come back with the id it had.
        if (plan.id.isEmpty())
            plan.id = QStringLiteral("new-plan");
        // Plans are appended, not replaced by id, so the size of `saved` counts the successful
        // saves.
        saved.push_back(plan);
        co_return plan;
    }

    QCoro::Task<void> deletePlan(QString) override { co_return; }

    bool failing = false;
    std::vector<RoutePlan> saved;
};

database::SavedRoute coastPathRoute()
{
    database::SavedRoute route;
    route.id = QStringLiteral("route-1");
    route.name = QStringLiteral("Coast path");
    route.sportType = QStringLiteral("running");
    return route;
}

// Five days from 26 October with two sessions a day and a rest on every third day. Creation lies
// on 1 October, apart from the start date, so a test can tell the two times apart. Each call
// builds equal values, which lets tests compare against a fresh copy.
RoutePlan autumnBlockPlan()
{
    const auto created = common::DateTime::local(2024, 10, 1, 9);
    return RoutePlan{QStringLiteral("plan-1"),
                     QStringLiteral("route-1"),
                     QStringLiteral("Coast path"),
                     QStringLiteral("Autumn block"),
                     common::DateTime::local(2024, 10, 26),
                     5,
                     2,
                     3,
                     RoutePlanFocus::Endurance,
                     created,
                     created};
}

class RoutePlanDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<kit::ThemeService>(m_theme);
        // Registered under the interface type, since that is the key the repository is removed by
        // in `TearDown`. The fixture keeps its own pointer to script failures and read what was
        // saved.
        registry.put<RoutePlanRepository>(m_repository);
    }

    void TearDown() override
    {
        // The window goes first, so its widgets are destroyed while both services are still
        // registered.
        m_window.reset();
        // The active language and the application style sheet outlive a single test; without these
        // resets they would carry over into the next one.
        l10n::L10n::setActive(std::nullopt);
        auto &registry = runtime::ServiceRegistry::instance();
        registry.remove<RoutePlanRepository>();
        registry.remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    /// Opens the dialog in a window of the given width and returns its form.
    RoutePlanDialog &open(int width, std::optional<RoutePlan> plan = std::nullopt)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 700);
        m_window->show();
        // A fresh, empty optional for every opening: empty means not answered yet, which differs
        // from an answer of false.
        m_answer = std::make_shared<std::optional<bool>>();
        auto shown = showRoutePlanDialog(m_window.get(), std::move(plan), coastPathRoute());
        // The task and the answer are parameters, not captures. A coroutine copies or moves its
        // parameters into its own frame, whereas captures would live in the temporary lambda,
        // which is gone once this statement ends while the coroutine may still be waiting.
        runtime::fireAndForget(
            [](QCoro::Task<bool> task,
               std::shared_ptr<std::optional<bool>> answer) -> QCoro::Task<void> {
                *answer = co_await std::move(task);
            }(std::move(shown), m_answer),
            QStringLiteral("plan dialog"));
        // Pending events must run before the lookup, so that the dialog has been built by then.
        tavrolo::testing::settleEvents();
        auto *dialog = m_window->findChild<RoutePlanDialog *>();
        if (!dialog)
            throw std::runtime_error("no route plan dialog");
        return *dialog;
    }

    [[nodiscard]] int openSurfaces() const
    {
        // The dialog itself counts as one surface, a picker above it as a second, and 0 means that
        // everything has closed.
        return kit::OverlayHost::of(m_window.get())->surfaceCount();
    }

    [[nodiscard]] QString toastText() const
    {
        const auto *toast = m_window->findChild<QLabel *>(QStringLiteral("toast-message"));
        return toast ? toast->text() : QString();
    }

    [[nodiscard]] QStringList previewLines() const
    {
        QStringList lines;
        for (int i = 0;; ++i) {
            // Rows are numbered from 0 without gaps, so the first missing number ends the list. A
            // gap would hide the rows after it.
            auto *row = m_window->findChild<QWidget *>(QStringLiteral("route-plan-day-%1").arg(i));
            if (!row)
                return lines;
            QStringList parts;
            for (const QLabel *label : row->findChildren<QLabel *>())
                parts << label->text();
            // A row's labels are joined into one string, for example "Day 1: 2024-10-26 / 1 route
            // sessions", so tests can check its ending.
            lines << parts.join(QStringLiteral(" / "));
        }
    }

    QAbstractButton *button(const QString &name) const
    {
        // Gives null when no button has that name; tests that keep the pointer assert on it first.
        return m_window->findChild<QAbstractButton *>(name);
    }

    std::shared_ptr<kit::ThemeService> m_theme;
    std::shared_ptr<ScriptedPlanRepository> m_repository =
        std::make_shared<ScriptedPlanRepository>();
    std::unique_ptr<QWidget> m_window;
    /// Shared: the dialog may answer after the test has ended.
    std::shared_ptr<std::optional<bool>> m_answer;
};

TEST_F(RoutePlanDialogTest, ANewPlanStartsFromTheRouteWithSevenSingleSessionDays)
{
    RoutePlanDialog &dialog = open(900);
    EXPECT_EQ(dialog.form().title, QStringLiteral("Coast path plan"));
    EXPECT_EQ(dialog.form().focus, RoutePlanFocus::Exploration);
    const QStringList lines = previewLines();
    ASSERT_EQ(lines.size(), 7);
    for (const QString &line : lines)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" / 1 route sessions"))) << line.toStdString();
    EXPECT_NE(m_window->findChild<QWidget *>(QStringLiteral("dialog-kit")), nullptr);
    // The start date opens the date picker over the dialog.
    button(QStringLiteral("route-plan-start-date"))->click();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(openSurfaces(), 2);
}

TEST_F(RoutePlanDialogTest, StepperButtonsStopAtTheirBoundsAndUpdateThePreview)
{
    RoutePlanDialog &dialog = open(900);
    // The number in the name is the stepper's position: 0 for days, 1 for sessions per day and 2
    // for the rest interval.
    QAbstractButton *fewerDays = button(QStringLiteral("route-plan-minus-0"));
    QAbstractButton *moreRest = button(QStringLiteral("route-plan-plus-2"));
    ASSERT_NE(fewerDays, nullptr);
    ASSERT_NE(moreRest, nullptr);
    // The rest interval starts at 0, its lower bound, so it cannot go down.
    EXPECT_FALSE(button(QStringLiteral("route-plan-minus-2"))->isEnabled());
    // Three clicks raise the interval from 0 to 3, which makes days 3 and 6 rest days: rows 2 and
    // 5 when counted from 0.
    for (int i = 0; i < 3; ++i)
        moreRest->click();
    const QStringList lines = previewLines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("Rest day")));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("Rest day")));
    EXPECT_FALSE(lines[3].endsWith(QStringLiteral("Rest day")));
    // Six clicks bring 7 days down to 1. The button is then disabled, and `click()` on a disabled
    // button does nothing, so the other four have no effect.
    for (int i = 0; i < 10; ++i)
        fewerDays->click();
    EXPECT_EQ(dialog.form().value(RoutePlanCount::DurationDays), 1);
    EXPECT_FALSE(fewerDays->isEnabled());
    EXPECT_EQ(previewLines().size(), 1);
    // Sessions go from 1 to 4 in three clicks; the last two find the button disabled.
    for (int i = 0; i < 5; ++i)
        button(QStringLiteral("route-plan-plus-1"))->click();
    EXPECT_EQ(dialog.form().value(RoutePlanCount::SessionsPerDay), 4);
    EXPECT_FALSE(button(QStringLiteral("route-plan-plus-1"))->isEnabled());
}

TEST_F(RoutePlanDialogTest, ABlankTitleIsRefusedAndTheDialogStaysOpen)
{
    RoutePlanDialog &dialog = open(900);
    dialog.form().title = QStringLiteral("   ");
    // Awaiting `save()` directly makes sure it has finished before the checks, which a click alone
    // would not.
    tavrolo::testing::awaitTask(dialog.save());
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(toastText().contains(QStringLiteral("Missing title")));
    EXPECT_TRUE(toastText().contains(QStringLiteral("Please enter a plan title before saving.")));
    EXPECT_TRUE(m_repository->saved.empty());
    EXPECT_EQ(openSurfaces(), 1);
}

TEST_F(RoutePlanDialogTest, SavingAnEditedPlanKeepsItsIdAndClosesWithTrue)
{
    open(900, autumnBlockPlan());
    EXPECT_EQ(previewLines().size(), 5);
    // The form reference from `open` is not kept here, because a successful save closes the
    // dialog.
    button(QStringLiteral("route-plan-save"))->click();
    tavrolo::testing::settleEvents();
    ASSERT_EQ(m_repository->saved.size(), 1u);
    const RoutePlan &saved = m_repository->saved.front();
    EXPECT_EQ(saved.id, QStringLiteral("plan-1"));
    EXPECT_EQ(saved.restDayEvery, 3);
    EXPECT_EQ(saved.createdAt, autumnBlockPlan().createdAt);
    // The first dereference goes through the shared pointer, so the optional itself is compared:
    // an empty one fails the check instead of being read.
    EXPECT_EQ(*m_answer, std::optional<bool>(true));
    EXPECT_EQ(openSurfaces(), 0);
}

TEST_F(RoutePlanDialogTest, AFailingSaveKeepsTheDialogOpenLogsAndShowsTheError)
{
    tavrolo::testing::LogCapture log;
    RoutePlanDialog &dialog = open(900);
    // The failure is switched on only after the dialog is open, so that the save is the step that
    // throws.
    m_repository->failing = true;
    tavrolo::testing::awaitTask(dialog.save());
    tavrolo::testing::settleEvents();
    EXPECT_EQ(openSurfaces(), 1);
    EXPECT_FALSE(m_answer->has_value());
    // The saving state must end after an error too, or the button would stay disabled and a second
    // try would be impossible.
    EXPECT_FALSE(dialog.isSaving());
    EXPECT_TRUE(button(QStringLiteral("route-plan-save"))->isEnabled());
    EXPECT_TRUE(toastText().contains(QStringLiteral("disk full")));
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .contains(QStringLiteral("Could not save the route plan")));
    // The inputs are kept: a second try stores the plan.
    m_repository->failing = false;
    tavrolo::testing::awaitTask(dialog.save());
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_repository->saved.size(), 1u);
    EXPECT_EQ(*m_answer, std::optional<bool>(true));
}

TEST_F(RoutePlanDialogTest, APhoneSizeWindowGetsAPageSheetWhoseConfirmSaves)
{
    open(400);
    const auto *title = m_window->findChild<QLabel *>(QStringLiteral("sheet-page-title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Create route plan"));
    EXPECT_EQ(m_window->findChild<QWidget *>(QStringLiteral("sheet-close")), nullptr);
    // The form's own save button still exists in the sheet but is hidden; the sheet's confirm
    // button takes over its role.
    EXPECT_FALSE(button(QStringLiteral("route-plan-save"))->isVisible());
    QAbstractButton *confirm = button(QStringLiteral("sheet-confirm"));
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    tavrolo::testing::runFor(600);
    ASSERT_EQ(m_repository->saved.size(), 1u);
    EXPECT_EQ(m_repository->saved.front().title, QStringLiteral("Coast path plan"));
    EXPECT_EQ(*m_answer, std::optional<bool>(true));
}

TEST_F(RoutePlanDialogTest, FinnishTextsFollowTheActiveLanguage)
{
    // Set before opening, so the dialog builds its texts in Finnish from the start.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    open(900, autumnBlockPlan());
    const QStringList lines = previewLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("P\u00e4iv\u00e4 1: 2024-10-26 / 2 reittisessiota"));
    // Day 3 falls on 26 + 2 = 28 October, and an interval of 3 makes it the rest day.
    EXPECT_EQ(lines[2], QStringLiteral("P\u00e4iv\u00e4 3: 2024-10-28 / Lepop\u00e4iv\u00e4"));
    EXPECT_EQ(button(QStringLiteral("route-plan-save"))->text(),
              QStringLiteral("Tallenna suunnitelma"));
}

TEST_F(RoutePlanDialogTest, ScreenshotsAsADialogAndAsASheet)
{
    const auto openPlan = [](QWidget &window) {
        // The window pointer is passed as a parameter for the same reason as in `open`: it must
        // live in the coroutine's frame. The dialog's answer is dropped, as only the picture
        // matters.
        runtime::fireAndForget(
            [](QWidget *context) -> QCoro::Task<void> {
                co_await showRoutePlanDialog(context, autumnBlockPlan(), coastPathRoute());
            }(&window),
            QStringLiteral("shot"));
    };
    // The two widths lead to the two forms: 900 gives the dialog, 420 the sheet.
    for (const auto &[name, size] :
         {std::pair{QStringLiteral("route_plan_dialog.png"), QSize(900, 640)},
          std::pair{QStringLiteral("route_plan_sheet.png"), QSize(420, 760)}}) {
        const auto [light, dark] =
            tavrolo::testing::shootWindowInBothThemes(*m_theme, size, openPlan);
        EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(light, dark, name)));
    }
}

} // namespace
} // namespace tavrolo::routes
