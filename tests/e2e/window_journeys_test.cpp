// The window itself: the sign-in form, a second instance handing over its link, the light theme and
// a narrow window.
#include "features/home/home_page_controller.h"
#include "platform/deep_link_channel.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "support/build_paths.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

TEST_F(Journey, TheSignInFormShowsItsFieldsAlike)
{
    QWidget *signIn = waitForWidget(QStringLiteral("desktop_nav_sign_in_button"));
    ASSERT_NE(signIn, nullptr);
    click(signIn);
    shoot(QStringLiteral("10-sign-in"));
}

// The application's own program, started again with a link as the browser starts it, hands the
// link to the running application and ends.
/// The links other starts hand to the running application while it lives.
class ForwardedLinks final
{
public:
    ForwardedLinks()
        : m_channel(runtime::ServiceRegistry::instance().find<platform::DeepLinkChannel>())
        , m_intake(QObject::connect(m_channel.get(),
                                    &platform::DeepLinkChannel::onForwardedDeepLink,
                                    m_channel.get(),
                                    [this](const QString &link) { m_received << link; }))
    {}

    ~ForwardedLinks() { QObject::disconnect(m_intake); }

    ForwardedLinks(const ForwardedLinks &) = delete;
    ForwardedLinks &operator=(const ForwardedLinks &) = delete;

    [[nodiscard]] const QStringList &received() const { return m_received; }

private:
    std::shared_ptr<platform::DeepLinkChannel> m_channel;
    QStringList m_received;
    QMetaObject::Connection m_intake;
};

TEST_F(Journey, ASecondInstanceStartedWithALinkHandsItToTheRunningApplication)
{
    const ForwardedLinks links;

    // A home of its own: should it start a window after all, it touches nothing of this one.
    QTemporaryDir otherHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), otherHome.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), otherHome.filePath(QStringLiteral("c")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), otherHome.filePath(QStringLiteral("d")));
    QProcess second;
    second.setProcessEnvironment(environment);
    const QString link = QStringLiteral("tavrolo://oauth/callback/garmin?code=c&state=s");
    second.start(QString::fromUtf8(testing::build_paths::applicationProgram), {link});
    const bool ended = waitUntil([&second] { return second.state() == QProcess::NotRunning; }, 20s);
    if (!ended) {
        second.kill();
        second.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the second instance started a window of its own";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(links.received(), QStringList{link});
}

/// The application's own program, started as a user starts it, to its end (or killed after
/// `timeout`): its status and what it wrote on its standard error.
struct SecondStart
{
    bool ended = false;
    int exitCode = -1;
    QString errorOutput;
};

SecondStart
startTheProgram(const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                std::chrono::milliseconds timeout = 60s)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(testing::build_paths::applicationProgram), arguments);
    SecondStart outcome;
    outcome.ended =
        waitUntil([&process] { return process.state() == QProcess::NotRunning; }, timeout);
    if (!outcome.ended) {
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.errorOutput = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// One instance per home: started again on this home without a link, the program asks the running
// application to show itself and ends, saying Tavrolo is already running.
TEST_F(Journey, ASecondStartWithoutALinkBringsTheRunningWindowForward)
{
    QWidget *window = RunningApp::instance().window();
    const Qt::WindowStates before = window->windowState();
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(waitUntil([window] { return window->isMinimized(); }));

    const SecondStart second = startTheProgram({});
    const bool shown = waitUntil([window] { return !window->isMinimized(); });
    window->setWindowState(before);
    ASSERT_TRUE(second.ended) << "the second start ran an instance of its own";
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.errorOutput.contains(
        QStringLiteral("Tavrolo is already running; its window was brought forward.")))
        << second.errorOutput.toStdString();
    EXPECT_TRUE(shown) << "the running window stayed minimised";
}

// The scheme's name with one slash is no link of it: refused as malformed, and no instance
// starts for it; the running application receives nothing.
TEST_F(Journey, ALinkWithOneSlashIsRefusedAndStartsNothing)
{
    const ForwardedLinks links;
    const SecondStart second =
        startTheProgram({QStringLiteral("tavrolo:/oauth/callback/garmin?code=c&state=s")});
    letQueuedEventsRun();
    ASSERT_TRUE(second.ended) << "an instance started for a malformed link";
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_TRUE(second.errorOutput.contains(QStringLiteral(
        "Tavrolo did not start: an argument begins with \"tavrolo:\" but is no Tavrolo link")))
        << second.errorOutput.toStdString();
    EXPECT_TRUE(links.received().isEmpty());
}

// Two starts at the same instant on a home of their own end with one instance: the lock of the
// home is taken before either opens a store, and the later start finds it taken. The one left
// running is the instance: a third start is shown its window.
TEST_F(Journey, TwoStartsAtTheSameInstantEndWithOneInstance)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const auto &[variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"},
                                           std::pair{"XDG_DATA_HOME", "data"},
                                           std::pair{"XDG_CACHE_HOME", "cache"},
                                           std::pair{"XDG_RUNTIME_DIR", "run"}}) {
        QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
        environment.insert(QString::fromLatin1(variable),
                           home.filePath(QString::fromLatin1(folder)));
    }
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::array<QProcess, 2> starts;
    for (QProcess &start : starts) {
        start.setProcessEnvironment(environment);
        start.start(QString::fromUtf8(testing::build_paths::applicationProgram), {});
    }
    const auto running = [&starts] {
        return std::ranges::count_if(
            starts, [](const QProcess &start) { return start.state() != QProcess::NotRunning; });
    };
    const bool oneLeft = waitUntil([&running] { return running() <= 1; }, 60s);
    QString endedOutput;
    int endedCode = -1;
    for (QProcess &start : starts) {
        if (oneLeft && start.state() == QProcess::NotRunning) {
            endedCode = start.exitStatus() == QProcess::NormalExit ? start.exitCode() : -1;
            endedOutput = QString::fromUtf8(start.readAllStandardError());
        }
    }
    const SecondStart third = oneLeft ? startTheProgram({}, environment, 90s) : SecondStart{};
    const auto stillRunning = running();
    for (QProcess &start : starts) {
        if (start.state() != QProcess::NotRunning) {
            start.kill();
            start.waitForFinished();
        }
    }
    ASSERT_TRUE(oneLeft) << "both starts ran an instance";
    EXPECT_EQ(stillRunning, 1) << "one of them runs";
    EXPECT_EQ(endedCode, 0);
    EXPECT_TRUE(endedOutput.contains(QStringLiteral("Tavrolo is already running")))
        << endedOutput.toStdString();
    EXPECT_TRUE(third.ended);
    EXPECT_TRUE(third.errorOutput.contains(
        QStringLiteral("Tavrolo is already running; its window was brought forward.")))
        << third.errorOutput.toStdString();
}

// Light, every screen of the journeys is shot again and every label must stand out.
TEST_F(Journey, InTheLightThemeEveryTextStandsOut)
{
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());
    expandFoldedSidebar();
    // The theme is kept from one start to the next: the journeys after this one start dark.
    const auto darkAgain = qScopeGuard([] { (void)setDarkTheme(true); });
    ASSERT_TRUE(setDarkTheme(false));
    waitForStillScreen();
    QStringList faint;
    // The screen's texts on top: under a dialog's barrier the page is not meant to be read.
    const auto check = [&faint](const QString &screen, QWidget *top = nullptr) {
        for (const QString &label : lowContrastTexts(top ? top : RunningApp::instance().window()))
            faint << screen + QStringLiteral(": ") + label;
        shoot(QStringLiteral("12-light-") + screen);
    };
    check(QStringLiteral("calendar"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    waitForStillScreen();
    check(QStringLiteral("dashboard"));

    clickWhenShown(QStringLiteral("create-dashboard"));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    check(QStringLiteral("add-dashboard"), dialog);
    dismissOverlays();

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(editor, nullptr);
    waitForStillScreen();
    check(QStringLiteral("widget-editor"), editor);
    dismissOverlays();

    QWidget *window = openYesterdaysRide();
    ASSERT_NE(window, nullptr);
    check(QStringLiteral("session-page"), window);
    scrollTo(visibleWidget(QStringLiteral("laps_table")));
    check(QStringLiteral("session-laps"), window);
    closeDetailWindows();

    ASSERT_TRUE(openMyRoutes());
    waitForStillScreen();
    check(QStringLiteral("my-routes"));

    ASSERT_TRUE(openSidebarPage(QStringLiteral("Planning")));
    ASSERT_NE(waitForWidget(QStringLiteral("planning-calendar")), nullptr) << describeVisible();
    waitForStillScreen();
    check(QStringLiteral("planning"));
    openSidebarPage(QStringLiteral("Home"));

    EXPECT_TRUE(faint.isEmpty()) << faint.join(u'\n').toStdString();
}

// A window narrower than the desktop layout: the narrow layout's tabs, and every other page
// through the sidebar the top bar's toggle opens over the page.
TEST_F(Journey, ANarrowWindowReachesEveryPageThroughItsSidebar)
{
    ASSERT_TRUE(openSidebarPage(QStringLiteral("Home")));
    QWidget *window = RunningApp::instance().window();
    std::optional<ResizedWindow> narrow(std::in_place, QSize(500, 800));
    waitForStillScreen();
    ASSERT_LT(window->width(), 600) << "the narrow layout";
    shoot(QStringLiteral("12-narrow-home"));

    // Scrolled anywhere, from its top to its end, the home keeps no control of a card under the
    // add button.
    QWidget *add = waitForWidget(QStringLiteral("mobileAddButton"));
    ASSERT_NE(add, nullptr) << describeVisible();
    const QRect addRect(add->mapTo(window, QPoint(0, 0)), add->size());
    for (const double share : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        // Guarded: a scroll can rebuild a card at once, and its own scroll areas with it.
        QList<QPointer<QAbstractScrollArea>> areas;
        for (auto *area : window->findChildren<QAbstractScrollArea *>())
            areas << area;
        for (const QPointer<QAbstractScrollArea> &area : std::as_const(areas)) {
            if (!area || !area->isVisible())
                continue;
            QScrollBar *bar = area->verticalScrollBar();
            if (bar->maximum() > 0)
                bar->setValue(static_cast<int>(bar->maximum() * share));
        }
        waitForStillScreen();
        if (share == 0.5)
            shoot(QStringLiteral("12-narrow-home-middle"));
        if (share == 1.0)
            shoot(QStringLiteral("12-narrow-home-end"));
        for (auto *button : window->findChildren<QAbstractButton *>()) {
            if (button == add || !button->isVisible() || button->window() != window)
                continue;
            // Only what the page shows of it: a button scrolled out of view is not under it.
            const QRect shown = button->visibleRegion().boundingRect().translated(
                button->mapTo(window, QPoint(0, 0)));
            EXPECT_FALSE(shown.intersects(addRect))
                << button->objectName().toStdString() << " " << button->text().toStdString()
                << " lies under the add button scrolled to " << share;
        }
    }

    QWidget *toggle = waitForWidget(QStringLiteral("sidebarToggle"));
    ASSERT_NE(toggle, nullptr) << describeVisible();
    click(toggle);
    shoot(QStringLiteral("12-narrow-sidebar"));
    EXPECT_TRUE(openMyRoutes()) << sidebarEntries().join(u',').toStdString();
    shoot(QStringLiteral("12-narrow-my-routes"));

    narrow.reset();
    waitForStillScreen();
    openSidebarPage(QStringLiteral("Home"));
}

} // namespace
} // namespace tavrolo::e2e
