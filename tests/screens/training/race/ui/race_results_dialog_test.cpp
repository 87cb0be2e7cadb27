/*
 * Checks the race results dialog from the list to the form and back, over an in-memory repository
 * that the fixture puts in the service registry. Some tests build the dialog directly in the
 * fixture's window; others open it through showRaceResultsDialog, which decides how it is
 * presented. List changes reach the dialog through a watch, so events have to settle between an
 * action and a look at the cards. Confirmations and the dialogs opened by showRaceResultsDialog
 * are looked up in the window's overlay host.
 */
#include "screens/training/race/ui/race_results_dialog.h"

#include "fake_race_results_repository.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "screens/training/race/ui/show_race_results_dialog.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::race {
namespace {

using namespace std::chrono_literals;
using testing::FakeRaceResultsRepository;
using testing::race;

class RaceResultsDialogTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        runtime::ServiceRegistry::instance().put<RaceResultsRepository>(m_repository);
    }

    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<RaceResultsRepository>();
        ThemedTest::TearDown();
    }

    /// A dialog shown in a window, so its confirmations and toasts have an overlay.
    RaceResultsDialog *openDialog(RaceResultsDialogOptions options = {})
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 900);
        // The window is the parent and owns the dialog, which becomes visible with it; the
        // returned pointer holds until m_window is replaced or destroyed.
        auto *dialog = new RaceResultsDialog(std::move(options), m_window.get());
        dialog->resize(560, 860);
        m_window->show();
        tavrolo::testing::settleEvents();
        return dialog;
    }

    // A missing label gives an empty string, so this suits only comparisons with text that is not
    // empty.
    QString labelText(QWidget *root, const QString &name) const
    {
        auto *label = root->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }

    QWidget *overlayChild(const QString &name) const
    {
        return kit::OverlayHost::of(m_window.get())->findChild<QWidget *>(name);
    }

    std::shared_ptr<FakeRaceResultsRepository> m_repository =
        std::make_shared<FakeRaceResultsRepository>();
    // Declared after m_repository and so destroyed before it: the window and its dialog go while
    // the repository still exists.
    std::unique_ptr<QWidget> m_window;
};

// A null button fails the test but only leaves this function: the caller runs on. The events are
// settled because a click may start work that ends in a later turn.
void press(QWidget *button)
{
    ASSERT_NE(button, nullptr);
    qobject_cast<QAbstractButton *>(button)->click();
    tavrolo::testing::settleEvents();
}

TEST_F(RaceResultsDialogTest, CardsCompareEachResultWithTheOthers)
{
    // Each result is predicted from the other one, and the numbers fit Riegel's rule, time ×
    // (distance ratio)^1.06: 1500 s × 2^1.06 is about 3127 s, or 52:07, and 3120 s beats it by 7
    // s. The other way, 3120 s / 2^1.06 is about 1496 s, or 24:56, and 1500 s is 3 s slower,
    // fractions cut off.
    m_repository->results = {race(QStringLiteral("5k"), 5000, 1500s, 2024),
                             race(QStringLiteral("10k"), 10000, 3120s, 2025)};
    RaceResultsDialog *dialog = openDialog();
    auto *tenK = dialog->findChild<QWidget *>(QStringLiteral("raceCard_10k"));
    auto *fiveK = dialog->findChild<QWidget *>(QStringLiteral("raceCard_5k"));
    ASSERT_TRUE(tenK && fiveK);
    EXPECT_EQ(labelText(tenK, QStringLiteral("racePredictedValue")), u"52:07");
    auto *faster = tenK->findChild<QLabel *>(QStringLiteral("racePredictedDelta"));
    ASSERT_NE(faster, nullptr);
    EXPECT_EQ(faster->text(), u"\u22120:07 vs est");
    EXPECT_EQ(labelText(fiveK, QStringLiteral("racePredictedValue")), u"24:56");
    auto *slower = fiveK->findChild<QLabel *>(QStringLiteral("racePredictedDelta"));
    ASSERT_NE(slower, nullptr);
    EXPECT_EQ(slower->text(), u"+0:03 vs est");
    const QColor green = slower->palette().color(QPalette::WindowText);
    EXPECT_NE(faster->palette().color(QPalette::WindowText), green);
    EXPECT_EQ(green, QColor(0xFF, 0x98, 0x00)) << "orange when slower";
    EXPECT_NE(dialog->findChild<QWidget *>(QStringLiteral("raceBirthYearHint")), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget *>(QStringLiteral("raceAgeGradeFootnote")), nullptr);
}

TEST_F(RaceResultsDialogTest, ABirthYearGivesTheAgeGradeAndItsFootnote)
{
    m_repository->results = {race(QStringLiteral("10k"), 10000, 2700s, 2025)};
    // The athlete comes from a callback. Born in 1980, he is graded for the 2025 race at age 45,
    // and the footnote takes the place of the hint.
    RaceResultsDialog *dialog =
        openDialog({.athlete = [] { return RaceAthlete{.birthYear = 1980, .isFemale = false}; }});
    EXPECT_EQ(labelText(dialog, QStringLiteral("raceAgeGradedValue")), u"62.6%");
    EXPECT_NE(dialog->findChild<QWidget *>(QStringLiteral("raceAgeGradeFootnote")), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget *>(QStringLiteral("raceBirthYearHint")), nullptr);
    EXPECT_EQ(dialog->findChild<QWidget *>(QStringLiteral("racePredicted")), nullptr)
        << "a single result predicts nothing";
}

TEST_F(RaceResultsDialogTest, NoResultsShowTheEmptyText)
{
    RaceResultsDialog *dialog = openDialog();
    EXPECT_EQ(labelText(dialog, QStringLiteral("raceResultsEmpty")), u"No race results yet");
}

TEST_F(RaceResultsDialogTest, DeletingAsksFirst)
{
    m_repository->results = {race(QStringLiteral("10k"), 10000, 2700s, 2025)};
    RaceResultsDialog *dialog = openDialog();
    press(dialog->findChild<QWidget *>(QStringLiteral("raceDeleteButton")));
    press(overlayChild(QStringLiteral("dialog-cancel")));
    EXPECT_EQ(m_repository->deleteCalls, 0);
    EXPECT_NE(dialog->findChild<QWidget *>(QStringLiteral("raceCard_10k")), nullptr);

    press(dialog->findChild<QWidget *>(QStringLiteral("raceDeleteButton")));
    press(overlayChild(QStringLiteral("dialog-destructive")));
    EXPECT_EQ(m_repository->deleteCalls, 1);
    EXPECT_TRUE(m_repository->results.empty());
    // The delete publishes the shorter list; the watch then has to bring the dialog to its empty
    // text.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(labelText(dialog, QStringLiteral("raceResultsEmpty")), u"No race results yet");
}

TEST_F(RaceResultsDialogTest, AFailedDeleteIsLoggedAndShownAndTheListStays)
{
    tavrolo::testing::LogCapture log;
    m_repository->results = {race(QStringLiteral("10k"), 10000, 2700s, 2025)};
    // The repository throws before it erases or publishes, so the card has to stay.
    m_repository->failDeletes = true;
    RaceResultsDialog *dialog = openDialog();
    press(dialog->findChild<QWidget *>(QStringLiteral("raceDeleteButton")));
    press(overlayChild(QStringLiteral("dialog-destructive")));
    EXPECT_TRUE(log.messages(logging::LogLevel::Error).contains(u"Failed to delete race result"));
    EXPECT_NE(dialog->findChild<QWidget *>(QStringLiteral("raceCard_10k")), nullptr);
    auto *toast = m_window->findChild<QLabel *>(QStringLiteral("toast-message"));
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->text().contains(u"Failed to delete race result: database is locked"))
        << toast->text().toStdString();
}

TEST_F(RaceResultsDialogTest, APrefillOpensTheFormAndBackAndAddKeepIt)
{
    // 5400 s is 1:30:00, hence the "1" expected in the hours field when the form opens a second
    // time.
    RaceResult prefill = race(QStringLiteral("detected"), 21097.5, 5400s, 2025);
    prefill.linkedSessionId = QStringLiteral("session-1");
    prefill.source = RaceResultSource::AutoDetected;
    RaceResultsDialog *dialog = openDialog({.prefill = prefill});
    EXPECT_TRUE(dialog->isShowingForm());
    press(dialog->findChild<QWidget *>(QStringLiteral("raceBackButton")));
    EXPECT_FALSE(dialog->isShowingForm());
    press(dialog->findChild<QWidget *>(QStringLiteral("raceAddButton")));
    ASSERT_TRUE(dialog->isShowingForm());
    auto *hours = dialog->findChild<QWidget *>(QStringLiteral("raceHoursField"));
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(static_cast<kit::TavroloFieldBase *>(hours)->text(), u"1") << "prefilled again";

    tavrolo::testing::awaitTask(dialog->submit(race(QStringLiteral("new"), 5000, 1500s, 2025)));
    EXPECT_FALSE(dialog->isShowingForm()) << "a stored result returns to the list";
    tavrolo::testing::settleEvents();
    EXPECT_NE(dialog->findChild<QWidget *>(QStringLiteral("raceCard_new")), nullptr);
}

TEST_F(RaceResultsDialogTest, AFailedSaveKeepsTheForm)
{
    tavrolo::testing::LogCapture log;
    // Makes upsert throw; the dialog has to log it and stay on the form, so that the entry is not
    // lost.
    m_repository->failSaves = true;
    RaceResultsDialog *dialog =
        openDialog({.prefill = race(QStringLiteral("p"), 5000, 1500s, 2025)});
    tavrolo::testing::awaitTask(dialog->submit(race(QStringLiteral("new"), 5000, 1500s, 2025)));
    EXPECT_TRUE(dialog->isShowingForm());
    EXPECT_TRUE(log.messages(logging::LogLevel::Error).contains(u"Failed to save race result"));
}

// Starts the dialog and drops the task, so the test goes on while the dialog is open. A QCoro task
// runs from its creation and does not stop when its handle is destroyed. The window has to live as
// long as the dialog does.
QCoro::Task<void> openDetached(QWidget *window)
{
    co_await showRaceResultsDialog(window);
}

TEST_F(RaceResultsDialogTest, APhoneSizedWindowOpensAPageSheet)
{
    m_repository->results = {race(QStringLiteral("10k"), 10000, 2700s, 2025)};
    // A width of 390 px is narrow enough for a page sheet. The first lambda opens the dialog, the
    // second looks for the sheet and the card in the same window.
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(390, 760),
        [](QWidget &window) { openDetached(&window); },
        [](QWidget &window) {
            auto *host = kit::OverlayHost::of(&window);
            auto *sheet = host->findChild<QWidget *>(QStringLiteral("sheet-page"));
            EXPECT_NE(sheet, nullptr);
            EXPECT_NE(host->findChild<QWidget *>(QStringLiteral("raceCard_10k")), nullptr);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("race_results_sheet.png"))
                     .isEmpty());
}

// From the list, "Add race" puts the form in the same dialog: the dialog grows with it, so
// that the form shows whole or, taller than the screen allows, in its full 440-px scroll area.
TEST_F(RaceResultsDialogTest, TheFormOpenedFromTheListTakesItsHeight)
{
    m_repository->results = {race(QStringLiteral("10k"), 10000, 2700s, 2025)};
    QWidget window;
    window.resize(1440, 900);
    window.show();
    openDetached(&window);
    tavrolo::testing::settleEvents();
    auto *host = kit::OverlayHost::of(&window);
    press(host->findChild<QWidget *>(QStringLiteral("raceAddButton")));
    tavrolo::testing::runFor(400);
    auto *form = host->findChild<QWidget *>(QStringLiteral("raceManualEntryForm"));
    ASSERT_NE(form, nullptr);
    // The content's parent is the viewport and the viewport's parent is the scroll area, hence two
    // steps up.
    auto *area = qobject_cast<QAbstractScrollArea *>(form->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    // A form 380 px high must show whole; one of 700 px needs at least 440 px of viewport.
    EXPECT_GE(area->viewport()->height(), std::min(form->sizeHint().height(), 440))
        << "form " << form->sizeHint().height() << ", shown " << area->viewport()->height();
    // The window is a local that the detached dialog still uses, so the dialog has to end before
    // it.
    kit::OverlayHost::of(&window)->dismissAll();
    tavrolo::testing::settleEvents();
}

// The dialog ends with its own close button and with Escape, from the list and from the form.
TEST_F(RaceResultsDialogTest, CloseAndEscapeEndTheDialog)
{
    m_repository->results = {race(QStringLiteral("10k"), 10000, 2700s, 2025)};
    QWidget window;
    window.resize(1440, 900);
    window.show();
    // The Escape key below goes to the focus widget, and a widget has focus only in the active
    // window.
    window.activateWindow();
    auto *host = kit::OverlayHost::of(&window);
    // Looks the dialog up anew each time, because a pointer from before would dangle once the
    // dialog is gone.
    const auto dialog = [host] {
        return host->findChild<QWidget *>(QStringLiteral("raceResultsDialog"));
    };
    const auto closeButton = [host] {
        // Hidden buttons are skipped, so that a "Close" the user cannot see is not pressed.
        for (auto *button : host->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->text() == QStringLiteral("Close"))
                return button;
        }
        // The cast gives both returns the same type, which the deduced return type requires.
        return static_cast<QAbstractButton *>(nullptr);
    };

    openDetached(&window);
    tavrolo::testing::settleEvents();
    ASSERT_NE(dialog(), nullptr);
    ASSERT_NE(closeButton(), nullptr);
    press(closeButton());
    tavrolo::testing::runFor(400);
    EXPECT_EQ(dialog(), nullptr) << "closed by its button";

    for (const bool inForm : {false, true}) {
        SCOPED_TRACE(inForm ? "form" : "list");
        openDetached(&window);
        tavrolo::testing::settleEvents();
        ASSERT_NE(dialog(), nullptr);
        if (inForm) {
            press(host->findChild<QWidget *>(QStringLiteral("raceAddButton")));
            tavrolo::testing::runFor(300);
        }
        // focusWidget() is null when the window has not become active; the dialog then gets the
        // key itself. A key that the focused widget ignores travels up through its parents.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : dialog(), Qt::Key_Escape);
        tavrolo::testing::runFor(400);
        EXPECT_EQ(dialog(), nullptr) << "closed by Escape";
        host->dismissAll();
        tavrolo::testing::settleEvents();
    }
}

// A page opened behind the dialog, as a session page from the palette is, ends the dialog.
TEST_F(RaceResultsDialogTest, APageOpenedBehindTheDialogEndsIt)
{
    const auto windows = std::make_shared<navigation::TavroloWindowManagerController>();
    // Registered before the dialog opens, so that the list of windows can be found from the start.
    runtime::ServiceRegistry::instance().put(windows);
    QWidget window;
    window.resize(1440, 900);
    window.show();
    auto *host = kit::OverlayHost::of(&window);
    openDetached(&window);
    tavrolo::testing::settleEvents();
    ASSERT_NE(host->findChild<QWidget *>(QStringLiteral("raceResultsDialog")), nullptr);
    // Adding an entry to the list stands for opening a page; nothing here touches the dialog
    // directly.
    windows->windows().update([](auto &list) {
        navigation::TavroloDetailViewWindow ride;
        ride.id = QStringLiteral("window_1");
        ride.title = QStringLiteral("Ride");
        list.push_back(ride);
    });
    tavrolo::testing::runFor(400);
    EXPECT_EQ(host->findChild<QWidget *>(QStringLiteral("raceResultsDialog")), nullptr);
    // TearDown removes only the repository, so this entry has to go here or later tests would find
    // it.
    runtime::ServiceRegistry::instance().remove<navigation::TavroloWindowManagerController>();
}

TEST_F(RaceResultsDialogTest, ScreenshotOfTheHistoryAndTheFormLightAndDark)
{
    // One card with name, place and field size and one with none of them, so the picture shows
    // both.
    RaceResult named = race(QStringLiteral("city"), 10000, 3120s, 2025);
    named.name = QStringLiteral("Helsinki City Run");
    named.overallRank = 12;
    named.fieldSize = 340;
    m_repository->results = {race(QStringLiteral("5k"), 5000, 1500s, 2024), named};
    const auto history = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(760, 720), [](QWidget &window) { openDetached(&window); });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     history.first, history.second, QStringLiteral("race_results_dialog.png"))
                     .isEmpty());
    const auto form =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(760, 720), [](QWidget &window) {
            RaceResult detected = race(QStringLiteral("d"), 10000, 2710s, 2025);
            detected.source = RaceResultSource::AutoDetected;
            // This lambda is itself the coroutine, so it captures nothing and takes its data as
            // parameters: the closure is gone after this statement, while the parameters live in
            // the coroutine frame until the coroutine ends.
            [](QWidget *context, RaceResult prefill) -> QCoro::Task<void> {
                co_await showRaceResultsDialog(context, std::move(prefill));
            }(&window, detected);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     form.first, form.second, QStringLiteral("race_entry_form.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::race
