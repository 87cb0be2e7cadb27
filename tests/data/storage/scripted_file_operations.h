#pragma once

#include "common/result.h"
#include "data/storage/file_operations.h"
#include "runtime/clock.h"

#include <QPromise>
#include <QTimer>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace tavrolo::storage::testing {

/// The real local calls, with failures and hangs put in front of chosen ones and a count of
/// every call. Runs on the calling thread and hands out ready futures.
class ScriptedFileOperations final : public FileOperations
{
public:
    enum class Call { Exists, Stat, ReadAll, Write, Copy };

    /// The next calls of that kind fail with these errors, one per call.
    void failNext(Call call, std::vector<FileSystemError> errors)
    {
        for (auto &error : errors) {
            m_failures[call].push_back(std::move(error));
        }
    }

    /// The next call of that kind never completes.
    void hangNext(Call call) { m_hangs[call] += 1; }

    /// Completes every call from the event loop instead of at once, so callers really wait.
    void setDeferred(bool deferred) { m_deferred = deferred; }

    /// Every read moves the clock forward by this much, as a slow disk would.
    void setReadDuration(runtime::ManualClock *clock, runtime::Milliseconds duration)
    {
        m_clock = clock;
        m_readDuration = duration;
    }

    [[nodiscard]] int count(Call call) const
    {
        const auto it = m_counts.find(call);
        return it == m_counts.end() ? 0 : it->second;
    }

    QFuture<FileResult<bool>> exists(const QString &path) override
    {
        return answer<bool>(Call::Exists, [&] { return local_files::exists(path); });
    }

    QFuture<FileResult<FileFingerprint>> stat(const QString &path) override
    {
        return answer<FileFingerprint>(Call::Stat, [&] { return local_files::stat(path); });
    }

    QFuture<FileResult<QByteArray>> readAll(const QString &path) override
    {
        return answer<QByteArray>(Call::ReadAll, [&] { return local_files::readAll(path); });
    }

    QFuture<FileResult<FileFingerprint>> writeAtomically(const QString &path,
                                                         const QByteArray &bytes) override
    {
        return answer<FileFingerprint>(Call::Write,
                                       [&] { return local_files::writeAtomically(path, bytes); });
    }

    QFuture<FileResult<void>> copyNew(const QString &from, const QString &to) override
    {
        return answer<void>(Call::Copy, [&] { return local_files::copyNew(from, to); });
    }

private:
    template<typename T, typename Fn>
    QFuture<FileResult<T>> answer(Call call, Fn &&real)
    {
        ++m_counts[call];
        auto promise = std::make_shared<QPromise<FileResult<T>>>();
        promise->start();
        if (m_hangs[call] > 0) {
            --m_hangs[call];
            m_hanging.push_back(promise);
            return promise->future();
        }
        auto &failures = m_failures[call];
        if (!failures.empty()) {
            promise->addResult(FileResult<T>(common::Failure{failures.front()}));
            failures.pop_front();
        } else {
            promise->addResult(real());
        }
        if (call == Call::ReadAll && m_clock) {
            m_clock->advance(m_readDuration);
        }
        if (m_deferred) {
            QTimer::singleShot(0, [promise] { promise->finish(); });
        } else {
            promise->finish();
        }
        return promise->future();
    }

    std::map<Call, std::deque<FileSystemError>> m_failures;
    std::map<Call, int> m_hangs;
    std::map<Call, int> m_counts;
    std::vector<std::shared_ptr<void>> m_hanging;
    bool m_deferred = false;
    runtime::ManualClock *m_clock = nullptr;
    runtime::Milliseconds m_readDuration{0};
};

} // namespace tavrolo::storage::testing
