// What the assistant's data tools cost: a 10,000-row, 10-column SQL answer read and written as
// JSON (target: 80 ms), the statement guard and column check (target: 1 ms) and a tag put on a
// year of dates in one call (target: 2 s).
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/read_only_query.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/tools/sql_column_check.h"
#include "features/agent/tools/sqlite_query_tool.h"
#include "features/agent/tools/tag_tools.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/tag_services.h"
#include "runtime/service_registry.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using agent_tools::ToolMap;
using tavrolo::bench::blockingWait;

/// A database in a folder of its own with the tag services, the query handle and one tag.
struct DataToolsHome
{
    // The folder override comes first, so that the services registered and the tag inserted after
    // it find the app directory in the temporary folder. The tag services must be registered
    // before the repository can be looked up for the insert.
    DataToolsHome()
    {
        config::setTavroloAppDirectoryOverride(folder.path());
        registry.put<database::TavroloDatabase>(database);
        registry.put<database::ReadOnlyQueryConnection>(
            std::make_shared<database::ReadOnlyQueryConnection>());
        tags::registerTagServices(registry, database);
        // Waits for the insert to finish, since the tagging benchmark refers to this tag by its
        // id.
        blockingWait(registry.find<tags::AbstractTagRepository>()->insertAbstractTag(
            {.id = QStringLiteral("bench-tag"),
             .tagTypeCode = QStringLiteral("bench"),
             .customName = std::nullopt,
             .integration = QStringLiteral("manual"),
             .color = QStringLiteral("#808080")}));
    }

    // Members are destroyed in reverse order, so being first keeps the folder until the registry
    // and the database member are gone.
    QTemporaryDir folder;
    runtime::ServiceRegistry registry;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
};

// Empty until the run is set up through main; the benchmarks dereference it without a check.
std::unique_ptr<DataToolsHome> home;

// The recursion stops after 10000, as only rows below that add a successor. For i = 3 a row reads
// 3, 6, 1.5, "text 3", NULL, 3, "garmin", 4, 1.0, "x", so integers, fractions, texts and nulls are
// all converted.
const char *tenThousandRowsOfTenColumns =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "SELECT i AS a, i * 2 AS b, i * 0.5 AS c, 'text ' || i AS d, NULL AS e, i % 7 AS f, "
    "'garmin' AS g, i + 1 AS h, i / 3.0 AS j, 'x' AS k FROM n";

void sqlQueryOf10kRowsOf10Columns(benchmark::State &state)
{
    const ToolMap arguments{{"sql", tenThousandRowsOfTenColumns}, {"skipValidation", true}};
    for (auto _ : state) {
        const ToolMap answer =
            blockingWait(agent_tools::sqliteQueryTool(home->registry, arguments));
        // Writing the JSON text is part of the measured cost.
        benchmark::DoNotOptimize(answer.dump());
    }
}

void guardRefusesAWrite(benchmark::State &state)
{
    const ToolMap arguments{{"sql", "DELETE FROM abstract_tags"}};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            blockingWait(agent_tools::sqliteQueryTool(home->registry, arguments)));
}

void guardRefusesASecondStatement(benchmark::State &state)
{
    // The text starts with a plain SELECT, so looking at the first keyword alone would not find
    // the write behind the semicolon.
    const ToolMap arguments{{"sql", "SELECT 1; DELETE FROM abstract_tags"}};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            blockingWait(agent_tools::sqliteQueryTool(home->registry, arguments)));
}

void columnCheckOfAJoin(benchmark::State &state)
{
    // Columns are named through the aliases t and a, so the check has to map them to their tables
    // first. The statement is only examined here, so the placeholder needs no value.
    const QString sql = QStringLiteral(
        "SELECT t.id, t.start_day, a.custom_name, COUNT(*) FROM tags t JOIN abstract_tags a ON "
        "a.id = t.abstract_tag_id WHERE a.color = ? AND t.session_id IS NOT NULL GROUP BY t.id "
        "ORDER BY t.start_day DESC LIMIT 20");
    // Fetched before the loop, so any cost of first use stays untimed.
    const auto &schema = agent_tools::DatabaseSchema::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(schema.validateColumnReferences(sql));
}

void assignATagTo365Dates(benchmark::State &state)
{
    ToolMap dates = ToolMap::array();
    // Day 0 is 2023-01-01 and day 364 is 2023-12-31, each written as ISO text.
    for (int day = 0; day < 365; ++day)
        dates.push_back(QDate(2023, 1, 1).addDays(day).toString(Qt::ISODate).toStdString());
    const ToolMap arguments{{"tagId", "bench-tag"}, {"dates", dates}};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            blockingWait(agent_tools::assignTagTool(home->registry, arguments)));
}

} // namespace

BENCHMARK(sqlQueryOf10kRowsOf10Columns)->Unit(benchmark::kMillisecond);
BENCHMARK(guardRefusesAWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(guardRefusesASecondStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(columnCheckOfAJoin)->Unit(benchmark::kMicrosecond);
// The database is kept between iterations, so the second and third assign the tag to dates that
// the first has already covered.
BENCHMARK(assignATagTo365Dates)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksOver(argc, argv, home);
}
