#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

// A save stores a session's relational rows first and its samples after them. A process killed
// in between leaves a session without samples; the next start finds it here (the save use case
// notes every session whose samples are on their way: sessions_awaiting_samples.h).

/// Where the store holds the samples of some sessions.
struct SamplePresence
{
    /// Neither staged nor merged rows.
    std::vector<QString> without;
    /// Staged rows only: they live in the side file until a merge.
    std::vector<QString> onlyStaged;
};

/// Of the given sessions, those the store holds no sample of, and those whose samples are
/// staged only, each in the given order.
QCoro::Task<SamplePresence> storedSamplePresence(std::shared_ptr<AbstractDuckDbService> store,
                                                 std::vector<QString> sessionIds);

} // namespace tavrolo::samplestore
