/*
 * Builds the session page's larger parts against a service registry and checks what they show,
 * register and call back: the full-screen chart dialog, the AI panel, chart sync, the quick trim
 * window, the route box and the tag chips. Each test gets its own registry from the fixture and
 * adds just the services its view should find, so a missing service is a tested case too. The trim
 * tests add a manual clock and a window manager, which lets them step through the delay before
 * Apply is enabled and inspect the open windows. The tag test registers one fake under two
 * interfaces and pushes tags through the callback the page handed to it.
 */
#include "details_view_fakes.h"
#include "features/agent/analysis_panel.h"
#include "features/tags/session_tag_service.h"
#include "features/tags/session_tag_writes.h"
#include "features/training/data/stored_sessions_fixture.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "navigation/window_manager_controller.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/training/details_view/fullscreen_chart_dialog.h"
#include "screens/training/details_view/quick_trim_controller.h"
#include "screens/training/details_view/quick_trim_view.h"
#include "screens/training/details_view/section_efforts_box.h"
#include "screens/training/details_view/session_ai_analysis_panel.h"
#include "screens/training/details_view/session_chart_sync.h"
#include "screens/training/details_view/session_trim_opener.h"
#include "screens/training/details_view/training_session_details.h"
#include "screens/training/details_view/training_session_details_controller.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "tests/features/training/sample_builders.h"
#include "ui_kit/kit/range/range_slider.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;

// Changes only the type and the duration of the stored sample. The id stays "s1" and the start and
// end times are not adjusted to the new duration, so expectations must read the duration itself.
training::TrainingSession withTypeAndDuration(const QString &type, std::chrono::seconds duration)
{
    training::TrainingSessionFields f = training::testsessions::session("s1").fields();
    f.type = type;
    f.duration = duration;
    return training::TrainingSession(std::move(f));
}

// Puts the athlete settings store into a fresh registry before each test. A derived fixture that
// overrides SetUp has to call this one first, as TrimWindowTest does.
class PageViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { testing::putAthleteSettingsStore(m_registry); }

    // Outlives the widgets that a test body creates as locals, because the fixture's members are
    // destroyed after the body has returned.
    runtime::ServiceRegistry m_registry;
};

TEST_F(PageViewsTest, TheFullScreenChartHeaderAndItsOwnControllerRemovedOnClose)
{
    EXPECT_EQ(fullScreenChartTitle(QString()), QStringLiteral("Training Session"));
    EXPECT_EQ(fullScreenChartTitle(QStringLiteral("running")), QStringLiteral("Running"));
    using Items = std::vector<std::pair<QString, QString>>;
    // 3930 s is 1 h, 5 min and 30 s.
    EXPECT_EQ(fullScreenChartInfo(withTypeAndDuration({}, 3930s)),
              (Items{{QStringLiteral("Duration"), QStringLiteral("01:05:30")}}))
        << "no Type item for an empty type";
    EXPECT_EQ(fullScreenChartInfo(withTypeAndDuration(QStringLiteral("pool swim"), 59s)),
              (Items{{QStringLiteral("Type"), QStringLiteral("Pool swim")},
                     {QStringLiteral("Duration"), QStringLiteral("00:00:59")}}));

    const auto first = training::testsessions::session("s1");
    const auto second = training::testsessions::session("s2");
    // Both dialogs are open at once, each with its controller in the same registry. The tag is
    // what keeps them apart: with a shared tag the lookup below could return the controller of s1
    // to the dialog of s2.
    auto one = std::make_unique<TrainingGraphFullScreenDialog>(
        first, std::vector<widget_spec::ArgbColor>{}, m_registry);
    auto two = std::make_unique<TrainingGraphFullScreenDialog>(
        second, std::vector<widget_spec::ArgbColor>{}, m_registry);
    EXPECT_NE(one->controllerTag(), two->controllerTag());
    EXPECT_EQ(
        m_registry.find<TrainingSessionDetailsController>(two->controllerTag())->session().id(),
        QStringLiteral("s2"))
        << "a later dialog gets its own session's controller";
    // Copied before the reset, since the dialog that knows its tag is gone afterwards.
    const QString tag = one->controllerTag();
    one.reset();
    two.reset();
    EXPECT_FALSE(m_registry.isRegistered<TrainingSessionDetailsController>(tag));
    // The check above covers the first dialog's tag only. This loop covers the second one as well,
    // and other types registered under a tag with that prefix.
    for (const auto &key : m_registry.keys()) {
        EXPECT_FALSE(key.tag.startsWith(QStringLiteral("fullscreen"))) << key.tag.toStdString();
    }
}

TEST_F(PageViewsTest, TheAiPanelAsksAboutTheSessionWithItsWholeMinutes)
{
    // 3959 s is 65 × 60 + 59, one second short of 66 minutes, so rounding instead of cutting would
    // show.
    const auto session = withTypeAndDuration(QStringLiteral("Running"), 3959s);
    bool closed = false;
    const auto options = sessionAnalysisOptions(session, [&closed] { closed = true; });
    EXPECT_EQ(options.chatKey, QStringLiteral("session_analysis_s1"));
    EXPECT_EQ(options.skillName, QStringLiteral("session-analysis"));
    EXPECT_EQ(options.panelKey, QStringLiteral("session_ai_analysis_panel"));
    EXPECT_EQ(options.closeButtonKey, QStringLiteral("session_ai_analysis_close_button"));
    EXPECT_TRUE(options.prompt.startsWith(QStringLiteral("Analyze this training session")));
    ASSERT_EQ(options.attachments.size(), 1U);
    const auto &attached = options.attachments[0];
    EXPECT_EQ(attached.durationMinutes, 65) << "65 min 59 s is cut to 65";
    EXPECT_EQ(attached.sessionId, QStringLiteral("s1"));
    EXPECT_EQ(attached.sportType, QStringLiteral("Running"));
    EXPECT_EQ(attached.integration, QStringLiteral("polar"));
    // The distance is optional and is dereferenced on the next line, so the test has to stop here
    // when it is not set.
    ASSERT_TRUE(attached.distanceMeters);
    EXPECT_DOUBLE_EQ(*attached.distanceMeters, 6000.0);
    EXPECT_FALSE(attached.tags);
    // What the panel attaches is stored with the conversation and read back unchanged.
    EXPECT_EQ(agent_chat::TrainingSessionAttachment::fromJson(attached.toJson()).toJson(),
              attached.toJson());

    // Has to come before the factory is registered below; it shows that the panel stays without
    // children when the registry has none.
    SessionAiAnalysisPanel none(session, {}, m_registry);
    EXPECT_TRUE(none.findChildren<QWidget *>().isEmpty()) << "no factory: no panel";

    // Receives the options the panel passes to the factory. It is declared before the panel
    // because the factory writes to it by reference while the panel is being built.
    std::optional<agent::AnalysisPanelOptions> asked;
    m_registry.put<agent::AiAnalysisPanelFactory>(std::make_shared<agent::AiAnalysisPanelFactory>(
        agent::AiAnalysisPanelFactory{[&asked](agent::AnalysisPanelOptions given, QWidget *parent) {
            auto *panel = new QLabel(QStringLiteral("analysis"), parent);
            // Reads panelKey before the options are moved away on the next line.
            panel->setObjectName(given.panelKey);
            asked = std::move(given);
            return panel;
        }}));
    SessionAiAnalysisPanel shown(
        session, [&closed] { closed = true; }, m_registry);
    EXPECT_NE(shown.findChild<QLabel *>(QStringLiteral("session_ai_analysis_panel")), nullptr);
    ASSERT_TRUE(asked);
    // Calls the handler as the factory received it. The flag is still false up to here, so this
    // shows that the panel passes the caller's close callback on to the factory.
    asked->onClose();
    EXPECT_TRUE(closed);
}

TEST_F(PageViewsTest, ChartSyncOnlyForThePagesOwnSession)
{
    const auto session = training::testsessions::session("s1");
    auto service = std::make_shared<training_providers::TrainingChartsSyncService>(
        m_registry, session.startTime(), session.endTime());
    // The service is handed back when the id given is that of the session. For "s2" the result is
    // null although the service itself is valid.
    EXPECT_EQ(resolveSync(service, QStringLiteral("s1"), session), service);
    EXPECT_EQ(resolveSync(service, QStringLiteral("s2"), session), nullptr);
    // The prefix is "training_", the chart kind and the session id, so the kind "training" gives
    // the word twice.
    EXPECT_EQ(syncChartIdPrefix(QStringLiteral("s1"), QStringLiteral("training")),
              QStringLiteral("training_training_s1"));
    EXPECT_EQ(syncChartIdPrefix(QStringLiteral("s1"), QStringLiteral("elevation")),
              QStringLiteral("training_elevation_s1"));
    service->dispose();
}

// Adds what the trim window depends on: a window manager in the registry and a shared clock that
// moves only when a test advances it.
class TrimWindowTest : public PageViewsTest
{
protected:
    void SetUp() override
    {
        PageViewsTest::SetUp();
        // Set before a test opens a view, so that the view's delays run on the manual clock.
        runtime::Clock::setShared(m_clock);
        m_registry.put<navigation::TavroloWindowManagerController>(m_windows);
    }

    // The clock is set through a static function, not on the fixture, so it would stay set after
    // this test if it were not taken back here.
    void TearDown() override { runtime::Clock::setShared(nullptr); }

    // Looks through the content of the open windows in order and returns the first button with
    // that object name. Windows with no child are skipped, and the result is null when no window
    // has the button, which is why tests assert on it before use.
    QAbstractButton *button(const char *name) const
    {
        for (const auto &window : m_windows->windows()()) {
            if (auto *found = window.child ? window.child->findChild<QAbstractButton *>(
                                  QString::fromLatin1(name))
                                           : nullptr) {
                return found;
            }
        }
        return nullptr;
    }

    // Kept as a member so that tests can advance the same clock that SetUp shares.
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<navigation::TavroloWindowManagerController> m_windows =
        std::make_shared<navigation::TavroloWindowManagerController>();
};

TEST_F(TrimWindowTest, ApplyWaitsForAMoveAndCancelClosesOnlyTheTrimWindow)
{
    SessionTrimWindows opener(m_registry);
    opener.openTrimView(training::testsessions::session("s1"), {});
    ASSERT_EQ(m_windows->windows()().size(), 1U);
    EXPECT_EQ(m_windows->windows()()[0].title, QStringLiteral("Quick Trim - Running"));
    // Another window comes to the top while the trim view is open.
    m_windows->openInDetailView(new QLabel(QStringLiteral("other")), QStringLiteral("Other"));

    // The trim window is still at index 0 after the other one has been opened on top of it.
    auto *view = m_windows->windows()()[0].child->findChild<QuickTrimView *>();
    ASSERT_NE(view, nullptr);
    // Before a handle is moved, the result shown is the whole session: one hour and 6.00 km.
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("trim_after"))->text(),
              QStringLiteral("01:00:00 • 6.00 km"));
    ASSERT_NE(button("trim_apply"), nullptr);
    EXPECT_FALSE(button("trim_apply")->isEnabled());
    // The slider and the controller are given the same range, cutting a tenth off each end.
    view->slider()->setValues({0.1, 0.9});
    view->controller().setRange(0.1, 0.9);
    // Apply becomes available 300 ms after the change: still disabled at 299 ms, enabled one
    // millisecond later.
    m_clock->advance(299ms);
    EXPECT_FALSE(button("trim_apply")->isEnabled());
    m_clock->advance(1ms);
    EXPECT_TRUE(button("trim_apply")->isEnabled());

    // The trim window is not the topmost one here. Closing whatever is on top would leave "Quick
    // Trim - Running" behind instead of "Other".
    QTest::mouseClick(button("trim_cancel"), Qt::LeftButton);
    ASSERT_EQ(m_windows->windows()().size(), 1U);
    EXPECT_EQ(m_windows->windows()()[0].title, QStringLiteral("Other"));
}

// The session page the trim view was opened beside takes its whole place again on Cancel.
TEST_F(TrimWindowTest, CancelGivesTheSessionWindowItsPlaceBack)
{
    m_windows->openInDetailView(new QLabel(QStringLiteral("session")), QStringLiteral("Session"));
    // The id is kept because the window list changes as the trim view opens and closes.
    const QString session = m_windows->windows()()[0].id;
    // The place expected back after Cancel. The later call halves the width to 600, so a window
    // that merely stayed where it was would fail the last check.
    const QRectF whole(0, 0, 1200, 800);
    m_windows->updateDetailViewPositionById(session, whole, false);
    SessionTrimWindows opener(m_registry);
    opener.openTrimView(training::testsessions::session("s1"), {});
    ASSERT_EQ(m_windows->windows()().size(), 2U);
    // Tiled side by side with the trim view.
    m_windows->updateDetailViewPositionById(session, QRectF(0, 0, 600, 800), true);

    QTest::mouseClick(button("trim_cancel"), Qt::LeftButton);
    ASSERT_EQ(m_windows->windows()().size(), 1U);
    EXPECT_EQ(m_windows->getDetailViewPositionById(session), std::optional<QRectF>(whole));
}

TEST_F(TrimWindowTest, AFailedSaveIsLoggedAndToldAndCallsNothing)
{
    // No relational store registered: the save fails before writing anything.
    tavrolo::testing::LogCapture log;
    // The widget passed as context to the save; it is a local, so it stays alive until the awaited
    // task has finished.
    QWidget context;
    bool saved = false;
    // Awaited to its end, so the flag and the log are read after the save has given up. The
    // failure comes back as false, not as an exception.
    EXPECT_FALSE(tavrolo::testing::awaitTask(
        saveTrimAndReport(m_registry,
                          false,
                          training::testsessions::session("s1"),
                          &context,
                          [&saved](const TrimSaveOutcome &) { saved = true; })));
    EXPECT_FALSE(saved);
    // The error messages are joined into one text, so the expected one may stand anywhere among
    // them.
    EXPECT_TRUE(log.messages(logging::LogLevel::Error)
                    .join(u'\n')
                    .contains(QStringLiteral("Failed to save trimmed session s1")));
}

TEST_F(PageViewsTest, TheRouteBoxLinksToTheRouteOnlyWithAnOpener)
{
    MatchedRoute matched;
    // The route is optional: it needs a value before its name can be set.
    matched.route = database::SavedRoute{};
    matched.route->name = QStringLiteral("Harbour loop");
    // An empty opener gives a plain name label and no link button.
    SectionEffortsBox plain(matched, {});
    ASSERT_NE(plain.findChild<QLabel *>(QStringLiteral("matched_route_name")), nullptr);
    EXPECT_EQ(plain.findChild<QAbstractButton *>(QStringLiteral("matched_route_link")), nullptr);

    int opened = 0;
    SectionEffortsBox linked(matched, [&opened] { ++opened; });
    auto *link = linked.findChild<QAbstractButton *>(QStringLiteral("matched_route_link"));
    ASSERT_NE(link, nullptr);
    link->click();
    // One click runs the opener exactly once.
    EXPECT_EQ(opened, 1);
}

// Fake for both tag interfaces. The same object is registered under each of them, so the stream
// the page listens to and the service it removes tags with share one record. The test plays the
// part of the store by calling deliver.
class StreamedTags final : public tags::SessionTagStream, public tags::SessionTagService
{
public:
    // The callback from the latest watch call; empty until something has started watching, so it
    // must not be called before the page exists.
    std::function<void(std::vector<session_routes::TagModel>)> deliver;
    QStringList watched;
    QStringList removed;

    std::shared_ptr<void>
    watchSessionTags(QString sessionId,
                     std::function<void(std::vector<session_routes::TagModel>)> onTags) override
    {
        watched << sessionId;
        deliver = std::move(onTags);
        // A non-null token that is not tied to the callback: releasing it does not clear deliver.
        return std::make_shared<int>(0);
    }

    // Returns no tags, so the chips in the test can come only from deliver.
    QCoro::Task<std::vector<session_routes::TagModel>> tagsForSession(QString) override
    {
        co_return std::vector<session_routes::TagModel>{};
    }

    QCoro::Task<std::vector<database::AbstractTag>> abstractTags() override
    {
        co_return std::vector<database::AbstractTag>{};
    }

    QCoro::Task<common::Result<void, tags::TagFailure>> assignTagToSession(database::Tag) override
    {
        co_return common::noValueSuccess;
    }

    // Only records the id. It delivers no new list, so the chips are not updated from here.
    QCoro::Task<common::Result<void, tags::TagFailure>> removeTagFromSession(QString id) override
    {
        removed << id;
        co_return common::noValueSuccess;
    }
};

// A chip reads the tag's name as the user or the assistant typed it; only a tag without one
// (an outside service's) falls back to its type code.
TEST_F(PageViewsTest, TheChipsFollowTheTagStreamAndReadTheTagsName)
{
    auto tags = std::make_shared<StreamedTags>();
    m_registry.put<tags::SessionTagStream>(tags);
    m_registry.put<tags::SessionTagService>(tags);
    using namespace training::testing;
    TrainingSessionDetails page(sessionOf(QStringLiteral("Running"), 600, {{lapOf(600, {})}}),
                                m_registry);
    // The page starts watching while it is constructed, and does so once, with its own session's
    // id.
    EXPECT_EQ(tags->watched, QStringList{QStringLiteral("session-1")});
    ASSERT_TRUE(testing::partsBuilt(page));
    EXPECT_TRUE(page.findChildren<QLabel *>(QStringLiteral("tag-chip-label")).isEmpty());

    // The name is optional so that a missing name and an empty one can be told apart in the input.
    const auto tagOf = [](const char *id, const char *code, std::optional<QString> name) {
        session_routes::TagModel tag;
        tag.id = QString::fromLatin1(id);
        tag.tagTypeCode = QString::fromLatin1(code);
        tag.customName = std::move(name);
        tag.color = QStringLiteral("0xFF3B82F6");
        return tag;
    };
    // The last two have no usable name, one unset and one empty. Both must show their type code.
    tags->deliver({tagOf("t1", "10_km", QStringLiteral("10 km")),
                   tagOf("t2", "long_run", QStringLiteral("Long Run")),
                   tagOf("t3", "caffeine", std::nullopt),
                   tagOf("t4", "recovery", QString())});
    ASSERT_TRUE(testing::partsBuilt(page));
    QStringList shown;
    for (const QLabel *label : page.findChildren<QLabel *>(QStringLiteral("tag-chip-label")))
        shown << label->text();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("10 km"),
                           QStringLiteral("Long Run"),
                           QStringLiteral("caffeine"),
                           QStringLiteral("recovery")}));

    // Several chips have a button with this name; findChild returns one, here the button of the
    // first chip, t1.
    auto *remove = page.findChild<QAbstractButton *>(QStringLiteral("tag-chip-remove"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    // Lets the work started by the click run before the removed ids are read.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(tags->removed, QStringList{QStringLiteral("t1")});
}

} // namespace
} // namespace tavrolo::training_details_view
