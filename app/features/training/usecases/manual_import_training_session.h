#pragma once

#include "data/database/database_fwd.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/util/activity_file_format.h"
#include "runtime/runtime_fwd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::platform {
class FilePicker;
}

namespace tavrolo::training {

/// A parsed activity file: a session, none (not an activity) or the reason it could not be
/// read, and the parser's warnings about its content.
struct ParsedActivityFile
{
    std::optional<TrainingSession> session;
    std::optional<QString> error;
    QStringList warnings{};
};

/// Parses one FIT or TCX file. Pure: safe on a worker. `options` reach the FIT parser (the
/// archive imports pass the file's id and their integration); its warnings are collected
/// into the result rather than logged.
[[nodiscard]] ParsedActivityFile parseActivityFile(ActivityFileFormat format,
                                                   QByteArray bytes,
                                                   fit_parser::ParseFitOptions options = {});

enum class ImportNoticeKind { Info, Success, Error };

/// One message of the import. Without an action label the notice has its own dismiss button;
/// with details (the decoder's own words) it offers them behind a "Details" control.
struct ImportNotice
{
    QString message;
    ImportNoticeKind kind = ImportNoticeKind::Info;
    QString actionLabel{};
    std::function<void()> onAction{};
    QString details{};
};

/// The import's own words for what it met.
inline constexpr auto importedNotice = "Session imported successfully";
inline constexpr auto alreadyImportedNotice = "This session is already imported";
inline constexpr auto completedNotice =
    "The samples this session was missing are stored: its charts are back";
inline constexpr auto damagedFileNotice = "This file is damaged and could not be read";
inline constexpr auto emptyFileNotice = "This file is empty: nothing was imported";
inline constexpr auto noActivityNotice =
    "This file holds no recorded activity (it may be a workout plan or daily monitoring data): "
    "nothing was imported";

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
    /// Whether the session is stored already with all it holds (its rows and, when it has
    /// samples, its samples); none: never.
    std::function<QCoro::Task<bool>(TrainingSession)> isStoredWhole{};
    /// Whether a stored session was found without its samples after a crash; none: never.
    std::function<bool(const QString &sessionId)> samplesMissing{};
    /// Parses off the UI thread; none: on the calling thread.
    std::shared_ptr<runtime::WorkerPool> workers{};
};

inline constexpr auto manualImportDialogTitle = "Import .fit or .tcx training file";

/// Lets the user pick FIT or TCX activity files and stores each through the save use case,
/// with the file import (`common::fileImportIntegration`) as the session's integration:
/// "Importing your session" once, then one notice per file: "Session imported successfully"
/// with "View Session" (and the records left out, when some were), "This session is already
/// imported" for a session stored whole, a notice for an empty file or one without an activity,
/// and "This file is damaged and could not be read" with the decoder's detail logged and behind
/// "Details". A file that cannot be saved is logged and named in an error notice; the next file
/// is still imported. Cancelling the picker shows nothing.
QCoro::Task<void> manualImportTrainingSession(ManualImportServices services);

/// Whether a session is stored whole in the database (and, for its samples, the registry's
/// sample store). The registry must outlive the check.
[[nodiscard]] std::function<QCoro::Task<bool>(TrainingSession)>
storedWholeCheck(std::shared_ptr<database::TavroloDatabase> database,
                 runtime::ServiceRegistry &registry);

/// The registered picker, save use case and worker pool with the caller's notices and opener.
[[nodiscard]] ManualImportServices
registeredManualImportServices(runtime::ServiceRegistry &registry,
                               std::shared_ptr<ImportNotices> notices,
                               std::function<void(const TrainingSession &)> openSessionDetails);

} // namespace tavrolo::training
