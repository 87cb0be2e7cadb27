#pragma once

#include "common/date_time.h"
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

namespace tavrolo::polar_export {

/// The kinds of files in a Polar data export.
enum class PolarHistoryFileType {
    activity,
    trainingSession,
    hr247,
    sleepResult,
    sleepScore,
    ppiSamples,
    nightlyRecovery,
    unknown,
};

/// "PolarHistoryFileType." followed by the value's name.
[[nodiscard]] QString toString(PolarHistoryFileType type);

/// The kind a file's name tells ("activity-", "training-session-", "247ohr_", "sleep_result",
/// "sleep_score", "ppi_samples"/"ppi-samples", "nightly_recovery"/"nightly-recovery", tested
/// in this order anywhere in the name, letter case as written).
[[nodiscard]] PolarHistoryFileType getPolarFileType(const QString &fileName);

/// The kinds the dialog's keys select, in order: "activity", "trainingSession", "hr247" and
/// "sleep" (sleep results and scores, with the 24/7 heart rate they need).
[[nodiscard]] std::vector<PolarHistoryFileType>
polarFileTypesForKeys(const std::vector<QString> &keys);

/// A progress report of the run: a value from 0 to 1 and its status text.
using PolarImportProgress = history_import::Progress;

/// One import of a Polar data export, chosen as its zip or as a folder. The 24/7 heart rate
/// and nightly recovery are read first: the nights use them, and a day's activity takes its
/// heart-rate statistics. Sessions already stored for Polar are skipped without the override.
/// Parses run on the registered worker pool; saves on the calling loop. A file that fails is
/// logged and skipped; a cancelled run stops before its next file. The extraction folder is
/// removed at the end, also after a failure, which passes on.
class PolarHistoryDataParseAndSave
{
public:
    using Request = history_import::ImportRequest<PolarHistoryFileType>;

    /// The counts by "activity", "trainingSession", "sleepResult" and "hr247"; a key only once
    /// something was counted under it.
    static QCoro::Task<integrations::ImportCounts> parseAndSaveHistoryData(
        runtime::ServiceRegistry *registry, Request request, PolarImportProgress progress);
};

/// The Polar page's controller with the export import: one flag per data type of the dialog,
/// the import run as the Polar sync, and the result text.
class PolarIntegrationInfoController final : public history_import::HistoryImportController
{
    Q_OBJECT

public:
    explicit PolarIntegrationInfoController(runtime::ServiceRegistry &registry);
    PolarIntegrationInfoController(runtime::ServiceRegistry &registry, Options options);
    ~PolarIntegrationInfoController() override;

    [[nodiscard]] integrations::AvailableIntegration integration() const override;

    [[nodiscard]] runtime::Rx<bool> *activitySelected() const { return selection("activity"); }

    [[nodiscard]] runtime::Rx<bool> *trainingSessionSelected() const
    {
        return selection("trainingSession");
    }

    [[nodiscard]] runtime::Rx<bool> *hr247Selected() const { return selection("hr247"); }

    [[nodiscard]] runtime::Rx<bool> *sleepSelected() const { return selection("sleep"); }

    /// Runs the import as the Polar sync ("Importing..." first); each report moves
    /// `onProgress` and becomes the import's and the sync's status text.
    QCoro::Task<integrations::ImportCounts> performImport(std::optional<common::DateTime> start,
                                                          std::optional<common::DateTime> end,
                                                          std::vector<QString> dataTypes,
                                                          bool overrideExisting,
                                                          QString path,
                                                          std::function<void(double)> onProgress);

    /// The status text of a report without one, from its value.
    [[nodiscard]] static QString statusForProgress(double value);

    /// "Imported 3 training sessions, 12 sleep records, 40 heart rate records"; empty when
    /// nothing was stored.
    [[nodiscard]] static QString formatImportResults(const integrations::ImportCounts &counts);

protected:
    [[nodiscard]] history_import::ImportRun importRun(history_import::ImportChoice choice) override;
};

} // namespace tavrolo::polar_export
