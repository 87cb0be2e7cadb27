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

/// Of the given sessions, those the store holds no sample of: neither staged nor merged rows.
QCoro::Task<std::vector<QString>>
sessionsWithoutStoredSamples(std::shared_ptr<AbstractDuckDbService> store,
                             std::vector<QString> sessionIds);

} // namespace tavrolo::samplestore
