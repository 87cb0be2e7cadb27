/*
 * Drives the file-backed script store through saves, reads and deletes, then checks the outcome
 * from several sides: what a new read returns, what the JSON file holds, which custom metrics
 * exist and what watchers were told. Entries that a save could not produce are written straight
 * into the file. A failing write is queued on the scripted file operations before the call that
 * has to meet it. The steps of a test build on one another, so a count or index further down
 * relies on the saves above it.
 */
#include "custom_script_fixture.h"
#include "features/custom_scripting/custom_script_map.h"
#include "support/task_failure.h"
#include "support/texts_of.h"

namespace tavrolo::custom_scripting::custom_script_store_test {
namespace {

using logging::LogLevel;
using storage::testing::ScriptedFileOperations;
using testing::CustomScriptStoreTest;
using Json = nlohmann::ordered_json;
using tavrolo::testing::awaitTask;
using tavrolo::testing::failureOf;

// Keeps the order of the list, so one comparison checks names, number and position together.
QStringList namesOf(const std::vector<training::CustomTavroloScript> &scripts)
{
    return tavrolo::testing::textsOf(scripts, &training::CustomTavroloScript::name);
}

// Two id lists taken at different times show whether metrics were kept or made anew, which their
// names alone would not.
QStringList idsOf(const std::vector<custom_metrics::CustomMetric> &metrics)
{
    return tavrolo::testing::textsOf(metrics, &custom_metrics::CustomMetric::id);
}

TEST_F(CustomScriptStoreTest, ASecondSaveOfANameReplacesItInPlaceWithNewMetrics)
{
    save("warmup");
    save("intervals", {"hr_tss"}, "first");
    save("cooldown");
    // The replaced script is deliberately the middle one of three: removing and appending it would
    // give warmup, cooldown, intervals and fail the order check below.
    const auto firstId = awaitTask(m_store->getScripts())[1].id;
    const QStringList firstMetrics = idsOf(metrics());

    save("intervals", {"hr_tss"}, "second");
    const auto scripts = awaitTask(m_store->getScripts());
    EXPECT_EQ(namesOf(scripts), (QStringList{"warmup", "intervals", "cooldown"}));
    EXPECT_EQ(scripts[1].id, firstId);
    EXPECT_EQ(scripts[1].source, "second");
    // Still one metric after two saves: the old one is gone and its successor has another id, yet
    // it points to the unchanged script id.
    ASSERT_EQ(metrics().size(), 1u);
    EXPECT_NE(idsOf(metrics()), firstMetrics);
    EXPECT_EQ(metrics()[0].scriptId, firstId);

    // Names compare with their case.
    save("Intervals");
    EXPECT_EQ(awaitTask(m_store->getScripts()).size(), 4u);
}

TEST_F(CustomScriptStoreTest, ABadNameIsRefusedAndTheFileIsLeftAsItWas)
{
    save("kept");
    const Json before = fileContents();
    // The order of the checks shows in the messages. Three spaces count as empty, so blanks are
    // trimmed for that check, but " x" fails on its characters, so the name itself is not trimmed.
    // "my-run" passes the character rule, which allows hyphens, and fails only as a function name.
    const std::pair<const char *, const char *> cases[] = {
        {"   ", "Script name cannot be empty"},
        {" x", "Script name must contain only alphanumeric characters, hyphens, and underscores"},
        {"my.run",
         "Script name must contain only alphanumeric characters, hyphens, and underscores"},
        // A name the run could never call as a function.
        {"my-run", "Script name must be a valid function name"},
        {"2x", "Script name must be a valid function name"},
        {"class", "Script name must be a valid function name"},
    };
    for (const auto &[name, message] : cases) {
        const QString error = failureOf(m_store->saveScript(
            QString::fromUtf8(name), {}, training::ScriptType::Session, {}, {}));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(message)))
            << name << ": " << error.toStdString();
        // Compared after each case, so the name printed is that of the first case to change the
        // file.
        EXPECT_EQ(fileContents(), before) << name;
    }
}

TEST_F(CustomScriptStoreTest, ResultVariablesBecomeCustomMetricsOfTheScript)
{
    // Names are brought to one form before they become metrics: "hr_tss" gains the prefix, while "
    // Custom.custom.x " loses its blanks, capital and doubled prefix and ends as "custom.x".
    save("load", {"hr_tss", " Custom.custom.x "});
    EXPECT_EQ(metricNames(), (QStringList{"custom.hr_tss", "custom.x"}));
    for (const auto &metric : metrics()) {
        EXPECT_EQ(metric.type, custom_metrics::CustomMetricType::Script);
        EXPECT_EQ(metric.expression, metric.name);
        EXPECT_EQ(metric.variables, QStringList{"training.distance"});
    }
    EXPECT_GT(m_metricRefreshes, 0);

    // A second script naming a metric the first holds still saves, without that metric.
    save("other", {"custom.hr_tss"});
    // "hr_tss" and "custom.hr_tss" come to the same metric name, hence the clash. It is only
    // logged, and the script is stored all the same.
    EXPECT_TRUE(logged(LogLevel::Error,
                       "Error creating custom metric for script result variable custom.hr_tss"));
    EXPECT_EQ(namesOf(awaitTask(m_store->getScripts())), (QStringList{"load", "other"}));
    EXPECT_EQ(metrics().size(), 2u);
}

TEST_F(CustomScriptStoreTest, UnreadableEntriesAreSkippedAndBadNamesRepairedOnce)
{
    // Entry 1 lacks a name and entry 2 has a timeout that is no whole number, so both are skipped.
    // Entry 3 has a name a save would refuse but is still read, and entry 4 leaves out its
    // timeout.
    writeFile(Json::array({
        {{"id", "1"}, {"script", "no name"}},
        {{"id", "2"}, {"name", "fraction"}, {"executionTimeoutSeconds", 2.5}},
        {{"id", "3"}, {"name", "my script"}, {"executionTimeoutSeconds", 9}},
        {{"id", "4"}, {"name", "plain"}, {"scriptType", "date"}},
    }));
    // This read still answers with "my script" as found in the file; the repaired "my_script"
    // appears from the next read on.
    const auto first = awaitTask(m_store->getScripts());
    EXPECT_EQ(namesOf(first), (QStringList{"my script", "plain"}));
    EXPECT_EQ(first[0].executionTimeout, std::chrono::seconds(9));
    EXPECT_EQ(first[1].executionTimeout, std::chrono::seconds(5));
    EXPECT_EQ(first[1].type, training::ScriptType::Date);
    EXPECT_TRUE(logged(LogLevel::Warning, "Skipping invalid script entry: "));

    EXPECT_EQ(namesOf(awaitTask(m_store->getScripts())), (QStringList{"my_script", "plain"}));
    const Json stored = fileContents();
    // The repair rewrote the file from the readable entries, so four have become two. The check
    // must stop the test here, since the lines below index into the array.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["name"], "my_script");
    EXPECT_EQ(stored[0]["executionTimeoutSeconds"], 5);
}

TEST_F(CustomScriptStoreTest, DeletingRewritesTheFileAndAnnouncesOnlyWhenThereIsOne)
{
    int announced = 0;
    // The callback refers to the counter, which is declared first and so outlives the watch.
    const auto watch = m_store->watchScripts([&](auto) { ++announced; }, {});
    awaitTask(m_store->deleteScript(QStringLiteral("nothing")));
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(QFile::exists(scriptsFile()));

    // The first entry has a name but no id, the last an id but no name. Only the last is
    // unreadable.
    writeFile(Json::array({{{"name", "a"}}, {{"id", "2"}, {"name", "b"}}, {{"id", 5}}}));
    awaitTask(m_store->deleteScript(QStringLiteral("unknown")));
    // An id that matches nothing still causes a rewrite and an announcement once the file exists.
    // That rewrite drops the nameless entry, which is why two of three remain.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(fileContents().size(), 2u);

    // The empty id stands for every entry that had none.
    awaitTask(m_store->deleteScript(QString()));
    EXPECT_EQ(namesOf(awaitTask(m_store->getScripts())), QStringList{"b"});
}

TEST_F(CustomScriptStoreTest, AFailedWriteKeepsTheStoredScriptWithItsMetrics)
{
    save("intervals", {"hr_tss"});
    const QStringList before = idsOf(metrics());
    m_files->failNext(ScriptedFileOperations::Call::Write,
                      {storage::FileSystemError{scriptsFile(), 28, QStringLiteral("No space")}});
    // Source and result variable both differ from the stored ones, so a save applied only in part
    // would show either in the metrics or in the script.
    const QString error = failureOf(m_store->saveScript(QStringLiteral("intervals"),
                                                        QStringLiteral("new"),
                                                        training::ScriptType::Session,
                                                        {},
                                                        {testing::resultVariable("other")}));
    EXPECT_TRUE(error.contains("No space")) << error.toStdString();
    EXPECT_EQ(idsOf(metrics()), before);
    EXPECT_EQ(awaitTask(m_store->getScripts())[0].source, "x");

    // Queued ahead of the read that fetches the id. Reading does not use the failure up, because
    // no name here needs a repair that would write.
    m_files->failNext(ScriptedFileOperations::Call::Write,
                      {storage::FileSystemError{scriptsFile(), 28, QStringLiteral("No space")}});
    const auto id = awaitTask(m_store->getScripts())[0].id;
    EXPECT_FALSE(failureOf(m_store->deleteScript(id)).isEmpty());
    EXPECT_EQ(idsOf(metrics()), before);
}

TEST_F(CustomScriptStoreTest, TheMapFormKeepsItsKeyOrderAndReadsBack)
{
    save("ordered", {"v"});
    const Json entry = fileContents()[0];
    std::vector<std::string> keys;
    for (const auto &[key, value] : entry.items()) {
        keys.push_back(key);
    }
    // These are the keys of the stored file, so the spelling of "resultQuerableVariables" has to
    // stay as it is for existing entries to be read. The order can be checked because ordered_json
    // keeps insertion order instead of sorting keys.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id",
                                        "name",
                                        "script",
                                        "scriptType",
                                        "usedMetrics",
                                        "resultQuerableVariables",
                                        "executionTimeoutSeconds"}));
    const auto read = customScriptFromMap(entry);
    ASSERT_TRUE(read);
    // Objects of ordered_json compare in key order, so the round trip must restore the sequence as
    // well as the values.
    EXPECT_EQ(customScriptToMap(read.value()), entry);
}

TEST_F(CustomScriptStoreTest, EachInstanceAnnouncesOnlyItsOwnChanges)
{
    // A second store over the same folder and metrics, so both work on one file while each has its
    // own watchers.
    FileCustomScriptRepository other(nullptr, m_metrics, m_folder.path());
    std::vector<QStringList> seen;
    std::vector<QStringList> seenByOther;
    const auto watch = m_store->watchScripts([&](auto list) { seen.push_back(namesOf(list)); }, {});
    const auto otherWatch =
        other.watchScripts([&](auto list) { seenByOther.push_back(namesOf(list)); }, {});
    save("a");
    // Exactly one list: subscribing alone announces nothing, or an empty list would stand before
    // it.
    EXPECT_EQ(seen, (std::vector<QStringList>{{"a"}}));
    EXPECT_TRUE(seenByOther.empty());
    // The second store was told nothing but finds the script, since a read goes back to the shared
    // file.
    EXPECT_EQ(namesOf(awaitTask(other.getScripts())), QStringList{"a"});
}

} // namespace
} // namespace tavrolo::custom_scripting::custom_script_store_test
