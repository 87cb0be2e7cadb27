/*
 * Builds the real page widgets and looks through their children for what an athlete would see. The
 * query page takes an id and a reader and shows a message, a retry button or the details; the
 * details page takes the session itself and a registry. Loading and building parts run on the
 * event loop, so a test waits for the controller's load and for the parts before it looks. What a
 * page offers depends on its width and on the services registered before it is made. Pages for the
 * same session id meet in one controller, so tests that need separate ones change the id.
 */
#include "details_view_fakes.h"
#include "features/agent/analysis_panel.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/zone_table.h"
#include "features/tags/session_tag_service.h"
#include "l10n/l10n.h"
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "screens/training/charts/zone_graph.h"
#include "screens/training/details_view/training_session_details.h"
#include "screens/training/details_view/training_session_details_with_query.h"
#include "settings_store_test.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "tests/features/tags/recording_session_tags.h"
#include "tests/features/training/sample_builders.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::training_details_view {
namespace {

// A label that does not exist reads as empty text, the same as one with nothing in it. Tests can
// therefore wait for text to appear without first checking that the label has been built.
QString labelText(QWidget &page, const char *name)
{
    const auto *label = page.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

using testing::partsBuilt;

class DetailsPagesTest : public testing::SettingsStoreTest
{};

TEST_F(DetailsPagesTest, AMissingIdShowsNotFound)
{
    TrainingSessionDetailsWithQuery page(
        QStringLiteral("x"),
        registry,
        [](QString) -> QCoro::Task<std::optional<training::TrainingSession>> {
            co_return std::nullopt;
        });
    // The read is a task even when it has nothing to wait for, so the page is given event turns
    // until its title appears.
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !labelText(page, "title").isEmpty(); }));
    EXPECT_EQ(labelText(page, "title"), QStringLiteral("Training session not found"));
    EXPECT_EQ(labelText(page, "message"),
              QStringLiteral("The requested training session (ID: x) could not be found."));
}

TEST_F(DetailsPagesTest, AFailingReadOffersRetryWhichReloads)
{
    int reads = 0;
    TrainingSessionDetailsWithQuery page(
        QStringLiteral("s1"),
        registry,
        [&reads](QString) -> QCoro::Task<std::optional<training::TrainingSession>> {
            // Just the first read fails. The counter is captured by reference, so it must live
            // longer than the page, which may read again at a click.
            if (++reads == 1) {
                throw std::runtime_error("disk I/O error");
            }
            co_return training::testing::sessionOf(QStringLiteral("Running"), 60, {{}});
        });
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !labelText(page, "title").isEmpty(); }));
    EXPECT_EQ(labelText(page, "title"), QStringLiteral("Error loading training session"));
    EXPECT_EQ(labelText(page, "message"), QStringLiteral("disk I/O error"));
    auto *retry = page.findChild<QWidget *>(QStringLiteral("retry"));
    ASSERT_NE(retry, nullptr);
    // A real mouse click on the widget, so the test also covers that the button is wired to the
    // reload.
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&page] { return page.findChild<TrainingSessionDetails *>() != nullptr; }));
    // One failed read and one retry: a higher count would mean that the page reads more often than
    // it was asked to.
    EXPECT_EQ(reads, 2);
    // The name is made from the id of the session that was read, session-1, and not from the s1
    // the page was asked for.
    EXPECT_EQ(page.findChild<TrainingSessionDetails *>()->objectName(),
              QStringLiteral("with_query_session-1"));
}

TEST_F(DetailsPagesTest, ZoneBlockShowsTheSettingsError)
{
    store->fails = true;
    training::TrainingSessionFields fields =
        training::testing::sessionOf(QStringLiteral("Running"), 600, {{}}).fields();
    // Gives the session some stored zone time, so there is something for the zone block to show
    // and a place for the error.
    fields.hrZone2 = 300;
    TrainingSessionDetails page(training::TrainingSession(fields), registry);
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.controller().isLoading(); }));
    ASSERT_TRUE(partsBuilt(page));
    // Compares just the beginning, since the rest is the text of the store's own error.
    EXPECT_TRUE(labelText(page, "zones_error")
                    .startsWith(QStringLiteral("Error: Failed to load athlete settings: ")));
}

TEST_F(DetailsPagesTest, ClosingOneOfTwoPagesKeepsTheController)
{
    const auto session = training::testing::sessionOf(QStringLiteral("Running"), 60, {{}});
    auto first = std::make_unique<TrainingSessionDetails>(session, registry);
    TrainingSessionDetails second(session, registry);
    // Both pages use the controller registered under the session's id. Closing the first must not
    // take it away from the second, which is still open.
    first.reset();
    EXPECT_TRUE(registry.isRegistered<TrainingSessionDetailsController>(session.id()));
}

TEST_F(DetailsPagesTest, ActionsFollowThePageWidth)
{
    const auto session = training::testing::sessionOf(QStringLiteral("Running"), 60, {{}});
    TrainingSessionDetails page(session, registry);
    // 850 is the first desktop width: at 849 the actions are gathered behind one button, and a
    // pixel more gives each its own.
    page.resize(849, 700);
    page.show();
    ASSERT_TRUE(partsBuilt(page));
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("More actions")), nullptr);
    page.resize(850, 700);
    // The change of width builds the actions anew, so the parts must be waited for again before
    // looking.
    ASSERT_TRUE(partsBuilt(page));
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("More actions")), nullptr);
    EXPECT_NE(page.findChild<QWidget *>(QStringLiteral("Trim session")), nullptr);

    // Shown at once at a desktop width, whatever the width it was made with.
    TrainingSessionDetails desktop(session, registry);
    desktop.resize(1000, 700);
    desktop.show();
    ASSERT_TRUE(partsBuilt(desktop));
    EXPECT_EQ(desktop.findChild<QWidget *>(QStringLiteral("More actions")), nullptr);
    EXPECT_NE(desktop.findChild<QWidget *>(QStringLiteral("Trim session")), nullptr);
}

TEST_F(DetailsPagesTest, TheAiButtonsNeedTheAssistantAndItsPanelAndTagOptionsTheTagService)
{
    const auto session = training::testing::sessionOf(QStringLiteral("Running"), 60, {{}});
    // Makes a fresh page for each call, because the services are registered between calls and an
    // already built page would not prove anything about them. The list has a fixed place for each
    // button, and an empty entry means that the button was not found.
    const auto buttons = [&session, this](int width) {
        TrainingSessionDetails page(session, registry);
        page.resize(width, 700);
        page.show();
        // EXPECT and not ASSERT, since a lambda that returns a value cannot use the latter.
        EXPECT_TRUE(partsBuilt(page));
        return QStringList{page.findChild<QWidget *>(QStringLiteral("session_ai_analysis_button"))
                               ? QStringLiteral("ai")
                               : QString(),
                           page.findChild<QWidget *>(QStringLiteral("Tag options"))
                               ? QStringLiteral("tags")
                               : QString()};
    };
    // Nothing of the assistant or the tags is registered.
    EXPECT_EQ(buttons(1000), (QStringList{QString(), QString()}));
    EXPECT_EQ(buttons(600), (QStringList{QString(), QString()}));
    // The panel alone is not enough: the assistant must be there too.
    registry.put(std::make_shared<agent::AiAnalysisPanelFactory>(agent::AiAnalysisPanelFactory{
        [](agent::AnalysisPanelOptions, QWidget *parent) { return new QWidget(parent); }}));
    EXPECT_EQ(buttons(1000), (QStringList{QString(), QString()}));
    // With the panel already registered, the assistant is the last thing needed, and the button
    // now appears at both widths. The tag button is still absent, as it depends on its own
    // service.
    tavrolo::testing::registerFakeAgent(registry);
    EXPECT_EQ(buttons(1000), (QStringList{QStringLiteral("ai"), QString()}));
    EXPECT_EQ(buttons(600), (QStringList{QStringLiteral("ai"), QString()}));
    registry.put<tags::SessionTagService>(std::make_shared<tags::testing::RecordingSessionTags>());
    EXPECT_EQ(buttons(1000), (QStringList{QStringLiteral("ai"), QStringLiteral("tags")}));
}

TEST_F(DetailsPagesTest, ZoneGraphsForTheStoredZoneTimes)
{
    training::TrainingSessionFields fields =
        training::testing::sessionOf(QStringLiteral("Running"), 600, {{}}).fields();
    // The two times add up to the session's 600 s. There are no pace times yet, so one graph is
    // expected.
    fields.hrDurationInZones = {{QStringLiteral("Zone 1"), std::chrono::seconds(400)},
                                {QStringLiteral("Zone 2"), std::chrono::seconds(200)}};
    TrainingSessionDetails heartRateOnly(training::TrainingSession(fields), registry);
    ASSERT_TRUE(
        QTest::qWaitFor([&heartRateOnly] { return !heartRateOnly.controller().isLoading(); }));
    ASSERT_TRUE(partsBuilt(heartRateOnly));
    EXPECT_EQ(heartRateOnly.findChildren<training_charts::ZoneGraph *>().size(), 1);

    // The first page is still open and its controller is registered under the old id. A new id
    // gives this page a controller of its own, with the pace times in it.
    fields.id = QStringLiteral("with-pace");
    fields.paceDurationInZones = {{QStringLiteral("Zone 3"), std::chrono::seconds(600)}};
    TrainingSessionDetails both(training::TrainingSession(fields), registry);
    ASSERT_TRUE(QTest::qWaitFor([&both] { return !both.controller().isLoading(); }));
    ASSERT_TRUE(partsBuilt(both));
    EXPECT_EQ(both.findChildren<training_charts::ZoneGraph *>().size(), 2);

    // A ride's pace zones mean nothing: its heart-rate zones only.
    training::TrainingSessionFields rideFields =
        training::testing::sessionOf(QStringLiteral("Cycling"), 600, {{}}).fields();
    rideFields.id = QStringLiteral("ride");
    // The ride gets the same heart-rate and pace times as the run that showed two graphs, so the
    // sport alone makes the difference.
    rideFields.hrDurationInZones = fields.hrDurationInZones;
    rideFields.paceDurationInZones = fields.paceDurationInZones;
    TrainingSessionDetails ride(training::TrainingSession(rideFields), registry);
    ASSERT_TRUE(QTest::qWaitFor([&ride] { return !ride.controller().isLoading(); }));
    ASSERT_TRUE(partsBuilt(ride));
    EXPECT_EQ(ride.findChildren<training_charts::ZoneGraph *>().size(), 1);
}

// A stored session, read after a while as from a disk.
QCoro::Task<std::optional<training::TrainingSession>>
readLater(std::optional<training::TrainingSession> session)
{
    // The delay leaves a stretch of time in which the settings are already new but the session is
    // still the old one. The test below looks at the page in that stretch.
    co_await QCoro::sleepFor(std::chrono::milliseconds(150));
    co_return session;
}

// The zone seconds are counted in the zones when the session is read: new zones read the shown
// session again, so that the open page does not show the old seconds under the new bounds.
TEST_F(DetailsPagesTest, NewZonesShowTheSecondsOfTheSessionReadAgain)
{
    const auto athlete = testing::listenedAthleteSettings(registry);
    // Called on the spot, so the names are copied before the settings change. They serve later as
    // the keys of the zone times and as the names of the new zones.
    const auto zoneNames = [&athlete] {
        QStringList names;
        for (const auto &zone : athlete->settings().heartRateZones)
            names << zone.name;
        return names;
    }();
    training::TrainingSessionFields fields =
        training::testing::sessionOf(QStringLiteral("Running"), 600, {{}}).fields();
    fields.id = QStringLiteral("reread");
    // All 600 s lie in the first zone here and in the third in the session read again. Exactly one
    // bar is full each time, and its label tells which of the two sessions is shown.
    fields.hrDurationInZones = {{zoneNames[0], std::chrono::seconds(600)}};
    TrainingSessionDetails page(training::TrainingSession(fields), registry);
    training::TrainingSessionFields counted = fields;
    counted.hrDurationInZones = {{zoneNames[2], std::chrono::seconds(600)}};
    int reads = 0;
    // This lambda is no coroutine itself: it passes the session by value to readLater, whose frame
    // then owns it during the wait. An id other than the expected one gives no session.
    page.controller().setSessionReader([&reads, counted](QString id) {
        ++reads;
        return readLater(id == counted.id ? std::optional(training::TrainingSession(counted))
                                          : std::nullopt);
    });
    page.resize(1000, 3000);
    page.show();
    ASSERT_TRUE(QTest::qWaitFor([&page] { return !page.controller().isLoading(); }));
    ASSERT_TRUE(partsBuilt(page));
    // Gives the label of the bar that holds the whole time. Its two failure texts both begin with
    // \"no \", which the last checks use to tell them from a real zone.
    const auto fullZone = [&page]() -> QString {
        const auto graphs = page.findChildren<training_charts::ZoneGraph *>();
        if (graphs.size() != 1 || !graphs[0]->barList())
            return QStringLiteral("no single zone graph");
        for (const auto &row : graphs[0]->barList()->displayRows())
            if (row.fraction >= 0.99)
                return row.label;
        return QStringLiteral("no full zone");
    };
    const QString before = fullZone();
    // A QPointer turns null when its widget is destroyed. If it still points somewhere at the end,
    // the title was kept and not built again.
    const QPointer<QWidget> title = page.findChild<QLabel *>(QStringLiteral("session_title"));
    ASSERT_NE(title, nullptr);

    settings::AthleteSettings lower = athlete->settings();
    lower.maxHeartRate = 150;
    lower.heartRateZones = settings::automaticHeartRateZones(150);
    // The bounds change but the names stay, because zone times are stored under the zone's name.
    // With other names the seconds could not be matched to a zone.
    for (std::size_t i = 0; i < lower.heartRateZones.size(); ++i)
        lower.heartRateZones[i].name = zoneNames[static_cast<qsizetype>(i)];
    ASSERT_TRUE(tavrolo::testing::awaitTask(athlete->updateSettings(lower)));
    // Lets the change of settings reach the page, but takes less than the reader's 150 ms. The
    // page must still show the old zone, not old seconds under new bounds.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(fullZone(), before) << "the zones wait for the seconds read again";
    // Waits for both: a read that has begun is not enough, as its result comes later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads > 0 && fullZone() != before; }))
        << fullZone().toStdString();
    // Gives any rebuild still queued its turn, so the checks below see the final page.
    tavrolo::testing::settleEvents();

    EXPECT_EQ(page.controller().session().hrDurationInZones().entries(),
              counted.hrDurationInZones.entries());
    EXPECT_NE(fullZone(), before);
    // A failure text would also differ from the earlier label, so the check above needs this one
    // beside it.
    EXPECT_FALSE(fullZone().startsWith(QStringLiteral("no ")));
    EXPECT_NE(title, nullptr) << "the parts that do not read the settings stay";
}

// A Finnish athlete reads the page's own words in Finnish: the actions' names on a desktop and
// a phone, the phone's action sheet and the pace zones' title.
TEST_F(DetailsPagesTest, InFinnishTheActionsAndTheZoneTitlesReadFinnish)
{
    registry.put(std::make_shared<agent::AiAnalysisPanelFactory>(agent::AiAnalysisPanelFactory{
        [](agent::AnalysisPanelOptions, QWidget *parent) { return new QWidget(parent); }}));
    tavrolo::testing::registerFakeAgent(registry);
    registry.put<tags::SessionTagService>(std::make_shared<tags::testing::RecordingSessionTags>());
    training::TrainingSessionFields fields =
        training::testing::sessionOf(QStringLiteral("Running"), 600, {{}}).fields();
    fields.paceDurationInZones = {{QStringLiteral("Zone 3"), std::chrono::seconds(600)}};
    const training::TrainingSession session(fields);
    // The active language is shared by the whole process and must be set before the pages are
    // made, as they take their words while being built.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());

    struct English
    {
        // Puts the language back when the test ends, even if an ASSERT leaves it early. It is
        // declared before the pages, so they are destroyed first, while Finnish is still active.
        ~English() { l10n::L10n::setActive(std::nullopt); }
    } english;

    const auto tooltip = [](QWidget &page, const char *name) {
        const auto *button = page.findChild<QWidget *>(QString::fromLatin1(name));
        // A button that is not found gives its own name in brackets, so a failing comparison says
        // what was absent.
        return button ? button->toolTip() : QStringLiteral("(no %1)").arg(QLatin1String(name));
    };
    TrainingSessionDetails desktop(session, registry);
    desktop.resize(1000, 700);
    desktop.show();
    ASSERT_TRUE(QTest::qWaitFor([&desktop] { return !desktop.controller().isLoading(); }));
    ASSERT_TRUE(partsBuilt(desktop));
    EXPECT_EQ(tooltip(desktop, "session_ai_analysis_button"), QStringLiteral("AI-analyysi"));
    QStringList labels;
    // Collects the text of every label on the page, so the title is found wherever it stands. The
    // English title must be absent as well, or both could be showing.
    for (const auto *label : desktop.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Vauhtivyöhykkeet")))
        << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Pace zones")));

    TrainingSessionDetails phone(session, registry);
    // 400 is below the 850 limit, so the actions are behind the one button. The object is found by
    // its English name, which stays the same in each language; just the accessible name is
    // translated.
    phone.resize(400, 800);
    phone.show();
    ASSERT_TRUE(partsBuilt(phone));
    // A phone shows no tooltips; the button is named by it.
    auto *more = qobject_cast<QAbstractButton *>(phone.findChild<QWidget *>("More actions"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->accessibleName(), QStringLiteral("Lisää toimintoja"));
    more->click();
    tavrolo::testing::settleEvents();
    QStringList entries;
    // The sheet opens in the overlay host of the page and not among the page's own parts, so the
    // search starts there. Hidden and unnamed widgets are left out, as an athlete could not choose
    // them.
    for (const auto *entry : kit::OverlayHost::of(&phone)->findChildren<QWidget *>()) {
        if (entry->isVisible() && !entry->accessibleName().isEmpty())
            entries << entry->accessibleName();
    }
    for (const char *word : {"Tunnisteet", "Rajaa harjoitus", "Peruuta"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(word)))
            << word << " among " << entries.join(u'|').toStdString();
}

} // namespace
} // namespace tavrolo::training_details_view
