#pragma once

#include "features/integrations/integration_services.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#ifndef Q_MOC_RUN
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#endif

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::integrations {

struct HistoricalImportDataType
{
    QString key;
    QString label;
    bool selectedByDefault = false;
};

/// "Import failed: " and the error's text.
[[nodiscard]] QString defaultImportFailedMessage(const QString &error);

struct HistoricalImportErrorMessages
{
    QString noSourceMessage;
    std::function<QString(const QString &)> importFailedMessage = defaultImportFailedMessage;
};

struct HistoricalImportStatusMessages
{
    QString startedMessage;
    QString initialStatus;
};

/// What a provider offers to import from its data-export archive, and its texts.
struct HistoricalImportConfiguration
{
    std::vector<HistoricalImportDataType> dataTypes;
    HistoricalImportErrorMessages errorMessages;
    HistoricalImportStatusMessages statusMessages;
    QString filePickerTitle;
    QString directoryPickerTitle;
};

/// The counts of a provider's import by kind, as its result: a key only once it counted.
using ImportCounts = nlohmann::json;

/// Runs a provider's export import as a sync of its integration, under the same guard: while
/// the integration syncs it is refused with the sync guard's text (thrown, so that the frame
/// reports it). Otherwise the integration's entry in the registered SyncLoadingController is
/// opened once with `initialStatus`, shows the run's result text (or "Import failed") and is
/// closed once, as failed when the run throws; `failureLog` is logged with the error, which
/// then passes on.
QCoro::Task<ImportCounts> runImportAsSync(runtime::ServiceRegistry *registry,
                                          AvailableIntegration integration,
                                          QString initialStatus,
                                          QString failureLog,
                                          std::function<QCoro::Task<ImportCounts>()> run,
                                          std::function<QString(const ImportCounts &)> resultText);

[[nodiscard]] HistoricalImportConfiguration garminHistoricalImportConfiguration();
[[nodiscard]] HistoricalImportConfiguration polarHistoricalImportConfiguration();

/// The provider's half of an import: reading the archive and storing its records, and the
/// text of a result. Start and end are both none when every date is imported.
struct HistoricalImportProvider
{
    std::function<QCoro::Task<nlohmann::json>(std::optional<common::DateTime> start,
                                              std::optional<common::DateTime> end,
                                              std::vector<QString> dataTypes,
                                              bool overrideExisting,
                                              QString path,
                                              std::function<void(double)> onProgress)>
        performImport;
    /// Empty when nothing new was imported.
    std::function<QString(const nlohmann::json &result)> formatImportResults;
};

/// The history import a Garmin or Polar page controller holds: the chosen archive or folder,
/// the form's choices, and the run of the provider's import with its progress and messages.
/// Runs on the UI loop; the provider decides where its parsing runs.
class HistoricalImport final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        /// Unset: the local time of the shared clock.
        std::function<common::DateTime()> now = {};
    };

    HistoricalImport(HistoricalImportConfiguration configuration,
                     HistoricalImportProvider provider,
                     runtime::ServiceRegistry &registry);
    HistoricalImport(HistoricalImportConfiguration configuration,
                     HistoricalImportProvider provider,
                     runtime::ServiceRegistry &registry,
                     Options options);
    ~HistoricalImport() override;

    runtime::Rx<std::optional<QString>> selectedSourcePath;
    /// "zip" or "folder" after a choice, else "".
    runtime::Rx<QString> selectedSourceKind;
    /// Data type key to its flag, in the configuration's order.
    std::vector<std::pair<QString, std::shared_ptr<runtime::Rx<bool>>>> dataTypeSelections;
    runtime::Rx<bool> overrideExisting{false};
    /// The 365 days before the import part was made.
    runtime::Rx<SyncRange> importDateRange;
    runtime::Rx<bool> importAllDates{false};
    runtime::Rx<bool> isImporting{false};
    runtime::Rx<double> importProgress{0.0};
    runtime::Rx<QString> importStatusText;
    runtime::Rx<std::optional<QString>> importValidationError;

    [[nodiscard]] const HistoricalImportConfiguration &configuration() const
    {
        return m_configuration;
    }

    /// One flag per data type, in order, set to its default.
    void initializeDataTypeSelections();
    /// The flag of the key; null when the configuration has no such data type.
    [[nodiscard]] runtime::Rx<bool> *dataTypeSelection(const QString &key) const;
    /// A source, a range whose start lies before its end unless every date is imported, and
    /// at least one data type.
    [[nodiscard]] bool isFormValid() const;

    /// A zip file first, then a folder when that is cancelled; cancelling both keeps the
    /// earlier choice.
    QCoro::Task<void> selectHistoryDataSource();
    /// Checks the form, runs the provider's import with its progress and reports the outcome.
    QCoro::Task<void> importHistoricalData();

private:
    HistoricalImportConfiguration m_configuration;
    HistoricalImportProvider m_provider;
    runtime::ServiceRegistry &m_registry;
    Options m_options;
};

} // namespace tavrolo::integrations
