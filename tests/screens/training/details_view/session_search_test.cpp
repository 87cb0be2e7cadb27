/*
 * Tests the session search field with its controller, the parsing of a single search result and
 * the search over stored rows. In the widget tests two time sources are at work: the wait after
 * typing runs on a manual clock, while a slow answer is delayed in real time. A search therefore
 * starts when the clock is advanced, and its answer reaches the panel once events are processed.
 * The fixture's coroutines replace the search and the row lookup and note what was asked. The last
 * fixture uses a real database in a temporary folder and goes through the registered sources
 * instead.
 */
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "runtime/clock.h"
#include "screens/training/details_view/training_session_simple_search_widget.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/temp_app_folder.h"
#include "support/themed_test.h"
#include "tests/features/training/stored_session_rows.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// One search hit as the search returns it. A null start leaves the startTime key out altogether,
// which is how the tests get a hit with an unknown time.
Json hit(const char *id, const char *start, double meters = 10200.0)
{
    Json map{{"id", id},
             {"type", "running"},
             {"distance", meters},
             {"duration", 2712},
             {"integration", "garmin"},
             {"resultType", "training"}};
    if (start)
        map["startTime"] = start;
    return map;
}

// The stored session behind a hit. Type, start and distance match the defaults of hit(), so
// choosing it puts the same label in the field as in the list.
training::TrainingSession session(const QString &id)
{
    const auto start = common::DateTime::local(2025, 3, 5, 7, 30);
    training::TrainingSessionOptions options;
    options.totalDistance = 10200.0;
    return training::TrainingSession(id,
                                     QStringLiteral("running"),
                                     QStringLiteral("garmin"),
                                     start,
                                     start,
                                     start.add(45min),
                                     45min,
                                     options);
}

/// Searches answered from a table of hits, each text after its own wall-clock delay.
class SessionSearchTest : public tavrolo::testing::ThemedTest
{
protected:
    // Stands in for the search. The text is taken by value, so it lives in the coroutine while it
    // sleeps. The text is noted before the delay, so searched shows the order in which searches
    // started, not the order in which they answered.
    static QCoro::Task<std::vector<Json>> answer(SessionSearchTest *test, QString text)
    {
        test->searched << text;
        // This delay is real time; advancing m_clock does not shorten it.
        if (const auto delay = test->delays.find(text); delay != test->delays.end())
            co_await QCoro::sleepFor(delay->second);
        // The exception leaves through the task, so it reaches whoever awaits the search.
        if (test->failing)
            throw std::runtime_error("disk I/O error");
        // A text with no entry gives an empty list, that is, a search without hits.
        co_return test->hits.value(text);
    }

    // Finds a row for any id except those in missingRows, which stand for hits whose session
    // cannot be read.
    static QCoro::Task<std::optional<training::TrainingSession>> read(SessionSearchTest *test,
                                                                      QString id)
    {
        if (test->missingRows.contains(id))
            co_return std::nullopt;
        co_return session(id);
    }

    // Builds and shows a new widget and replaces the previous one, so a test may call it more than
    // once. Hits, delays and flags are read when a search runs and may also be set later.
    TrainingSessionSimpleSearchWidget *makeWidget()
    {
        m_widget = std::make_unique<TrainingSessionSimpleSearchWidget>(
            TrainingSessionSimpleSearchOptions{
                .onSessionSelected =
                    [this](const std::optional<training::TrainingSession> &chosen) {
                        reported.push_back(chosen ? chosen->id() : QStringLiteral("<none>"));
                    }},
            SessionSearchSources{.search = std::bind_front(&answer, this),
                                 .readSession = std::bind_front(&read, this)},
            m_clock);
        m_widget->resize(520, 320);
        m_widget->show();
        tavrolo::testing::settleEvents();
        return m_widget.get();
    }

    // Looked up on each call because makeWidget replaces the widget. It needs makeWidget to have
    // run, as the result of findChild is used unchecked.
    QLineEdit *line() const
    {
        return qobject_cast<QLineEdit *>(
            m_widget->findChild<kit::TavroloFieldBase *>(QStringLiteral("sessionSearchField"))
                ->editor());
    }

    // The clock also advances after the last letter, so that time already counts towards the wait
    // before the search. Letters outside Latin-1 cannot be typed this way.
    void typeLetters(const QString &text, std::chrono::milliseconds apart)
    {
        for (const QChar letter : text) {
            QTest::keyClick(line(), letter.toLatin1());
            m_clock->advance(apart);
        }
    }

    // Lets the 300 ms wait run out and then handles the events that bring the answer. It does not
    // wait for an entry in delays.
    void finishSearches()
    {
        m_clock->advance(300ms);
        tavrolo::testing::settleEvents();
    }

    QStringList searched;
    QMap<QString, std::vector<Json>> hits;
    std::map<QString, std::chrono::milliseconds> delays;
    QSet<QString> missingRows;
    bool failing = false;
    std::vector<QString> reported;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    // Declared last, so it is destroyed first, while the members its callbacks use still exist.
    std::unique_ptr<TrainingSessionSimpleSearchWidget> m_widget;
};

TEST_F(SessionSearchTest, TypingQuicklyRunsOneSearchAfterTheLastLetter)
{
    hits[QStringLiteral("run")] = {hit("a", "2025-03-05T07:30:00.000")};
    makeWidget();
    // The first letter is 300 ms old after this call and the last one 100 ms. Nothing has been
    // searched yet, so each letter must have restarted the wait.
    typeLetters(QStringLiteral("run"), 100ms);
    m_clock->advance(199ms);
    EXPECT_TRUE(searched.isEmpty()) << "299 ms after the last letter";
    m_clock->advance(1ms);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(searched, QStringList{QStringLiteral("run")});
    EXPECT_EQ(m_widget->controller().results().size(), 1u);

    // Asks again for the text whose hits are showing; even after the full wait no second search is
    // made.
    m_widget->controller().performSearch(QStringLiteral("run"));
    finishSearches();
    EXPECT_EQ(searched.size(), 1) << "the hits on show are already this text's";

    // Selecting everything first lets one Backspace empty the field in a single step.
    line()->selectAll();
    QTest::keyClick(line(), Qt::Key_Backspace);
    EXPECT_FALSE(m_widget->controller().showResults()) << "an empty field closes the panel";
    typeLetters(QStringLiteral("run"), 10ms);
    finishSearches();
    EXPECT_EQ(searched.size(), 2) << "the same text searches again once emptied";
}

TEST_F(SessionSearchTest, OnlyTrainingHitsAreListedWithTheirLabels)
{
    // The middle hit is of another type and must not be listed; the last one has no start time.
    hits[QStringLiteral("run")] = {hit("a", "2025-03-05T07:30:00.000"),
                                   Json{{"id", "n"}, {"resultType", "sleep"}},
                                   hit("b", nullptr, 5000.0)};
    makeWidget();
    typeLetters(QStringLiteral("run"), 10ms);
    finishSearches();
    const auto titles = m_widget->findChildren<QLabel *>(QStringLiteral("sessionSearchHitTitle"));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), u"RUNNING - 2025-03-05 07:30 (10.2km)");
    EXPECT_EQ(titles[1]->text(), u"RUNNING - Unknown time (5.0km)");
    const auto details = m_widget->findChildren<QLabel *>(QStringLiteral("sessionSearchHitDetail"));
    ASSERT_EQ(details.size(), 1) << "no second line without a start time";
    // 2712 s is 45 min 12 s, shown in whole minutes.
    EXPECT_EQ(details[0]->text(), u"Duration: 45min | garmin");
}

TEST_F(SessionSearchTest, ChoosingAndClearingReportTheSelection)
{
    hits[QStringLiteral("run")] = {hit("a", "2025-03-05T07:30:00.000"), hit("gone", nullptr)};
    missingRows << QStringLiteral("gone");
    makeWidget();
    typeLetters(QStringLiteral("run"), 10ms);
    finishSearches();
    // Index 1 is the hit "gone", for which the lookup returns nothing. The choice then changes
    // nothing: no report, and the panel stays open for another one.
    tavrolo::testing::awaitTask(
        m_widget->controller().selectSession(m_widget->controller().results()[1]));
    EXPECT_TRUE(reported.empty()) << "a hit without its row is passed over";
    EXPECT_TRUE(m_widget->controller().showResults());

    tavrolo::testing::awaitTask(
        m_widget->controller().selectSession(m_widget->controller().results()[0]));
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("a")});
    EXPECT_EQ(m_widget->text(), u"RUNNING - 2025-03-05 07:30 (10.2km)");
    EXPECT_FALSE(m_widget->controller().showResults());

    // Clearing is reported too, as a second entry after the chosen session.
    m_widget->findChild<QAbstractButton *>(QStringLiteral("sessionSearchClear"))->click();
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("<none>")}));
    EXPECT_TRUE(m_widget->text().isEmpty());
}

TEST_F(SessionSearchTest, NoHitsSayItAndTheEmptyPanelClosesOnFocusLoss)
{
    makeWidget();
    line()->setFocus();
    // No hits are set for this text, so the search succeeds with an empty list.
    typeLetters(QStringLiteral("zz"), 10ms);
    finishSearches();
    auto *empty = m_widget->findChild<QLabel *>(QStringLiteral("sessionSearchEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), u"No training sessions found");
    // Called directly on the controller, so the test does not depend on the window system moving
    // the focus.
    m_widget->controller().focusLost();
    EXPECT_FALSE(m_widget->controller().showResults());
}

TEST_F(SessionSearchTest, AnOlderSearchAnsweringLateIsDropped)
{
    hits[QStringLiteral("slow")] = {hit("old", "2025-03-05T07:30:00.000")};
    hits[QStringLiteral("sl")] = {hit("new", "2025-03-06T07:30:00.000")};
    // Long enough for the second search to answer first.
    delays[QStringLiteral("slow")] = 150ms;
    makeWidget();
    m_widget->controller().performSearch(QStringLiteral("slow"));
    // Runs out the wait so that the first search really starts. Otherwise the second text would
    // merely replace it and no late answer would exist.
    m_clock->advance(300ms);
    m_widget->controller().performSearch(QStringLiteral("sl"));
    m_clock->advance(300ms);
    // Real time has to pass here with events running: the answer to "slow" comes after 150 ms,
    // when the one to "sl" is already in place.
    tavrolo::testing::runFor(400);
    // Both searches did run, so the single result below means that the late answer was dropped.
    EXPECT_EQ(searched, (QStringList{QStringLiteral("slow"), QStringLiteral("sl")}));
    ASSERT_EQ(m_widget->controller().results().size(), 1u);
    EXPECT_EQ(m_widget->controller().results()[0].id, u"new");
    EXPECT_EQ(m_widget->controller().lastQuery(), u"sl");
}

TEST_F(SessionSearchTest, AFailedSearchEmptiesThePanelAndSaysWhy)
{
    failing = true;
    makeWidget();
    typeLetters(QStringLiteral("run"), 10ms);
    finishSearches();
    EXPECT_FALSE(m_widget->controller().showResults());
    auto *toast = m_widget->findChild<QLabel *>(QStringLiteral("toast-message"));
    ASSERT_NE(toast, nullptr);
    // The text of the thrown exception ends up at the end of the message shown to the user.
    EXPECT_EQ(toast->text(), u"Search failed: Error searching training sessions: disk I/O error");
}

TEST_F(SessionSearchTest, ScreenshotOfTheHitsLightAndDark)
{
    hits[QStringLiteral("run")] = {hit("a", "2025-03-05T07:30:00.000"),
                                   hit("b", "2025-03-01T18:05:00.000", 5000.0),
                                   hit("c", nullptr, 21100.0)};
    std::vector<QImage> shots;
    // Light first, then dark; the indexes into shots below rely on this order.
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        makeWidget();
        // The theme's palette is set on the widget and its background filled from it, so the
        // picture has the colours of the mode.
        m_widget->setPalette(m_theme->palette());
        m_widget->setAutoFillBackground(true);
        typeLetters(QStringLiteral("run"), 10ms);
        finishSearches();
        shots.push_back(m_widget->grab().toImage());
    }
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots[0], shots[1], QStringLiteral("session_search_field.png"))
                     .isEmpty());
}

TEST(SessionSearchResultTest, MissingKeysReadAsDefaults)
{
    // Only the id is given. Numbers then read as zero and lists as empty, while the start time and
    // the heart rate stay unset, so "unknown" differs from zero.
    const auto result = TrainingSessionSearchResult::fromMap(Json{{"id", "x"}});
    EXPECT_EQ(result.id, u"x");
    EXPECT_EQ(result.durationSeconds, 0);
    EXPECT_EQ(result.distanceMeters, 0.0);
    EXPECT_TRUE(result.tags.empty());
    EXPECT_TRUE(result.positionSamples.empty());
    EXPECT_FALSE(result.startTime);
    EXPECT_FALSE(result.avgHeartRate);

    // Odd input: 61.7 s is cut to 61, and of the two tags the bare number 3 is skipped, which
    // leaves one. The position is keyed by its time and holds a pair whose first value is 60.1.
    const auto full = TrainingSessionSearchResult::fromMap(
        Json{{"duration", 61.7},
             {"avgHeartRate", 151},
             {"tags", Json::array({Json{{"name", "race"}}, 3})},
             {"positionSamples", Json{{"2025-03-05T07:30:00.000", Json::array({60.1, 24.9})}}}});
    EXPECT_EQ(full.durationSeconds, 61);
    EXPECT_EQ(full.avgHeartRate, 151);
    EXPECT_EQ(full.tags.size(), 1u);
    ASSERT_EQ(full.positionSamples.size(), 1u);
    EXPECT_EQ(full.positionSamples[0].second.first, 60.1);
}

/// The stored sessions, searched through the application's own search.
class StoredSessionSearchTest : public ::testing::Test
{
protected:
    // Stores a half-hour run of 5 km. No end time is set, so the reader has to work it out.
    void insert(const char *id)
    {
        database::TrainingSessionEntity row =
            m_sessions.row(QString::fromLatin1(id), QStringLiteral("running"));
        row.startTime = common::DateTime::local(2025, 3, 5, 7, 30);
        row.durationSeconds = 1800;
        row.totalDistance = 5000.0;
        m_sessions.store(row);
    }

    // The order of these members matters: the folder is created before the database and removed
    // after it, and m_sessions holds on to the database declared above it.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    training::testing::StoredSessionRows m_sessions{*m_database};
};

TEST_F(StoredSessionSearchTest, APercentSignMatchesLiterallyAndTheRowIsSummarised)
{
    // As an SQL LIKE wildcard, the percent sign in "100%" would also match "interval-1000". The
    // two rows differ only in their ids, so finding just the first shows that the sign is taken
    // literally.
    insert("interval-100%");
    insert("interval-1000");
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(m_database);
    const SessionSearchSources sources = registeredSessionSearchSources(registry);
    const auto found = tavrolo::testing::awaitTask(sources.search(QStringLiteral("100%")));
    std::vector<QString> ids;
    for (const Json &item : found) {
        // The application's search can return other kinds of results, so only training hits are
        // collected.
        if (item.value("resultType", std::string()) == "training")
            ids.push_back(QString::fromStdString(item.value("id", std::string())));
    }
    EXPECT_EQ(ids, std::vector<QString>{QStringLiteral("interval-100%")});

    const auto summary =
        tavrolo::testing::awaitTask(sources.readSession(QStringLiteral("interval-1000")));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->totalDistance(), 5000.0);
    // 07:30 plus 1800 s is 08:00.
    EXPECT_EQ(summary->endTime(), common::DateTime::local(2025, 3, 5, 8, 0))
        << "no stored end: the start plus the duration";
    EXPECT_TRUE(summary->sessions().empty());
    // An id that is not stored gives an empty result, not an error.
    EXPECT_FALSE(tavrolo::testing::awaitTask(sources.readSession(QStringLiteral("none"))));
}

} // namespace
} // namespace tavrolo::training_details_view
