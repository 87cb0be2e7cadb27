// The on-device model operations of the AI provider settings, over model files in memory.
#include "agent_settings_fixture.h"
#include "screens/settings/ui/agent_settings_controller.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using namespace agent_settings_testing;
using tavrolo::testing::awaitTask;
using Ending = FakeModelFiles::Ending;

// The tests expect this literal id from the catalogue's first entry, so putting another entry
// first breaks them even when the controller is right.
const QString firstModelId = QStringLiteral("liquid-lfm2.5-1.2b-instruct-q4_k_m");

/// A section that starts on the local model option (a stored on-device provider).
LocalAgentSettings onDeviceSection(const QString &bundledModelId)
{
    LocalAgentSettings section;
    section.enabled = true;
    section.provider = LocalAgentProviderType::onDevice;
    section.bundledModelId = bundledModelId;
    // The path and its bookmark are stored as a pair. The bookmark test below depends on both
    // being set, because it checks when the second outlives an edit of the first.
    section.modelPath = "/models/mine.gguf";
    section.modelPathBookmark = "bookmark-of-mine";
    return section;
}

TEST(AgentSettingsLocalModel, AnUnknownModelIdActsOnTheFirstCatalogueEntry)
{
    // The stored id matches no catalogue entry. The controller must settle on the first one
    // instead of keeping an id that has no file to download or delete.
    Fixture fixture(onDeviceSection("retired-model"));
    awaitTask(fixture.controller->init());
    ASSERT_EQ(fixture.controller->advancedOption(),
              AgentSettingsController::CustomOption::localModel);
    EXPECT_EQ(fixture.controller->bundledModel().id, firstModelId);
    // Comparing the whole list proves that init looked for one file only, and under the
    // replacement id. A lookup of "retired-model" would show up here as another element.
    EXPECT_EQ(fixture.modelFiles->asked, QStringList{firstModelId});
    EXPECT_FALSE(fixture.controller->isBundledDownloaded());

    EXPECT_TRUE(awaitTask(fixture.controller->downloadBundledModel()));
    EXPECT_EQ(fixture.modelFiles->downloads, QStringList{firstModelId});
    EXPECT_TRUE(fixture.controller->isBundledDownloaded());
    const QString name = fixture.controller->bundledModel().displayName;
    EXPECT_TRUE(fixture.snackbars->shown.contains("success|Model ready: " + name + " downloaded"));

    // Nothing is awaited here: the file, the downloaded flag and the message must all be up to
    // date when the call returns.
    fixture.controller->deleteBundledModel();
    EXPECT_EQ(fixture.modelFiles->deleted, QStringList{firstModelId});
    EXPECT_FALSE(fixture.controller->isBundledDownloaded());
    EXPECT_TRUE(fixture.snackbars->shown.contains("success|Model removed: " + name + " deleted"));

    // Choosing another entry asks for that one's file.
    const QString second = agent::bundledModels()[1].id;
    // The file has to be present before the switch, since changing the entry is what triggers the
    // new lookup. The earlier lookups are still in the list, hence the check on its last element.
    fixture.modelFiles->present.insert(second);
    awaitTask(fixture.controller->onBundledModelChanged(second));
    EXPECT_TRUE(fixture.controller->isBundledDownloaded());
    EXPECT_EQ(fixture.modelFiles->asked.back(), second);
}

TEST(AgentSettingsLocalModel, ARunningDownloadShowsItsProgressAndACancelEndsItWithoutAMessage)
{
    Fixture fixture(onDeviceSection(firstModelId));
    awaitTask(fixture.controller->init());
    // The first report has a total of zero, so no fraction can be formed from it. The second gives
    // 42 / 100 = 0.42, the value expected below.
    fixture.modelFiles->progress = {{.receivedBytes = 0, .totalBytes = 0},
                                    {.receivedBytes = 42, .totalBytes = 100}};
    fixture.modelFiles->ending = Ending::waitForCancel;

    // These receive the outcome of the running download, so they are declared before it starts and
    // must live until it has finished.
    std::optional<bool> ready;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::optional<double>> seen;
    QObject::connect(&fixture.controller->downloadProgress, &runtime::RxNotifier::changed, [&] {
        seen.push_back(fixture.controller->downloadProgress());
    });
    // Awaiting the task here would block, because the download ends only after cancelDownload
    // further down. It is started with its outcome captured, which leaves the test free to look at
    // the controller halfway.
    auto downloading = tavrolo::testing::detail::capture(
        fixture.controller->downloadBundledModel(), ready, error, done);
    EXPECT_TRUE(fixture.controller->isDownloading());
    EXPECT_EQ(fixture.controller->downloadProgress(), std::optional<double>(0.42));
    // A second request while one runs is refused at once.
    EXPECT_FALSE(awaitTask(fixture.controller->downloadBundledModel()));
    // Still one entry: the refused request never reached the model files, so it cannot disturb the
    // transfer in progress.
    EXPECT_EQ(fixture.modelFiles->downloads.size(), 1);

    fixture.controller->cancelDownload();
    // The cancel is a request, and the task still has to run to its end. The time limit turns a
    // download that never stops into a failed test instead of a hang.
    tavrolo::testing::detail::spinUntil(done, std::chrono::seconds(5));
    ASSERT_FALSE(error);
    // An engaged optional holding false means the task returned normally and reported no model. An
    // empty optional would mean that it never delivered a result.
    EXPECT_EQ(ready, std::optional<bool>(false));
    EXPECT_FALSE(fixture.controller->isDownloading());
    EXPECT_FALSE(fixture.controller->downloadProgress().has_value());
    EXPECT_FALSE(fixture.controller->isBundledDownloaded());
    EXPECT_TRUE(fixture.snackbars->shown.isEmpty());
    // The first change seen is already 0.42, so the report without a total did not surface as a
    // progress value of its own.
    EXPECT_EQ(seen.front(), std::optional<double>(0.42));
}

TEST(AgentSettingsLocalModel, AFailedDownloadSaysWhatWentWrong)
{
    const struct
    {
        Ending ending;
        QString notice;
    } cases[] = {
        {Ending::corrupt,
         "error|Download corrupted: Model checksum mismatch. Download may be corrupted, please "
         "retry."},
        {Ending::fail, "error|Download failed: Could not download model: connection reset"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        // A new fixture for each case keeps the messages of the previous one out of the list,
        // which is compared as a whole below.
        Fixture fixture(onDeviceSection(firstModelId));
        awaitTask(fixture.controller->init());
        fixture.modelFiles->ending = c.ending;
        EXPECT_FALSE(awaitTask(fixture.controller->downloadBundledModel()));
        // Equality, unlike the contains check used for successes, also rules out a second message
        // next to the error.
        EXPECT_EQ(fixture.snackbars->shown, QStringList{c.notice});
        EXPECT_FALSE(fixture.controller->isBundledDownloaded());
        EXPECT_FALSE(fixture.controller->isDownloading());
    }
}

TEST(AgentSettingsLocalModel, TheConnectionTestDownloadsAMissingModelFirst)
{
    Fixture failing(onDeviceSection(firstModelId));
    awaitTask(failing.controller->init());
    failing.modelFiles->ending = Ending::fail;
    awaitTask(failing.controller->testConnection());
    // The result names the download as the cause, so the user is not told about a connection that
    // was never tried.
    EXPECT_EQ(failing.controller->testResult(), std::optional<QString>("Model download failed"));
    const QString name = failing.controller->bundledModel().displayName;
    EXPECT_EQ(failing.snackbars->shown.front(),
              "info|Downloading model: " + name + " is missing. Downloading it now.");
    // No provider may be built after a failed download, because there is no model file to hand to
    // it.
    EXPECT_TRUE(failing.builtWith.empty());

    // With the model present the test gets as far as the engine, which this build lacks.
    Fixture present(onDeviceSection(firstModelId));
    present.modelFiles->present.insert(firstModelId);
    awaitTask(present.controller->init());
    ASSERT_TRUE(present.controller->isBundledDownloaded());
    awaitTask(present.controller->testConnection());
    // A model that is already there must not be fetched again just because the connection is
    // tested.
    EXPECT_TRUE(present.modelFiles->downloads.isEmpty());
    ASSERT_EQ(present.builtWith.size(), 1U);
    EXPECT_EQ(present.builtWith[0].provider, LocalAgentProviderType::onDevice);
    EXPECT_EQ(present.controller->testResult(),
              std::optional<QString>("Error: Unsupported operation: "
                                     + settings::providerTypeName(LocalAgentProviderType::onDevice)
                                     + " is only available in debug builds."));
}

TEST(AgentSettingsLocalModel, EditingThePathAwayFromThePickedFileDropsItsBookmark)
{
    Fixture fixture(onDeviceSection(firstModelId));
    awaitTask(fixture.controller->init());
    EXPECT_EQ(fixture.controller->buildLocalAgentSettingsForSave().modelPathBookmark,
              std::optional<QString>("bookmark-of-mine"));

    // Blanks around the path do not count as an edit: trimmed, the text still equals the stored
    // path, so the bookmark stays.
    fixture.controller->modelPathText.set(" /models/mine.gguf ");
    EXPECT_EQ(fixture.controller->modelPathBookmark(), std::optional<QString>("bookmark-of-mine"));
    fixture.controller->modelPathText.set("/models/other.gguf");
    EXPECT_FALSE(fixture.controller->modelPathBookmark().has_value());
    // Typing the old path back does not bring the bookmark back. Once the text has differed, the
    // bookmark is gone, and only the path is left to save.
    fixture.controller->modelPathText.set("/models/mine.gguf");
    EXPECT_FALSE(fixture.controller->modelPathBookmark().has_value());
    EXPECT_FALSE(
        fixture.controller->buildLocalAgentSettingsForSave().modelPathBookmark.has_value());

    // A picked file takes the field; cancelling the picker changes nothing.
    fixture.filePicker->openPath = "/models/picked.gguf";
    awaitTask(fixture.controller->pickCustomModelFile());
    EXPECT_EQ(fixture.controller->modelPathText(), "/models/picked.gguf");
    ASSERT_EQ(fixture.filePicker->requests.size(), 1U);
    EXPECT_EQ(fixture.filePicker->requests[0].title, "Select GGUF model");
    EXPECT_EQ(fixture.filePicker->requests[0].extensions, QStringList{"gguf"});
    EXPECT_TRUE(fixture.snackbars->shown.contains(
        "success|Model selected: Custom GGUF model path updated."));
    // An empty optional stands for a picker closed without a choice. The path picked before must
    // survive both in the field and in what would be saved.
    fixture.filePicker->openPath.reset();
    awaitTask(fixture.controller->pickCustomModelFile());
    EXPECT_EQ(fixture.controller->modelPathText(), "/models/picked.gguf");
    EXPECT_EQ(fixture.controller->buildLocalAgentSettingsForSave().modelPath,
              "/models/picked.gguf");
}

} // namespace
} // namespace tavrolo::settings_ui
