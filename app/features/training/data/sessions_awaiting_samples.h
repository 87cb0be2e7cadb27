#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <span>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {

// A save commits the session's relational rows before its samples reach the sample store (the
// samples are staged behind it): a process killed in between would leave a session without
// samples that nothing tells apart from one that never had any. So the two stores may disagree
// after a crash, and the next start finds and marks what it finds: each save first notes its
// session in a small file beside the sample store; the start-up keeps the note of every noted
// session whose relational rows are stored while the sample store holds neither staged nor
// merged rows of it (and of those whose rows are still only staged), and drops the others. The
// session page says the samples of a session so marked are missing, and the next save of the
// session (an import of the same file) stores them; the start after it finds them and drops its
// note.

/// The notes of the sessions whose samples are on their way, one line per session.
class SessionsAwaitingSamples final
{
public:
    /// The file beside the sample store of the application folder.
    [[nodiscard]] static QString path();

    /// Notes the sessions before their relational rows commit; a failure is logged, and the
    /// save goes on (as it did before there were notes).
    static void note(std::span<const QString> sessionIds);

    /// The sessions noted since the last clear, each once.
    [[nodiscard]] static std::vector<QString> read();

    /// Keeps only these notes: sessions found without samples stay noted, so that every start
    /// checks them again until a save stores their samples.
    static void keepOnly(std::span<const QString> sessionIds);

    /// Drops these notes and keeps every other, those written since the last read included.
    static void drop(std::span<const QString> sessionIds);
};

/// The sessions found without samples at start-up, until a save of this run hands their
/// samples on: what the session page reads. GUI thread only.
class SessionsMissingSamples final
{
public:
    explicit SessionsMissingSamples(std::vector<QString> sessionIds);

    [[nodiscard]] bool contains(const QString &sessionId) const;

    [[nodiscard]] std::size_t count() const { return m_ids.size(); }

    /// A session of this run whose samples were not written.
    void add(const QString &sessionId);
    void forget(const QString &sessionId);

private:
    std::vector<QString> m_ids;
};

/// Whether the registry's list holds the session.
[[nodiscard]] bool sessionSamplesMissing(runtime::ServiceRegistry &registry,
                                         const QString &sessionId);

/// At start-up, with both stores open and before any save: marks the noted sessions whose rows
/// are stored and whose samples are not, registers them as SessionsMissingSamples and keeps
/// only their notes and those of sessions whose rows are still only staged. Failures are
/// logged; the notes then stay for the next start.
QCoro::Task<void>
markSessionsThatLostTheirSamples(database::TavroloDatabase &database,
                                 std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                 runtime::ServiceRegistry &registry);

/// At a normal close, with the sample store still open: drops the notes of the sessions whose
/// samples the store holds merged, so that the next start has none to check for them. The others
/// stay noted (a save still on its way, samples that never arrived, rows a failed merge left
/// staged) and are checked by the next start. Failures are logged; the notes then stay.
QCoro::Task<void>
dropNotesOfStoredSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store);

} // namespace tavrolo::training
