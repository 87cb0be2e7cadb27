#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

// A save stores a session's relational rows first and its samples after them. A process killed
// in between leaves a session without samples; the next start finds it (the save use case notes
// every session whose samples are on their way) and marks it here, in the side file of staged
// rows, until a save stores samples for it again.

/// Of the given sessions, those the store holds no sample of: neither staged nor merged rows.
QCoro::Task<std::vector<QString>>
sessionsWithoutStoredSamples(std::shared_ptr<AbstractDuckDbService> store,
                             std::vector<QString> sessionIds);

/// Marks the sessions whose samples were lost; the next save of their samples drops the mark.
QCoro::Task<void> markSessionsWithoutSamples(std::shared_ptr<AbstractDuckDbService> store,
                                             std::vector<QString> sessionIds);

/// Whether the session is marked: its samples were lost and the session page says so.
QCoro::Task<bool> sessionSamplesMissing(std::shared_ptr<AbstractDuckDbService> store,
                                        QString sessionId);

} // namespace tavrolo::samplestore
