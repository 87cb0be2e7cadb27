// The program the kill test stops: it saves generated sessions through the save use case into
// the stores of an application folder, as an import does, or opens them as the next start does
// and reports what they hold.
//   save_kill_child FOLDER save FIRST COUNT   saves sessions FIRST.. one by one, saves the first
//                                             half again, then four more as one import
//   save_kill_child FOLDER history COUNT      saves COUNT one-hour sessions in imports
//   save_kill_child FOLDER verify             prints the stores' state as JSON
// TAVROLO_CRASH_POINT names the point at which the process kills itself (runtime/crash_point.h).
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/staged_rows_file.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "runtime/service_registry.h"
#include "save_kill_sessions.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace tavrolo;
using tavrolo::testing::awaitTask;
constexpr std::chrono::seconds patience(120);

/// The two stores opened as the application's start opens them.
struct Stores
{
    database::TavroloDatabase database;
    std::shared_ptr<samplestore::DuckDBService> samples =
        std::make_shared<samplestore::DuckDBService>();
    runtime::ServiceRegistry registry;

    Stores()
    {
        awaitTask(database.openAndCheck(), patience);
        awaitTask(samples->initialize(), patience);
        registry.put<samplestore::AbstractDuckDbService>(samples);
        awaitTask(training::markSessionsThatLostTheirSamples(database, samples, registry),
                  patience);
    }

    void close()
    {
        awaitTask(samples->close(), patience);
        database.close();
    }
};

bool succeeded(const training::SaveTrainingSessionUseCase::Outcome &outcome)
{
    return outcome.when([] { return true; },
                        [](const training::SaveTrainingSessionFailure &) { return false; });
}

/// Saves the batch as one import: whether every session of it was saved.
bool savedAsImport(training::SaveTrainingSessionUseCase &useCase,
                   std::vector<training::SaveTrainingSessionParams> batch)
{
    for (const auto &outcome : awaitTask(useCase.callBatch(std::move(batch)), patience)) {
        if (!succeeded(outcome)) {
            return false;
        }
    }
    return true;
}

int save(int first, int count)
{
    Stores stores;
    std::puts("opened");
    std::fflush(stdout);
    training::SaveTrainingSessionUseCase useCase(stores.database, stores.registry);
    const auto saveOne = [&useCase](int index) {
        return succeeded(awaitTask(useCase.call({savekill::session(index)}), patience));
    };
    for (int i = first; i < first + count; ++i) {
        if (!saveOne(i)) {
            return 2;
        }
    }
    // A read of the samples merges the staged rows of new sessions.
    awaitTask(stores.samples->executeWithConnection([](samplestore::Connection &connection) {
        return connection.query("SELECT count(*) FROM training_samples").firstInt64();
    }),
              patience);
    // Saved again: the merge replaces stored rows.
    for (int i = first; i < first + count / 2; ++i) {
        if (!saveOne(i)) {
            return 2;
        }
    }
    std::vector<training::SaveTrainingSessionParams> batch;
    for (int i = first + count; i < first + count + savekill::importSize; ++i) {
        batch.push_back({savekill::session(i)});
    }
    if (!savedAsImport(useCase, std::move(batch))) {
        return 2;
    }
    // Closing merges what is staged.
    stores.close();
    std::puts("done");
    return 0;
}

/// A long history in imports, its staged rows merged in turns while it is saved and at closing.
int saveHistory(int count)
{
    Stores stores;
    std::puts("opened");
    std::fflush(stdout);
    training::SaveTrainingSessionUseCase useCase(stores.database, stores.registry);
    for (int first = 0; first < count; first += savekill::historyImportSize) {
        std::vector<training::SaveTrainingSessionParams> batch;
        for (int i = first; i < std::min(count, first + savekill::historyImportSize); ++i) {
            batch.push_back({savekill::session(i, savekill::historySamples)});
        }
        if (!savedAsImport(useCase, std::move(batch))) {
            return 2;
        }
    }
    stores.close();
    std::puts("done");
    return 0;
}

QString integrityOf(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        result.clear();
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
            while (sqlite3_step(check) == SQLITE_ROW) {
                result += QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
            }
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

int verify()
{
    Stores stores;
    QJsonObject report;
    const database::ResultRows rows = awaitTask(
        stores.database.customSelect(QStringLiteral("SELECT id FROM training_sessions")), patience);
    // Read as any job reads them: staged rows are merged first.
    const auto counts =
        awaitTask(stores.samples->executeWithConnection([](samplestore::Connection &connection) {
            QHash<QString, qint64> result;
            samplestore::QueryResult query = connection.query(
                "SELECT m.sqlite_session_id, count(t.duckdb_session_id) FROM session_mapping m "
                "LEFT JOIN training_samples t USING (duckdb_session_id) GROUP BY 1");
            for (samplestore::DataChunk chunk = query.nextChunk(); chunk.isValid();
                 chunk = query.nextChunk()) {
                for (std::size_t row = 0; row < chunk.size(); ++row) {
                    result.insert(QString::fromUtf8(chunk.column(0).textAt(row)),
                                  chunk.column(1).int64At(row));
                }
            }
            return result;
        }),
                  patience);
    QJsonArray sessions;
    for (const database::ResultRow &row : rows) {
        const QString id = std::get<QString>(row.value(QStringLiteral("id")));
        const bool missing = training::sessionSamplesMissing(stores.registry, id);
        sessions.append(QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("samples"), counts.value(id, 0)},
                                    {QStringLiteral("missing"), missing}});
    }
    report.insert(QStringLiteral("sessions"), sessions);
    stores.close();
    report.insert(QStringLiteral("integrity"),
                  integrityOf(database::TavroloDatabase::databaseFilePath()));
    report.insert(
        QStringLiteral("stagedIntegrity"),
        integrityOf(samplestore::StagedRowsFile::pathBeside(config::sampleStoreFilePath())));
    std::puts(QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: save_kill_child FOLDER save FIRST COUNT | FOLDER verify\n", stderr);
        return 64;
    }
    config::setTavroloAppDirectoryOverride(args[1]);
    if (args[2] == QStringLiteral("verify")) {
        return verify();
    }
    if (args[2] == QStringLiteral("history") && args.size() == 4) {
        return saveHistory(args[3].toInt());
    }
    if (args[2] == QStringLiteral("save") && args.size() == 5) {
        return save(args[3].toInt(), args[4].toInt());
    }
    return 64;
}
