#include "features/training/notifiers/linked_session_notifier.h"

#include "features/planning/planning_repositories.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QDebug>
#include <qcoro/qcorosignal.h>

#include <exception>

namespace tavrolo::training_notifiers {

using planning::AbstractPlannedTrainingSessionRepository;
using planning::AbstractSessionLinkRepository;
using planning::AbstractTrainingSessionTemplateRepository;
using planning::PlannedTrainingSession;

/// The one load in progress: later callers wait for finished().
class LinkedSessionNotifier::PendingLoad final : public QObject
{
    Q_OBJECT

public:
    bool done = false;
    std::exception_ptr error;

signals:
    void finished();
};

namespace {

bool containsPlan(const std::vector<PlannedTrainingSession> &planned, const QString &id)
{
    for (const PlannedTrainingSession &plan : planned) {
        if (plan.id == id) {
            return true;
        }
    }
    return false;
}

} // namespace

LinkedSessionNotifier::LinkedSessionNotifier(runtime::ServiceRegistry &registry,
                                             QString trainingSessionId,
                                             QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_trainingSessionId(std::move(trainingSessionId))
{}

LinkedSessionNotifier::~LinkedSessionNotifier() = default;

QCoro::Task<void> LinkedSessionNotifier::loadLinkedSession()
{
    if (auto pending = m_pendingLoad) {
        if (!pending->done) {
            co_await qCoro(pending.get(), &PendingLoad::finished);
        }
        if (pending->error) {
            std::rethrow_exception(pending->error);
        }
        co_return;
    }
    auto pending = std::make_shared<PendingLoad>();
    m_pendingLoad = pending;
    try {
        co_await runLoad();
    } catch (...) {
        pending->error = std::current_exception();
    }
    m_pendingLoad.reset();
    pending->done = true;
    emit pending->finished();
    if (pending->error) {
        std::rethrow_exception(pending->error);
    }
}

QCoro::Task<void> LinkedSessionNotifier::runLoad()
{
    emit changed();
    try {
        co_await lookUpLink();
    } catch (...) {
        // Nothing shows the linked plan yet, so a failed lookup is only worth a console line.
        qDebug().noquote() << QStringLiteral(
                                  "LinkedSessionNotifier: Failed to load linked session: ")
                                  + runtime::describeError(std::current_exception()).message;
    }
    emit changed();
}

// Returns with one change still to announce (runLoad's last); the paths that end without a
// link repository or planned-session repository announce one more here.
QCoro::Task<void> LinkedSessionNotifier::lookUpLink()
{
    if (!m_registry.isRegistered<AbstractSessionLinkRepository>()) {
        emit changed();
        co_return;
    }
    const auto links = m_registry.find<AbstractSessionLinkRepository>();
    const std::optional<QString> plannedId =
        co_await links->getLinkedPlannedSession(m_trainingSessionId);
    if (!plannedId) {
        co_return;
    }
    if (!m_registry.isRegistered<AbstractPlannedTrainingSessionRepository>()) {
        emit changed();
        co_return;
    }
    const auto plans = m_registry.find<AbstractPlannedTrainingSessionRepository>();
    const std::vector<PlannedTrainingSession> planned = co_await plans->getPlannedSessions();
    if (!containsPlan(planned, *plannedId)
        || !m_registry.isRegistered<AbstractTrainingSessionTemplateRepository>()) {
        co_return;
    }
    // The plan's template is read as part of the load, but no screen shows it yet, so it is
    // not kept.
    const auto templates = m_registry.find<AbstractTrainingSessionTemplateRepository>();
    (void)co_await templates->getTemplates();
}

} // namespace tavrolo::training_notifiers

#include "linked_session_notifier.moc"
