#pragma once

#include "features/training/split_analysis/split_analysis.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::split_analysis {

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

private:
    std::shared_ptr<samplestore::AbstractDuckDbService> m_store;
};

} // namespace tavrolo::split_analysis
