/*
 * Stores secrets through QtKeychain jobs, one per call, and awaits each job's finished signal.
 * When a job's error means there is no keychain, the store switches to its in-memory store and the
 * same call completes there. The switch is one-way: later calls skip the keychain, and the note
 * for the user is derived from that same flag. Errors of other kinds go back to the caller as
 * failures with the job's text.
 */
#include "platform/keychain_secure_store.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace tavrolo::platform {

namespace {
// Without a keychain service (no session bus, headless) QtKeychain reports no backend or an
// unspecified error; both mean secrets can only live in memory.
bool meansNoKeychain(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
}

struct JobDeleter
{
    // The coroutine may resume from inside the job's own finished signal, so the job must outlive
    // that emission; deleteLater leaves its end to the event loop.
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

template<typename Job>
std::unique_ptr<Job, JobDeleter> makeJob(const QString &service, const QString &key)
{
    std::unique_ptr<Job, JobDeleter> job(new Job(service));
    // The unique_ptr owns the job. With auto-delete left on, the job would also delete itself
    // after finishing, while read, write and remove still need its error and text.
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

QCoro::Task<void> run(QKeychain::Job *job)
{
    // A finished signal emitted before the await is set up would be missed, so nothing may suspend
    // between these two steps.
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}
} // namespace

std::optional<QString> secretsEndWithTheApplicationNote()
{
    return secretsEndWithTheApplicationNote(
        runtime::ServiceRegistry::instance().tryFind<SecureStore>().get());
}

std::optional<QString> secretsEndWithTheApplicationNote(const SecureStore *store)
{
    if (!store || !store->keepsSecretsOnlyUntilExit())
        return std::nullopt;
    return QStringLiteral("No keychain service is running on this computer, so this connection "
                          "is kept only until Tavrolo closes.");
}

std::shared_ptr<SecureStore> createSecureStore()
{
    return std::make_shared<KeychainSecureStore>(config::tavroloStorageDirectoryName());
}

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{}

void KeychainSecureStore::switchToMemory(const QString &reason)
{
    // Calls started together (the start-up reads several keys at once) all meet the missing
    // keychain; the first to learn it says so.
    if (m_usingMemory)
        return;
    m_usingMemory = true;
    logging::getLogger().warning(
        QStringLiteral("[SecureStore] No keychain service is available (") + reason
        + QStringLiteral("); secrets are kept in memory only and end with the process"));
}

QCoro::Task<SecureStoreResult<std::optional<QString>>> KeychainSecureStore::read(QString key)
{
    if (!m_usingMemory) {
        auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
        co_await run(job.get());
        switch (job->error()) {
        case QKeychain::NoError:
            co_return common::Success{std::optional<QString>(job->textData())};
        case QKeychain::EntryNotFound:
            co_return common::Success{std::optional<QString>()};
        default:
            // For example, AccessDenied is returned as a failure and leaves the store on the
            // keychain, while NoBackendAvailable moves on to memory.
            if (!meansNoKeychain(job->error()))
                co_return common::Failure{SecureStoreError{job->errorString()}};
            switchToMemory(job->errorString());
            break;
        }
    }
    // Reached by calls made after the switch and by the one that caused it. Memory starts empty,
    // so a first read right after the switch succeeds with no value.
    co_return co_await m_memory.read(std::move(key));
}

QCoro::Task<SecureStoreResult<void>> KeychainSecureStore::write(QString key, QString value)
{
    if (!m_usingMemory) {
        auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
        job->setTextData(value);
        co_await run(job.get());
        if (job->error() == QKeychain::NoError)
            co_return common::noValueSuccess;
        if (!meansNoKeychain(job->error()))
            co_return common::Failure{SecureStoreError{job->errorString()}};
        switchToMemory(job->errorString());
    }
    co_return co_await m_memory.write(std::move(key), std::move(value));
}

QCoro::Task<SecureStoreResult<void>> KeychainSecureStore::remove(QString key)
{
    if (!m_usingMemory) {
        auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
        co_await run(job.get());
        // Removing an entry that is not there counts as done, as it does in the memory store.
        if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
            co_return common::noValueSuccess;
        if (!meansNoKeychain(job->error()))
            co_return common::Failure{SecureStoreError{job->errorString()}};
        switchToMemory(job->errorString());
    }
    co_return co_await m_memory.remove(std::move(key));
}

} // namespace tavrolo::platform
