// The controller's on-device model operations: the catalogue model's status, download, cancel
// and delete, and the user's own model file.
#include "features/agent/local_model_store.h"
#include "http/http_cancel_token.h"
#include "platform/file_picker.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/agent_settings_controller.h"

#include <QPointer>

#include <exception>

namespace tavrolo::settings_ui {

QCoro::Task<void> AgentSettingsController::onBundledModelChanged(QString id)
{
    bundledModelId.set(std::move(id));
    co_await refreshBundledStatus();
}

// Asks whether the chosen model's file is there and publishes the answer in isBundledDownloaded.
// Without modelFiles the answer is false straight away, with no wait. An error from the check
// passes on to the caller; refreshBundledStatusInBackground is the variant that absorbs it.
QCoro::Task<void> AgentSettingsController::refreshBundledStatus()
{
    // A local share, so the files object outlives the wait even if the controller that holds it
    // does not.
    const auto files = m_services.modelFiles;
    if (!files) {
        isBundledDownloaded.set(false);
        co_return;
    }
    QPointer<AgentSettingsController> self(this);
    // Remembered so that the answer can be matched against the choice in force once the check is
    // done.
    const QString id = bundledModel().id;
    auto checking = files->isDownloaded(bundledModel());
    const bool present = co_await std::move(checking);
    // Quick changes of the choice leave several checks running: only the current one's counts.
    if (self && bundledModel().id == id) {
        isBundledDownloaded.set(present);
    }
}

// For callers that cannot handle an exception: nothing thrown by the check leaves this coroutine.
// The handler may run after the controller is gone, hence the guard there too.
QCoro::Task<void> AgentSettingsController::refreshBundledStatusInBackground()
{
    QPointer<AgentSettingsController> self(this);
    try {
        co_await refreshBundledStatus();
    } catch (...) {
        // A file that cannot be read counts as absent.
        if (self) {
            isBundledDownloaded.set(false);
        }
    }
}

// Downloads the chosen model and returns true only when it arrived and the controller still
// exists. The try block merely records an outcome; members and notices are touched after it,
// behind a single check that the controller is alive.
QCoro::Task<bool> AgentSettingsController::downloadBundledModel()
{
    // One download at a time: a second call leaves the running one, its token and its progress
    // alone.
    if (isDownloading()) {
        co_return false;
    }
    QPointer<AgentSettingsController> self(this);
    const auto files = m_services.modelFiles;
    // A copy, so the download and the closing notice name the same model even if the choice
    // changes meanwhile.
    const agent::BundledModel model = bundledModel();
    isDownloading.set(true);
    downloadProgress.set(std::nullopt);
    const auto cancel = std::make_shared<http::HttpCancelToken>();
    // Shared with cancelDownload, which reaches the running transfer through this member.
    m_downloadCancel = cancel;
    enum class Outcome { ready, cancelled, corrupted, failed };
    Outcome outcome = Outcome::ready;
    QString message;
    try {
        // Thrown inside the try so that absent model files take the same path as any other failed
        // download.
        if (!files) {
            throw std::runtime_error("The model files cannot be reached");
        }
        const auto onProgress = [self](agent::ModelDownloadProgress progress) {
            if (!self) {
                return;
            }
            // A fraction from 0 to 1: 50 of 200 bytes gives 0.25. A total of 0 gives no value,
            // which also avoids dividing by it.
            self->downloadProgress.set(
                progress.totalBytes > 0 ? std::optional(static_cast<double>(progress.receivedBytes)
                                                        / static_cast<double>(progress.totalBytes))
                                        : std::nullopt);
        };
        auto downloading = files->download(model, cancel, onProgress);
        co_await std::move(downloading);
    } catch (const agent::ModelDownloadCancelled &) {
        outcome = Outcome::cancelled;
    } catch (const agent::ModelDownloadCorrupted &corrupted) {
        outcome = Outcome::corrupted;
        message = corrupted.message();
    } catch (...) {
        outcome = Outcome::failed;
        message = runtime::errorMessage(std::current_exception());
    }
    // Past this line members are used, so a controller destroyed during the wait must end the
    // coroutine here.
    if (!self) {
        co_return false;
    }
    // Cleared for every outcome before any notice, so that another download can start after a
    // failure.
    isDownloading.set(false);
    downloadProgress.set(std::nullopt);
    m_downloadCancel.reset();
    switch (outcome) {
    case Outcome::ready:
        isBundledDownloaded.set(true);
        notify(Notice::success,
               QStringLiteral("Model ready"),
               model.displayName + QStringLiteral(" downloaded"));
        co_return true;
    // A cancelled download ends without a notice.
    case Outcome::cancelled:
        co_return false;
    case Outcome::corrupted:
        notify(Notice::error, QStringLiteral("Download corrupted"), message);
        co_return false;
    case Outcome::failed:
        notify(Notice::error,
               QStringLiteral("Download failed"),
               QStringLiteral("Could not download model: ") + message);
        co_return false;
    }
    co_return false;
}

// Only signals the token. isDownloading stays true until the transfer reports
// ModelDownloadCancelled to downloadBundledModel. The exchange empties the member first, so a
// repeated call does nothing.
void AgentSettingsController::cancelDownload()
{
    if (const auto cancel = std::exchange(m_downloadCancel, nullptr)) {
        cancel->cancel();
    }
}

void AgentSettingsController::deleteBundledModel()
{
    const agent::BundledModel model = bundledModel();
    if (const auto files = m_services.modelFiles) {
        files->deleteModel(model);
    }
    isBundledDownloaded.set(false);
    notify(Notice::success,
           QStringLiteral("Model removed"),
           model.displayName + QStringLiteral(" deleted"));
}

QCoro::Task<void> AgentSettingsController::pickCustomModelFile()
{
    QPointer<AgentSettingsController> self(this);
    const auto picker = m_services.filePicker ? m_services.filePicker : platform::filePicker();
    const QString title = QStringLiteral("Select GGUF model");
    const QStringList extensions{QStringLiteral("gguf")};
    std::optional<QString> picked;
    QString failure;
    try {
        picked = co_await picker->pickFileToOpen(title, extensions);
    } catch (...) {
        failure = runtime::errorMessage(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // failure stays null unless the handler above filled it, so it doubles as the flag for an
    // error. A closed picker is no error and ends quietly below.
    if (!failure.isNull()) {
        notify(Notice::error,
               QStringLiteral("Model selection failed"),
               QStringLiteral("Could not select model file: ") + failure);
        co_return;
    }
    if (!picked || picked->isEmpty()) {
        co_return;
    }
    // Set before the text, because handleModelPathChanged compares the two: with an older pick
    // still here, the new text would look like a typed path.
    m_pickedModelPath = *picked;
    modelPathBookmark.set(std::nullopt);
    modelPathText.set(*picked);
    notify(Notice::success,
           QStringLiteral("Model selected"),
           QStringLiteral("Custom GGUF model path updated."));
}

// Forgets the pick and its bookmark once the text names another path. After picking /m/a.gguf, a
// trailing blank changes nothing, while /m/b.gguf clears both. Without a pick there is nothing to
// do.
void AgentSettingsController::handleModelPathChanged()
{
    if (m_pickedModelPath && modelPathText().trimmed() != *m_pickedModelPath) {
        m_pickedModelPath.reset();
        modelPathBookmark.set(std::nullopt);
    }
}

} // namespace tavrolo::settings_ui
