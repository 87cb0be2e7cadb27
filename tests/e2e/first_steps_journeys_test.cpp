// A new user's first look: on a fresh home, the home page, the Sessions page and the Sleep page
// each say what is missing and how data comes in. Needs the fresh home its own CTest entry
// gives it: in a run of the whole program, after journeys that stored sessions, it is skipped.
#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/text_contrast.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/shown_texts.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::e2e {
// Named: the journeys' files share one compilation.
namespace first_steps {

const QString sessionsWayIn = QStringLiteral(
    "No sessions in this time range. Import a training file (.tcx, .fit) from the command "
    "palette, or connect an integration.");
const QString sleepWayIn = QStringLiteral("Nights arrive from a connected Oura, Polar or Garmin.");

std::int64_t countOf(const QString &table)
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto rows = tavrolo::testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table));
    return rows.empty() ? 0 : std::get<std::int64_t>(rows.front().value(QStringLiteral("n")));
}

class FirstSteps : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
        if (QWidget *home = sidebarEntry(QStringLiteral("Home")))
            click(home);
    }

    /// Waits until the window shows every one of `texts`; false, naming what is shown, when not.
    static ::testing::AssertionResult showsAll(const QStringList &texts)
    {
        QWidget *window = RunningApp::instance().window();
        QStringList missing;
        const bool shown = waitUntil([&] {
            const QStringList shownNow = shownTexts(window);
            missing.clear();
            for (const QString &text : texts) {
                if (!shownNow.contains(text))
                    missing << text;
            }
            return missing.isEmpty();
        });
        if (shown)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "missing: " << missing.join(u'|').toStdString()
               << "\nshown: " << shownTexts(window).join(u'|').toStdString();
    }
};

// The page of the Explore group, whether an earlier journey left the group open or closed.
::testing::AssertionResult openExplorePage(const QString &label)
{
    QWidget *entry = exploreGroupEntry(label);
    if (!entry)
        return ::testing::AssertionFailure() << "no " << label.toStdString() << " among "
                                             << sidebarEntries().join(u',').toStdString();
    click(entry);
    return ::testing::AssertionSuccess();
}

// Each page was first made in the other theme: what it shows must have followed the switch,
// the empty state's own texts drawn where they stand (white on white would leave their box
// of one colour, which the general check takes for a covered label).
void expectEveryTextStandsOut(const QString &where, const QStringList &ownTexts)
{
    waitForStillScreen();
    QWidget *window = RunningApp::instance().window();
    const QStringList faint = lowContrastTexts(window);
    EXPECT_TRUE(faint.isEmpty()) << where.toStdString() << ":\n" << faint.join(u'\n').toStdString();
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || !ownTexts.contains(label->text()))
            continue;
        const QRect box(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_GE(tavrolo::testing::textContrast(picture, box), 3.0)
            << where.toStdString() << ": \"" << label->text().toStdString() << "\" hardly shows";
    }
}

TEST_F(FirstSteps, TheEmptyHomeSessionsAndSleepPagesNameTheWayIn)
{
    if (countOf(QStringLiteral("training_sessions")) > 0)
        GTEST_SKIP() << "an earlier journey stored sessions: run this file as its own CTest entry";
    for (const bool dark : {false, true}) {
        ASSERT_TRUE(setDarkTheme(dark));
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");

        ASSERT_NE(sidebarEntry(QStringLiteral("Home")), nullptr) << describeVisible();
        click(sidebarEntry(QStringLiteral("Home")));
        // With the assistant there, the empty dashboard is its widget composer.
        const QStringList homeTexts{QStringLiteral("No integrations connected yet."),
                                    QStringLiteral("Connect integrations")};
        EXPECT_TRUE(showsAll(homeTexts));
        EXPECT_NE(waitForWidget(QStringLiteral("generate_widget_chat")), nullptr)
            << describeVisible();
        expectEveryTextStandsOut(theme + QStringLiteral(" home"), homeTexts);
        shoot(QStringLiteral("first-steps-home-") + theme);

        ASSERT_TRUE(openExplorePage(QStringLiteral("Sessions")));
        EXPECT_TRUE(showsAll({QStringLiteral("0 results"), sessionsWayIn}));
        expectEveryTextStandsOut(theme + QStringLiteral(" Sessions page"), {sessionsWayIn});
        shoot(QStringLiteral("first-steps-sessions-") + theme);

        ASSERT_TRUE(openExplorePage(QStringLiteral("Sleep")));
        const QStringList sleepTexts{
            QStringLiteral("No sleep data"), sleepWayIn, QStringLiteral("No sleep data selected")};
        EXPECT_TRUE(showsAll(sleepTexts));
        expectEveryTextStandsOut(theme + QStringLiteral(" Sleep page"), sleepTexts);
        shoot(QStringLiteral("first-steps-sleep-") + theme);
    }
    const QStringList raw = rawNamesAmong(shownTexts(RunningApp::instance().window()));
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

} // namespace first_steps
} // namespace tavrolo::e2e
