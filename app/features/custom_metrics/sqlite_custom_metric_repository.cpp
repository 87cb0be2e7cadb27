/*
 * Keeps custom metrics in a database table and hands them out as sorted lists, either on request
 * or as a stream that reloads after writes. Each operation first awaits the import of the legacy
 * file, so reads, name checks and deletes see the imported rows too. Writes then assign a missing
 * id, validate the name and run their check and change inside one transaction. Names are stored
 * bare and get their prefix back on reading. The shared state is held by the running tasks and
 * streams themselves, so they do not depend on the repository object staying alive.
 */
#include "features/custom_metrics/sqlite_custom_metric_repository.h"

#include "common/capped_json_parse.h"
#include "common/json_array_of.h"
#include "common/name_validation.h"
#include "common/uuid.h"
#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/file_operations.h"
#include "data/storage/legacy_file.h"
#include "data/storage/legacy_importing_store.h"
#include "features/custom_metrics/custom_metric_name_utils.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace tavrolo::custom_metrics {

using database::CustomMetricEntities;
using database::CustomMetricEntitiesCompanion;
using database::CustomMetricEntity;
using Json = nlohmann::ordered_json;

// Adds nothing to its base; it exists so that the type declared in the header is complete here.
// The base supplies the importer, the database handle and the import count used below.
struct SqliteCustomMetricRepository::State : storage::LegacyImportingStore<CustomMetric>
{};

using Importer = SqliteCustomMetricRepository::State::Importer;

namespace {

using SqliteStatePtr = std::shared_ptr<SqliteCustomMetricRepository::State>;

const QString tableName = QString::fromLatin1(CustomMetricEntities::tableName);

/// The legacy file cannot be imported as it is.
class LegacyCustomMetricsError final : public std::runtime_error
{
public:
    explicit LegacyCustomMetricsError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// All or nothing: a single bad element throws and refuses the whole file, so a damaged file is not
// imported in part. The index in the message counts from 0.
std::vector<CustomMetric> parseLegacyFile(const QByteArray &bytes)
{
    // The view points into `bytes` without copying, so the array has to outlive the parse.
    auto parsed = common::parseCappedJson(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        {.maxBytes = static_cast<std::size_t>(SqliteCustomMetricRepository::maxLegacyFileBytes)});
    if (!parsed)
        throw LegacyCustomMetricsError(QStringLiteral("Custom metrics JSON could not be read: ")
                                       + QString::fromStdString(parsed.error()));
    if (!parsed->is_array())
        throw LegacyCustomMetricsError(QStringLiteral("Custom metrics JSON must be an array"));
    std::vector<CustomMetric> metrics;
    metrics.reserve(parsed->size());
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const Json &element = (*parsed)[i];
        if (!element.is_object())
            throw LegacyCustomMetricsError(
                QStringLiteral("Custom metrics JSON element %1 must be a map").arg(i));
        auto metric = CustomMetric::fromMap(element);
        if (!metric)
            throw LegacyCustomMetricsError(
                QStringLiteral("Custom metrics JSON element %1: %2").arg(i).arg(metric.error()));
        // Rows are written by id, so two legacy metrics that both kept an empty id would overwrite
        // each other.
        if (metric->id.isEmpty())
            metric->id = common::generateUuidV4();
        metrics.push_back(std::move(*metric));
    }
    return metrics;
}

/// The metrics of the legacy file; none when it is missing or blank.
QCoro::Task<std::vector<CustomMetric>> readLegacyFile(QString path)
{
    // An empty path counts as no file and gives an empty import, not an error.
    if (path.isEmpty())
        co_return std::vector<CustomMetric>();
    const auto files = storage::LocalFileOperations::shared();
    const auto exists = co_await files->exists(path);
    // A failed check is not the same as a missing file. Treating it as missing would let the empty
    // import be marked as done, and the metrics in the file would not be picked up later.
    if (!exists)
        throw LegacyCustomMetricsError(exists.error().toString());
    if (!*exists)
        co_return std::vector<CustomMetric>();
    const auto status = co_await files->stat(path);
    if (!status)
        throw LegacyCustomMetricsError(status.error().toString());
    // Checked before reading: the file may be anything a user put there.
    if (status->size > SqliteCustomMetricRepository::maxLegacyFileBytes)
        throw LegacyCustomMetricsError(
            QStringLiteral("Custom metrics JSON is larger than %1 MB")
                .arg(SqliteCustomMetricRepository::maxLegacyFileBytes / (1024 * 1024)));
    const auto bytes = co_await files->readAll(path);
    if (!bytes)
        throw LegacyCustomMetricsError(bytes.error().toString());
    // Blank text is not valid JSON and would fail the import, and with it every operation, so it
    // is answered here as an empty list.
    if (bytes->trimmed().isEmpty())
        co_return std::vector<CustomMetric>();
    co_return parseLegacyFile(*bytes);
}

QCoro::Task<bool> alwaysImport()
{
    // The marker is written also without a file, so the import runs once per database.
    co_return true;
}

void importMetric(database::Session &session, const CustomMetric &metric)
{
    // Legacy metrics skip the name check: they are kept as the older version wrote them.
    session.upsert(SqliteCustomMetricRepository::toCompanion(metric));
}

// Puts together the importer's three steps: whether to import, how to read the file and how to
// write one metric. The lambda passes its path by value into the coroutine, which therefore does
// not depend on the lambda while it is suspended.
std::unique_ptr<Importer> makeImporter(std::shared_ptr<database::TavroloDatabase> database,
                                       const QString &settingsDirectory,
                                       std::shared_ptr<std::atomic<qsizetype>> importedCount)
{
    const QString path =
        storage::legacyPathIn(settingsDirectory, QStringLiteral("custom_metrics.json"));
    return Importer::markedInDatabase(
        std::move(database),
        database::import_keys::customMetrics,
        {&alwaysImport,
         [path] { return readLegacyFile(path); },
         storage::CountedImport<CustomMetric>{&importMetric, std::move(importedCount)}});
}

/// Awaited by every operation; a failed import fails the operation with its reason.
QCoro::Task<void> ensureImported(SqliteStatePtr state)
{
    // A failure is rethrown by the await and leaves through the calling operation, which thus
    // stops before it touches the table.
    auto task = state->importer->ensureImported();
    co_await std::move(task);
    state->logImported(QStringLiteral("custom metrics"));
}

// Names alone do not settle the order, since imported metrics skip the name check and may share
// one; the id breaks the tie, so repeated loads give the same order. The comparison goes by
// character code: "Zeta" comes before "alpha".
void sortMetrics(std::vector<CustomMetric> &metrics)
{
    std::sort(metrics.begin(), metrics.end(), [](const CustomMetric &a, const CustomMetric &b) {
        if (a.name != b.name)
            return a.name < b.name;
        return a.id < b.id;
    });
}

std::vector<CustomMetric> metricsOfRows(const std::vector<CustomMetricEntity> &rows)
{
    std::vector<CustomMetric> metrics;
    metrics.reserve(rows.size());
    for (const auto &row : rows) {
        if (auto metric = SqliteCustomMetricRepository::fromRow(row)) {
            metrics.push_back(std::move(*metric));
            continue;
        }
        // The row stays stored; the other metrics remain usable.
        logging::getLogger().error(
            QStringLiteral("Stored custom metric %1 (%2) is unreadable and is left out")
                .arg(row.id, row.name));
    }
    sortMetrics(metrics);
    return metrics;
}

// The common path of the one-time read and the stream. The state is taken by value so that the
// coroutine keeps the database alive across its suspensions.
QCoro::Task<std::vector<CustomMetric>> loadMetrics(SqliteStatePtr state)
{
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    auto selectTask = state->database->select(database::CustomMetricEntitiesTable{});
    const std::vector<CustomMetricEntity> rows = co_await std::move(selectTask);
    co_return metricsOfRows(rows);
}

// Checks the bare name, the form that is stored; a prefixed name is thus judged without its
// prefix. It needs no database, so it runs before the transaction is opened.
void validateName(const CustomMetric &metric)
{
    const auto valid = common::NameValidation::validateUrlSafeName(
        CustomMetricNameUtils::withoutPrefix(metric.name), u"Metric name");
    if (!valid)
        throw InvalidCustomMetricArgument(valid.error().toStdString());
}

CustomMetric withId(CustomMetric metric)
{
    if (metric.id.isEmpty())
        metric.id = common::generateUuidV4();
    return metric;
}

/// Metrics are looked up by name (variable strings name them, the evaluators take the first
/// of a name), so a second metric of a name would shadow the first.
void refuseNameOfOtherMetric(database::Session &session,
                             const CustomMetric &metric,
                             const std::optional<QString> &replacedId)
{
    // Has to run in the same transaction as the write that follows, or another write could take
    // the name in between. The metric's own row does not count: with a row of id a named "load",
    // saving a as "load" passes, while saving b as "load" throws.
    const QString bareName = CustomMetricNameUtils::withoutPrefix(metric.name);
    database::Query query{
        .where = database::allOf({database::equals(&CustomMetricEntity::name, bareName),
                                  database::notEquals(&CustomMetricEntity::id, metric.id)})};
    for (const auto &row : session.selectRows<CustomMetricEntities>(query)) {
        if (replacedId && row.id == *replacedId)
            continue;
        const QString message = QStringLiteral("Metric name \"") + bareName
                                + QStringLiteral("\" is already used by another metric");
        throw InvalidCustomMetricArgument(message.toStdString());
    }
}

// One save as a unit of work for the transaction. It owns its metric because it runs after the
// call that built it has moved on. The name check comes first, so a refused metric leaves the
// table untouched.
struct SaveOne
{
    CustomMetric metric;

    void operator()(database::Session &session) const
    {
        refuseNameOfOtherMetric(session, metric, std::nullopt);
        session.upsert(SqliteCustomMetricRepository::toCompanion(metric));
    }
};

// Removes the old row before the name check, so that a metric which gets a new id may keep its
// name. With old id a and new id b, row a is deleted and b is written; with the same id on both
// sides nothing is deleted and the upsert overwrites the row. A refused name throws after the
// delete, so keeping the old row depends on the whole running as one transaction.
struct ReplaceOne
{
    CustomMetric oldMetric;
    CustomMetric newMetric;

    void operator()(database::Session &session) const
    {
        // An old metric without an id stands for every row of its name.
        if (oldMetric.id.isEmpty())
            session.deleteWhere<CustomMetricEntities>(database::equals(
                &CustomMetricEntity::name, CustomMetricNameUtils::withoutPrefix(oldMetric.name)));
        else if (oldMetric.id != newMetric.id)
            session.deleteWhere<CustomMetricEntities>(
                database::equals(&CustomMetricEntity::id, oldMetric.id));
        refuseNameOfOtherMetric(session, newMetric, oldMetric.id);
        session.upsert(SqliteCustomMetricRepository::toCompanion(newMetric));
    }
};

/// Reloads on every committed write to the table while the handle lives; only the newest load
/// publishes.
class MetricsStream final : public QObject
{
public:
    MetricsStream(SqliteStatePtr state,
                  AbstractCustomMetricRepository::MetricsListener onMetrics,
                  AbstractCustomMetricRepository::ErrorListener onError)
        : m_state(std::move(state))
        , m_onMetrics(std::move(onMetrics))
        , m_onError(std::move(onError))
    {}

    // Connects before the first load, so a write that commits while this load is running still
    // triggers another one. Passing `this` as context ends the connection when the stream is
    // destroyed.
    void start()
    {
        connect(m_state->database.get(),
                &database::TavroloDatabase::tablesUpdated,
                this,
                [this](const database::TableUpdates &updates) {
                    if (!m_ended && database::touchesTable(updates, tableName))
                        reload();
                });
        reload();
    }

private:
    void reload()
    {
        // The number is raised before the load starts, which makes all earlier loads stale. If a
        // write arrives while load 1 is waiting, load 2 starts, and load 1 finds 1 != 2 when it
        // finishes and publishes nothing.
        runtime::fireAndForget(load(this, m_state, ++m_generation),
                               QStringLiteral("custom metrics stream"));
    }

    // Static, with the state passed in, because the handle may be released while the load is
    // suspended. After the await the stream may be reached only through the guarded pointer, which
    // turns null when the stream is destroyed; the raw pointer may dangle by then.
    static QCoro::Task<void> load(MetricsStream *stream, SqliteStatePtr state, quint64 generation)
    {
        const QPointer<MetricsStream> self(stream);
        std::vector<CustomMetric> metrics;
        try {
            auto task = loadMetrics(state);
            metrics = co_await std::move(task);
        } catch (...) {
            const QString message = runtime::errorMessage();
            // A failure of an outdated load is dropped, since the newer load decides what the
            // listener hears.
            if (self && generation == self->m_generation && !self->m_ended) {
                // An error is final: no later write starts a reload and no list follows. The flag
                // is set before the listener runs, so a write made from inside the listener no
                // longer causes a reload either.
                self->m_ended = true;
                if (self->m_onError)
                    self->m_onError(message);
            }
            co_return;
        }
        // The null test must come first, as the other two read members of the stream.
        if (!self || generation != self->m_generation || self->m_ended)
            co_return;
        if (self->m_onMetrics)
            self->m_onMetrics(std::move(metrics));
    }

    SqliteStatePtr m_state;
    AbstractCustomMetricRepository::MetricsListener m_onMetrics;
    AbstractCustomMetricRepository::ErrorListener m_onError;
    // Number of the newest load; the first one gets 1.
    quint64 m_generation = 0;
    bool m_ended = false;
};

} // namespace

SqliteCustomMetricRepository::SqliteCustomMetricRepository(
    std::shared_ptr<database::TavroloDatabase> database, QString settingsDirectory)
    : m_state(std::make_shared<State>())
{
    // The importer takes a copy of the database pointer, so this line has to stay ahead of the
    // move below, which empties the parameter.
    m_state->importer = makeImporter(database, settingsDirectory, m_state->importedCount);
    m_state->database = std::move(database);
}

SqliteCustomMetricRepository::~SqliteCustomMetricRepository() = default;

QCoro::Task<std::vector<CustomMetric>> SqliteCustomMetricRepository::getCustomMetrics()
{
    return loadMetrics(m_state);
}

std::shared_ptr<void> SqliteCustomMetricRepository::customMetricsStream(MetricsListener onMetrics,
                                                                        ErrorListener onError)
{
    // The returned handle is the sole owner of the stream: releasing it ends the notifications.
    // The stream holds the state, not the repository.
    auto stream =
        std::make_shared<MetricsStream>(m_state, std::move(onMetrics), std::move(onError));
    stream->start();
    return stream;
}

QCoro::Task<void> SqliteCustomMetricRepository::saveCustomMetric(CustomMetric metric)
{
    // A local copy, because the repository may be destroyed while the coroutine is suspended;
    // after the first await the members must not be used.
    const SqliteStatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    // The id is set before the transaction because both the name check and the upsert go by it.
    metric = withId(std::move(metric));
    validateName(metric);
    auto task = state->database->transaction(SaveOne{std::move(metric)});
    co_await std::move(task);
}

QCoro::Task<void> SqliteCustomMetricRepository::updateCustomMetric(CustomMetric oldMetric,
                                                                   CustomMetric newMetric)
{
    const SqliteStatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    // A new metric without an id does not inherit the old one's. If the old id is a and the new
    // one empty, a fresh id is generated, row a is removed and the metric continues under the
    // fresh id.
    newMetric = withId(std::move(newMetric));
    validateName(newMetric);
    auto task =
        state->database->transaction(ReplaceOne{std::move(oldMetric), std::move(newMetric)});
    co_await std::move(task);
}

QCoro::Task<void> SqliteCustomMetricRepository::deleteCustomMetric(CustomMetric metric)
{
    const SqliteStatePtr state = m_state;
    // Waiting for the import matters here as well: a metric deleted earlier would not be found yet
    // and would then appear through the import.
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    // The column holds bare names, so a prefixed name has to be stripped to match. No matching row
    // is not reported as an error.
    database::Where where =
        metric.id.isEmpty() ? database::equals(&CustomMetricEntity::name,
                                               CustomMetricNameUtils::withoutPrefix(metric.name))
                            : database::equals(&CustomMetricEntity::id, metric.id);
    auto task =
        state->database->deleteWhere(database::CustomMetricEntitiesTable{}, std::move(where));
    co_await std::move(task);
}

CustomMetricEntitiesCompanion SqliteCustomMetricRepository::toCompanion(const CustomMetric &metric)
{
    CustomMetricEntity row;
    row.id = metric.id;
    row.name = CustomMetricNameUtils::withoutPrefix(metric.name);
    row.expression = metric.expression;
    // No filters are stored as "[]", not as NULL; fromRow relies on an array being there.
    const Json filters =
        common::jsonArrayOf<Json>(metric.filters, &widget_spec::TavroloFilter::toMap);
    row.filtersJson = QString::fromStdString(filters.dump());
    // Keeps two cases apart: no variable list leaves the column NULL, while an empty list is
    // written as "[]". fromRow restores the same difference.
    if (metric.variables) {
        const Json variables = common::jsonArrayOf<Json>(*metric.variables, &QString::toStdString);
        row.variablesJson = QString::fromStdString(variables.dump());
    }
    row.type = customMetricTypeCaseName(metric.type);
    row.valueType = metric.valueType;
    row.scriptId = metric.scriptId;
    row.fileVersion = metric.fileVersion;
    row.updatedAt = metric.updatedAt;
    row.createdAt = metric.createdAt;
    return CustomMetricEntitiesCompanion::wholeRow(row);
}

// The reverse of toCompanion. It reports bad JSON by returning nothing instead of throwing, so
// that metricsOfRows can leave out one row and still deliver the others.
std::optional<CustomMetric> SqliteCustomMetricRepository::fromRow(const CustomMetricEntity &row)
{
    CustomMetric metric;
    metric.id = row.id;
    metric.name = CustomMetricNameUtils::withPrefix(row.name);
    metric.expression = row.expression;
    // With exceptions switched off, unreadable text gives a discarded value, which is not an
    // array. Broken JSON and JSON of the wrong kind therefore leave by the same test.
    const Json filters = Json::parse(row.filtersJson.toStdString(), nullptr, false);
    if (!filters.is_array())
        return std::nullopt;
    for (const Json &element : filters) {
        if (!element.is_object())
            return std::nullopt;
        auto filter = widget_spec::TavroloFilter::fromMap(element);
        // One unreadable filter rejects the whole metric. Skipping just that filter would hand out
        // a metric that differs from the stored one, and saving it again would lose the filter for
        // good.
        if (!filter)
            return std::nullopt;
        metric.filters.push_back(std::move(*filter));
    }
    if (row.variablesJson) {
        const Json variables = Json::parse(row.variablesJson->toStdString(), nullptr, false);
        if (!variables.is_array())
            return std::nullopt;
        QStringList names;
        for (const Json &element : variables) {
            if (!element.is_string())
                return std::nullopt;
            names << QString::fromStdString(element.get<std::string>());
        }
        metric.variables = std::move(names);
    }
    metric.type = customMetricTypeFrom(row.type, true);
    metric.valueType = row.valueType;
    metric.scriptId = row.scriptId;
    metric.fileVersion = row.fileVersion;
    // Times are handed out in UTC whatever time zone the row's value carries; a NULL column leaves
    // the metric's field at its default.
    if (row.updatedAt)
        metric.updatedAt = row.updatedAt->toUtc();
    if (row.createdAt)
        metric.createdAt = row.createdAt->toUtc();
    return metric;
}

} // namespace tavrolo::custom_metrics
