/*
 * Runs the global search end to end over a real test store and fake repositories, then checks the
 * result merger on its own. Training, sleep and activity hits come from database queries, where
 * sleep and activity join two providers; widgets, templates and planned sessions come from
 * repositories and are filtered in memory. The fixture builds the repository set anew for each
 * search, so a test can make a repository fail or remove it between two calls. Most expectations
 * compare lists of ids, which checks the order of the hits as well as their presence.
 */
#include "features/search/global_search.h"

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "data/search/search_patterns.h"
#include "features/search/queries/database_queries.h"
#include "features/search/utils/search_result_merger.h"
#include "logging/log_level.h"
#include "search_fixture.h"
#include "support/log_capture.h"
#include "support/texts_of.h"

namespace tavrolo::global_search {
namespace {

using namespace testing;
using tavrolo::testing::LogCapture;

// Keeps the order of the results, so comparing with a literal list also checks the sorting.
QStringList ids(const std::vector<SearchResult> &results)
{
    return tavrolo::testing::textsOf(results, &SearchResult::id);
}

// The parsed spec is dereferenced without a check, so the map must stay one that fromMap accepts.
widget_spec::TavroloWidgetSpecV2 widget(const char *id, const char *title, const char *view)
{
    return *widget_spec::TavroloWidgetSpecV2::fromMap(
        Json{{"version", 2}, {"id", id}, {"title", title}, {"presentation", {{"view", view}}}});
}

// The steps are default-constructed because the tests look at their number alone, which shows up
// in the preview text.
planning::TrainingSessionTemplate workout(const char *id,
                                          const char *title,
                                          planning::WorkoutType type,
                                          const DateTime &created,
                                          int steps = 0)
{
    planning::TrainingSessionTemplate item;
    item.id = QString::fromLatin1(id);
    item.title = QString::fromLatin1(title);
    item.workoutType = type;
    item.createdDate = created;
    for (int i = 0; i < steps; ++i)
        item.structure.push_back(std::make_shared<const planning::WorkoutStep>());
    return item;
}

// templateId need not belong to a stored template; tests use that to plan a session whose template
// is gone.
planning::PlannedTrainingSession plannedSession(const char *id,
                                                const char *templateId,
                                                const DateTime &scheduled,
                                                std::optional<QString> notes = {})
{
    planning::PlannedTrainingSession session;
    session.id = QString::fromLatin1(id);
    session.templateId = QString::fromLatin1(templateId);
    session.scheduledDate = scheduled;
    session.notes = std::move(notes);
    return session;
}

class GlobalSearchTest : public ::testing::Test
{
protected:
    // Waits for the search to finish, so an exception from it surfaces in the calling test.
    SearchResultSet search(SearchOptions options, std::optional<QString> query)
    {
        return awaitTask(TavroloSearchQuery::search(
            store.database, repositories(), std::move(options), std::move(query)));
    }

    // Reads the fixture's pointers at the time of the call. Setting one of them to nullptr
    // therefore affects the next search, not just a later fixture.
    SearchRepositories repositories()
    {
        return {.dashboards = dashboards, .templates = templates, .plannedSessions = planned};
    }

    // Restricts a search to one domain, without a limit unless one is given and with tags left at
    // their default.
    static SearchOptions only(SearchDomain domain, std::optional<int> limit = {}, int offset = 0)
    {
        return {.domains = std::set<SearchDomain>{domain}, .limit = limit, .offset = offset};
    }

    // Ten sessions, six nights and six days of each provider, a dashboard of three widgets,
    // two templates and a planned session: more rows per domain than a mention page holds.
    void storeEveryDomain()
    {
        // Padded to two digits, s01 to s10, with the number equal to the day in March, so the
        // newest session is s10.
        for (int i = 1; i <= 10; ++i)
            store.session(QStringLiteral("s%1").arg(i, 2, 10, QChar(u'0')),
                          QStringLiteral("running"),
                          DateTime::local(2024, 3, i, 18));
        // The providers take turns: Oura has the even days 2 to 12 and Polar the odd days 3 to 13.
        // A joined list sorted by date must therefore alternate between them.
        for (int i = 1; i <= 6; ++i) {
            store.ouraNight(QStringLiteral("o%1").arg(i), QDate(2024, 3, 2 * i));
            store.polarNight(QDate(2024, 3, 2 * i + 1));
            store.ouraDay(QStringLiteral("d%1").arg(i), QDate(2024, 3, 2 * i));
            store.polarDay(100 + i, QDate(2024, 3, 2 * i + 1));
        }
        dashboard::Dashboard board;
        board.widgets = {widget("w1", "Weekly load", "chart"),
                         widget("w2", "Resting pulse", "statCard"),
                         widget("w3", "Notes", "note")};
        dashboards->dashboards = {board};
        templates->templates = {
            workout("t1", "Tempo", planning::WorkoutType::run, DateTime::local(2024, 1, 1)),
            workout("t2", "Long ride", planning::WorkoutType::bike, DateTime::local(2024, 2, 1))};
        // The plan refers to the stored template t1, and its date in April makes it the newest
        // item of all.
        planned->plans = {plannedSession("p1", "t1", DateTime::local(2024, 4, 2))};
    }

    SearchStore store;
    std::shared_ptr<FakeDashboards> dashboards = std::make_shared<FakeDashboards>();
    std::shared_ptr<FakeTemplates> templates = std::make_shared<FakeTemplates>();
    std::shared_ptr<FakePlannedSessions> planned = std::make_shared<FakePlannedSessions>();
};

TEST_F(GlobalSearchTest, AMentionPageWithoutTextHoldsTheNewestRowsOfEachDomain)
{
    storeEveryDomain();
    // Without text no tag query may run: with the tag table gone it would fail and log.
    store.exec(QStringLiteral("DROP TABLE tags"));
    const LogCapture log;
    // The limit counts per domain, not over the whole set: 30 hits come back in total.
    const SearchResultSet set = search({.includeTags = true, .limit = 8}, std::nullopt);

    // Domains keep a fixed order in the set, which is why the widget entry can be looked up by its
    // position.
    ASSERT_EQ(set.resultsByDomain().size(), 6u);
    EXPECT_EQ(set.resultsByDomain()[3].first, SearchDomain::widget);
    // Ten sessions cut to eight: s02 and s01, the oldest, fall off.
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::training)),
              (QStringList{"s10", "s09", "s08", "s07", "s06", "s05", "s04", "s03"}));
    // Each provider gave 6; the joined entry keeps the 8 newest of both.
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::sleep)),
              (QStringList{
                  "2024-03-13", "o6", "2024-03-11", "o5", "2024-03-09", "o4", "2024-03-07", "o3"}));
    // Six days from each provider make twelve, again cut to eight after joining.
    EXPECT_EQ(set.getResultsForDomain(SearchDomain::activity).size(), 8u);
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::widget)), (QStringList{"w1", "w2", "w3"}));
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::template_)), (QStringList{"t2", "t1"}));
    EXPECT_TRUE(log.messages(logging::LogLevel::Error).isEmpty());

    // Widgets have no timestamp: they close the merged list.
    const std::vector<SearchResult> all = set.allResults();
    // Training, sleep and activity fill their limit of eight; the three widgets, two templates and
    // one plan are below it.
    ASSERT_EQ(all.size(), 8u + 8u + 8u + 3u + 2u + 1u);
    EXPECT_EQ(all.front().id, QStringLiteral("p1"));
    // Without a timestamp to sort by, the widgets also keep their order from the dashboard.
    EXPECT_EQ(ids({all.end() - 3, all.end()}), (QStringList{"w1", "w2", "w3"}));
}

TEST_F(GlobalSearchTest, TextIsMatchedLiterallyAndAnEmptyTextMatchesEverything)
{
    // The titles come in pairs that differ just where a LIKE wildcard would blur them: % would let
    // "100%" find "1000 m repeats" too, and _ would let "easy_" find "easy run".
    store.session(QStringLiteral("a"), QStringLiteral("100% effort"), DateTime::local(2024, 3, 1));
    store.session(
        QStringLiteral("b"), QStringLiteral("1000 m repeats"), DateTime::local(2024, 3, 2));
    store.session(QStringLiteral("c"), QStringLiteral("easy_run"), DateTime::local(2024, 3, 3));
    store.session(QStringLiteral("d"), QStringLiteral("easy run"), DateTime::local(2024, 3, 4));

    const struct
    {
        std::optional<QString> query;
        QStringList found;
    } cases[] = {
        {QStringLiteral("100%"), {"a"}},
        {QStringLiteral("easy_"), {"c"}},
        {QStringLiteral("EASY"), {"d", "c"}},
        {QString(), {"d", "c", "b", "a"}},
        {std::nullopt, {"d", "c", "b", "a"}},
    };

    // Also covers case: EASY finds both lower-case titles, newest first.
    for (const auto &c : cases) {
        const SearchResultSet set = search(only(SearchDomain::training), c.query);
        EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::training)), c.found)
            << c.query.value_or(QStringLiteral("(none)")).toStdString();
        // Asking for a domain that was not searched gives an empty list, and the set holds no
        // entry for it, as the size of 1 shows.
        EXPECT_TRUE(set.getResultsForDomain(SearchDomain::sleep).empty());
        EXPECT_EQ(set.resultsByDomain().size(), 1u);
    }
}

TEST_F(GlobalSearchTest, MatchingTagsWidenTheSearchByTheirSessionsAndSpans)
{
    // The three sessions share a title that does not contain the tag text, so a hit among them can
    // come only through a tag.
    store.session(QStringLiteral("named"), QStringLiteral("ride"), DateTime::local(2024, 5, 1, 9));
    store.session(QStringLiteral("inside"), QStringLiteral("ride"), DateTime::local(2024, 5, 3, 9));
    store.session(
        QStringLiteral("outside"), QStringLiteral("ride"), DateTime::local(2024, 5, 9, 9));
    // A session's tag names its session, whatever its times.
    store.tag(QStringLiteral("t1"),
              QStringLiteral("camp"),
              DateTime::local(2020, 1, 1, 8),
              DateTime::local(2020, 1, 1, 9),
              QStringLiteral("named"));
    // Spans 08:00 to 12:00 on 3 May. The session at 09:00 that day falls inside; the one on 9 May
    // is in no span at all.
    store.tag(QStringLiteral("t2"),
              QStringLiteral("camp"),
              DateTime::local(2024, 5, 3, 8),
              DateTime::local(2024, 5, 3, 12));
    // A one-day tag on 5 May: the night of 5 May went to bed on the 4th, the days are stored
    // at midnight; both are that day's.
    store.tag(QStringLiteral("t3"),
              QStringLiteral("camp"),
              DateTime::local(2024, 5, 5),
              DateTime::local(2024, 5, 5));
    // Each kind of row gets a neighbour one day off, so a span stretched too far in that direction
    // would bring in an extra hit.
    store.ouraNight(QStringLiteral("night"), QDate(2024, 5, 5));
    store.ouraNight(QStringLiteral("other night"), QDate(2024, 5, 6));
    store.polarNight(QDate(2024, 5, 5));
    store.polarNight(QDate(2024, 5, 4));
    store.ouraDay(QStringLiteral("day"), QDate(2024, 5, 5));
    store.ouraDay(QStringLiteral("other day"), QDate(2024, 5, 6));

    const SearchResultSet set = search({.includeTags = true}, QStringLiteral("camp"));
    // "named" took place on 1 May, outside the span of each tag here. It is found by its id alone,
    // and then sorted by its own start.
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::training)),
              (QStringList{"inside", "named"}));
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::sleep)),
              (QStringList{"2024-05-05", "night"}));
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::activity)), QStringList{"day"});

    // Without tags the text alone finds nothing.
    const SearchResultSet plain = search({}, QStringLiteral("camp"));
    EXPECT_TRUE(plain.allResults().empty());
}

TEST_F(GlobalSearchTest, ThousandsOfTagMatchesStayOneCondition)
{
    // 10 January 2024 at 07:00 lies within a tagged morning; the same time in 2023 comes before
    // the first tag.
    store.session(QStringLiteral("kept"), QStringLiteral("run"), DateTime::local(2024, 1, 10, 7));
    store.session(QStringLiteral("missed"), QStringLiteral("run"), DateTime::local(2023, 1, 10, 7));
    // One transaction around the loop spares a separate commit for each of the 1,500 inserts.
    store.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 1500; ++i) {
        // The remainder spreads 1,500 tags over 300 consecutive days, so each day is tagged five
        // times. Both the large number of matches and the repeated spans must leave the result as
        // it is: "kept" once, "missed" not at all.
        const DateTime day = DateTime::local(2024, 1, 1).addCalendarDays(i % 300);
        store.tag(QStringLiteral("tag-%1").arg(i),
                  QStringLiteral("block"),
                  day,
                  day.add(std::chrono::hours(12)));
    }
    store.exec(QStringLiteral("COMMIT"));
    const SearchResultSet set = search({.includeTags = true}, QStringLiteral("block"));
    EXPECT_EQ(ids(set.getResultsForDomain(SearchDomain::training)), QStringList{"kept"});
}

// The unpaged list serves as the reference: a page has to equal the same slice of it.
TEST_F(GlobalSearchTest, PagesOfJoinedProvidersFollowTheJoinedOrder)
{
    // Oura nights on even days, Polar nights on odd days: the joined order alternates.
    for (int i = 0; i < 60; ++i) {
        store.ouraNight(QStringLiteral("o%1").arg(i), QDate(2024, 1, 1).addDays(2 * i));
        store.polarNight(QDate(2024, 1, 2).addDays(2 * i));
    }
    const QStringList every = ids(
        search(only(SearchDomain::sleep), std::nullopt).getResultsForDomain(SearchDomain::sleep));
    ASSERT_EQ(every.size(), 120);
    // Rows 50 to 99 of the joined list, 25 from each provider. Applying the offset inside each
    // provider would skip 50 of its 60 nights and leave just 10, so the cut has to follow the
    // join.
    const QStringList second = ids(search(only(SearchDomain::sleep, 50, 50), std::nullopt)
                                       .getResultsForDomain(SearchDomain::sleep));
    EXPECT_EQ(second, every.mid(50, 50));
    // Only 20 rows remain after the first 100, so the last page is shorter than its limit.
    const QStringList last = ids(search(only(SearchDomain::sleep, 50, 100), std::nullopt)
                                     .getResultsForDomain(SearchDomain::sleep));
    EXPECT_EQ(last, every.mid(100));
}

TEST_F(GlobalSearchTest, PolarDaysAreFilteredByIdBeforeThePageIsCut)
{
    // Even i give the ids 1230, 1232 and so on up to 1248, odd i give 4561 to 4579, and a higher i
    // is a later day.
    for (int i = 0; i < 20; ++i)
        store.polarDay(i % 2 == 0 ? 1230 + i : 4560 + i, QDate(2024, 2, 1).addDays(i));
    // Asks for the first three matches. Cutting first would take the three newest days, 4579, 1248
    // and 4577, none of which contains 123, and the page would come back empty.
    const auto page = awaitTask(ActivityQuery::queryPolar(
        *store.database, {search::generateSearchPatterns(QStringLiteral("123")), {}, 3, 0}));
    // 1230..1239 are the even days' ids; the newest three of those containing 123.
    EXPECT_EQ(ids(page), (QStringList{"1238", "1236", "1234"}));
}

TEST_F(GlobalSearchTest, HitsCarryTheirTitlesPreviewsAndPayloads)
{
    store.session(
        QStringLiteral("run-1"), QStringLiteral("running"), DateTime::local(2024, 3, 5, 7, 30));
    // The statement has no WHERE clause, so it must run before "undated" is stored; otherwise that
    // session would get the same distance and duration.
    store.exec(QStringLiteral("UPDATE training_sessions SET total_distance = 10012.34, "
                              "duration_seconds = 3659"));
    store.session(QStringLiteral("undated"), QStringLiteral("yoga"), std::nullopt);
    // A night of 27000 seconds, which is 450 minutes or 7.5 hours.
    store.ouraNight(QStringLiteral("oura-1"), QDate(2024, 3, 6), 27000);
    store.polarNight(QDate(2024, 3, 7));
    store.ouraDay(QStringLiteral("oday"), QDate(2024, 3, 8));
    store.polarDay(77, QDate(2024, 3, 9));

    // Taken before the search as a lower bound for the date given to the session without a start.
    const DateTime before = DateTime::now();
    const SearchResultSet set = search({}, std::nullopt);
    const auto training = set.getResultsForDomain(SearchDomain::training);
    // "undated" comes last although the date it is given is the newest. The order within the
    // domain treats its start as missing and does not use the substitute.
    ASSERT_EQ(ids(training), (QStringList{"run-1", "undated"}));
    // A session without a start is dated at the search.
    EXPECT_GE(*training[1].timestamp, before.subtract(std::chrono::seconds(1)));
    EXPECT_EQ(training[0].displayName, QStringLiteral("running"));
    // 10012.34 m keeps one decimal, and 3659 s is 60.98 minutes, cut to 60 rather than rounded to
    // 61.
    EXPECT_EQ(training[0].previewText,
              QString::fromUtf8("2024-03-05 07:30 \u2022 10012.3m \u2022 60 min"));
    // The payload keeps the exact seconds that the preview shortens to minutes.
    EXPECT_EQ(training[0].payload<TrainingData>().durationSeconds, 3659);

    const auto sleep = set.getResultsForDomain(SearchDomain::sleep);
    ASSERT_EQ(ids(sleep), (QStringList{"2024-03-07", "oura-1"}));
    // The two providers word their previews differently: hours for this Oura night, minutes for
    // the Polar night checked below.
    EXPECT_EQ(sleep[1].previewText, QStringLiteral("7.5 h"));
    EXPECT_EQ(sleep[1].payload<SleepData>().durationMinutes, 450);
    // A night is dated at midnight of its day, whatever the hour of going to bed.
    EXPECT_EQ(sleep[1].timestamp, DateTime::local(2024, 3, 6));
    EXPECT_EQ(sleep[0].previewText, QStringLiteral("390 min"));
    EXPECT_EQ(sleep[0].payload<SleepData>().integration, QStringLiteral("polar"));

    const auto activity = set.getResultsForDomain(SearchDomain::activity);
    // Polar days have numeric ids, which appear as text in the results.
    ASSERT_EQ(ids(activity), (QStringList{"77", "oday"}));
    EXPECT_EQ(activity[0].previewText, QString::fromUtf8("7000 steps \u2022 2100 kcal"));
    EXPECT_EQ(activity[1].previewText, QString::fromUtf8("9000 steps \u2022 2400 kcal"));
    EXPECT_EQ(activity[1].payload<ActivityData>().calories, 2400);

    // Both sides are compared as dumped JSON text. The map carries the common fields but not the
    // payload, and the timestamp is local time without an offset.
    EXPECT_EQ(sleep[1].toMap().dump(),
              Json({{"id", "oura-1"},
                    {"domain", "sleep"},
                    {"displayName", "Sleep"},
                    {"previewText", "7.5 h"},
                    {"timestamp", "2024-03-06T00:00:00.000"},
                    {"tags", Json::array()}})
                  .dump());
    // The display string joins the display name and the preview with a dash.
    EXPECT_EQ(sleep[1].toDisplayString(), QStringLiteral("Sleep - 7.5 h"));
    EXPECT_EQ(sleep[1].toString(), QStringLiteral("SleepSearchResult(id: oura-1, domain: sleep)"));
}

TEST_F(GlobalSearchTest, RepositoryDomainsFilterTheirItemsByTheRawText)
{
    storeEveryDomain();
    // Rowing with four steps, created after t1 and t2, so it leads the template list.
    templates->templates.push_back(
        workout("t3", "Intervals", planning::WorkoutType::rowing, DateTime::local(2024, 3, 1), 4));
    // Replaces the plan from storeEveryDomain. p1 has notes, p2 points to a template that does not
    // exist, and p3 uses the new t3.
    planned->plans = {
        plannedSession("p1", "t1", DateTime::local(2024, 4, 2, 6), QStringLiteral("Hills")),
        plannedSession("p2", "gone", DateTime::local(2024, 4, 9, 6)),
        plannedSession("p3", "t3", DateTime::local(2024, 5, 1, 6))};

    // The cases show which text is searched: titles and view names for widgets; titles and workout
    // types for templates; notes, the date as day.month.year without leading zeros, and the
    // template id for plans. "scheduled" finds all three plans, including the two that show a
    // template's title. The single space is not trimmed: "Weekly load" and "Resting pulse" contain
    // one, "Notes" does not.
    const struct
    {
        SearchDomain domain;
        QString query;
        QStringList found;
    } cases[] = {
        {SearchDomain::widget, QStringLiteral("PULSE"), {"w2"}},
        {SearchDomain::widget, QStringLiteral("stat"), {"w2"}},
        {SearchDomain::widget, QStringLiteral(" "), {"w1", "w2"}},
        {SearchDomain::template_, QStringLiteral("row"), {"t3"}},
        {SearchDomain::template_, QStringLiteral("ride"), {"t2"}},
        {SearchDomain::plannedSession, QStringLiteral("hills"), {"p1"}},
        {SearchDomain::plannedSession, QStringLiteral("scheduled"), {"p3", "p2", "p1"}},
        {SearchDomain::plannedSession, QStringLiteral("9.4.2024"), {"p2"}},
        {SearchDomain::plannedSession, QStringLiteral("gone"), {"p2"}},
    };

    // Each case searches its own domain alone, so hits elsewhere cannot hide a wrong filter.
    for (const auto &c : cases) {
        EXPECT_EQ(ids(search(only(c.domain), c.query).getResultsForDomain(c.domain)), c.found)
            << c.query.toStdString();
    }

    // Without a text the filter lets everything through, and plans come latest date first: 1 May,
    // 9 April, 2 April.
    const auto sessions = search(only(SearchDomain::plannedSession), std::nullopt)
                              .getResultsForDomain(SearchDomain::plannedSession);
    ASSERT_EQ(ids(sessions), (QStringList{"p3", "p2", "p1"}));
    // Title and workout type are taken from the template the plan refers to, here t3.
    EXPECT_EQ(sessions[0].displayName, QStringLiteral("Intervals"));
    EXPECT_EQ(sessions[0].previewText, QString::fromUtf8("2024-05-01 \u2022 rowing"));
    // The template is gone: a generic title and the date alone.
    EXPECT_EQ(sessions[1].displayName, QStringLiteral("Scheduled Session"));
    EXPECT_EQ(sessions[1].previewText, QStringLiteral("2024-04-09"));
    // With no template to read from, the workout type stays empty instead of getting a default.
    EXPECT_FALSE(sessions[1].payload<PlannedSessionData>().workoutType.has_value());

    // A limit of 1 at offset 0 picks the newest template, t3 of 1 March.
    const auto rowing = search(only(SearchDomain::template_, 1, 0), std::nullopt)
                            .getResultsForDomain(SearchDomain::template_);
    ASSERT_EQ(rowing.size(), 1u);
    EXPECT_EQ(rowing[0].previewText, QString::fromUtf8("rowing \u2022 4 steps"));
    // Paging applies to widgets as well, following the dashboard order: skipping one leaves w2
    // first.
    const auto widgets = search(only(SearchDomain::widget, 1, 1), std::nullopt)
                             .getResultsForDomain(SearchDomain::widget);
    ASSERT_EQ(ids(widgets), QStringList{"w2"});
    EXPECT_EQ(widgets[0].previewText, QStringLiteral("Type: statCard"));
    // The payload holds the widget's spec as a map, so its original fields can still be read.
    EXPECT_EQ(widgets[0].payload<WidgetData>().spec.at("id"), "w2");
}

TEST_F(GlobalSearchTest, AFailingRepositoryEmptiesOnlyItsOwnDomain)
{
    storeEveryDomain();
    // Stays set for the rest of the test, through the searches below as well.
    dashboards->fails = true;
    const SearchResultSet broken = search({}, std::nullopt);
    EXPECT_TRUE(broken.getResultsForDomain(SearchDomain::widget).empty());
    // No limit is given, so all ten sessions come back, untouched by the failing dashboards.
    EXPECT_EQ(broken.getResultsForDomain(SearchDomain::training).size(), 10u);
    EXPECT_EQ(broken.getResultsForDomain(SearchDomain::template_).size(), 2u);

    // Unreadable templates cost the planned sessions only their titles.
    templates->fails = true;
    const auto titles = search(only(SearchDomain::plannedSession), std::nullopt)
                            .getResultsForDomain(SearchDomain::plannedSession);
    // The plan p1 is still found; its title falls back to the generic one, as for a deleted
    // template.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].displayName, QStringLiteral("Scheduled Session"));

    // A repository that is not there is logged under its domain.
    const LogCapture log;
    templates = nullptr;
    // The plans lose their template lookup here too, yet p1 must remain in the results.
    const SearchResultSet missing = search({}, std::nullopt);
    EXPECT_TRUE(missing.getResultsForDomain(SearchDomain::template_).empty());
    EXPECT_EQ(missing.getResultsForDomain(SearchDomain::plannedSession).size(), 1u);
    const QStringList errors = log.messages(logging::LogLevel::Error);
    // The dashboards still fail during this search, so the count of one also shows that neither
    // they nor the planned sessions' lookup of templates add an error entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Error searching templates: ")));
}

TEST_F(GlobalSearchTest, AFailingStoreQueryIsLoggedAndReachesTheCaller)
{
    // A broken table behind a database domain is handled differently from a failing repository:
    // the search as a whole throws after logging.
    store.exec(QStringLiteral("DROP TABLE polar_sleeps"));
    const LogCapture log;
    // All domains are searched, so the dropped sleep table is reached. The searches further down
    // ask for training alone and are not affected by it.
    EXPECT_ANY_THROW(search({}, QStringLiteral("x")));
    const QStringList errors = log.messages(logging::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Error in TavroloSearchQuery.search: ")));

    // A failing tag query only loses the tags.
    store.exec(QStringLiteral("DROP TABLE abstract_tags"));
    // A separate capture, so the error from the failed search above is not counted again.
    const LogCapture tagLog;
    const SearchResultSet set = search(only(SearchDomain::training), QStringLiteral("x"));
    EXPECT_TRUE(set.getResultsForDomain(SearchDomain::training).empty());
    EXPECT_TRUE(
        search(SearchOptions{.domains = std::set{SearchDomain::training}, .includeTags = true},
               QStringLiteral("x"))
            .getResultsForDomain(SearchDomain::training)
            .empty());
    // Two searches ran but one error was logged: without includeTags the tag table is not read,
    // and with it the failure is logged while the search still returns.
    ASSERT_EQ(tagLog.messages(logging::LogLevel::Error).size(), 1);
    EXPECT_TRUE(tagLog.messages(logging::LogLevel::Error)
                    .front()
                    .startsWith(QStringLiteral("Error querying tags: ")));
}

TEST(SearchResultMergerTest, RepeatsGoWithinAnEntryAndUndatedHitsGoLast)
{
    // Builds a hit with just an id, a domain and a day in January 2024; no day means no timestamp.
    const auto hit = [](const char *id, SearchDomain domain, std::optional<int> day) {
        return SearchResult{.id = QString::fromLatin1(id),
                            .domain = domain,
                            .timestamp =
                                day ? std::optional(DateTime::local(2024, 1, *day)) : std::nullopt};
    };
    // The id "a" occurs twice under training, on the 1st and the 9th, and once more under widget,
    // so repeats within a domain can be told from equal ids in different ones.
    ResultsByDomain map{
        {SearchDomain::training,
         {hit("a", SearchDomain::training, 1),
          hit("b", SearchDomain::training, 3),
          hit("a", SearchDomain::training, 9)}},
        {SearchDomain::widget,
         {hit("a", SearchDomain::widget, std::nullopt),
          hit("w", SearchDomain::widget, std::nullopt)}},
        {SearchDomain::sleep, {hit("n", SearchDomain::sleep, 2)}},
    };
    const ResultsByDomain unique = SearchResultMerger::deduplicate(map);
    ASSERT_EQ(unique.size(), 3u);
    EXPECT_EQ(ids(unique[0].second), (QStringList{"a", "b"}));
    // The first occurrence stays, not the newest: the hit of 1 January is kept and the one of 9
    // January dropped.
    EXPECT_EQ(unique[0].second[0].timestamp, DateTime::local(2024, 1, 1));
    EXPECT_EQ(ids(unique[1].second), (QStringList{"a", "w"}));
    // Newest first across the domains: b on the 3rd, n on the 2nd, a on the 1st, then the undated
    // widgets in their own order. Both hits named "a" survive, as they belong to different
    // domains.
    EXPECT_EQ(ids(SearchResultSet(unique).allResults()), (QStringList{"b", "n", "a", "a", "w"}));
    EXPECT_EQ(searchDomainText(SearchDomain::plannedSession),
              QStringLiteral("SearchDomain.plannedSession"));
}

} // namespace
} // namespace tavrolo::global_search
