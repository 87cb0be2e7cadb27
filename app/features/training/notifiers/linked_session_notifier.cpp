#include "features/training/notifiers/linked_session_notifier.h"

#include "features/planning/planning_repositories.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QDebug>
#include <QPointer>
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
    // The page that owns the notifier may close while the load waits.
    const QPointer<LinkedSessionNotifier> self(this);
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
    if (self) {
        self->m_pendingLoad.reset();
    }
    pending->done = true;
    emit pending->finished();
    if (pending->error) {
        std::rethrow_exception(pending->error);
    }
}

namespace {

/// Looks the link up; the changes still to announce besides the load's last: one more on the
/// paths that end without a link repository or planned-session repository. Takes nothing of
/// the notifier, which may be gone when a read returns.
QCoro::Task<int> lookUpLink(runtime::ServiceRegistry &registry, QString trainingSessionId)
{
    if (!registry.isRegistered<AbstractSessionLinkRepository>()) {
        co_return 1;
    }
    const auto links = registry.find<AbstractSessionLinkRepository>();
    const std::optional<QString> plannedId =
        co_await links->getLinkedPlannedSession(trainingSessionId);
    if (!plannedId) {
        co_return 0;
    }
    if (!registry.isRegistered<AbstractPlannedTrainingSessionRepository>()) {
        co_return 1;
    }
    const auto plans = registry.find<AbstractPlannedTrainingSessionRepository>();
    const std::vector<PlannedTrainingSession> planned = co_await plans->getPlannedSessions();
    if (!containsPlan(planned, *plannedId)
        || !registry.isRegistered<AbstractTrainingSessionTemplateRepository>()) {
        co_return 0;
    }
    // The plan's template is read as part of the load, but no screen shows it yet, so it is
    // not kept.
    const auto templates = registry.find<AbstractTrainingSessionTemplateRepository>();
    (void)co_await templates->getTemplates();
    co_return 0;
}

} // namespace

QCoro::Task<void> LinkedSessionNotifier::runLoad()
{
    const QPointer<LinkedSessionNotifier> self(this);
    emit changed();
    int moreChanges = 0;
    try {
        moreChanges = co_await lookUpLink(m_registry, m_trainingSessionId);
    } catch (...) {
        // Nothing shows the linked plan yet, so a failed lookup is only worth a console line.
        qDebug().noquote() << QStringLiteral(
                                  "LinkedSessionNotifier: Failed to load linked session: ")
                                  + runtime::describeError(std::current_exception()).message;
    }
    for (int change = 0; self && change <= moreChanges; ++change) {
        emit self->changed();
    }
}

} // namespace tavrolo::training_notifiers

#include "linked_session_notifier.moc"
