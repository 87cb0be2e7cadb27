#pragma once

#include "features/training/split_analysis/split_analysis.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::split_analysis {

/// A session with the instants its own recording spans, microseconds since the epoch, both
/// included: samples stamped outside belong to neither half.
struct SplitWindow
{
    QString sessionId;
    std::int64_t startUs = 0;
    std::int64_t endUs = 0;
};

/// Split analyses computed in the sample store from the stored training samples. Failures are
/// logged and give no analysis.
class SplitAnalysisRepository final
{
public:
    /// `store` may be none (the sample store did not open).
    explicit SplitAnalysisRepository(std::shared_ptr<samplestore::AbstractDuckDbService> store);

    QCoro::Task<std::optional<SplitAnalysis>> getSplitForSession(QString sessionId) const;
    /// Only sessions that have an analysis get an entry; repeated ids count once.
    QCoro::Task<std::map<QString, SplitAnalysis>>
    getSplitsForSessions(std::vector<QString> sessionIds) const;

    /// The same over the samples within each session's window.
    QCoro::Task<std::optional<SplitAnalysis>> getSplitForSessionWithin(SplitWindow window) const;
    QCoro::Task<std::map<QString, SplitAnalysis>>
    getSplitsForSessionsWithin(std::vector<SplitWindow> windows) const;

private:
    std::shared_ptr<samplestore::AbstractDuckDbService> m_store;
};

} // namespace tavrolo::split_analysis
