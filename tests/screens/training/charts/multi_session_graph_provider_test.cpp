/*
 * Exercises the graph provider without any widget: sessions go in as JSON maps through initialize,
 * toggles change the selection and the layout, and the tests read back the series, the colours and
 * the generation counter. The script store and the evaluator are fakes that reach the provider
 * through the fixture's registry, so the tests put them there before they construct a provider.
 * Loading and running scripts are coroutines. A test that depends on a script's result or on a
 * delayed notification therefore lets the event loop run before it checks.
 */
#include "runtime/service_registry.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "support/texts_of.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using Json = nlohmann::ordered_json;
using Provider = TrainingMultiSessionGraphProvider;
using Side = TrainingGraphYAxisSide;
using training::CustomTavroloScript;
using training::ScriptType;

// Epoch milliseconds of a local time in the hour from 10:00, so at(0, 9) is 10:00:09. The number
// depends on the machine's time zone, so build expected times with this helper and not from
// literals.
std::int64_t at(int minute, int second)
{
    return common::DateTime::local(2024, 6, 3, 10, minute, second).millisecondsSinceEpoch();
}

/// A garmin session with `count` samples a second apart per variable, values 100, 101, ….
Json sessionOf(const char *id, std::initializer_list<const char *> variables, int count = 3)
{
    Json session = {{"training.integration", "garmin"}};
    // A null id leaves the key out altogether, which is how the tests get sessions without an
    // identity.
    if (id)
        session["id"] = id;
    for (const char *variable : variables) {
        // Times are stored as decimal text and values as integers. An empty variable list adds no
        // sample key at all.
        Json samples = Json::array();
        for (int i = 0; i < count; ++i)
            samples.push_back({{"time", std::to_string(at(0, i))}, {"value", 100 + i}});
        session[std::string("garmin.training.") + variable + "_samples"] = samples;
    }
    return session;
}

/// A store of fixed scripts whose change stream the test drives.
class FakeScripts final : public training::AbstractCustomScriptRepository
{
public:
    std::vector<CustomTavroloScript> scripts;
    // The callback of the latest watchScripts call. It is empty until someone subscribes, so a
    // test may call it only after the provider has been initialized.
    std::function<void(std::vector<CustomTavroloScript>)> push;
    // The number of subscription handles still alive, which shows whether the provider lets go of
    // its watch.
    int watchers = 0;

    QCoro::Task<std::vector<CustomTavroloScript>> getScripts() override { co_return scripts; }

    std::shared_ptr<void> watchScripts(std::function<void(std::vector<CustomTavroloScript>)> on,
                                       std::function<void(QString)>) override
    {
        push = std::move(on);
        ++watchers;
        // The int only supplies a non-null address for the returned pointer. The deleter's
        // captured copy keeps it alive, and the deleter runs when the last copy of the returned
        // pointer goes, which lowers the count. It also captures this, so the store has to outlive
        // the handles it gives out.
        auto handle = std::make_shared<int>(0);
        return std::shared_ptr<void>(handle.get(), [this, handle](void *) { --watchers; });
    }
};

/// Each script returns one point per session; the first run waits `firstDelay` ms.
class DelayedEvaluator final : public scripting::CustomScriptEvaluator
{
public:
    int firstDelay = 0;
    int runs = 0;

    // Both parameters are taken by value, so they live in the coroutine frame and stay valid
    // across the sleep.
    QCoro::Task<training::ScriptRunResult> evaluateSingle(CustomTavroloScript script,
                                                          Json map) override
    {
        // The run is counted before the coroutine can suspend. With firstDelay 40 the first run
        // sleeps 40 ms, while a second one started meanwhile gets 0 and finishes ahead of it.
        const int delay = runs++ == 0 ? firstDelay : 0;
        if (delay > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        // The output goes into the session map under the script's name, next to the samples
        // already there.
        map[script.name.toStdString()] =
            Json::array({{{"time", std::to_string(at(0, 1))}, {"value", 7}}});
        co_return training::ScriptRunResult{.value = std::move(map)};
    }
};

CustomTavroloScript script(const char *name, ScriptType type = ScriptType::Session)
{
    // The same text serves as id and as name, so a script built here can be looked up by either.
    return {QString::fromLatin1(name), QString::fromLatin1(name), type, {}};
}

QStringList names(const std::vector<TrainingMultiSessionFlSeries> &series)
{
    return tavrolo::testing::textsOf(series, &TrainingMultiSessionFlSeries::name);
}

class MultiSessionProvider : public ::testing::Test
{
protected:
    runtime::ServiceRegistry registry;
};

// Uses generation() as a counter of rebuilds: an initialize call with equal input leaves it alone,
// and one with changed input raises it by exactly one.
TEST_F(MultiSessionProvider, SameDataRegeneratesNothingAndOneMoreSampleRegenerates)
{
    Provider provider(registry);
    std::vector<Json> sessions = {sessionOf("a", {"hr"}), sessionOf("b", {"hr"})};
    const Provider::ColorMap colors = {{QStringLiteral("a"), Qt::red},
                                       {QStringLiteral("b"), Qt::blue}};
    provider.initialize(sessions, colors);
    // The first count is only bounded from below, and the later checks are relative to it, so the
    // test does not depend on how many rebuilds the first initialize takes.
    const int first = provider.generation();
    EXPECT_GE(first, 1);
    EXPECT_FALSE(provider.isLoading());

    // Copies of the maps and of the colours: nothing regenerates.
    provider.initialize(std::vector<Json>(sessions), Provider::ColorMap(colors));
    EXPECT_EQ(provider.generation(), first);

    // A fourth sample for session b changes its count from 3 to 4, which is enough to count as new
    // data.
    sessions[1]["garmin.training.hr_samples"].push_back(
        {{"time", std::to_string(at(0, 9))}, {"value", 1}});
    provider.initialize(sessions, colors);
    EXPECT_EQ(provider.generation(), first + 1);

    // The sessions are the same as in the call before; only the colour of "a" differs.
    provider.initialize(
        sessions,
        Provider::ColorMap{{QStringLiteral("a"), Qt::green}, {QStringLiteral("b"), Qt::blue}});
    EXPECT_EQ(provider.generation(), first + 2);
    // Dropping a session and the colours in one call still costs a single generation.
    provider.initialize({sessions[0]}, std::nullopt);
    EXPECT_EQ(provider.generation(), first + 3);
}

TEST_F(MultiSessionProvider, ComparisonsAndFingerprint)
{
    const QStringList ab = {QStringLiteral("a"), QStringLiteral("b")};
    // Order does not matter, but length and content do.
    EXPECT_TRUE(Provider::areStringListsEqual(ab, {QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_FALSE(Provider::areStringListsEqual(ab, {QStringLiteral("a")}));
    EXPECT_FALSE(Provider::areStringListsEqual(ab, {QStringLiteral("a"), QStringLiteral("c")}));

    const Provider::ColorMap red = {{QStringLiteral("a"), Qt::red}};
    EXPECT_TRUE(Provider::areColorMapsEqual(std::nullopt, std::nullopt));
    EXPECT_FALSE(Provider::areColorMapsEqual(red, std::nullopt));
    // The key is the same, but an invalid colour is not equal to red.
    EXPECT_FALSE(Provider::areColorMapsEqual(red, Provider::ColorMap{{QStringLiteral("a"), {}}}));
    EXPECT_TRUE(Provider::areColorMapsEqual(red, Provider::ColorMap(red)));

    Json session = sessionOf("a", {"hr"}, 2);
    session["polar.custom_samples"] = Json::array({1});
    session["notes_samples"] = "not a list";
    // Each session gives its id, a colon, "key=count;" for its sample lists and a closing bar. The
    // text under notes_samples is left out because it is not a list, and a session with neither id
    // nor lists shrinks to ":|".
    EXPECT_EQ(Provider::sessionDataFingerprint({session, sessionOf(nullptr, {})}),
              QStringLiteral("a:garmin.training.hr_samples=2;polar.custom_samples=1;|:|"));
    // The fingerprint holds counts and no values: turning the first sample from 100 into 5 leaves
    // it the same.
    Json changedValue = session;
    changedValue["garmin.training.hr_samples"][0]["value"] = 5;
    EXPECT_EQ(Provider::sessionDataFingerprint({session}),
              Provider::sessionDataFingerprint({changedValue}));
}

// The preselected variable goes by the fixed order hr, speed, pace and not by the order in the
// session: power, hr, speed selects hr. With none of the three present, nothing is selected.
TEST_F(MultiSessionProvider, TheFirstSelectionFollowsHrSpeedPace)
{
    const struct
    {
        std::initializer_list<const char *> variables;
        QStringList selected;
    } cases[] = {
        {{"power", "hr", "speed"}, {QStringLiteral("hr")}},
        {{"speed", "power"}, {QStringLiteral("speed")}},
        {{"cadence", "pace"}, {QStringLiteral("pace")}},
        {{"power", "altitude"}, {}},
    };

    for (const auto &each : cases) {
        // Each case needs its own provider, because an existing selection is kept when new
        // sessions arrive.
        Provider provider(registry);
        provider.initialize({sessionOf("a", each.variables)}, std::nullopt);
        EXPECT_EQ(provider.selectedVariables(), each.selected) << each.selected.join(u',').data();
    }
}

TEST_F(MultiSessionProvider, SessionColoursComeFromTheCallerElseThePalette)
{
    Provider provider(registry);
    provider.initialize(
        {sessionOf(nullptr, {"hr"}), sessionOf(nullptr, {"hr"}), sessionOf("c", {"hr"})},
        Provider::ColorMap{{QStringLiteral("c"), Qt::black}});
    const auto &series = provider.chartSeries();
    ASSERT_EQ(series.size(), 3U);
    // Sessions without an id cannot match the caller's map, so they take palette colours by
    // position. The third is found under "c" and gets black.
    EXPECT_EQ(series[0].color.rgba(), 0xFF2196F3);
    EXPECT_EQ(series[1].color.rgba(), 0xFF4CAF50);
    EXPECT_EQ(series[2].color, QColor(Qt::black));
    EXPECT_EQ(series[0].lineWidth, 2.0);
    EXPECT_EQ(series[0].yAxisSide, Side::Left);
}

TEST_F(MultiSessionProvider, AveragesNeedTwoSessionsAndFollowTheLayout)
{
    Provider provider(registry);
    // Only hr is preselected and a lone session has no average, so one series remains although
    // averages are switched on. The switch stays on and takes effect with the second session
    // below.
    provider.initialize({sessionOf("a", {"hr", "power"})}, std::nullopt);
    provider.toggleShowAverages();
    EXPECT_EQ(provider.chartSeries().size(), 1U);

    provider.initialize({sessionOf("a", {"hr", "power"}), sessionOf("b", {"hr", "power"})},
                        std::nullopt);
    provider.toggleVariable(QStringLiteral("power"));
    provider.setVariableAxisSide(QStringLiteral("power"), Side::Right);
    const QStringList mixed = names(provider.chartSeries());
    // Two variables times two sessions give four lines, and one average per variable makes six.
    // The averages come last, at indexes 4 and 5.
    EXPECT_EQ(mixed.size(), 6);
    EXPECT_EQ(mixed.mid(4), (QStringList{QStringLiteral("Hr avg"), QStringLiteral("Power avg")}));
    const auto &powerAverage = provider.chartSeries().back();
    EXPECT_TRUE(powerAverage.isAverage);
    EXPECT_EQ(powerAverage.lineWidth, 2.5);
    EXPECT_EQ(powerAverage.color.rgba(), 0xFFBE185D);
    // The average follows its variable's axis.
    EXPECT_EQ(powerAverage.yAxisSide, Side::Right);

    // With one chart per variable the flat list is empty and the series are grouped by variable
    // instead. Power then holds two sessions and one average.
    provider.toggleMultipleGraphs();
    EXPECT_TRUE(provider.chartSeries().empty());
    ASSERT_EQ(provider.seriesByVariable().size(), 2U);
    EXPECT_EQ(provider.seriesByVariable()[1].first, QStringLiteral("power"));
    EXPECT_EQ(provider.seriesOfVariable(QStringLiteral("power")).size(), 3U);
}

TEST_F(MultiSessionProvider, ScriptsLoadTakeTheirPaletteColourAndFollowTheStream)
{
    auto store = std::make_shared<FakeScripts>();
    // Only the Session script may reach the provider's list; the Date script has to be filtered
    // out.
    store->scripts = {script("Daily", ScriptType::Date), script("Score")};
    registry.put<training::AbstractCustomScriptRepository>(store);
    registry.put<scripting::CustomScriptEvaluator>(std::make_shared<DelayedEvaluator>());
    tavrolo::testing::LogCapture log;
    {
        // The inner scope destroys the provider before the last check, so that the release of its
        // watch can be seen.
        Provider provider(registry);
        provider.initialize({sessionOf("a", {"hr", "speed", "power"})}, std::nullopt);
        // The fake's getScripts never suspends, so the list is already there without a turn of the
        // event loop.
        ASSERT_EQ(provider.sessionScripts().size(), 1U);
        EXPECT_EQ(provider.sessionScripts()[0].name, QStringLiteral("Score"));

        provider.toggleVariable(QStringLiteral("Score"));
        tavrolo::testing::settleEvents();
        EXPECT_TRUE(provider.availableChipVariables().contains(QStringLiteral("Score")));
        EXPECT_EQ(provider.variableColor(QStringLiteral("Score")).rgba(), 0xFFF44336);
        EXPECT_EQ(names(provider.chartSeries()).last(),
                  QStringLiteral("Session 1 - Score (Custom)"));

        const int before = provider.generation();
        // An empty push replaces the whole list. The callback acts at once, so the checks follow
        // without settling events.
        store->push({});
        EXPECT_TRUE(log.messages(logging::LogLevel::Info)
                        .contains(QStringLiteral("Received updated custom scripts via stream.")));
        EXPECT_TRUE(provider.sessionScripts().empty());
        EXPECT_EQ(provider.generation(), before + 1);
        EXPECT_EQ(store->watchers, 1);
    }
    EXPECT_EQ(store->watchers, 0);
}

// Starts a slow generation and then a fast one, and checks that the slow result, arriving last,
// does not overwrite the newer state.
TEST_F(MultiSessionProvider, OnlyTheLatestGenerationIsApplied)
{
    auto store = std::make_shared<FakeScripts>();
    store->scripts = {script("Score")};
    auto evaluator = std::make_shared<DelayedEvaluator>();
    evaluator->firstDelay = 40;
    registry.put<training::AbstractCustomScriptRepository>(store);
    registry.put<scripting::CustomScriptEvaluator>(evaluator);
    Provider provider(registry);
    provider.initialize({sessionOf("a", {"hr"})}, std::nullopt);
    // Lets the script loading finish first, so that only the two toggles below compete.
    tavrolo::testing::settleEvents();

    provider.toggleVariable(QStringLiteral("Score")); // waits for its slow script
    provider.toggleVariable(QStringLiteral("Score")); // done at once
    // 80 ms outlast the 40 ms sleep, so the outdated result has come in by the time of the check.
    QTest::qWait(80);
    EXPECT_EQ(names(provider.chartSeries()), QStringList{QStringLiteral("Session 1 - Hr")});
}

TEST_F(MultiSessionProvider, NothingIsNotifiedOnceDisposed)
{
    Provider provider(registry);
    QSignalSpy spy(&provider, &Provider::changed);
    provider.initialize({sessionOf("a", {"hr"})}, std::nullopt);
    tavrolo::testing::settleEvents();
    EXPECT_GE(spy.count(), 1);

    spy.clear();
    provider.toggleShowAverages(); // its notification waits for the next frame
    // Disposal has to come before the event loop turns again, or the pending notification would be
    // delivered and the test would prove nothing.
    provider.dispose();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
} // namespace tavrolo::training_charts
