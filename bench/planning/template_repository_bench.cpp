// Listing the template library: 500 templates of 30 steps each, every one with three tags,
// read with one grouped query for the tags and decoded in slices on the worker pool. A repeated
// listing (each reload of the watched list) reuses the step trees of unchanged columns; the
// first listing parses them all.
#include "bench/planning/track_sets.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "runtime/worker_pool.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace tavrolo::planning {
namespace {

constexpr int templateCount = 500;
constexpr int stepsPerTemplate = 30;
constexpr int tagCount = 12;

/// Ten repetitions of a work and a rest step: 30 steps in all, each set's count kept as its
/// length too.
std::vector<WorkoutStepPtr> thirtySteps()
{
    return trackSets(stepsPerTemplate / 3, {LengthUnit::repetition, 2});
}

class TemplateLibrary
{
public:
    TemplateLibrary()
    {
        config::setTavroloAppDirectoryOverride(m_folder.path());
        for (int i = 0; i < tagCount; ++i) {
            const QString id = QStringLiteral("tag-%1").arg(i);
            (void)bench::blockingWait(m_database->insert(database::AbstractTag{
                id, id, std::nullopt, QStringLiteral("tavrolo"), QStringLiteral("0xFF3B82F6")}));
        }
        const auto steps = thirtySteps();
        for (int i = 0; i < templateCount; ++i) {
            TrainingSessionTemplate stored{
                .id = QStringLiteral("template-%1").arg(i, 4, 10, QLatin1Char('0')),
                .title = QStringLiteral("Track session %1").arg(i),
                .workoutType = WorkoutType::run,
                .tssPlanned = 80,
                .structure = steps,
                .createdDate = common::DateTime::local(2025, 1, 1)};
            for (int t = 0; t < 3; ++t)
                stored.tagIds.push_back(QStringLiteral("tag-%1").arg((i + t) % tagCount));
            bench::blockingWait(m_repository.saveTemplate(stored));
        }
    }

    ~TemplateLibrary()
    {
        m_database->close();
        config::setTavroloAppDirectoryOverride({});
    }

    SqliteTrainingSessionTemplateRepository &repository() { return m_repository; }

    /// Another repository over the same database and folder: nothing of it is warm.
    [[nodiscard]] std::unique_ptr<SqliteTrainingSessionTemplateRepository> freshRepository() const
    {
        return std::make_unique<SqliteTrainingSessionTemplateRepository>(
            m_database, m_folder.path(), m_pool);
    }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<runtime::WorkerPool> m_pool = std::make_shared<runtime::WorkerPool>();
    SqliteTrainingSessionTemplateRepository m_repository{m_database, m_folder.path(), m_pool};
};

void BM_ListFiveHundredTemplatesOfThirtyStepsWithTags(benchmark::State &state)
{
    TemplateLibrary library;
    for (auto _ : state) {
        auto templates = bench::blockingWait(library.repository().getTemplates());
        if (templates.size() != templateCount || templates.back().tagIds.size() != 3)
            state.SkipWithError("the library did not list back whole");
        benchmark::DoNotOptimize(templates);
    }
    state.SetItemsProcessed(state.iterations() * templateCount);
}

BENCHMARK(BM_ListFiveHundredTemplatesOfThirtyStepsWithTags)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first listing of a run: the marker lookup and every step column parsed.
void BM_FirstListingOfFiveHundredTemplates(benchmark::State &state)
{
    TemplateLibrary library;
    for (auto _ : state) {
        state.PauseTiming();
        auto repository = library.freshRepository();
        state.ResumeTiming();
        auto templates = bench::blockingWait(repository->getTemplates());
        if (templates.size() != templateCount)
            state.SkipWithError("the library did not list back whole");
        benchmark::DoNotOptimize(templates);
    }
}

BENCHMARK(BM_FirstListingOfFiveHundredTemplates)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tavrolo::planning

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
