#include "features/custom_scripting/file_custom_script_repository.h"

#include "common/json_array_of.h"
#include "common/uuid.h"
#include "data/storage/json_file_store.h"
#include "features/custom_metrics/custom_metric.h"
#include "features/custom_metrics/custom_metric_name_utils.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/custom_scripting/custom_script_map.h"
#include "features/custom_scripting/script_name_rule.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QDir>

#include <map>
#include <stdexcept>

namespace tavrolo::custom_scripting {

using custom_metrics::CustomMetric;
using training::CustomTavroloScript;
using Json = nlohmann::ordered_json;
using Scripts = std::vector<CustomTavroloScript>;

struct FileCustomScriptRepository::State
{
    State(std::shared_ptr<runtime::WorkerPool> workerPool,
          std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> metricStore,
          const QString &settingsFolder,
          std::function<void()> onMetricsChanged,
          std::shared_ptr<storage::FileOperations> fileOperations)
        : metrics(std::move(metricStore))
        , afterMetricsChanged(std::move(onMetricsChanged))
        , file(fileOptions(std::move(workerPool), settingsFolder, std::move(fileOperations)))
    {}

    static storage::JsonFileStoreOptions
    fileOptions(std::shared_ptr<runtime::WorkerPool> pool,
                const QString &folder,
                std::shared_ptr<storage::FileOperations> fileOperations)
    {
        storage::JsonFileStoreOptions options;
        options.file = QDir(folder).filePath(QStringLiteral("custom_scripts.json"));
        options.workerPool = std::move(pool);
        options.logName = QStringLiteral("custom_scripts.json");
        options.fileOperations = std::move(fileOperations);
        return options;
    }

    std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> metrics;
    std::function<void()> afterMetricsChanged;
    storage::JsonFileStore file;
    std::map<int, std::function<void(Scripts)>> watchers;
    int nextWatcher = 0;
};

namespace {

using StatePtr = std::shared_ptr<FileCustomScriptRepository::State>;

logging::Logger &log()
{
    return logging::getLogger();
}

// The store writes no version fields and no time limit of its own: the record as the store
// keeps it after a save, a delete or the name repair.
CustomTavroloScript rebuilt(const CustomTavroloScript &script, const QString &name)
{
    return {.id = script.id,
            .name = name,
            .type = script.type,
            .source = script.source,
            .usedMetrics = script.usedMetrics,
            .resultQuerableVariables = script.resultQuerableVariables};
}

Json mapsOf(const Scripts &scripts)
{
    return common::jsonArrayOf<Json>(scripts, customScriptToMap);
}

QCoro::Task<void> writeScripts(StatePtr state, Scripts scripts)
{
    auto task = state->file.writeMaps(mapsOf(scripts));
    const auto written = co_await std::move(task);
    if (!written) {
        throw std::runtime_error(written.error().toString().toStdString());
    }
}

struct Listing
{
    Scripts scripts;
    bool needsRepair = false;
};

Listing readScripts(const Json &maps)
{
    Listing listing;
    for (const Json &map : maps) {
        auto script = customScriptFromMap(map);
        if (!script) {
            log().warning(QStringLiteral("Skipping invalid script entry: ") + script.error());
            continue;
        }
        listing.needsRepair |= !ScriptNameRule::isStorableName(script.value().name);
        listing.scripts.push_back(std::move(script).value());
    }
    return listing;
}

Scripts withRepairedNames(const Scripts &scripts)
{
    Scripts repaired;
    repaired.reserve(scripts.size());
    for (const auto &script : scripts) {
        repaired.push_back(rebuilt(script, ScriptNameRule::repaired(script.name)));
    }
    return repaired;
}

QCoro::Task<void> repairNames(StatePtr state, Scripts scripts)
{
    try {
        Scripts repaired = withRepairedNames(scripts);
        const auto count = repaired.size();
        auto task = writeScripts(state, std::move(repaired));
        co_await std::move(task);
        log().debug(QStringLiteral("Migrated %1 scripts with invalid characters").arg(count));
    } catch (...) {
        log().error(QStringLiteral("Migration failed for custom scripts"), runtime::errorMessage());
    }
}

QCoro::Task<Scripts> listScripts(StatePtr state)
{
    auto read = state->file.readMaps();
    const storage::JsonList maps = co_await std::move(read);
    Listing listing = readScripts(*maps);
    if (listing.needsRepair) {
        auto repair = repairNames(state, listing.scripts);
        co_await std::move(repair);
    }
    co_return std::move(listing.scripts);
}

QCoro::Task<void> announce(StatePtr state)
{
    auto task = listScripts(state);
    Scripts scripts = co_await std::move(task);
    // A copy: a watcher may drop its handle (and so its entry) while it is called.
    const auto watchers = state->watchers;
    for (const auto &[id, watcher] : watchers) {
        if (state->watchers.contains(id)) {
            watcher(scripts);
        }
    }
}

void metricsChanged(const StatePtr &state)
{
    if (state->afterMetricsChanged) {
        state->afterMetricsChanged();
    }
}

QCoro::Task<void> removeMetricsOf(StatePtr state, QString scriptId)
{
    try {
        auto read = state->metrics->getCustomMetrics();
        const std::vector<CustomMetric> all = co_await std::move(read);
        bool removed = false;
        for (const CustomMetric &metric : all) {
            if (metric.type != custom_metrics::CustomMetricType::Script
                || metric.scriptId != scriptId) {
                continue;
            }
            auto remove = state->metrics->deleteCustomMetric(metric);
            co_await std::move(remove);
            removed = true;
        }
        if (removed) {
            metricsChanged(state);
        }
    } catch (...) {
        log().error(QStringLiteral("Error deleting custom metrics for script %1: %2")
                        .arg(scriptId, runtime::errorMessage()),
                    runtime::errorMessage());
    }
}

QCoro::Task<void> createMetricsOf(StatePtr state, CustomTavroloScript script)
{
    bool created = false;
    for (const auto &variable : script.resultQuerableVariables) {
        const QString bare =
            custom_metrics::CustomMetricNameUtils::withoutPrefix(variable.variable);
        const QString name = QStringLiteral("custom.") + bare;
        CustomMetric metric{.id = common::generateUuidV4(),
                            .name = name,
                            .expression = name,
                            .variables = script.usedMetrics,
                            .type = custom_metrics::CustomMetricType::Script,
                            .scriptId = script.id};
        try {
            auto save = state->metrics->saveCustomMetric(std::move(metric));
            co_await std::move(save);
            created = true;
        } catch (...) {
            log().error(QStringLiteral("Error creating custom metric for script result variable "
                                       "%1: %2")
                            .arg(variable.variable, runtime::errorMessage()),
                        runtime::errorMessage());
        }
    }
    if (created) {
        metricsChanged(state);
    }
}

QCoro::Task<void> save(StatePtr state, CustomTavroloScript script)
{
    if (const auto valid = ScriptNameRule::validateNewName(script.name); !valid) {
        throw std::invalid_argument(valid.error().toStdString());
    }
    auto list = listScripts(state);
    Scripts scripts = co_await std::move(list);
    const auto found = std::find_if(scripts.begin(), scripts.end(), [&](const auto &stored) {
        return stored.name == script.name;
    });
    const bool replacing = found != scripts.end();
    if (replacing) {
        script.id = found->id;
        *found = script;
    } else {
        script.id = common::generateUuidV1();
        scripts.push_back(script);
    }
    auto write = writeScripts(state, std::move(scripts));
    co_await std::move(write);
    if (replacing) {
        auto remove = removeMetricsOf(state, script.id);
        co_await std::move(remove);
    }
    auto create = createMetricsOf(state, script);
    co_await std::move(create);
    auto done = announce(state);
    co_await std::move(done);
}

QCoro::Task<void> remove(StatePtr state, QString id)
{
    auto exists = state->file.exists();
    const auto present = co_await std::move(exists);
    if (present && !present.value()) {
        co_return;
    }
    auto list = listScripts(state);
    Scripts scripts = co_await std::move(list);
    std::erase_if(scripts, [&](const auto &script) { return script.id == id; });
    auto write = writeScripts(state, withRepairedNames(scripts));
    co_await std::move(write);
    auto removeMetrics = removeMetricsOf(state, id);
    co_await std::move(removeMetrics);
    auto done = announce(state);
    co_await std::move(done);
}

} // namespace

FileCustomScriptRepository::FileCustomScriptRepository(
    std::shared_ptr<runtime::WorkerPool> workerPool,
    std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> metrics,
    const QString &settingsFolder,
    std::function<void()> afterMetricsChanged,
    std::shared_ptr<storage::FileOperations> fileOperations)
    : m_state(std::make_shared<State>(std::move(workerPool),
                                      std::move(metrics),
                                      settingsFolder,
                                      std::move(afterMetricsChanged),
                                      std::move(fileOperations)))
{}

FileCustomScriptRepository::~FileCustomScriptRepository() = default;

QCoro::Task<Scripts> FileCustomScriptRepository::getScripts()
{
    return listScripts(m_state);
}

std::shared_ptr<void>
FileCustomScriptRepository::watchScripts(std::function<void(Scripts)> onScripts,
                                         std::function<void(QString)> /*onError*/)
{
    const int id = m_state->nextWatcher++;
    m_state->watchers.emplace(id, std::move(onScripts));

    // The watcher ends with the handle, also when the store is gone first.
    struct Subscription
    {
        Subscription(std::weak_ptr<State> of, int watcher)
            : state(std::move(of))
            , id(watcher)
        {}

        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        std::weak_ptr<State> state;
        int id;

        ~Subscription()
        {
            if (const auto alive = state.lock()) {
                alive->watchers.erase(id);
            }
        }
    };

    return std::make_shared<Subscription>(m_state, id);
}

QCoro::Task<void> FileCustomScriptRepository::saveScript(
    QString name,
    QString source,
    training::ScriptType type,
    QStringList usedMetrics,
    std::vector<metric_query::TavroloQuerableMetric> resultQuerableVariables)
{
    return save(m_state,
                CustomTavroloScript{.id = {},
                                    .name = std::move(name),
                                    .type = type,
                                    .source = std::move(source),
                                    .usedMetrics = std::move(usedMetrics),
                                    .resultQuerableVariables = std::move(resultQuerableVariables)});
}

QCoro::Task<void> FileCustomScriptRepository::deleteScript(QString id)
{
    return remove(m_state, std::move(id));
}

} // namespace tavrolo::custom_scripting
