#pragma once

#include "common/date_time.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/historical_import.h"
#include "features/integrations/history_import/history_import_pipeline.h"
#include "features/integrations/integration_info_controller.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::garmin_export {

/// The file types a list of the import dialog's keys selects, in the run's order:
/// trainingSession, dailyWellness, dailyActivity, heartRateZones, powerZones, sleepData.
[[nodiscard]] std::vector<export_archive::GarminHistoryFileType>
garminFileTypesForKeys(const std::vector<QString> &keys);

/// The id of a FIT activity file: its name after the last "_" (all of it without one), with
/// every ".fit" removed in any letter case.
[[nodiscard]] QString garminActivityIdFromFileName(const QString &fileName);

/// A progress report of the run: a value from 0 to 1 and its status text.
using GarminImportProgress = history_import::Progress;

/// One import of a Garmin Connect data export, chosen as its zip or as a folder: the FIT and
/// JSON files of the selected types are read one after another in list order; sessions and
/// zones are stored as they are read, the nights and days of a date once, merged from their
/// JSON and FIT records, at the end. A file or record that fails is logged and skipped. The
/// chosen range keeps records by calendar date and sessions by start time (both ends
/// included); none keeps everything. FIT activity files are parsed on the registered worker
/// pool (inline without one). A cancelled run stops before its next file. The temporary
/// folders of an extraction are removed at the end, also after a failure, which passes on.
class GarminHistoryDataParseAndSave
{
public:
    using Request = history_import::ImportRequest<export_archive::GarminHistoryFileType>;

    /// The counts by "trainingSession", "sleepData", "dailyActivity", "heartRateZones" and
    /// "powerZones"; a key only once something was counted under it.
    static QCoro::Task<integrations::ImportCounts> parseAndSaveHistoryData(
        runtime::ServiceRegistry *registry, Request request, GarminImportProgress progress);
};

/// The Garmin page's controller with the export import: one on/off flag per data type of the
/// dialog, the import run as the Garmin sync, and the result text.
class GarminIntegrationInfoController final : public history_import::HistoryImportController
{
    Q_OBJECT

public:
    explicit GarminIntegrationInfoController(runtime::ServiceRegistry &registry);
    GarminIntegrationInfoController(runtime::ServiceRegistry &registry, Options options);
    ~GarminIntegrationInfoController() override;

    [[nodiscard]] integrations::AvailableIntegration integration() const override;

    [[nodiscard]] runtime::Rx<bool> *trainingSessionSelected() const
    {
        return selection("trainingSession");
    }

    [[nodiscard]] runtime::Rx<bool> *dailyActivitySelected() const
    {
        return selection("dailyActivity");
    }

    [[nodiscard]] runtime::Rx<bool> *heartRateZonesSelected() const
    {
        return selection("heartRateZones");
    }

    [[nodiscard]] runtime::Rx<bool> *powerZonesSelected() const { return selection("powerZones"); }

    [[nodiscard]] runtime::Rx<bool> *sleepDataSelected() const { return selection("sleepData"); }

    /// Runs the import as the Garmin sync ("Preparing import..." first), under the running
    /// syncs' guard; each report moves `onProgress` and becomes the import's and the sync's
    /// status text.
    QCoro::Task<integrations::ImportCounts> performImport(std::optional<common::DateTime> start,
                                                          std::optional<common::DateTime> end,
                                                          std::function<void(double)> onProgress,
                                                          std::vector<QString> dataTypes,
                                                          bool overrideExisting,
                                                          QString path);

    /// "Imported 3 training sessions, Imported 12 sleep records, Updated heart rate zones";
    /// empty when nothing was stored.
    [[nodiscard]] static QString formatImportResults(const integrations::ImportCounts &counts);

protected:
    [[nodiscard]] history_import::ImportRun importRun(history_import::ImportChoice choice) override;
};

} // namespace tavrolo::garmin_export
