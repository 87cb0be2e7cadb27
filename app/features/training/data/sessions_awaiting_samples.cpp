#include "features/training/data/sessions_awaiting_samples.h"

#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/training/session_sample_presence.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace tavrolo::training {

namespace {

/// The stored sessions among `ids`.
QCoro::Task<QSet<QString>> storedSessions(database::TavroloDatabase &database,
                                          std::vector<QString> ids)
{
    QJsonArray array;
    for (const QString &id : ids) {
        array.append(id);
    }
    std::vector<database::SqlValue> args;
    args.emplace_back(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    QString sql = QStringLiteral(
        "SELECT id FROM training_sessions WHERE id IN (SELECT value FROM json_each(?))");
    const database::ResultRows rows = co_await database.customSelect(std::move(sql), args);
    QSet<QString> stored;
    const QString column = QStringLiteral("id");
    for (const database::ResultRow &row : rows) {
        if (const auto *id = std::get_if<QString>(&row.value(column))) {
            stored.insert(*id);
        }
    }
    co_return stored;
}

// The job's body is a named local: g++ 12 destroys a temporary made inside a co_await
// expression twice.
struct MergeStagedRows
{
    void operator()(samplestore::Connection & /*connection*/) const {}
};

} // namespace

QString SessionsAwaitingSamples::path()
{
    const QFileInfo store(config::sampleStoreFilePath());
    return store.absolutePath() + QLatin1Char('/') + store.completeBaseName()
           + QStringLiteral(".awaiting-samples");
}

void SessionsAwaitingSamples::note(std::span<const QString> sessionIds)
{
    QByteArray lines;
    for (const QString &id : sessionIds) {
        // Percent-encoded: an id holds no line break then.
        lines += QUrl::toPercentEncoding(id) + '\n';
    }
    QFile file(path());
    // Written through before the rows commit: a killed process leaves the lines to the system.
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered)
        || file.write(lines) != lines.size()) {
        logging::getLogger().warning(
            QStringLiteral("Cannot note the sessions whose samples are being saved"),
            file.errorString());
    }
}

std::vector<QString> SessionsAwaitingSamples::read()
{
    QFile file(path());
    std::vector<QString> ids;
    if (!file.open(QIODevice::ReadOnly)) {
        return ids;
    }
    QSet<QString> seen;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A line cut short by a kill has no line break; its session's rows never committed.
        if (line.isEmpty()) {
            continue;
        }
        const QString id = QUrl::fromPercentEncoding(line);
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.push_back(id);
        }
    }
    return ids;
}

void SessionsAwaitingSamples::keepOnly(std::span<const QString> sessionIds)
{
    if (sessionIds.empty()) {
        QFile::remove(path());
        return;
    }
    QByteArray lines;
    for (const QString &id : sessionIds) {
        lines += QUrl::toPercentEncoding(id) + '\n';
    }
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size() || !file.commit()) {
        logging::getLogger().warning(
            QStringLiteral("Cannot note the sessions whose samples are missing"),
            file.errorString());
    }
}

void SessionsAwaitingSamples::drop(std::span<const QString> sessionIds)
{
    if (sessionIds.empty()) {
        return;
    }
    // Read and written in one go on the GUI thread, where saves note: no note slips in between.
    const QSet<QString> dropped(sessionIds.begin(), sessionIds.end());
    std::vector<QString> kept = read();
    std::erase_if(kept, [&](const QString &id) { return dropped.contains(id); });
    keepOnly(kept);
}

SessionsMissingSamples::SessionsMissingSamples(std::vector<QString> sessionIds)
    : m_ids(std::move(sessionIds))
{}

bool SessionsMissingSamples::contains(const QString &sessionId) const
{
    return std::find(m_ids.begin(), m_ids.end(), sessionId) != m_ids.end();
}

void SessionsMissingSamples::add(const QString &sessionId)
{
    if (!contains(sessionId)) {
        m_ids.push_back(sessionId);
    }
}

void SessionsMissingSamples::forget(const QString &sessionId)
{
    std::erase(m_ids, sessionId);
}

bool sessionSamplesMissing(runtime::ServiceRegistry &registry, const QString &sessionId)
{
    const auto missing = registry.tryFind<SessionsMissingSamples>();
    return missing && missing->contains(sessionId);
}

QCoro::Task<void>
markSessionsThatLostTheirSamples(database::TavroloDatabase &database,
                                 std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                 runtime::ServiceRegistry &registry)
{
    std::vector<QString> noted = SessionsAwaitingSamples::read();
    if (noted.empty() || !store || !store->isInitialized()) {
        co_return;
    }
    try {
        const QSet<QString> stored = co_await storedSessions(database, noted);
        std::vector<QString> candidates;
        for (const QString &id : noted) {
            if (stored.contains(id)) {
                candidates.push_back(id);
            }
        }
        samplestore::SamplePresence presence =
            co_await samplestore::storedSamplePresence(store, std::move(candidates));
        std::vector<QString> lost = std::move(presence.without);
        if (!lost.empty()) {
            logging::getLogger().warning(
                QStringLiteral("%1 sessions saved before the application stopped have no samples; "
                               "importing their files again stores them")
                    .arg(lost.size()));
        }
        // Rows that are only staged live in the side file until a merge: their sessions stay
        // noted, so that a side file found damaged later still tells which sessions it cost.
        std::vector<QString> kept = lost;
        kept.insert(kept.end(), presence.onlyStaged.begin(), presence.onlyStaged.end());
        SessionsAwaitingSamples::keepOnly(kept);
        registry.put<SessionsMissingSamples>(
            std::make_shared<SessionsMissingSamples>(std::move(lost)));
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to check the samples of the sessions saved last"),
            runtime::describeError(std::current_exception()).message);
    }
}

QCoro::Task<void>
dropNotesOfStoredSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store)
{
    std::vector<QString> noted = SessionsAwaitingSamples::read();
    if (noted.empty() || !store || !store->isInitialized()) {
        co_return;
    }
    try {
        // A job on any table has the staged rows merged first; what the check then finds merged
        // is in the store's file once the store closes. A failed merge fails the job: the
        // notes stay.
        MergeStagedRows merge;
        co_await store->executeWithConnection(merge);
        const samplestore::SamplePresence presence =
            co_await samplestore::storedSamplePresence(store, noted);
        QSet<QString> notStored(presence.without.begin(), presence.without.end());
        notStored.unite(QSet<QString>(presence.onlyStaged.begin(), presence.onlyStaged.end()));
        std::erase_if(noted, [&](const QString &id) { return notStored.contains(id); });
        SessionsAwaitingSamples::drop(noted);
    } catch (...) {
        logging::getLogger().error(
            QStringLiteral("Failed to check the samples of the sessions saved last"),
            runtime::describeError(std::current_exception()).message);
    }
}

} // namespace tavrolo::training
