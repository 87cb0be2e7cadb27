/*
 * Carries a history import from the page controller to its summary text. The controller's
 * constructor gives the import form two callbacks; a started run passes through runImport, which
 * builds the progress report, then runGuarded, which takes the run's guard and cancel token, and
 * then runImportAsSync. The work yields one JSON object that holds integer counts beside two
 * lists, the damaged entries and the refused files. The helpers here fill and merge that object,
 * and importSummary turns it into text. File failures can be noted and passed over, while a
 * failure of the whole run is rethrown after the temporary folders are removed.
 */
#include "features/integrations/history_import/history_import_pipeline.h"

#include "features/integrations/export_archive/archive_extractor.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "http/http_cancel_token.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <stdexcept>

namespace tavrolo::history_import {

void throwIfCancelled(const Cancel &cancel)
{
    if (cancel && cancel->isCancelled())
        throw std::runtime_error("The import was cancelled");
}

namespace {

// The note functions write under these two keys and the summary reads them. They must stay apart
// from a provider's count keys: appending to a key that already holds a number throws.
constexpr auto damagedEntriesKey = "damagedEntries";
constexpr auto refusedFilesKey = "refusedFiles";
// Caps both lists, the refused files as well as the damaged entries.
constexpr qsizetype damagedEntriesNamed = 5;
// A reader's reason may quote the text it stopped at; the summary keeps its start.
constexpr qsizetype refusalReasonLength = 160;

// The entry's own file name: the archive's name and the entry's folders stay in the log.
QString damagedEntryFileName(const QString &entry)
{
    // "export.zip: day/1/x.fit" gives the path "day/1/x.fit" and then "x.fit". Without a ": " the
    // whole text is the path, and without a slash lastIndexOf gives -1, so the cut starts at 0 and
    // keeps everything.
    const qsizetype colon = entry.indexOf(QStringLiteral(": "));
    const QString path = colon < 0 ? entry : entry.mid(colon + 2);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Seven names give "7", the `many` text, the first five names and " and 2 more". Callers return
// early on an empty list, which would otherwise read as a count of 0.
QString namedListText(const QStringList &names, const QString &one, const QString &many)
{
    const auto total = names.size();
    QString text = QString::number(total) + (total == 1 ? one : many)
                   + names.mid(0, damagedEntriesNamed).join(QStringLiteral(", "));
    if (total > damagedEntriesNamed)
        text += QStringLiteral(" and ") + QString::number(total - damagedEntriesNamed)
                + QStringLiteral(" more");
    return text;
}

/// The list kept under `key`; none when there is no list.
const integrations::ImportCounts *listIn(const integrations::ImportCounts &counts, const char *key)
{
    // The order matters: indexing a const JSON object by a key it lacks is undefined, so
    // contains() has to come first. The returned pointer looks into `counts` and is good only
    // while that object lives unchanged.
    if (!counts.is_object() || !counts.contains(key) || !counts[key].is_array())
        return nullptr;
    return &counts[key];
}

QString damagedEntriesText(const integrations::ImportCounts &counts)
{
    const auto *entries = listIn(counts, damagedEntriesKey);
    if (!entries)
        return {};
    // Entries that are not strings are passed over, so the number in the text is that of the
    // entries it can name, not the length of the stored list.
    QStringList names;
    for (const auto &entry : *entries) {
        if (entry.is_string())
            names << damagedEntryFileName(QString::fromStdString(entry.get<std::string>()));
    }
    if (names.isEmpty())
        return {};
    return namedListText(names,
                         QStringLiteral(" damaged entry skipped: "),
                         QStringLiteral(" damaged entries skipped: "));
}

QString refusedFilesText(const integrations::ImportCounts &counts)
{
    const auto *entries = listIn(counts, refusedFilesKey);
    if (!entries)
        return {};
    QStringList named;
    for (const auto &entry : *entries) {
        // The types are checked before get(), which throws on a mismatch; one malformed entry then
        // costs only itself and not the whole summary.
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string())
            continue;
        const QString file = QString::fromStdString(entry["file"].get<std::string>());
        QString reason = entry.contains("reason") && entry["reason"].is_string()
                             ? QString::fromStdString(entry["reason"].get<std::string>())
                             : QString();
        // A reason of 161 characters or more becomes its first 159 and an ellipsis, 160 in total;
        // one of exactly 160 stays whole.
        if (reason.size() > refusalReasonLength)
            reason = reason.left(refusalReasonLength - 1) + QChar(0x2026);
        // Without a reason the file stands alone, with no empty brackets after it.
        named << (reason.isEmpty() ? file : file + QStringLiteral(" (") + reason + u')');
    }
    if (named.isEmpty())
        return {};
    return namedListText(
        named, QStringLiteral(" file refused: "), QStringLiteral(" files refused: "));
}

// The run's guard is held by the coroutine frame until the run has ended.
QCoro::Task<integrations::ImportCounts> runGuarded(runtime::ServiceRegistry *registry,
                                                   integrations::AvailableIntegration integration,
                                                   ImportProvider provider,
                                                   Progress progress,
                                                   ImportRun run)
{
    // Without a registered RunningSyncs both stay null: the run still goes ahead, but no cancel
    // can reach it.
    std::unique_ptr<integrations::RunningSyncs::Run> guard;
    Cancel cancel;
    if (const auto running = registry->tryFind<integrations::RunningSyncs>()) {
        guard = running->begin();
        cancel = guard->token();
    }
    // Only packs the work. runImportAsSync calls it once the integration is free to sync, so a
    // refused import never begins reading the archive.
    auto work = [run, progress, cancel] { return run(progress, cancel); };
    auto importing =
        integrations::runImportAsSync(registry,
                                      integration,
                                      provider.preparingStatus,
                                      provider.syncFailureLog,
                                      std::move(work),
                                      [provider](const integrations::ImportCounts &counts) {
                                          return importSummary(provider, counts);
                                      });
    co_return co_await std::move(importing);
}

} // namespace

// This is a plain function, not a coroutine: the progress report is built during the call, and the
// returned task is that of runGuarded, which owns its arguments by value.
QCoro::Task<integrations::ImportCounts> runImport(runtime::ServiceRegistry *registry,
                                                  integrations::AvailableIntegration integration,
                                                  ImportProvider provider,
                                                  QPointer<integrations::HistoricalImport> import,
                                                  std::function<void(double)> onProgress,
                                                  ImportRun run)
{
    const auto syncProgress = registry->find<integrations::SyncLoadingController>();
    Progress progress = [onProgress,
                         import,
                         syncProgress,
                         name = integration.name,
                         logName = provider.logName,
                         statusFor = provider.statusForProgress](double value,
                                                                 const QString &status) {
        if (onProgress)
            onProgress(value);
        logging::getLogger().debug(
            logName + QStringLiteral(" import progress: ") + QString::number(value)
            + QStringLiteral(", status: ")
            + (status.isNull() && statusFor ? QStringLiteral("null") : status));
        // Null and empty differ here: a null status asks the provider's rule for a text, while an
        // empty but non-null one is shown as it is. Without a rule the null status itself is
        // passed on.
        const QString text = status.isNull() && statusFor ? statusFor(value) : status;
        // The QPointer turns null when the import object is destroyed. The run may outlast it, and
        // then its reports still reach the sync status below.
        if (import)
            import->importStatusText.set(text);
        syncProgress->setSyncStatus(name, text);
    };
    // The report above holds its own copies of the name and the provider's texts, so both objects
    // can be moved away now.
    return runGuarded(
        registry, std::move(integration), std::move(provider), std::move(progress), std::move(run));
}

HistoryImportController::HistoryImportController(
    runtime::ServiceRegistry &registry,
    Options options,
    ImportProvider provider,
    integrations::HistoricalImportConfiguration configuration)
    : IntegrationInfoController(registry, options)
    , m_provider(std::move(provider))
{
    const QPointer<HistoryImportController> self(this);
    // Built in advance, because m_provider can no longer be read when the message is needed.
    const std::string gone =
        QString(QStringLiteral("The ") + m_provider.logName + QStringLiteral(" page is gone"))
            .toStdString();
    integrations::HistoricalImportProvider calls{
        [self,
         gone](std::optional<common::DateTime> start,
               std::optional<common::DateTime> end,
               std::vector<QString> dataTypes,
               bool overrideExisting,
               QString path,
               std::function<void(double)> onProgress) -> QCoro::Task<integrations::ImportCounts> {
            // The throw comes from the call itself, not from a task, since this lambda is no
            // coroutine. After the check `self` is needed only until startImport has returned its
            // task.
            if (!self)
                throw std::runtime_error(gone);
            return self->startImport(
                {start, end, std::move(dataTypes), overrideExisting, std::move(path)},
                std::move(onProgress));
        },
        [provider = m_provider](const integrations::ImportCounts &counts) {
            return importSummary(provider, counts);
        }};
    m_import = std::make_unique<integrations::HistoricalImport>(
        std::move(configuration),
        std::move(calls),
        registry,
        integrations::HistoricalImport::Options{.now = options.now});
    m_import->initializeDataTypeSelections();
}

HistoryImportController::~HistoryImportController() = default;

void HistoryImportController::onInit()
{
    // The constructor has already made the flags, so selection() works before onInit(). Making
    // them again only when there are none keeps switches that were changed in between.
    if (m_import->dataTypeSelections.empty())
        m_import->initializeDataTypeSelections();
    IntegrationInfoController::onInit();
}

// Gives null for a key the configuration does not have. The flag belongs to m_import, so the
// pointer must not be kept beyond the controller.
runtime::Rx<bool> *HistoryImportController::selection(const char *key) const
{
    return m_import->dataTypeSelection(QString::fromLatin1(key));
}

QCoro::Task<integrations::ImportCounts>
HistoryImportController::startImport(ImportChoice choice, std::function<void(double)> onProgress)
{
    // importRun() is called here, before the task is returned, so the virtual call happens while
    // the controller is certainly alive.
    return runImport(&registry(),
                     integration(),
                     m_provider,
                     QPointer<integrations::HistoricalImport>(m_import.get()),
                     std::move(onProgress),
                     importRun(std::move(choice)));
}

QCoro::Task<integrations::ImportCounts> readAndSaveCleaningUp(
    QString failureLog,
    std::function<QCoro::Task<integrations::ImportCounts>(QStringList *tempDirectories)>
        readAndSave)
{
    // Lives in this frame, so the pointer given to readAndSave stays good until its task ends.
    // Only folders listed here are removed, so each should be added before a step that may throw.
    QStringList tempDirectories;
    std::optional<integrations::ImportCounts> counts;
    std::exception_ptr error;
    try {
        // Making the task stands inside the try as well, so a throw from the call is treated like
        // one from the wait.
        auto running = readAndSave(&tempDirectories);
        counts = co_await std::move(running);
    } catch (...) {
        error = std::current_exception();
        logging::getLogger().error(failureLog, runtime::errorMessage(error));
    }
    if (!tempDirectories.isEmpty()) {
        logging::getLogger().info(QStringLiteral("Cleaning up ")
                                  + QString::number(tempDirectories.size())
                                  + QStringLiteral(" temporary directories"));
        export_archive::cleanupTempDirectories(tempDirectories);
    }
    if (error)
        std::rethrow_exception(error);
    // Without an error the assignment in the try has run, so `counts` holds a value.
    co_return *counts;
}

// The callbacks are taken by value, so this frame keeps them and their captures alive across each
// wait.
QCoro::Task<void>
processEachFile(Cancel cancel,
                std::size_t count,
                std::function<QCoro::Task<void>(std::size_t index)> process,
                std::function<QString(std::size_t index)> failureOf,
                std::function<void(std::size_t index)> done,
                std::function<void(std::size_t index, const QString &reason)> refused)
{
    for (std::size_t index = 0; index < count; ++index) {
        if (cancel && cancel->isCancelled())
            co_return;
        std::optional<QString> failure;
        try {
            auto processing = process(index);
            co_await std::move(processing);
        } catch (...) {
            // Only the text is kept from the catch. The callbacks below run outside the try, so an
            // exception from one of them ends the pass instead of counting as a refused file.
            failure = runtime::errorMessage();
        }
        if (failure) {
            logging::getLogger().warning(failureOf(index), *failure);
            if (refused)
                refused(index, *failure);
            continue;
        }
        if (done)
            done(index);
    }
}

void noteDamagedEntries(integrations::ImportCounts &counts, const QStringList &entries)
{
    // The first push_back turns the missing key's null into an array. With no entries the key is
    // never made.
    for (const QString &entry : entries)
        counts[damagedEntriesKey].push_back(entry.toStdString());
}

void noteRefusedFile(integrations::ImportCounts &counts,
                     const QString &fileName,
                     const QString &reason)
{
    // The two pairs become one object with "file" and "reason", the shape refusedFilesText looks
    // for.
    counts[refusedFilesKey].push_back(
        {{"file", fileName.toStdString()}, {"reason", reason.toStdString()}});
}

void mergeCounts(integrations::ImportCounts &into, const integrations::ImportCounts &from)
{
    // With 2 in `into` and 3 in `from` the key ends at 5. Values that are neither lists nor
    // integers, fractions included, are left out. An empty list adds no key.
    for (const auto &[key, value] : from.items()) {
        if (value.is_array()) {
            for (const auto &entry : value)
                into[key].push_back(entry);
        } else if (value.is_number_integer()) {
            // value() throws on anything but an object, so `into` must already be one, not null,
            // when a number arrives.
            into[key] = into.value(key, 0LL) + value.get<long long>();
        }
    }
}

// Serves both the sync's closing status and the form's result text. It is empty only when the
// provider has nothing to say and neither list names a file.
QString importSummary(const ImportProvider &provider, const integrations::ImportCounts &counts)
{
    QStringList parts;
    if (provider.resultText) {
        if (const QString stored = provider.resultText(counts); !stored.isEmpty())
            parts << stored;
    }
    if (const QString damaged = damagedEntriesText(counts); !damaged.isEmpty())
        parts << damaged;
    if (const QString refused = refusedFilesText(counts); !refused.isEmpty())
        parts << refused;
    return parts.join(QStringLiteral(", "));
}

QString countTexts(const integrations::ImportCounts &counts, std::span<const CountText> table)
{
    QStringList parts;
    for (const CountText &row : table) {
        // Counts that are no object read as zero for each row, since value() would throw on them.
        const long long count = counts.is_object() ? counts.value(row.key, 0LL) : 0LL;
        if (count <= 0)
            continue;
        const QString text = QString::fromUtf8(row.text);
        // arg() is called only when there is a place for the number; Qt warns about a missing one.
        // A count of 3 turns "%1 nights" into "3 nights" and leaves "profile" as it is.
        parts << (text.contains(QLatin1StringView("%1")) ? text.arg(count) : text);
    }
    return parts.join(QStringLiteral(", "));
}

void addCount(integrations::ImportCounts &counts, const char *key, long long amount)
{
    // A missing key starts at 0, so the first call with the default amount stores 1. `counts` must
    // be an object, as value() throws on null.
    counts[key] = counts.value(key, 0LL) + amount;
}

QString percent(double fraction)
{
    // 0.125 gives 12.5 and so "13%". Nothing is clamped: 1.5 gives "150%".
    return QString::number(roundHalfAway(100.0 * fraction)) + QLatin1Char('%');
}

} // namespace tavrolo::history_import
