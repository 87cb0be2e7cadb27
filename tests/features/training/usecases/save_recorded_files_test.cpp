#include "data/database/tavrolo_database.h"
#include "data/database/training_session_laps_table.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/session_samples_store.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/tcx/tcx_parser.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/fixtures.h"
#include "support/temp_app_folder.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <string>

namespace tavrolo::training {
namespace {

using tavrolo::testing::awaitTask;

/// The session of a recorded activity file; none when the file holds no activity.
std::optional<TrainingSession> parseRecorded(const QString &path)
{
    const QByteArray data = tavrolo::testing::readFileBytes(path);
    if (data.isEmpty()) {
        return std::nullopt;
    }
    if (path.endsWith(QStringLiteral(".tcx"))) {
        auto result = tcx::parseTcx(data);
        return result ? *result : std::nullopt;
    }
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data.constData());
    auto result = fit_parser::parseFit(fit::ByteView(bytes, static_cast<std::size_t>(data.size())));
    return result ? *result : std::nullopt;
}

bool succeeded(const common::Result<void, SaveTrainingSessionFailure> &result)
{
    return result.when([] { return true; },
                       [](const SaveTrainingSessionFailure &) { return false; });
}

class SaveRecordedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTrainingSessionMetricSteps(m_registry);
        m_store = std::make_shared<samplestore::DuckDBService>();
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
    }

    void TearDown() override { awaitTask(m_store->close()); }

    std::int64_t sampleRows(const QString &sessionId)
    {
        const std::string sql =
            "SELECT COUNT(*) FROM training_samples t JOIN session_mapping m ON "
            "t.duckdb_session_id = m.duckdb_session_id WHERE m.sqlite_session_id = '"
            + QString(sessionId).replace(u'\'', QStringLiteral("''")).toStdString() + "'";
        return *awaitTask(
            m_store->executeWithConnection([sql](samplestore::Connection &connection) {
                return connection.query(sql.c_str()).firstInt64();
            }));
    }

    std::size_t lapRows(const QString &sessionId)
    {
        return awaitTask(m_database.select(
                             database::TrainingSessionLapsTable{},
                             database::Query{.where = database::equals(
                                                 &database::SessionLap::sessionId, sessionId)}))
            .size();
    }

    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
};

TEST_F(SaveRecordedFilesTest, EveryRecordedActivitySavesAndBothStoresAgree)
{
    TAVROLO_REQUIRE_CORPUS();
    QDirIterator it(tavrolo::testing::fixturePath(QString()),
                    {"*.fit", "*.tcx"},
                    QDir::Files,
                    QDirIterator::Subdirectories);
    int saved = 0;
    SaveTrainingSessionUseCase useCase(m_database, m_registry);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        const auto session = parseRecorded(path);
        if (!session) {
            continue;
        }
        ASSERT_TRUE(succeeded(awaitTask(useCase.call({*session, false, true}))));
        std::size_t laps = 0;
        for (const TrainingSubSession &subSession : session->sessions()) {
            laps += subSession.laps().size();
        }
        const std::int64_t samples = sampleRows(session->id());
        EXPECT_EQ(lapRows(session->id()), laps);
        EXPECT_EQ(samples > 0, hasAnySample(sessionSamplesOf(*session, session->id())));

        // A second save of the same file leaves one set of rows and samples.
        ASSERT_TRUE(succeeded(awaitTask(useCase.call({*session, true, true}))));
        EXPECT_EQ(lapRows(session->id()), laps);
        EXPECT_EQ(sampleRows(session->id()), samples);
        ++saved;
    }
    EXPECT_GT(saved, 30);
}

} // namespace
} // namespace tavrolo::training
