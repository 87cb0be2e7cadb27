/*
 * Drives a historical import from the choice of a source to the final notice, leaving the import
 * itself to a provider. The constructor sets a default date range, initializeDataTypeSelections
 * fills the selections, selectHistoryDataSource stores a path, and importHistoricalData checks the
 * input, calls the provider and publishes progress. The object may be destroyed while one of its
 * coroutines waits, so these hold a QPointer and local copies. Separately, runImportAsSync
 * presents an import as a sync in SyncLoadingController and refuses a second one under the same
 * integration name.
 */
#include "features/integrations/historical_import.h"

#include "common/navigation_context.h"
#include "features/integrations/sync_entry.h"
#include "logging/log_manager.h"
#include "platform/file_picker.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace tavrolo::integrations {

namespace {
// Comes to 31,536,000,000,000. The LL suffix makes the product 64 bits wide, as it would not fit a
// 32-bit int.
constexpr std::int64_t importYearMicroseconds = 365LL * 86400 * 1'000'000;

/// Shows a notice in the shown window; nothing without one. A notice that cannot be shown is
/// not the import's failure.
QCoro::Task<void>
notify(runtime::ServiceRegistry *registry, QString kind, QString title, QString message)
{
    const auto context = registry->tryFind<common::NavigationContext>();
    if (!context || !context->isMounted())
        co_return;
    try {
        // A kind other than error or success is shown as info.
        if (kind == QLatin1String("error"))
            co_await context->showErrorSnackbar(std::move(title), std::move(message));
        else if (kind == QLatin1String("success"))
            co_await context->showSuccessSnackbar(std::move(title), std::move(message));
        else
            co_await context->showInfoSnackbar(std::move(title), std::move(message));
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Could not show an import notice"),
                                     runtime::errorMessage());
    }
}

// Keeps the order of the rows, which becomes the order of dataTypeSelections and of the keys
// handed to the provider.
std::vector<HistoricalImportDataType>
dataTypes(std::initializer_list<std::tuple<const char *, const char *, bool>> rows)
{
    std::vector<HistoricalImportDataType> types;
    for (const auto &[key, label, selected] : rows)
        types.push_back({QString::fromUtf8(key), QString::fromUtf8(label), selected});
    return types;
}
} // namespace

QString defaultImportFailedMessage(const QString &error)
{
    return QStringLiteral("Import failed: ") + error;
}

// The parameters are taken by value, so they live in the coroutine frame across the wait. This
// matters most for run: if it is a coroutine lambda with captures, the closure must outlive the
// task it returns.
QCoro::Task<ImportCounts> runImportAsSync(runtime::ServiceRegistry *registry,
                                          AvailableIntegration integration,
                                          QString initialStatus,
                                          QString failureLog,
                                          std::function<QCoro::Task<ImportCounts>()> run,
                                          std::function<QString(const ImportCounts &)> resultText)
{
    const auto controller = registry->find<SyncLoadingController>();
    const auto syncing = controller->syncingIntegrations();
    // Checked before any status changes, so a refused call leaves the running sync alone. No wait
    // lies between here and startSync, so no other coroutine on this thread can slip in.
    if (std::ranges::any_of(syncing, [&](const AvailableIntegration &each) {
            return each.name == integration.name;
        }))
        throw std::runtime_error(syncAlreadyInProgress().message.toStdString());
    controller->startSync(integration);
    controller->setSyncStatus(integration.name, initialStatus);
    std::optional<ImportCounts> counts;
    // Holds the exception so that the status is set and the sync finished first, and the caller
    // still receives the original error.
    std::exception_ptr error;
    try {
        auto running = run();
        counts = co_await std::move(running);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        logging::getLogger().error(failureLog, runtime::errorMessage(error));
        controller->setSyncStatus(integration.name, QStringLiteral("Import failed"));
        controller->finishSync(integration, false);
        std::rethrow_exception(error);
    }
    // counts is filled whenever error is empty, so it can be dereferenced here.
    controller->setSyncStatus(integration.name, resultText(*counts));
    controller->finishSync(integration, true);
    co_return *counts;
}

// Only the training sessions start selected. The keys reach the provider's performImport
// unchanged, so renaming one here means renaming it there.
HistoricalImportConfiguration garminHistoricalImportConfiguration()
{
    return {dataTypes({{"trainingSession", "Training Session Data (.fit files)", true},
                       {"dailyActivity", "Daily Activity Data", false},
                       {"heartRateZones", "Heart Rate Zones", false},
                       {"powerZones", "Power Zones", false},
                       {"sleepData", "Sleep Data", false}}),
            {QStringLiteral("Please select a Garmin Connect export zip file or folder")},
            {QStringLiteral("Importing historical data from Garmin Connect export folder, this "
                            "might take a while."),
             QStringLiteral("Preparing import...")},
            QStringLiteral("Select Garmin Connect Export (Zip File or Folder)"),
            QStringLiteral("Select Garmin Connect Export Data Directory")};
}

// All four types start selected, so with the default date range the form only needs a source to
// become valid.
HistoricalImportConfiguration polarHistoricalImportConfiguration()
{
    return {dataTypes({{"activity", "Activity Data", true},
                       {"trainingSession", "Training Session Data", true},
                       {"hr247", "24/7 Heart Rate Data", true},
                       {"sleep", "Sleep Data", true}}),
            {QStringLiteral("Please select a directory with Polar export data")},
            {QStringLiteral(
                 "Importing historical data from Polar export folder, this might take a while."),
             QStringLiteral("Importing...")},
            QStringLiteral("Select Polar Export (Zip File or Folder)"),
            QStringLiteral("Select Polar Export Data Directory")};
}

HistoricalImport::HistoricalImport(HistoricalImportConfiguration configuration,
                                   HistoricalImportProvider provider,
                                   runtime::ServiceRegistry &registry)
    : HistoricalImport(std::move(configuration), std::move(provider), registry, Options{})
{}

// The registry is not owned and must outlive this object, and also an import that is still running
// after the object is gone. The data type selections stay empty until initializeDataTypeSelections
// is called.
HistoricalImport::HistoricalImport(HistoricalImportConfiguration configuration,
                                   HistoricalImportProvider provider,
                                   runtime::ServiceRegistry &registry,
                                   Options options)
    : m_configuration(std::move(configuration))
    , m_provider(std::move(provider))
    , m_registry(registry)
    , m_options(std::move(options))
{
    // The options may supply the clock. The range covers exactly 365 days, so when it contains a
    // 29 February it starts one calendar day later than the same day a year before. Passing isUtc
    // keeps both ends in the same kind of time.
    const common::DateTime now = m_options.now ? m_options.now() : common::DateTime::now();
    importDateRange.set({common::DateTime::fromMicrosecondsSinceEpoch(
                             now.microsecondsSinceEpoch() - importYearMicroseconds, now.isUtc()),
                         now});
}

HistoricalImport::~HistoricalImport() = default;

// Creates new selections at their defaults, so a second call discards the user's choices. Before
// the first call the list is empty, which makes isFormValid false and stops an import for want of
// a data type.
void HistoricalImport::initializeDataTypeSelections()
{
    dataTypeSelections.clear();
    for (const HistoricalImportDataType &type : m_configuration.dataTypes)
        dataTypeSelections.emplace_back(
            type.key, std::make_shared<runtime::Rx<bool>>(type.selectedByDefault));
}

// Returns null for an unknown key. The selection stays owned by dataTypeSelections, so the pointer
// should not be kept across a call to initializeDataTypeSelections.
runtime::Rx<bool> *HistoricalImport::dataTypeSelection(const QString &key) const
{
    const auto found =
        std::ranges::find(dataTypeSelections, key, [](const auto &entry) { return entry.first; });
    return found == dataTypeSelections.end() ? nullptr : found->second.get();
}

bool HistoricalImport::isFormValid() const
{
    if (!selectedSourcePath.value())
        return false;
    // The start must lie strictly before the end, so an equal pair is refused. With importAllDates
    // on, the range is not looked at.
    if (!importAllDates.value()
        && !(importDateRange.value().start.microsecondsSinceEpoch()
             < importDateRange.value().end.microsecondsSinceEpoch()))
        return false;
    return std::ranges::any_of(dataTypeSelections,
                               [](const auto &entry) { return entry.second->value(); });
}

// Offers a zip file first and opens the folder dialog only when no file was chosen. Cancelling
// both leaves the earlier selection as it was.
QCoro::Task<void> HistoricalImport::selectHistoryDataSource()
{
    // Becomes null if the object is destroyed while a dialog is open, so it is tested after each
    // wait before a member is touched.
    const QPointer self(this);
    const auto picker = platform::filePicker();
    const QString fileTitle = m_configuration.filePickerTitle;
    const QString folderTitle = m_configuration.directoryPickerTitle;
    auto pickFile = picker->pickFileToOpen(fileTitle, {QStringLiteral("zip")});
    const std::optional<QString> file = co_await std::move(pickFile);
    if (!self)
        co_return;
    if (file && !file->isEmpty()) {
        self->selectedSourcePath.set(*file);
        self->selectedSourceKind.set(QStringLiteral("zip"));
        co_return;
    }
    auto pickFolder = picker->pickDirectory(folderTitle);
    const std::optional<QString> folder = co_await std::move(pickFolder);
    if (!self || !folder || folder->isEmpty())
        co_return;
    self->selectedSourcePath.set(*folder);
    self->selectedSourceKind.set(QStringLiteral("folder"));
}

// The checks come first and return without raising isImporting. Once raised, it is lowered after
// success and failure alike, provided the object still exists.
QCoro::Task<void> HistoricalImport::importHistoricalData()
{
    // A local pointer, so notices can still be shown after this object has gone.
    runtime::ServiceRegistry *registry = &m_registry;
    const QPointer self(this);
    if (!selectedSourcePath.value()) {
        importValidationError.set(QStringLiteral("No file or folder selected"));
        co_await notify(registry,
                        QStringLiteral("error"),
                        QStringLiteral("Error"),
                        m_configuration.errorMessages.noSourceMessage);
        co_return;
    }
    // Collected up front, so switching a selection during the import does not affect the run.
    std::vector<QString> keys;
    for (const auto &[key, flag] : dataTypeSelections) {
        if (flag->value())
            keys.push_back(key);
    }
    if (keys.empty()) {
        co_await notify(registry,
                        QStringLiteral("error"),
                        QStringLiteral("Error"),
                        QStringLiteral("Please select at least one data type to import"));
        co_return;
    }
    // Copied: the provider and the failure text must outlive this part if it goes meanwhile.
    const HistoricalImportProvider provider = m_provider;
    const auto importFailedMessage = m_configuration.errorMessages.importFailedMessage;
    const QString path = *selectedSourcePath.value();
    // Set before the first wait, so observers see a running import while the start notice is being
    // shown.
    isImporting.set(true);
    importProgress.set(0.0);
    importStatusText.set(m_configuration.statusMessages.initialStatus);
    std::optional<QString> failure;
    try {
        co_await notify(registry,
                        QStringLiteral("info"),
                        QStringLiteral("Import Started"),
                        m_configuration.statusMessages.startedMessage);
        // Both stay empty when importAllDates is on, which is how the provider learns that no
        // range was chosen.
        std::optional<common::DateTime> start, end;
        if (self && !self->importAllDates.value()) {
            start = self->importDateRange.value().start;
            end = self->importDateRange.value().end;
        }
        const bool overrideExisting = self && self->overrideExisting.value();
        // Captures the QPointer by value, so a progress report that arrives after the object is
        // destroyed does nothing.
        auto onProgress = [self](double progress) {
            if (self)
                self->importProgress.set(progress);
        };
        auto running = provider.performImport(start, end, keys, overrideExisting, path, onProgress);
        const nlohmann::json result = co_await std::move(running);
        // Formatting sits inside the try block too, so an exception here counts as a failed
        // import.
        const QString text = provider.formatImportResults(result);
        // Progress is set to 1.0 whatever the provider last reported. After a failure it keeps its
        // last value.
        if (self) {
            self->importStatusText.set(text);
            self->importProgress.set(1.0);
        }
        // An empty text stands for an import that brought nothing new, which gets an info notice
        // instead of a success.
        if (!text.isEmpty())
            co_await notify(
                registry, QStringLiteral("success"), QStringLiteral("Import Complete"), text);
        else
            co_await notify(registry,
                            QStringLiteral("info"),
                            QString(),
                            QStringLiteral("Import completed with no new data found"));
    } catch (...) {
        failure = runtime::errorMessage();
    }
    // Reported outside the handler: a coroutine cannot wait inside one.
    if (failure) {
        logging::getLogger().error(QStringLiteral("Import failed"), *failure);
        // importFailedMessage is optional. Without it, an error of "disk full" reads "Import
        // failed: disk full".
        const QString message = importFailedMessage ? importFailedMessage(*failure)
                                                    : defaultImportFailedMessage(*failure);
        // Lowered before the notice, so the form is no longer marked as importing while the error
        // is on screen.
        if (self)
            self->isImporting.set(false);
        co_await notify(
            registry, QStringLiteral("error"), QStringLiteral("Import Failed"), message);
        co_return;
    }
    // On success the flag falls only after the closing notice has been awaited.
    if (self)
        self->isImporting.set(false);
}

} // namespace tavrolo::integrations
