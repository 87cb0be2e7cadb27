/*
 * Checks the script editor in two layers: first the free rules for names, index keys, dates and
 * boilerplate, then the stateful editor that applies them. The stateful tests drive one editor
 * through its setters and form calls, then read back its errors, selection, result and derived key
 * list. Saves, deletes and runs are tasks that are awaited to the end, and their outcome comes
 * back as a notice signal or a stored result. The saved script list can lag behind those tasks, so
 * it is polled while events are pumped.
 */
#include "features/custom_scripting/custom_script_editor_state.h"

#include "script_editor_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <functional>

namespace tavrolo::custom_scripting::custom_script_editor_state_test {
namespace {

using tavrolo::testing::awaitTask;
using training::CustomTavroloScript;
using training::ScriptType;
using Json = nlohmann::ordered_json;

// Polls the condition while running the event loop, so that queued deliveries can make it true. A
// condition that already holds returns true without handling any event; one that stays false gives
// up after about 10 seconds.
bool waitUntil(const std::function<bool()> &condition)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        // The deadline is looked at after a failed check, so a condition met by the last round of
        // events still counts as success.
        if (elapsed.elapsed() > 10000)
            return false;
        // The 20 ms cap bounds one round of event handling, so a steady stream of events cannot
        // keep the loop from checking the condition and the deadline again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(ScriptEditorRulesTest, ANameMustBeStorableCallableAndAFunctionNameOfTheCode)
{
    struct Case
    {
        // An empty error means the name is accepted; otherwise the whole message must match, not
        // just the fact of a refusal.
        const char *name;
        QString code;
        std::optional<QString> error;
    };

    const QString functionMessage =
        QStringLiteral("Script name \"%1\" must appear as a function name in the script content");
    // The rows pin down the match: " calculate_daily_metric " passes because outer blanks are
    // dropped, "Pace" fails against "pace(" because case counts, and "ace" fails because a match
    // may not begin inside a longer word. "my run" does stand before a parenthesis in its code,
    // yet the character rule is what gets reported.
    const Case cases[] = {
        {"calculate_session_metric", boilerplateFunction(ScriptType::Session), std::nullopt},
        {" calculate_daily_metric ", boilerplateFunction(ScriptType::Date), std::nullopt},
        {"foo", boilerplateFunction(ScriptType::Session), functionMessage.arg(u"foo")},
        // Comments count, and blanks may stand before the parenthesis.
        {"noted", QStringLiteral("// noted (later)\nint x = 1;"), std::nullopt},
        {"spaced", QStringLiteral("spaced  (p) => 1;"), std::nullopt},
        {"Pace", QStringLiteral("pace(p) => 1;"), functionMessage.arg(u"Pace")},
        {"ace", QStringLiteral("pace(p) => 1;"), functionMessage.arg(u"ace")},
        {"   ", QStringLiteral("x()"), QStringLiteral("Script name cannot be empty")},
        {"my run",
         QStringLiteral("my run()"),
         QStringLiteral("Script name must contain only alphanumeric characters, hyphens, and "
                        "underscores")},
        // URL-safe and found in the code, but no function name the evaluator can call.
        {"my-script",
         QStringLiteral("my-script(p) => 1;"),
         QStringLiteral("Script name must be a valid function name: letters, digits and "
                        "underscores, not starting with a digit")},
        {"2fast",
         QStringLiteral("2fast(p) => 1;"),
         QStringLiteral("Script name must be a valid function name: letters, digits and "
                        "underscores, not starting with a digit")},
    };
    for (const Case &testCase : cases) {
        // Names the failing row in the output, since the rows share one expectation.
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(validateScriptNameAndContent(QString::fromUtf8(testCase.name), testCase.code),
                  testCase.error);
    }
}

TEST(ScriptEditorRulesTest, QuotedIndexKeysAreTheUsedMetricsCommentsIncluded)
{
    // The result is sorted and free of duplicates: "training.distance" occurs twice and first in
    // the text, yet is listed once and last. Both quote styles count, while the unquoted s[key]
    // and the empty s[''] add nothing.
    EXPECT_EQ(indexedKeysOf(QStringLiteral("s[\"training.distance\"] + s['fitness'];\n"
                                           "// s['sleep.score'] and s[\"training.distance\"]\n"
                                           "s[key]; s[''];")),
              (QStringList{"fitness", "sleep.score", "training.distance"}));
}

TEST(ScriptEditorRulesTest, TheDefaultTestRangeEndsYesterdayAtMidnightAndStartsThirtyDaysBefore)
{
    // From 15 March 13:30 the end drops the time of day and goes back one day, to 14 March 00:00.
    // The start lies 720 hours, 30 times 24, before that end and not before the given time, so it
    // is 12 February where no clock change falls between.
    const auto range = defaultTestDateRange(common::DateTime::local(2025, 3, 15, 13, 30));
    EXPECT_EQ(range.end, common::DateTime::local(2025, 3, 14));
    EXPECT_EQ(range.start, common::DateTime::local(2025, 3, 14).subtract(std::chrono::hours(720)));
}

TEST(ScriptEditorRulesTest, BothBoilerplatesRunAsTheyStand)
{
    runtime::ServiceRegistry registry;
    ScriptEvaluator evaluator(registry, std::make_shared<runtime::ManualClock>());
    // The template reads the two-part key: a session's map has its value under its source's
    // three-part key, and the script gets it under the one it reads.
    const QString boilerplate = boilerplateFunction(ScriptType::Session);
    // The indexed keys of the boilerplate include hrv_7day, which this input does not have; the
    // run must still end without errors. The source "polar" leads from the key training.distance
    // to the value 12 under polar.training.distance.
    const auto session = awaitTask(evaluator.evaluateSingle(
        {.id = {},
         .name = QStringLiteral("calculate_session_metric"),
         .source = boilerplate,
         .usedMetrics = indexedKeysOf(boilerplate)},
        Json{{"training.integration", "polar"}, {"polar.training.distance", 12}}));
    EXPECT_TRUE(session.errors.isEmpty()) << session.errors.join(u'\n').toStdString();
    EXPECT_EQ(session.value["session_metric"], 12);
    // Compares the whole output, so an extra key beside session_metric would fail here though the
    // lookup above would pass.
    EXPECT_EQ(session.output, Json({{"session_metric", 12}}));
    // A date script takes an array with one object per day. Two empty days give a single row with
    // data_points 2, and the fitness of 60.0 appears without any metric in the input.
    const auto date =
        awaitTask(evaluator.evaluateDateScript({.id = {},
                                                .name = QStringLiteral("calculate_daily_metric"),
                                                .type = ScriptType::Date,
                                                .source = boilerplateFunction(ScriptType::Date)},
                                               Json::array({Json::object(), Json::object()})));
    EXPECT_TRUE(date.errors.isEmpty()) << date.errors.join(u'\n').toStdString();
    EXPECT_EQ(date.value, Json::parse(R"([{"fitness":60.0,"data_points":2}])"));
}

/// The editor's state over the real controller, store and evaluator.
class CustomScriptEditorStateTest : public testing::ScriptEditorServicesTest
{
protected:
    // The order matters: the controller must be in the registry before it is looked up for the
    // editor. Awaiting the load means each test body starts with the first load done and the
    // subscription in place.
    CustomScriptEditorStateTest()
    {
        m_registry.put(std::make_shared<SettingsCustomScriptsPageController>(m_registry));
        m_editor = std::make_unique<CustomScriptEditorState>(
            m_registry.find<SettingsCustomScriptsPageController>(),
            m_store,
            common::DateTime::now());
        awaitTask(m_editor->loadSavedScriptsAndSubscribe());
    }

    // Held by pointer because it can only be built once the constructor body has registered the
    // controller. As a member of the derived class it is destroyed before the inherited registry
    // and store.
    std::unique_ptr<CustomScriptEditorState> m_editor;
};

TEST_F(CustomScriptEditorStateTest, NoNameErrorShowsAtStartOrAfterNewScriptUntilTheNextEdit)
{
    CustomScriptEditorState &editor = *m_editor;
    EXPECT_FALSE(editor.isNameInvalid());
    EXPECT_EQ(editor.code(), boilerplateFunction(ScriptType::Session));
    // These are the keys indexed in the session boilerplate, in sorted order, available before any
    // edit.
    EXPECT_EQ(editor.usedMetrics(), (QStringList{"hrv_7day", "training.distance"}));
    editor.setName(QStringLiteral("foo"));
    EXPECT_TRUE(editor.isNameInvalid());
    editor.resetToDefaultState();
    EXPECT_FALSE(editor.isNameInvalid());
    EXPECT_TRUE(editor.name().isEmpty());
    // One added blank is a real change of the code, and a code edit checks the name as well, so
    // the empty name that was tolerated after the reset is now reported.
    editor.setCode(editor.code() + u' ');
    EXPECT_EQ(editor.nameError(), u"Script name cannot be empty");
    // The name becomes valid because the boilerplate, even with the added blank, still holds a
    // function called that.
    editor.setName(QStringLiteral("calculate_session_metric"));
    EXPECT_FALSE(editor.isNameInvalid());
}

TEST_F(CustomScriptEditorStateTest, AChangedTypeBringsItsBoilerplateAndTheDefaultDates)
{
    CustomScriptEditorState &editor = *m_editor;
    // A copy taken before the dates are moved, so the later comparisons have the original values
    // to go by.
    const TestDateRange defaults = editor.testDates();
    EXPECT_EQ(defaults.end, common::DateTime::now().startOfDay().addCalendarDays(-1));
    // Both ends are moved, by 5 and 2 days, so that the type change has to restore each of them
    // for the test to pass.
    editor.setTestStart(defaults.start.addCalendarDays(-5));
    editor.setTestEnd(defaults.end.addCalendarDays(-2));
    editor.changeScriptType(ScriptType::Date);
    EXPECT_EQ(editor.code(), boilerplateFunction(ScriptType::Date));
    EXPECT_EQ(editor.testDates().start, defaults.start);
    EXPECT_EQ(editor.testDates().end, defaults.end);
    EXPECT_EQ(editor.usedMetrics(), (QStringList{"hr_tss"}));
}

TEST_F(CustomScriptEditorStateTest, SavedScriptsAreChosenLoadedSavedAndDeleted)
{
    CustomScriptEditorState &editor = *m_editor;
    // The spy must be attached before the save, as it records only signals emitted after its
    // creation. Argument 0 is the text and argument 1 the error flag.
    QSignalSpy notices(&editor, &CustomScriptEditorState::notice);
    editor.setName(QStringLiteral("calculate_session_metric"));
    awaitTask(editor.saveScript());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.front().at(0).toString(), u"Script saved successfully");
    const auto stored = awaitTask(m_store->getScripts());
    ASSERT_EQ(stored.size(), 1U);
    // Saving also selects the stored script; its id is compared with the one read straight from
    // the store.
    ASSERT_TRUE(editor.selectedScript());
    EXPECT_EQ(editor.selectedScript()->id, stored.front().id);
    // The list is refreshed apart from the save task, so it may still be empty here and has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return editor.savedScripts().size() == 1; }));

    // A change of one character and back leaves the script unselected: it is a new one now.
    editor.resetToDefaultState();
    editor.loadScriptContent(stored.front());
    EXPECT_TRUE(editor.selectedScript());
    const QString source = editor.code();
    editor.setCode(source + u'x');
    editor.setCode(source);
    EXPECT_FALSE(editor.selectedScript());

    // Loaded again because the edits above dropped the selection, and deleteScript takes no
    // argument that would say which script is meant.
    editor.loadScriptContent(stored.front());
    awaitTask(editor.deleteScript());
    // After a delete the editor is back at its starting point: nothing selected, no name and the
    // session boilerplate.
    EXPECT_FALSE(editor.selectedScript());
    EXPECT_TRUE(editor.name().isEmpty());
    EXPECT_EQ(editor.code(), boilerplateFunction(ScriptType::Session));
    EXPECT_TRUE(waitUntil([&] { return editor.savedScripts().empty(); }));
}

TEST_F(CustomScriptEditorStateTest, AFailedSaveAndARunWithoutASessionAreShownAsTheirErrors)
{
    CustomScriptEditorState &editor = *m_editor;
    QSignalSpy notices(&editor, &CustomScriptEditorState::notice);
    // No name was typed: the editor lets the save go, and the store refuses it.
    awaitTask(editor.saveScript());
    ASSERT_EQ(notices.size(), 1);
    // The full text is compared, with every prefix put before the actual reason, so rewording any
    // part of it breaks this test.
    EXPECT_EQ(notices.front().at(0).toString(),
              u"Could not save script: Exception: Failed to save script: Script name cannot be "
              u"empty");
    EXPECT_TRUE(notices.front().at(1).toBool());
    // The busy flag has to be cleared on the failure path too, not just after a successful save.
    EXPECT_FALSE(editor.isSaving());

    editor.setName(QStringLiteral("calculate_session_metric"));
    // A run without a chosen session still produces a result, whose errors carry the reason. The
    // script was not stored at this point, so running does not depend on a save.
    awaitTask(editor.executeScript());
    ASSERT_TRUE(editor.lastResult());
    EXPECT_EQ(editor.lastResult()->errors, QStringList{"No training session selected for testing"});
    EXPECT_FALSE(editor.isRunning());

    editor.setTestSession(TestSession{QStringLiteral("s1"), Json{{"training.distance", 3}}});
    awaitTask(editor.executeScript());
    ASSERT_TRUE(editor.lastResult());
    EXPECT_TRUE(editor.lastResult()->errors.isEmpty());
    // The editor's result value is a list, hence the index 0, whereas evaluateSingle above gives
    // an object that is read by key directly.
    EXPECT_EQ(editor.lastResult()->value[0]["session_metric"], 3);
}

TEST_F(CustomScriptEditorStateTest, AResultVariableIsKeptWithoutItsPrefixOnceAndLeavesTheUsedKeys)
{
    CustomScriptEditorState &editor = *m_editor;
    // Here 'rtss' is both a key of the returned map and an index into s. Only the indexed use
    // makes it a used metric.
    editor.setCode(QStringLiteral("f(s) => {'rtss': s['rtss'], 'd': s['training.distance']};"));
    EXPECT_EQ(editor.usedMetrics(), (QStringList{"rtss", "training.distance"}));
    editor.startAddingVariable();
    editor.setVariableFormFields(QStringLiteral(" custom.rtss "), QString(), false, false);
    editor.saveNewVariable();
    // A refused save leaves its reason in the form, and the form can be filled in again without
    // being reopened.
    EXPECT_EQ(editor.variableForm().message, u"Variable description cannot be empty");
    editor.setVariableFormFields(
        QStringLiteral(" custom.rtss "), QStringLiteral("load"), true, true);
    // " custom.rtss " is stored as "rtss": the outer blanks and the prefix are removed. With both
    // flags set, the variable is intraday and a dimension.
    editor.saveNewVariable();
    ASSERT_EQ(editor.resultVariables().size(), 1U);
    EXPECT_EQ(editor.resultVariables()[0].variable, u"rtss");
    EXPECT_TRUE(editor.resultVariables()[0].isIntraDay);
    EXPECT_EQ(editor.resultVariables()[0].kind, metric_query::MetricKind::Dimension);
    EXPECT_FALSE(editor.variableForm().adding);
    // A key that the script itself produces no longer counts as one it needs, so declaring rtss as
    // a result removes it from the used metrics.
    EXPECT_EQ(editor.usedMetrics(), QStringList{"training.distance"});

    editor.startAddingVariable();
    editor.setVariableFormFields(QStringLiteral("rtss"), QStringLiteral("again"), false, false);
    editor.saveNewVariable();
    EXPECT_EQ(editor.variableForm().message, u"Variable with this name already exists");
    // Saved under its own name while it is edited: no duplicate.
    editor.startEditingVariable(0);
    // Starting an edit replaces what the refused add left in the form with the stored variable's
    // values.
    EXPECT_EQ(editor.variableForm().name, u"rtss");
    EXPECT_TRUE(editor.variableForm().categorizable);
    editor.setVariableFormFields(QStringLiteral("rtss"), QStringLiteral("renamed"), false, false);
    editor.saveNewVariable();
    EXPECT_FALSE(editor.variableForm().message);
    EXPECT_EQ(editor.resultVariables()[0].description, u"renamed");
    EXPECT_EQ(editor.resultVariables()[0].kind, metric_query::MetricKind::Measure);

    editor.removeVariable(0);
    // The used metrics follow from the code minus the result variables, so removing the variable
    // brings rtss back without a code edit.
    EXPECT_EQ(editor.usedMetrics(), (QStringList{"rtss", "training.distance"}));
}

TEST_F(CustomScriptEditorStateTest, APreCalculatedMetricNeedsAVariableTextAndAPositiveLookback)
{
    CustomScriptEditorState &editor = *m_editor;

    struct Case
    {
        const char *metric;
        const char *lookback;
        // Only the start of the message, as the check uses startsWith; the format error goes on
        // with further text.
        const char *message;
    };

    const Case refused[] = {
        {"  ", "1", "Metric name cannot be empty"},
        {"training.distance", "0", "Lookback days must be a positive number"},
        {"training.distance", "-3", "Lookback days must be a positive number"},
        {"training.distance", "two", "Lookback days must be a positive number"},
        {"polar.sleep.hrv_rmssd", "1", "Invalid metric format: "},
    };
    for (const Case &testCase : refused) {
        SCOPED_TRACE(testCase.metric + std::string(" ") + testCase.lookback);
        // Each row opens the form anew, and the lookback must be back at "1" even after a row that
        // typed "two".
        editor.startAddingPreCalculatedVariable();
        EXPECT_EQ(editor.preCalculatedForm().lookback, u"1");
        editor.setPreCalculatedFormFields(QString::fromUtf8(testCase.metric),
                                          QString::fromUtf8(testCase.lookback));
        editor.savePreCalculatedVariable();
        ASSERT_TRUE(editor.preCalculatedForm().message);
        EXPECT_TRUE(
            editor.preCalculatedForm().message->startsWith(QString::fromUtf8(testCase.message)))
            << editor.preCalculatedForm().message->toStdString();
        EXPECT_TRUE(editor.preCalculated().empty());
    }
    // The form is still open from the last refused row, so it is corrected and saved without a new
    // start.
    editor.setPreCalculatedFormFields(QStringLiteral("training.distance"), QStringLiteral("1"));
    editor.savePreCalculatedVariable();
    editor.startAddingPreCalculatedVariable();
    // An empty lookback is allowed and means none, unlike "0" or "two". The entry's text then has
    // no lookback part.
    editor.setPreCalculatedFormFields(QStringLiteral(" training.distance "), QString());
    editor.savePreCalculatedVariable();
    ASSERT_EQ(editor.preCalculated().size(), 2U);
    EXPECT_EQ(editor.preCalculated()[0].toString(), u"training.distance.lookback(1)");
    EXPECT_EQ(editor.preCalculated()[1].toString(), u"training.distance");
    editor.startAddingPreCalculatedVariable();
    // Duplicates are judged by metric and lookback together: training.distance was accepted both
    // with a lookback of 1 and without one, and only the repeated pair is refused.
    editor.setPreCalculatedFormFields(QStringLiteral("training.distance"), QStringLiteral("1"));
    editor.savePreCalculatedVariable();
    EXPECT_EQ(editor.preCalculatedForm().message, u"This metric is already added");
    // New Script empties the list, which is never stored.
    editor.resetToDefaultState();
    EXPECT_TRUE(editor.preCalculated().empty());
}

} // namespace
} // namespace tavrolo::custom_scripting::custom_script_editor_state_test
