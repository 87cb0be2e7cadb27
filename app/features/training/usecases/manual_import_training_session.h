#pragma once

#include "features/training/data/save_training_session_use_case.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::platform {
class FilePicker;
}

namespace tavrolo::runtime {
class ServiceRegistry;
class WorkerPool;
} // namespace tavrolo::runtime

namespace tavrolo::training {

class TrainingSession;

enum class ImportNoticeKind { Info, Success, Error };

/// One message of the import. Without an action label the notice has its own dismiss button.
struct ImportNotice
{
    QString message;
    ImportNoticeKind kind = ImportNoticeKind::Info;
    QString actionLabel{};
    std::function<void()> onAction{};
};

/// Where the import's notices go; the shell shows them as toasts of the current window.
class ImportNotices
{
public:
    virtual ~ImportNotices() = default;
    virtual void show(ImportNotice notice) = 0;
};

using SaveSessionCall =
    std::function<QCoro::Task<SaveTrainingSessionUseCase::Outcome>(SaveTrainingSessionParams)>;

struct ManualImportServices
{
    std::shared_ptr<platform::FilePicker> picker;
    std::shared_ptr<ImportNotices> notices;
    /// Opens the details page of a session ("View Session").
    std::function<void(const TrainingSession &)> openSessionDetails;
    SaveSessionCall save;
    /// Parses off the UI thread; none: on the calling thread.
    std::shared_ptr<runtime::WorkerPool> workers{};
};

inline constexpr auto manualImportDialogTitle = "Import .fit or .tcxtraining file";

/// Lets the user pick FIT or TCX activity files and stores each through the save use case:
/// "Importing your session" once, then per stored file "Session imported successfully" with
/// "View Session". A file that cannot be read, parsed or saved is logged and named in an error
/// notice, and the next file is still imported; a file that holds no activity is skipped
/// without a word. Cancelling the picker shows nothing.
QCoro::Task<void> manualImportTrainingSession(ManualImportServices services);

/// The registered picker, save use case and worker pool with the caller's notices and opener.
[[nodiscard]] ManualImportServices
registeredManualImportServices(runtime::ServiceRegistry &registry,
                               std::shared_ptr<ImportNotices> notices,
                               std::function<void(const TrainingSession &)> openSessionDetails);

} // namespace tavrolo::training
