/*
 * Follows a chain through three stores for one training session, from its link to the planned
 * session and on to that session's template, and keeps what it finds in optionals filled in that
 * order. load() brackets the reading with the loading flag, and unlink() deletes the link and then
 * empties the same optionals. The object may be destroyed while a store call is awaited, so a
 * QPointer is checked after each await before members are used. Two free functions supply a
 * workout type's colour and a date text.
 */
#include "screens/training/details_view/linked_planned_session_controller.h"

#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <memory>

namespace tavrolo::training_details_view {

using planning::AbstractPlannedTrainingSessionRepository;
using planning::AbstractSessionLinkRepository;
using planning::AbstractTrainingSessionTemplateRepository;
using planning::SessionLinkType;
using planning::WorkoutType;

namespace {

// The name serves the log text alone; the lookup goes by the template argument, so the two have to
// be kept in step by hand.
template<typename Repository>
bool isMissing(runtime::ServiceRegistry &registry, const char *name)
{
    if (registry.isRegistered<Repository>()) {
        return false;
    }
    logging::getLogger().debug(QString::fromLatin1(name)
                               + QStringLiteral(" not registered, skipping linked session load"));
    return true;
}

QString errorText(std::exception_ptr error)
{
    return runtime::describeError(std::move(error)).message;
}

} // namespace

LinkedPlannedSessionController::LinkedPlannedSessionController(runtime::ServiceRegistry &registry,
                                                               QString trainingSessionId,
                                                               QObject *parent)
    : QObject(parent)
    , m_registry(registry)
    , m_trainingSessionId(std::move(trainingSessionId))
{}

QCoro::Task<void> LinkedPlannedSessionController::load()
{
    // This local lives in the coroutine's frame, not in the controller, so it can still be read
    // after the controller has been destroyed.
    QPointer<LinkedPlannedSessionController> self(this);
    // Views hear of the change twice, when loading starts and when it ends. The end is also
    // reached when a store is missing or a read throws, since readLink returns normally in both
    // cases.
    m_loading = true;
    emit changed();
    co_await readLink();
    if (!self) {
        co_return;
    }
    m_loading = false;
    emit changed();
}

// Every store is looked up before the first read, so a missing one reads nothing at all.
QCoro::Task<void> LinkedPlannedSessionController::readLink()
{
    if (isMissing<AbstractSessionLinkRepository>(m_registry, "AbstractSessionLinkRepository")
        || isMissing<AbstractPlannedTrainingSessionRepository>(
            m_registry, "AbstractPlannedTrainingSessionRepository")
        || isMissing<AbstractTrainingSessionTemplateRepository>(
            m_registry, "AbstractTrainingSessionTemplateRepository")) {
        co_return;
    }
    // Stores and session id go into locals before the first suspension, so the later calls do not
    // have to reach them through a controller that may be gone.
    const auto links = m_registry.find<AbstractSessionLinkRepository>();
    const auto plans = m_registry.find<AbstractPlannedTrainingSessionRepository>();
    const auto templates = m_registry.find<AbstractTrainingSessionTemplateRepository>();
    const QString sessionId = m_trainingSessionId;
    QPointer<LinkedPlannedSessionController> self(this);
    try {
        const auto found = co_await links->getLinksForTrainingSession(sessionId);
        if (!self || found.empty()) {
            co_return;
        }
        // With several links the first one returned counts and the rest are ignored.
        m_link = found.front();
        m_linkTypeLabel = m_link->linkType == SessionLinkType::Automatic ? QStringLiteral("Auto")
                                                                         : QStringLiteral("Manual");
        // A copy in the coroutine's frame, because the search below runs after another await and
        // refers to it.
        const QString plannedId = m_link->plannedSessionId;
        const auto planned = co_await plans->getPlannedSessions();
        if (!self) {
            co_return;
        }
        const auto plan = std::find_if(
            planned.begin(), planned.end(), [&](const auto &p) { return p.id == plannedId; });
        if (plan == planned.end()) {
            // The link names a plan that is not in the list: link and label stay set, but
            // hasContent() remains false and the templates are not read.
            co_return;
        }
        m_plannedSession = *plan;
        const std::optional<QString> templateId = plan->templateId;
        const auto all = co_await templates->getTemplates();
        if (!self) {
            co_return;
        }
        // Compares an optional with an id, so a plan without a template id matches nothing and
        // leaves m_template as it was.
        const auto match =
            std::find_if(all.begin(), all.end(), [&](const auto &t) { return templateId == t.id; });
        if (match != all.end()) {
            m_template = *match;
        }
    } catch (...) {
        // Whatever was stored before the failure stays: if reading the templates throws, link and
        // plan are kept. Nothing here touches a member, so it may run after the controller is
        // gone.
        logging::getLogger().error(QStringLiteral("Error loading linked session info: ")
                                   + errorText(std::current_exception()));
    }
}

std::optional<planning::TrainingSessionTemplate>
LinkedPlannedSessionController::toggleTemplateGraph()
{
    // The switch is flipped before the signal, so slots already see the new state. With no
    // template loaded the result is empty even when the switch is now on; showTemplateGraph()
    // tells the two cases apart.
    m_showTemplateGraph = !m_showTemplateGraph;
    emit changed();
    if (m_showTemplateGraph) {
        return m_template;
    }
    return std::nullopt;
}

QCoro::Task<UnlinkOutcome> LinkedPlannedSessionController::unlink()
{
    // A second call while a deletion is still awaited also gets NoLink, so one link is not deleted
    // twice at the same time.
    if (!m_link || m_unlinking) {
        co_return UnlinkOutcome::NoLink;
    }
    if (!m_registry.isRegistered<AbstractSessionLinkRepository>()) {
        logging::getLogger().warning(
            QStringLiteral("AbstractSessionLinkRepository not registered, cannot unlink session"));
        co_return UnlinkOutcome::NoRepository;
    }
    const auto links = m_registry.find<AbstractSessionLinkRepository>();
    const QString linkId = m_link->id;
    QPointer<LinkedPlannedSessionController> self(this);
    // Raised after the early returns, which would otherwise leave the flag set and block later
    // calls.
    m_unlinking = true;
    emit changed();
    // Stays Failed if the deletion throws, as the assignment below is then not reached.
    UnlinkOutcome outcome = UnlinkOutcome::Failed;
    try {
        outcome = co_await links->deleteSessionLink(linkId) ? UnlinkOutcome::Unlinked
                                                            : UnlinkOutcome::NothingDeleted;
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error unlinking session: ")
                                   + errorText(std::current_exception()));
    }
    // The caller still learns the outcome when the controller is gone; just the member updates and
    // the signal are skipped.
    if (!self) {
        co_return outcome;
    }
    // The four values belong to one link and are cleared together; any other outcome leaves them
    // so that the block keeps showing the link.
    if (outcome == UnlinkOutcome::Unlinked) {
        m_link.reset();
        m_linkTypeLabel.reset();
        m_plannedSession.reset();
        m_template.reset();
    }
    m_unlinking = false;
    emit changed();
    co_return outcome;
}

QColor workoutTypeColor(WorkoutType type, bool dark)
{
    struct Shades
    {
        QRgb shade400;
        QRgb shade600;
    };

    // Indexed by WorkoutType; bike and mountain bike share the blue palette.
    static constexpr std::array<Shades, 10> palette{{
        {0xFF26C6DA, 0xFF00ACC1}, // swim: cyan
        {0xFF42A5F5, 0xFF1E88E5}, // bike: blue
        {0xFFEF5350, 0xFFE53935}, // run: red
        {0xFFAB47BC, 0xFF8E24AA}, // cross training: purple
        {0xFF42A5F5, 0xFF1E88E5}, // mountain bike: blue
        {0xFFFFA726, 0xFFFB8C00}, // strength: orange
        {0xFF5C6BC0, 0xFF3949AB}, // cross-country ski: indigo
        {0xFF26A69A, 0xFF00897B}, // rowing: teal
        {0xFF66BB6A, 0xFF43A047}, // walk: green
        {0xFFBDBDBD, 0xFF757575}, // other: grey
    }};
    // The enum's value is the row number, so reordering WorkoutType shifts the colours and a new
    // type needs a row. A value beyond the table makes at() throw std::out_of_range instead of
    // reading past the end.
    const Shades &shades = palette.at(static_cast<std::size_t>(type));
    return QColor::fromRgba(dark ? shades.shade400 : shades.shade600);
}

QString linkScheduledDateText(const common::DateTime &date)
{
    const QDate day = date.date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

} // namespace tavrolo::training_details_view
