/*
 * Tests the dialog that links a planned session to a recorded one by hand. What the dialog lists
 * comes from two members of the fixture, while the link itself goes through the real linking
 * service and ends up in the database, where the tests look for it. A test fills those members,
 * opens the dialog as a task nobody awaits, presses widgets by their object names and then waits
 * for the dialog to close and a toast to appear. The swatches for sports are checked on their own,
 * and the last test saves pictures of the linked and unlinked dialog.
 */
#include "screens/planning/ui/manual_session_linking_dialog.h"

#include "data/database/session_links_table.h"
#include "planning_screens_fixture.h"
#include "runtime/tasks.h"
#include "support/screenshots.h"
#include "support/window_shots.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using tavrolo::testing::settleEvents;

// Builds a session that ends the given number of seconds after its start. The default zeros for
// distance and heart rate stand for "not recorded": the dialog shows no "km" or "bpm avg" text for
// them.
training::TrainingSession recorded(const char *id,
                                   const char *type,
                                   DateTime start,
                                   int seconds,
                                   double metres = 0,
                                   std::int64_t heartRate = 0)
{
    training::TrainingSessionFields fields;
    fields.id = QString::fromLatin1(id);
    fields.type = QString::fromLatin1(type);
    fields.startTime = start;
    fields.date = start;
    fields.endTime = start.add(std::chrono::seconds(seconds));
    fields.duration = std::chrono::seconds(seconds);
    fields.totalDistance = metres;
    fields.hrAverage = heartRate;
    return training::TrainingSession(std::move(fields));
}

class ManualSessionLinkingDialogTest : public testing::PlanningScreensFixture
{
protected:
    const DateTime m_day = DateTime::local(2026, 3, 4, 7, 0);

    // The lambdas hold the fixture and look at its members when they are called, not when reads()
    // is. A test can therefore change m_existing or m_matches between two openings, and the
    // fixture has to outlive every dialog that uses them.
    ManualSessionLinkingDialog::Reads reads()
    {
        return {.existingLink = [this](QString) -> QCoro::Task<std::optional<ExistingLinkDetails>> {
                    // Copies: g++ 12 moves a member named in co_return.
                    std::optional<ExistingLinkDetails> details = m_existing;
                    co_return details;
                },
                .possibleMatches = [this](PlannedTrainingSession)
                    -> QCoro::Task<std::vector<training::TrainingSession>> {
                    std::vector<training::TrainingSession> listed = m_matches;
                    co_return listed;
                }};
    }

    /// The dialog of the planned session, open and loaded in a desktop window.
    ManualSessionLinkingDialog *open(const PlannedTrainingSession &planned)
    {
        // The window is made on the first opening only, so a test that opens the dialog twice gets
        // both in the same window.
        if (!m_window)
            showWindow(1200, nullptr, 900);
        // The task is started and left alone, because the test goes on to press the dialog's
        // buttons while it is open.
        runtime::fireAndForget(
            showManualSessionLinkingDialog(m_window.get(), planned, m_state.get(), reads()),
            QStringLiteral("linking"));
        ManualSessionLinkingDialog *dialog = nullptr;
        // EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a value.
        // After a timeout the result may be null, so callers check it before use.
        EXPECT_TRUE(testing::waitFor([&] {
            dialog = m_window->findChild<ManualSessionLinkingDialog *>();
            return dialog && !dialog->isLoading();
        }));
        settleEvents();
        return dialog;
    }

    // Hidden labels are left out, so a missing text means the user cannot see it, not that no such
    // label exists.
    [[nodiscard]] QStringList shownTexts() const
    {
        QStringList texts;
        for (auto *label : m_window->findChildren<QLabel *>()) {
            if (label->isVisible())
                texts << label->text();
        }
        return texts;
    }

    // Stores the plan "p1" for 07:00 on the test day. The template id need not name a stored
    // template, which the "Unknown" case relies on.
    PlannedTrainingSession plan(const char *templateId = "t-run")
    {
        const auto planned =
            testing::plannedOn(QStringLiteral("p1"), QString::fromLatin1(templateId), m_day);
        storeSession(planned);
        return planned;
    }

    // What the dialog is told about an existing link; empty means the plan is not linked, which
    // also decides between its "Link" and "Manage" titles.
    std::optional<ExistingLinkDetails> m_existing;
    std::vector<training::TrainingSession> m_matches;
};

TEST_F(ManualSessionLinkingDialogTest, WithoutSessionsThatDayItSaysSoAndOffersNoLink)
{
    startState();
    const auto planned = plan("gone");
    auto *dialog = open(planned);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Link training session"));
    // A template that no longer exists is named "Unknown".
    EXPECT_TRUE(dialog->subtitle().startsWith(
        QStringLiteral("Link \"Unknown\" to a completed training session from ")));
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("No Available Sessions")));
    EXPECT_EQ(texts.filter(QStringLiteral("No unlinked training sessions found on ")).size(), 1);
    EXPECT_EQ(find(QStringLiteral("linkSessionsButton")), nullptr);
    // The body is 400 high for a plan without a link and 600 for a linked one, as the test of the
    // linked session shows.
    EXPECT_EQ(find(QStringLiteral("linking-body"))->height(), 400);
}

TEST_F(ManualSessionLinkingDialogTest, ASelectedSessionIsLinkedWithTheDefaultNotesAndReported)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    startState();
    const auto planned = plan();
    // The lengths sit at the edges of the rounding: 3599 s is 59 m 59 s and reads "59m", 3725 s
    // reads "1h 2m", and 45 s reads "0m", so seconds are dropped and never rounded up. The start
    // of r1 is 07:00 plus 1800 s, hence "07:30", and 10234 m becomes "10.23 km".
    m_matches = {recorded("r1", "Running", m_day.add(std::chrono::seconds(1800)), 3599, 10234, 151),
                 recorded("r2", "Trail Running", m_day.add(std::chrono::seconds(7200)), 3725),
                 recorded("r3", "walk", m_day.add(std::chrono::seconds(9000)), 45)};
    auto *dialog = open(planned);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->subtitle().startsWith(QStringLiteral("Link \"Easy run\" to")));
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Available Sessions (3)")));
    for (const char *text :
         {"59m", "1h 2m", "0m", "RUNNING", "TRAIL RUNNING", "10.23 km", "151 bpm avg", "07:30"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    // The second session has neither distance nor heart rate: only its type.
    EXPECT_EQ(texts.filter(QStringLiteral(" km")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("bpm avg")).size(), 1);

    // The link button exists only while a session is selected. Pressing the selected row again
    // clears the selection and removes the button; pressing another row moves the selection, so
    // there is one at most.
    EXPECT_EQ(find(QStringLiteral("linkSessionsButton")), nullptr);
    press(QStringLiteral("linking-session-r1"));
    EXPECT_EQ(dialog->selectedSessionId(), QStringLiteral("r1"));
    ASSERT_NE(find(QStringLiteral("linkSessionsButton")), nullptr);
    press(QStringLiteral("linking-session-r1"));
    EXPECT_EQ(dialog->selectedSessionId(), std::nullopt);
    EXPECT_EQ(find(QStringLiteral("linkSessionsButton")), nullptr);
    press(QStringLiteral("linking-session-r2"));
    press(QStringLiteral("linking-session-r1"));
    EXPECT_EQ(dialog->selectedSessionId(), QStringLiteral("r1"));

    // Notes typed and cleared again count as none.
    auto *notes = find<QPlainTextEdit>(QStringLiteral("linking-notes"));
    ASSERT_NE(notes, nullptr);
    notes->setPlainText(QStringLiteral("felt easy"));
    notes->clear();
    press(QStringLiteral("linkSessionsButton"));
    // The surface has to close first; the toast that tells the result is waited for separately,
    // because it may come later.
    ASSERT_TRUE(testing::waitFor([&] { return openSurfaces() == 0; }));
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Sessions linked successfully"));
    // Asks the service which session the plan is linked to, then reads the table itself, because
    // the notes are checked on the stored row.
    const auto link = tavrolo::testing::awaitTask(m_linking->getSessionLinkingStatus({planned}));
    EXPECT_EQ(link.value(planned.id).linkedTrainingSessionId, QStringLiteral("r1"));
    const auto rows =
        tavrolo::testing::awaitTask(m_database->select(database::SessionLinksTable{}));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].notes, QStringLiteral("Manually linked by user"));
}

TEST_F(ManualSessionLinkingDialogTest, ALinkedSessionIsManagedAndARefusedLinkIsReported)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    startState();
    const auto planned = plan();
    const auto ride =
        recorded("r9", "cycling", m_day.add(std::chrono::seconds(600)), 5400, 40000, 140);
    m_existing = ExistingLinkDetails{.sessionLink = {.id = QStringLiteral("l1"),
                                                     .plannedSessionId = planned.id,
                                                     .trainingSessionId = QStringLiteral("r9"),
                                                     .linkType = SessionLinkType::Manual,
                                                     .notes = QStringLiteral("swapped for a ride")},
                                     .trainingSession = ride};
    auto *dialog = open(planned);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), QStringLiteral("Manage session links"));
    EXPECT_TRUE(
        dialog->subtitle().startsWith(QStringLiteral("Manage links for \"Easy run\" from ")));
    // The title is looked up as a plain widget, so its text is read through the Qt property.
    EXPECT_EQ(find(QStringLiteral("linking-title"))->property("text").toString(),
              QStringLiteral("Manage session links"));
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Manual")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Notes: swapped for a ride")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Link to Additional Session")));
    EXPECT_EQ(find(QStringLiteral("linking-body"))->height(), 600);
    // The matches are empty here and nothing is selected, so even a plan that can take an
    // additional session has no link button.
    EXPECT_EQ(find(QStringLiteral("linkSessionsButton")), nullptr);
    press(QStringLiteral("linking-cancel"));
    ASSERT_TRUE(testing::waitFor([&] { return openSurfaces() == 0; }));

    // Another plan took the session while the dialog was open: the service refuses.
    m_existing.reset();
    m_matches = {ride};
    const auto other = testing::plannedOn(QStringLiteral("p2"), QStringLiteral("t-run"), m_day);
    storeSession(other);
    // The session r9 is given to plan p2 in the real links table before the dialog opens. The
    // dialog still offers it, because m_matches does not look at that table, so the conflict only
    // comes up when the service is asked to link.
    ASSERT_TRUE(
        tavrolo::testing::awaitTask(m_linking->createManualLink(other.id, QStringLiteral("r9"))));
    dialog = open(planned);
    ASSERT_NE(dialog, nullptr);
    press(QStringLiteral("linking-session-r9"));
    press(QStringLiteral("linkSessionsButton"));
    // A refused link closes the dialog just as a successful one does; only the text of the toast
    // tells them apart.
    ASSERT_TRUE(testing::waitFor([&] { return openSurfaces() == 0; }));
    ASSERT_TRUE(testing::waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), QStringLiteral("Failed to link sessions"));
}

// Case does not matter, and several words can stand for one sport, such as "RUNNING" and "run".
// "trail running" gets the neutral grey although it contains "running", so a word inside a longer
// name does not count as a match here.
TEST(SessionActivityColorTest, PicksTheSportsSwatchInEitherTheme)
{
    const struct
    {
        const char *type;
        QRgb light;
        QRgb dark;
    } cases[] = {
        {"RUNNING", 0xFFE53935, 0xFFEF5350},
        {"run", 0xFFE53935, 0xFFEF5350},
        {"Biking", 0xFF1E88E5, 0xFF42A5F5},
        {"swim", 0xFF00ACC1, 0xFF26C6DA},
        {"Weight Training", 0xFFFB8C00, 0xFFFFA726},
        {"walking", 0xFF43A047, 0xFF66BB6A},
        {"trail running", 0xFF757575, 0xFFBDBDBD},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(sessionActivityColor(QString::fromLatin1(c.type), false).rgba(), c.light);
        EXPECT_EQ(sessionActivityColor(QString::fromLatin1(c.type), true).rgba(), c.dark);
    }
}

TEST_F(ManualSessionLinkingDialogTest, ScreenshotsInLightAndDark)
{
    storeTemplate(testing::workoutTemplate(QStringLiteral("t-run"), QStringLiteral("Easy run")));
    startState();
    const auto planned = plan();
    m_matches = {recorded("r1", "running", m_day.add(std::chrono::seconds(1800)), 3599, 10234, 151),
                 recorded("r2", "cycling", m_day.add(std::chrono::seconds(7200)), 3725, 30120, 0)};
    PlanningState *planning = m_state.get();
    // One set of reads serves both pictures, because it looks up the fixture's members each time
    // the dialog loads.
    const auto given = reads();
    const auto shoot = [&](const QString &name) {
        const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
            *m_theme,
            {900, 820},
            [&](QWidget &window) {
                runtime::fireAndForget(
                    showManualSessionLinkingDialog(&window, planned, planning, given),
                    QStringLiteral("shot"));
            },
            [](QWidget &window) {
                // An ASSERT inside a lambda only leaves that lambda, so the lookup below checks
                // the pointer again.
                ASSERT_TRUE(testing::waitFor([&] {
                    auto *dialog = window.findChild<ManualSessionLinkingDialog *>();
                    return dialog && !dialog->isLoading();
                }));
                if (auto *dialog = window.findChild<ManualSessionLinkingDialog *>())
                    if (!dialog->availableSessions().empty())
                        dialog->toggleSelection(dialog->availableSessions().front().id());
            });
        const QString path = tavrolo::testing::saveSideBySide(light, dark, name);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(path));
    };
    shoot(QStringLiteral("planning_session_linking_dialog.png"));
    // Set after the first picture: the second opening finds this link through the same reads and
    // shows the linked form. This one is automatic and has no notes, unlike the link in the test
    // above.
    m_existing =
        ExistingLinkDetails{.sessionLink = {.id = QStringLiteral("l1"),
                                            .plannedSessionId = planned.id,
                                            .trainingSessionId = QStringLiteral("r0"),
                                            .linkType = SessionLinkType::Automatic},
                            .trainingSession = recorded("r0", "running", m_day, 2700, 8000, 148)};
    shoot(QStringLiteral("planning_session_linking_dialog_linked.png"));
}

} // namespace
} // namespace tavrolo::planning
