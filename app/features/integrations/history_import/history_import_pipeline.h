#pragma once

#include "common/date_time.h"
#include "features/integrations/historical_import.h"
#include "features/integrations/integration_info_controller.h"
#include "runtime/runtime_fwd.h"
#include "runtime/worker_pool.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace tavrolo::http {
class HttpCancelToken;
}

// The steps every history import of a data export shares: the guard, the progress, the run as
// the provider's sync, the files one by one and the removal of the extraction folders. A
// provider brings its texts and its own reading of the files.
namespace tavrolo::history_import {

/// A report of a run: a value from 0 to 1 and its status text (a null text lets the
/// provider's status rule name the value).
using Progress = std::function<void(double value, const QString &statusText)>;

using Cancel = std::shared_ptr<http::HttpCancelToken>;

/// Thrown between files once a run is cancelled: an import makes no HTTP request that its
/// token could stop, so it reads the token itself. A null token is never cancelled.
void throwIfCancelled(const Cancel &cancel);

/// What tells one provider's import from another's.
struct ImportProvider
{
    /// "Garmin": its progress is logged as "Garmin import progress: …".
    QString logName;
    /// The sync's status before the first report.
    QString preparingStatus;
    /// Logged with the error when the run fails as the sync.
    QString syncFailureLog;
    /// The status of a report without a text; none when every report brings its own.
    std::function<QString(double)> statusForProgress;
    std::function<QString(const integrations::ImportCounts &)> resultText;
};

/// The import's own work, given the run's progress and cancel.
using ImportRun = std::function<QCoro::Task<integrations::ImportCounts>(Progress, Cancel)>;

/// What the import dialog chose for a run. Start and end are both none when every date is
/// imported.
struct ImportChoice
{
    std::optional<common::DateTime> start;
    std::optional<common::DateTime> end;
    std::vector<QString> dataTypes;
    bool overrideExisting = false;
    QString path;
};

/// One import of a provider's export, its file kinds of type `FileType`.
template<typename FileType>
struct ImportRequest
{
    std::vector<FileType> fileTypes;
    bool shouldOverride = false;
    QString path;
    std::optional<common::DateTime> start{};
    std::optional<common::DateTime> end{};
    /// Read between files; none never cancels.
    Cancel cancel{};
};

/// The request of a choice, its file kinds those `kindsForKeys` gives for the chosen keys.
template<typename FileType>
[[nodiscard]] ImportRequest<FileType>
requestFor(const ImportChoice &choice,
           std::vector<FileType> (*kindsForKeys)(const std::vector<QString> &))
{
    return {.fileTypes = kindsForKeys(choice.dataTypes),
            .shouldOverride = choice.overrideExisting,
            .path = choice.path,
            .start = choice.start,
            .end = choice.end};
}

/// The run of `request` through the provider's read-and-save, with the run's cancel.
template<typename FileType>
[[nodiscard]] ImportRun
importRunOf(runtime::ServiceRegistry *registry,
            ImportRequest<FileType> request,
            QCoro::Task<integrations::ImportCounts> (*readAndSave)(runtime::ServiceRegistry *,
                                                                   ImportRequest<FileType>,
                                                                   Progress))
{
    return [registry, request, readAndSave](Progress progress, Cancel cancel) {
        ImportRequest<FileType> guarded = request;
        guarded.cancel = std::move(cancel);
        return readAndSave(registry, std::move(guarded), std::move(progress));
    };
}

/// One run of the import dialog as the integration's sync. It runs under the registered
/// RunningSyncs (when there is one), so that a restart cancels it and waits for its end
/// before the stores close; each report moves `onProgress` and becomes the import's and the
/// sync's status text.
QCoro::Task<integrations::ImportCounts> runImport(runtime::ServiceRegistry *registry,
                                                  integrations::AvailableIntegration integration,
                                                  ImportProvider provider,
                                                  QPointer<integrations::HistoricalImport> import,
                                                  std::function<void(double)> onProgress,
                                                  ImportRun run);

/// A provider page's controller with the history import of its data export: the dialog's
/// switches and the runs, each started through startImport() for as long as the controller
/// lives.
class HistoryImportController : public integrations::IntegrationInfoController
{
    Q_OBJECT

public:
    HistoryImportController(runtime::ServiceRegistry &registry,
                            Options options,
                            ImportProvider provider,
                            integrations::HistoricalImportConfiguration configuration);
    ~HistoryImportController() override;

    [[nodiscard]] integrations::HistoricalImport *historicalImport() override
    {
        return m_import.get();
    }

    void onInit() override;

    /// Runs the dialog's choice as this provider's sync (see runImport).
    QCoro::Task<integrations::ImportCounts> startImport(ImportChoice choice,
                                                        std::function<void(double)> onProgress);

protected:
    /// The dialog's switch of the data type with that key.
    [[nodiscard]] runtime::Rx<bool> *selection(const char *key) const;

    /// The provider's work for a choice.
    [[nodiscard]] virtual ImportRun importRun(ImportChoice choice) = 0;

private:
    ImportProvider m_provider;
    std::unique_ptr<integrations::HistoricalImport> m_import;
};

/// Reads and stores an export: `readAndSave` names the extraction folders it made, which are
/// removed at the end, also after a failure; a failure is logged as `failureLog` with its
/// error and passes on.
QCoro::Task<integrations::ImportCounts> readAndSaveCleaningUp(
    QString failureLog,
    std::function<QCoro::Task<integrations::ImportCounts>(QStringList *tempDirectories)>
        readAndSave);

/// One pass over files in list order: a file whose `process` throws is logged as
/// `failureOf(index)` with the error, handed to `refused(index, reason)` and skipped;
/// `done(index)` hears of every file that went through. A cancelled run stops before its next
/// file without throwing, so that passes run side by side all end; their caller then throws
/// with throwIfCancelled.
QCoro::Task<void>
processEachFile(Cancel cancel,
                std::size_t count,
                std::function<QCoro::Task<void>(std::size_t index)> process,
                std::function<QString(std::size_t index)> failureOf,
                std::function<void(std::size_t index)> done = {},
                std::function<void(std::size_t index, const QString &reason)> refused = {});

/// Keeps a file that could not be read in the counts with its reason, for the summary.
void noteRefusedFile(integrations::ImportCounts &counts,
                     const QString &fileName,
                     const QString &reason);

/// Adds the counts of `from` to `into`: numbers are summed, lists (the damaged entries, the
/// refused files) follow each other.
void mergeCounts(integrations::ImportCounts &into, const integrations::ImportCounts &from);

/// Keeps the damaged archive entries a discovery skipped ("<archive file name>: <entry name>")
/// in the counts, for the summary; none leaves the counts as they are.
void noteDamagedEntries(integrations::ImportCounts &counts, const QStringList &entries);

/// The summary of a run: the provider's text of the counts, then the damaged entries skipped
/// by their file names, "2 damaged entries skipped: a.fit, b.fit" (the first five, and how many
/// more), then the files refused with their reasons, "1 file refused: a.json (not a JSON
/// object)" (the same way).
[[nodiscard]] QString importSummary(const ImportProvider &provider,
                                    const integrations::ImportCounts &counts);

/// One count of a provider's results and its text: "%1" stands for the count, a text without
/// it only says that there was some.
struct CountText
{
    const char *key;
    const char *text;
};

/// The texts of the counts above zero, in the table's order, joined by ", ".
[[nodiscard]] QString countTexts(const integrations::ImportCounts &counts,
                                 std::span<const CountText> table);

/// Adds `amount` to the count under `key`.
void addCount(integrations::ImportCounts &counts, const char *key, long long amount = 1);

[[nodiscard]] inline long long roundHalfAway(double value)
{
    return static_cast<long long>(std::llround(value));
}

/// "42%" of a fraction.
[[nodiscard]] QString percent(double fraction);

/// `fn(args…)` on the worker pool, inline without one; the arguments are taken by value.
template<typename Fn, typename... Args>
auto onPool(std::shared_ptr<runtime::WorkerPool> pool, Fn fn, Args... args)
    -> QCoro::Task<std::invoke_result_t<Fn, Args...>>
{
    if (!pool)
        co_return std::invoke(fn, std::move(args)...);
    co_return co_await pool->run(std::move(fn), std::move(args)...);
}

} // namespace tavrolo::history_import
