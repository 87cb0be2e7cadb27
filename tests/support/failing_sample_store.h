#pragma once

#include "data/samplestore/duckdb_service.h"

#include <QTimer>
#include <qcoro/qcorosignal.h>

#include <stdexcept>

namespace tavrolo::testing {

/// A sample store whose every job fails, as a broken sample file does; it counts the jobs it is
/// asked for. With holdFirst set, its first job waits for release() before it fails.
class FailingSampleStore final : public samplestore::AbstractDuckDbService
{
public:
    int reads = 0;
    int finished = 0;
    bool holdFirst = false;

    FailingSampleStore() { m_release.setSingleShot(true); }

    void release() { m_release.start(0); }

    QCoro::Task<QString> getDatabasePath() override { co_return QString(); }

    QCoro::Task<void> initialize() override { co_return; }

    [[nodiscard]] bool isInitialized() const override { return true; }

    QCoro::Task<void> close() override { co_return; }

protected:
    QCoro::Task<void> submit(Job, JobKind) override
    {
        if (++reads == 1 && holdFirst) {
            co_await qCoro(&m_release, &QTimer::timeout);
        }
        ++finished;
        throw std::runtime_error("store unavailable");
    }

private:
    QTimer m_release;
};

} // namespace tavrolo::testing
