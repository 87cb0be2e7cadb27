#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::sleep {

/// The last sleep averages and when they were computed; storing a night drops them.
class SleepAveragesCache final
{
public:
    /// Times are read from the clock (the shared one without).
    explicit SleepAveragesCache(std::shared_ptr<runtime::Clock> clock = nullptr);

    /// The averages when they were computed less than `maxAgeSeconds` ago.
    [[nodiscard]] std::optional<QHash<QString, double>> fresh(int maxAgeSeconds) const;
    void store(QHash<QString, double> averages);
    void clear();
    /// The cache's clock's time.
    [[nodiscard]] QDateTime now() const;

private:
    std::shared_ptr<runtime::Clock> m_clock;
    std::optional<QHash<QString, double>> m_averages;
    std::optional<QDateTime> m_computedAt;
};

/// What the sleep queries and writes work with.
struct SleepServices
{
    std::shared_ptr<database::TavroloDatabase> database;
    /// None when the sample store did not open: nights then carry only their rows' series.
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore = {};
    /// None: Oura nights are mapped on the calling thread.
    std::shared_ptr<runtime::WorkerPool> pool = {};
    /// None: every averages request computes them.
    std::shared_ptr<SleepAveragesCache> averages = {};
};

/// Where an integration's saves of nights write: the relational database, the sample store for
/// the nights' series and the cached sleep averages that a stored night makes stale (none:
/// nothing to drop).
struct NightStores
{
    std::shared_ptr<database::TavroloDatabase> database;
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore = {};
    std::shared_ptr<SleepAveragesCache> sleepAverages = {};

    /// The registry's database (required), sample store and averages cache.
    [[nodiscard]] static NightStores fromRegistry(runtime::ServiceRegistry &registry);
};

} // namespace tavrolo::sleep
