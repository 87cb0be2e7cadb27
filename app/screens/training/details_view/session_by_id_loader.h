#pragma once

#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::training_details_view {

/// Reads one stored session by id; none when no session has it.
using SessionReader =
    std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)>;

/// The reader over the registered relational store and the session readers.
[[nodiscard]] SessionReader storedSessionReader(runtime::ServiceRegistry &registry);

/// The load of the page that opens a session by its id: loading, failed (with the error's
/// text), not found or found. Only the newest load publishes. With the window's turn queue the
/// outcome is published on a later turn than the one the read lands in: the page it builds
/// then gets a pass of the loop of its own.
class SessionByIdLoader final : public QObject
{
    Q_OBJECT

public:
    enum class Phase { loading, failed, notFound, found };

    struct State
    {
        Phase phase = Phase::loading;
        QString error;
        std::shared_ptr<const training::TrainingSession> session;
        bool operator==(const State &) const = default;
    };

    SessionByIdLoader(QString sessionId,
                      SessionReader reader,
                      std::shared_ptr<runtime::TurnQueue> turns = nullptr,
                      QObject *parent = nullptr);

    runtime::Rx<State> state;

    [[nodiscard]] const QString &sessionId() const { return m_sessionId; }

    /// Starts a load; the page calls it once at creation and again at each "Retry".
    void load();

private:
    QCoro::Task<void> run(int generation);

    QString m_sessionId;
    SessionReader m_reader;
    std::shared_ptr<runtime::TurnQueue> m_turns;
    int m_generation = 0;
};

/// "Training session not found" and the line below it.
[[nodiscard]] QString sessionNotFoundTitle();
[[nodiscard]] QString sessionNotFoundMessage(const QString &sessionId);
[[nodiscard]] QString sessionLoadErrorTitle();

} // namespace tavrolo::training_details_view
