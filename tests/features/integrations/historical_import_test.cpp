/*
 * Drives the historical import form against a recording provider, a scripted file picker and a
 * recording window. The fixture registers window and picker in the process-wide registry, where
 * the import finds them, and shares one `ProviderCalls` with the provider callbacks. A test sets
 * the form's fields, awaits a selection or an import, and then compares the recorded calls and
 * notices with the form's own state. Changing `ProviderCalls` between two imports changes how the
 * next one ends.
 */
#include "features/integrations/historical_import.h"

#include "platform/file_picker.h"
#include "support/fake_file_picker.h"
#include "support/log_capture.h"
#include "tests/features/integrations/integration_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::integrations {
namespace {

using tavrolo::testing::awaitTask;

// Serves both as the fixture's fixed clock and as the base of the ranges below, so results don't
// depend on the day the tests run.
const common::DateTime importCreated =
    common::DateTime::fromMicrosecondsSinceEpoch(1'718'000'000'000'000, false);

/// What the provider's import was called with, and what it answers.
struct ProviderCalls
{
    struct Call
    {
        std::optional<common::DateTime> start, end;
        std::vector<QString> dataTypes;
        bool overrideExisting;
        QString path;
    };

    std::vector<Call> calls;
    // An empty object has no "sessions" key, so unless a test sets another answer an import finds
    // nothing new.
    nlohmann::json answer = nlohmann::json::object();
    bool fails = false;
};

// Builds the provider's two callbacks: the import itself and the one that turns its result into a
// text. The import callback holds a share of `calls`, so a test can alter `answer` or `fails`
// after the form was built and the next run sees it.
HistoricalImportProvider providerOver(const std::shared_ptr<ProviderCalls> &calls)
{
    return {
        [calls](std::optional<common::DateTime> start,
                std::optional<common::DateTime> end,
                std::vector<QString> dataTypes,
                bool overrideExisting,
                QString path,
                std::function<void(double)> onProgress) -> QCoro::Task<nlohmann::json> {
            // Recorded before the failure check, so a run that throws is counted as well.
            calls->calls.push_back({start, end, dataTypes, overrideExisting, path});
            // This is the single value the provider reports; a 1.0 seen by a test is set by the
            // import itself.
            onProgress(0.5);
            if (calls->fails)
                throw std::runtime_error("archive is damaged");
            co_return calls->answer;
        },
        [](const nlohmann::json &result) {
            // {"sessions": 3} gives "3 sessions imported". Without the key the text is empty,
            // which the import treats as no new data.
            return result.contains("sessions")
                       ? QStringLiteral("%1 sessions imported").arg(result["sessions"].get<int>())
                       : QString();
        }};
}

class HistoricalImportTest : public ::testing::Test
{
protected:
    // `m_import` is already built when this body runs, so window and picker reach the registry
    // after the import was handed it. The selections have to be filled here because the tests
    // dereference `dataTypeSelection(key)` straight away.
    HistoricalImportTest()
    {
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<common::NavigationContext>(m_window);
        registry.put<platform::FilePicker>(m_picker);
        m_import.initializeDataTypeSelections();
    }

    // The registry outlives each test, so it is emptied here to keep one test's window and picker
    // from reaching the next.
    ~HistoricalImportTest() override { runtime::ServiceRegistry::instance().deleteAll(); }

    std::shared_ptr<testing::RecordingNavigationContext> m_window =
        std::make_shared<testing::RecordingNavigationContext>();
    std::shared_ptr<tavrolo::testing::FakeFilePicker> m_picker =
        std::make_shared<tavrolo::testing::FakeFilePicker>();
    std::shared_ptr<ProviderCalls> m_calls = std::make_shared<ProviderCalls>();
    tavrolo::testing::LogCapture m_logs;
    // Has to stay below `m_calls`: members are built in declaration order and this initializer
    // passes that pointer on.
    HistoricalImport m_import{garminHistoricalImportConfiguration(),
                              providerOver(m_calls),
                              runtime::ServiceRegistry::instance(),
                              HistoricalImport::Options{.now = [] { return importCreated; }}};
};

TEST_F(HistoricalImportTest, TheFormsStartWithTheirProvidersDefaults)
{
    // Joins keys and flags into one string, so a single comparison covers the keys, their order
    // and their defaults.
    const auto ticked = [](const HistoricalImport &import) {
        QStringList keys;
        for (const auto &[key, flag] : import.dataTypeSelections)
            keys << key + (flag->value() ? QStringLiteral("+") : QStringLiteral("-"));
        return keys.join(u' ');
    };
    EXPECT_EQ(
        ticked(m_import),
        QStringLiteral("trainingSession+ dailyActivity- heartRateZones- powerZones- sleepData-"));
    EXPECT_EQ(m_import.configuration().dataTypes[0].label,
              QStringLiteral("Training Session Data (.fit files)"));
    HistoricalImport polar(polarHistoricalImportConfiguration(),
                           providerOver(m_calls),
                           runtime::ServiceRegistry::instance());
    polar.initializeDataTypeSelections();
    EXPECT_EQ(ticked(polar), QStringLiteral("activity+ trainingSession+ hr247+ sleep+"));
    // Filled again, the flags return to their defaults and keep their order.
    m_import.dataTypeSelection(QStringLiteral("trainingSession"))->set(false);
    m_import.initializeDataTypeSelections();
    // Five entries after the second filling show that the list is replaced; appending would have
    // given ten.
    EXPECT_EQ(ticked(m_import).split(u' ').size(), 5);
    EXPECT_TRUE(m_import.dataTypeSelection(QStringLiteral("trainingSession"))->value());
}

TEST_F(HistoricalImportTest, TheFormNeedsASourceAnOrderedRangeUnlessAllDatesAndOneDataType)
{
    // One microsecond is the smallest step this constructor can express, so the valid range is as
    // narrow as possible and differs from the "start equals end" case by that step alone.
    const common::DateTime later = common::DateTime::fromMicrosecondsSinceEpoch(
        importCreated.microsecondsSinceEpoch() + 1, false);

    struct Case
    {
        const char *what;
        bool source;
        SyncRange range;
        bool allDates;
        bool anyType;
        bool valid;
    };

    // Every row after the first changes the complete form in one respect, except the fourth: it
    // inverts the range and ticks all dates, showing that the order of the range no longer matters
    // then.
    for (const Case c :
         {Case{"complete", true, {importCreated, later}, false, true, true},
          Case{"no source", false, {importCreated, later}, false, true, false},
          Case{"start equals end", true, {importCreated, importCreated}, false, true, false},
          Case{"inverted, all dates", true, {later, importCreated}, true, true, true},
          Case{"no data type", true, {importCreated, later}, false, false, false}}) {
        SCOPED_TRACE(c.what);
        m_import.selectedSourcePath.set(c.source ? std::optional(QStringLiteral("/x.zip"))
                                                 : std::nullopt);
        m_import.importDateRange.set(c.range);
        m_import.importAllDates.set(c.allDates);
        // This is the one type ticked by default here, so clearing it leaves no data type
        // selected.
        m_import.dataTypeSelection(QStringLiteral("trainingSession"))->set(c.anyType);
        EXPECT_EQ(m_import.isFormValid(), c.valid);
    }
}

TEST_F(HistoricalImportTest, AZipFirstThenAFolderAndCancellingBothKeepsTheEarlierChoice)
{
    m_picker->openPath = QStringLiteral("/exports/garmin.zip");
    awaitTask(m_import.selectHistoryDataSource());
    EXPECT_EQ(m_import.selectedSourcePath(), QStringLiteral("/exports/garmin.zip"));
    EXPECT_EQ(m_import.selectedSourceKind(), QStringLiteral("zip"));
    // A chosen zip ends the selection, so the folder dialog was not opened.
    ASSERT_EQ(m_picker->requests.size(), 1U);
    EXPECT_EQ(m_picker->requests[0].title,
              QStringLiteral("Select Garmin Connect Export (Zip File or Folder)"));
    EXPECT_EQ(m_picker->requests[0].extensions, QStringList{QStringLiteral("zip")});

    // An empty path plays a cancelled dialog: the zip dialog yields nothing and the folder dialog
    // follows.
    m_picker->openPath.reset();
    m_picker->directoryPath = QStringLiteral("/exports/unpacked");
    awaitTask(m_import.selectHistoryDataSource());
    EXPECT_EQ(m_import.selectedSourcePath(), QStringLiteral("/exports/unpacked"));
    EXPECT_EQ(m_import.selectedSourceKind(), QStringLiteral("folder"));
    EXPECT_EQ(m_picker->requests.back().title,
              QStringLiteral("Select Garmin Connect Export Data Directory"));

    m_picker->directoryPath.reset();
    awaitTask(m_import.selectHistoryDataSource());
    // One request from the first selection, then two from each of the others, as the zip dialog
    // was cancelled both times: 1 + 2 + 2 = 5.
    EXPECT_EQ(m_picker->requests.size(), 5U);
    EXPECT_EQ(m_import.selectedSourcePath(), QStringLiteral("/exports/unpacked"));
    EXPECT_EQ(m_import.selectedSourceKind(), QStringLiteral("folder"));
}

TEST_F(HistoricalImportTest, AnIncompleteFormStartsNothingAndSaysWhy)
{
    awaitTask(m_import.importHistoricalData());
    // The form keeps its own wording of the error, which differs from the notice shown in the
    // window.
    EXPECT_EQ(m_import.importValidationError(), QStringLiteral("No file or folder selected"));

    m_import.selectedSourcePath.set(QStringLiteral("/x.zip"));
    m_import.dataTypeSelection(QStringLiteral("trainingSession"))->set(false);
    awaitTask(m_import.importHistoricalData());

    EXPECT_TRUE(m_calls->calls.empty());
    EXPECT_FALSE(m_import.isImporting());
    // One error for each refused run, and no "Import Started" notice among them.
    EXPECT_EQ(m_window->shown,
              (QStringList{
                  QStringLiteral(
                      "error: Error: Please select a Garmin Connect export zip file or folder"),
                  QStringLiteral("error: Error: Please select at least one data type to import")}));
}

TEST_F(HistoricalImportTest, AnImportHandsOverTheFormAndReportsItsOutcome)
{
    m_import.selectedSourcePath.set(QStringLiteral("/exports/garmin.zip"));
    m_import.dataTypeSelection(QStringLiteral("sleepData"))->set(true);
    m_import.overrideExisting.set(true);
    std::vector<double> progress;
    // Collects the value at each change. Later runs append to the same list, so it is compared
    // right after the first one.
    QObject::connect(&m_import.importProgress, &runtime::RxNotifier::changed, [&] {
        progress.push_back(m_import.importProgress());
    });

    // Nothing new: the info notice and an empty status line.
    awaitTask(m_import.importHistoricalData());
    ASSERT_EQ(m_calls->calls.size(), 1U);
    // A reference into the vector, valid only until the next import appends to `calls`; its checks
    // must come before the second run.
    const auto &first = m_calls->calls[0];
    EXPECT_EQ(first.start, m_import.importDateRange().start);
    EXPECT_EQ(first.end, m_import.importDateRange().end);
    // The types arrive in the form's order, and the three left unticked are absent.
    EXPECT_EQ(
        first.dataTypes,
        (std::vector<QString>{QStringLiteral("trainingSession"), QStringLiteral("sleepData")}));
    EXPECT_TRUE(first.overrideExisting);
    EXPECT_EQ(first.path, QStringLiteral("/exports/garmin.zip"));
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(m_import.importStatusText(), QString());
    EXPECT_FALSE(m_import.isImporting());

    // Every date: no range; a result with something new is a success.
    m_import.importAllDates.set(true);
    m_calls->answer = {{"sessions", 3}};
    awaitTask(m_import.importHistoricalData());
    EXPECT_EQ(m_calls->calls[1].start, std::nullopt);
    EXPECT_EQ(m_calls->calls[1].end, std::nullopt);
    EXPECT_EQ(m_import.importStatusText(), QStringLiteral("3 sessions imported"));

    // A failing import is logged and reported, and the import ends.
    m_calls->fails = true;
    awaitTask(m_import.importHistoricalData());
    EXPECT_FALSE(m_import.isImporting());
    // The failed run replaced the earlier "3 sessions imported" with its opening text and set no
    // other after it.
    EXPECT_EQ(m_import.importStatusText(), QStringLiteral("Preparing import..."));
    EXPECT_EQ(m_logs.messages(logging::LogLevel::Error),
              QStringList{QStringLiteral("Import failed")});

    const QString started = QStringLiteral(
        "info: Import Started: Importing historical data from Garmin Connect export folder, this "
        "might take a while.");
    // Three runs leave six notices, each a start followed by its outcome. Comparing the whole list
    // also rules out extra notices.
    EXPECT_EQ(
        m_window->shown,
        (QStringList{started,
                     QStringLiteral("info: Import completed with no new data found"),
                     started,
                     QStringLiteral("success: Import Complete: 3 sessions imported"),
                     started,
                     QStringLiteral("error: Import Failed: Import failed: archive is damaged")}));
}

} // namespace
} // namespace tavrolo::integrations
