/*
 * Lets the user pick TCX and FIT files, imports them one after another and shows notices about the
 * outcome. manualImportTrainingSession drives the loop, and importFile takes one file through the
 * parse, the check for an already stored session and the save. Parsing runs on a worker when a
 * pool is given, while logging and notices stay with the importing coroutine. The isStoredWhole,
 * save and samplesMissing calls of the services may be empty, and importFile tests each before
 * use. registeredManualImportServices fills the services from the registry.
 */
#include "features/training/usecases/manual_import_training_session.h"

#include "common/integration_keys.h"
#include "common/sample_channels.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "features/training/data/queries/get_training_samples.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/tcx/tcx_parser.h"
#include "features/training/util/activity_file_format.h"
#include "logging/log_manager.h"
#include "platform/file_picker.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QFileInfo>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavrolo::training {

namespace {

// Fits the results of both parsers, whose value is an optional session. Three outcomes stay apart:
// an error text, a session, or neither, which means that the file could be read but holds no
// activity.
template<typename ParseResult>
ParsedActivityFile fromResult(ParseResult result)
{
    if (!result)
        return {std::nullopt, result.error().message};
    return {std::move(*result), std::nullopt};
}

using ParsedFile = ParsedActivityFile;

// The parser reads the device's maker for what the maker's files mean (a Garmin file's load
// values); the stored session then names the import as its source.
ParsedFile parseManualFile(ActivityFileFormat format, QByteArray bytes)
{
    ParsedFile parsed = parseActivityFile(format, std::move(bytes));
    if (parsed.session) {
        // A session is changed by rebuilding it from a copy of its fields. A result without a
        // session passes through as it is, with its error and warnings.
        TrainingSessionFields fields = parsed.session->fields();
        fields.integration = QString::fromLatin1(common::fileImportIntegration);
        parsed.session = TrainingSession(std::move(fields));
    }
    return parsed;
}
} // namespace

// Runs on a worker: nothing may escape it but the copied result. The warnings are logged by
// the caller, which knows the file's name.
ParsedActivityFile
parseActivityFile(ActivityFileFormat format, QByteArray bytes, fit_parser::ParseFitOptions options)
{
    // An exception becomes an error text like any parse failure, so the caller has one path for
    // both.
    try {
        QStringList warnings;
        // Holds a reference to the local list, so it may be called only while this function runs.
        // The list is moved out only after the parser has returned.
        const auto collect = [&warnings](const QString &warning) { warnings << warning; };
        if (format == ActivityFileFormat::Tcx) {
            ParsedActivityFile parsed = fromResult(tcx::parseTcx(bytes, collect));
            parsed.warnings = std::move(warnings);
            return parsed;
        }
        // Replaces any warn callback the caller had set in options; the warnings travel back in
        // the result instead.
        options.warn = collect;
        // A view and not a copy: bytes has to stay unchanged until parseFit returns.
        const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
        ParsedActivityFile parsed = fromResult(fit_parser::parseFit(
            fit::ByteView(data, static_cast<std::size_t>(bytes.size())), options));
        parsed.warnings = std::move(warnings);
        return parsed;
    } catch (const std::exception &error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
    } catch (...) {
        return {std::nullopt, QStringLiteral("unknown error")};
    }
}

namespace {

QCoro::Task<ParsedFile>
parse(std::shared_ptr<runtime::WorkerPool> workers, ActivityFileFormat format, QByteArray bytes)
{
    // Without a pool the file is parsed right here, and the calling thread is busy until that is
    // done.
    if (!workers)
        co_return parseManualFile(format, std::move(bytes));
    co_return co_await workers->run(&parseManualFile, format, std::move(bytes));
}

QString failureMessage(const SaveTrainingSessionFailure &failure)
{
    // Whichever alternative the failure holds, its error member gives the text; a new alternative
    // needs such a member for this to compile.
    return std::visit([](const auto &error) { return runtime::errorMessage(error.error); },
                      failure);
}

void reportFailure(ImportNotices &notices, const QString &fileName, const QString &reason)
{
    // Used when the save failed or something was thrown. Here the reason is part of the notice's
    // message, not of its details.
    logging::getLogger().error(u"Manual import of " + fileName + u" failed", reason);
    notices.show({.message = u"Could not import " + fileName + u": " + reason,
                  .kind = ImportNoticeKind::Error});
}

// The decoder's words are for the log and the details, not the notice itself.
void reportDamaged(ImportNotices &notices, const QString &fileName, const QString &detail)
{
    logging::getLogger().error(u"Manual import of " + fileName + u": the file could not be read",
                               detail);
    notices.show({.message = QString::fromLatin1(damagedFileNotice) + u" (" + fileName + u")",
                  .kind = ImportNoticeKind::Error,
                  .details = detail});
}

void reportNothingToImport(ImportNotices &notices, const QString &fileName, const char *why)
{
    // Logged as information and not as an error: the file is empty or holds no activity, and
    // nothing failed.
    logging::getLogger().info(u"Manual import of " + fileName + u": " + QString::fromLatin1(why));
    notices.show({.message = QString::fromLatin1(why) + u" (" + fileName + u")",
                  .kind = ImportNoticeKind::Info});
}

ImportNotice sessionNotice(const char *message,
                           const QStringList &leftOut,
                           std::function<void(const TrainingSession &)> open,
                           TrainingSession session)
{
    QStringList sentences{QString::fromLatin1(message)};
    // The warnings follow the message as sentences of their own: "A" with the warnings "B" and "C"
    // reads "A. B. C".
    sentences << leftOut;
    // The notice can outlive the import, so its action owns both the callback and the session it
    // opens. With an empty callback the action does nothing.
    return {.message = sentences.join(QStringLiteral(". ")),
            .kind = ImportNoticeKind::Success,
            .actionLabel = QStringLiteral("View Session"),
            .onAction = [open = std::move(open), session = std::move(session)] {
                if (open)
                    open(session);
            }};
}

/// Parses and stores one picked file and shows its notice. Why the save failed, none when the
/// file was stored or its notice shown; throws what the save raises.
QCoro::Task<std::optional<QString>> importFile(ManualImportServices services,
                                               QString fileName,
                                               ActivityFileFormat format,
                                               QByteArray bytes)
{
    // The bytes are given away here; from now on only the parsed result is used.
    const ParsedFile parsed = co_await parse(services.workers, format, std::move(bytes));
    // Logged before the outcome is looked at, so that the warnings are kept even when the parse
    // returned an error or no session.
    for (const QString &warning : parsed.warnings)
        logging::getLogger().warning(u"Manual import of " + fileName + u": " + warning);
    if (parsed.error) {
        reportDamaged(*services.notices, fileName, *parsed.error);
        co_return std::nullopt;
    }
    if (!parsed.session) {
        reportNothingToImport(*services.notices, fileName, noActivityNotice);
        co_return std::nullopt;
    }
    const TrainingSession session = *parsed.session;
    // A session that is already complete is not saved again, but its notice still offers to open
    // it. Without this call each parsed session goes on to the save.
    if (services.isStoredWhole) {
        const bool stored = co_await services.isStoredWhole(session);
        if (stored) {
            services.notices->show(
                sessionNotice(alreadyImportedNotice, {}, services.openSessionDetails, session));
            co_return std::nullopt;
        }
    }
    // The loop in manualImportTrainingSession catches this and reports it as the file's failure.
    // It comes after the check above, so an already imported file gets its own notice even when
    // nothing can be saved.
    if (!services.save)
        throw std::runtime_error("the session store is not open");
    // Asked before the save, because saving may supply the missing samples and so change the
    // answer. It only selects the wording of the notice.
    const bool completing = services.samplesMissing && services.samplesMissing(session.id());
    // Only a FIT file asks the save to override; a TCX file does not.
    SaveTrainingSessionParams params{.session = session,
                                     .shouldOverride = format == ActivityFileFormat::Fit};
    const auto saved = co_await services.save(std::move(params));
    // Returned and not shown here, so that failed saves and exceptions are reported in one place
    // by the caller.
    if (!saved)
        co_return failureMessage(saved.error());
    services.notices->show(sessionNotice(completing ? completedNotice : importedNotice,
                                         parsed.warnings,
                                         services.openSessionDetails,
                                         session));
    co_return std::nullopt;
}

// Adds up all channels of all laps: one lap with two channels of 100 samples each counts 200.
// storedWholeIn only asks whether the sum is zero.
std::size_t sampleCount(const TrainingSession &session)
{
    std::size_t count = 0;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps())
            common::forEachSampleChannelSeries(
                lap.fields(),
                [&count](const auto &, const auto &series) { count += series.size(); });
    }
    return count;
}

// Stored whole: its rows are there, and so are samples when the file has some.
QCoro::Task<bool> storedWholeIn(std::shared_ptr<database::TavroloDatabase> database,
                                runtime::ServiceRegistry *registry,
                                TrainingSession session)
{
    database::Query byId{.where =
                             database::equals(&database::TrainingSessionEntity::id, session.id())};
    auto reading = database->select(database::TrainingSessionsTable{}, std::move(byId));
    const auto rows = co_await std::move(reading);
    // No row with this id means the session is new, and the samples need not be read.
    if (rows.empty())
        co_return false;
    if (sampleCount(session) == 0)
        co_return true;
    auto sampling = getTrainingSamples(*registry, QStringList{session.id()});
    const SamplesBySession samples = co_await std::move(sampling);
    // Any stored samples are enough; their number is not compared with the file's. A row without
    // samples gives false, and the import then goes on to the save.
    co_return samples.contains(session.id()) && !samples.value(session.id()).isEmpty();
}

QCoro::Task<SaveTrainingSessionUseCase::Outcome>
saveWith(std::shared_ptr<SaveTrainingSessionUseCase> useCase, SaveTrainingSessionParams params)
{
    // useCase is a by-value parameter and so lives in the coroutine frame, which keeps the use
    // case alive until the call has finished, whoever else lets go of it.
    co_return co_await useCase->call(std::move(params));
}

} // namespace

QCoro::Task<void> manualImportTrainingSession(ManualImportServices services)
{
    // Built before the co_await: GCC destroys temporaries made inside its expression twice.
    const QStringList extensions{QStringLiteral("tcx"), QStringLiteral("fit")};
    const auto picked = co_await services.picker->pickFilesWithBytes(
        QString::fromLatin1(manualImportDialogTitle), extensions);
    // A cancelled or empty choice ends here, before the first notice is shown.
    if (!picked || picked->empty())
        co_return;
    services.notices->show(
        {.message = QStringLiteral("Importing your session"), .kind = ImportNoticeKind::Info});
    for (const platform::PickedFile &file : *picked) {
        // Without a path there is no name to report and none to take the format from, so the file
        // is skipped without a notice.
        if (file.path.isEmpty())
            continue;
        const QString fileName = QFileInfo(file.path).fileName();
        // The format comes from the name alone, not from the content. A file whose name gives no
        // format is passed over without a notice.
        const auto format = activityFileFormatOf(fileName);
        if (!format)
            continue;
        // An empty file gets an informational notice here and does not reach the parser, which
        // would report it as damaged or without activity.
        if (file.bytes.isEmpty()) {
            reportNothingToImport(*services.notices, fileName, emptyFileNotice);
            continue;
        }
        // One file's failure must not stop the files after it.
        std::optional<QString> failure;
        // Takes in both the missing store and what the save throws. The text is only kept here and
        // reported after the handler, together with failures that importFile returns.
        try {
            failure = co_await importFile(services, fileName, *format, file.bytes);
        } catch (...) {
            failure = runtime::errorMessage();
        }
        if (failure)
            reportFailure(*services.notices, fileName, *failure);
    }
}

std::function<QCoro::Task<bool>(TrainingSession)>
storedWholeCheck(std::shared_ptr<database::TavroloDatabase> database,
                 runtime::ServiceRegistry &registry)
{
    // The registry is bound as a pointer, because bind_front would try to store a copy of the
    // object behind a plain reference. The returned call shares ownership of the database but not
    // of the registry, which has to outlive it.
    return std::bind_front(&storedWholeIn, std::move(database), &registry);
}

ManualImportServices
registeredManualImportServices(runtime::ServiceRegistry &registry,
                               std::shared_ptr<ImportNotices> notices,
                               std::function<void(const TrainingSession &)> openSessionDetails)
{
    // Stays empty when no use case is registered; importFile then throws for a session that would
    // have to be saved.
    SaveSessionCall save;
    if (auto useCase = registry.tryFind<SaveTrainingSessionUseCase>())
        save = std::bind_front(&saveWith, std::move(useCase));
    // Stays empty without a database, which turns off the check for sessions that are already
    // stored.
    std::function<QCoro::Task<bool>(TrainingSession)> isStoredWhole;
    if (auto database = registry.tryFind<database::TavroloDatabase>())
        isStoredWhole = storedWholeCheck(std::move(database), registry);
    // samplesMissing captures the registry by reference, so the registry must live as long as the
    // returned services are used. A null worker pool makes parse work inline.
    return {.picker = platform::filePicker(),
            .notices = std::move(notices),
            .openSessionDetails = std::move(openSessionDetails),
            .save = std::move(save),
            .isStoredWhole = std::move(isStoredWhole),
            .samplesMissing =
                [&registry](const QString &id) { return sessionSamplesMissing(registry, id); },
            .workers = registry.tryFind<runtime::WorkerPool>()};
}

} // namespace tavrolo::training
