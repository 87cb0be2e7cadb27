/*
 * Shows a night's details beside what was done in the 24 hours before it. The view hands its night
 * to the controller, which starts two independent loads; each stores its answer and emits changed,
 * and the view then rebuilds its side column from the controller's values. The loads hold the
 * controller only weakly and carry the generation they were started with, so a late answer can
 * neither reach a destroyed controller nor replace a newer night's values.
 */
#include "screens/sleep/ui/full_screen_sleep.h"

#include "data/database/tavrolo_database.h"
#include "features/activity/activity_rows.h"
#include "features/activity/daily_activity_summaries.h"
#include "features/training/data/queries/get_sessions.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/activity/ui/activity_details.h"
#include "screens/sleep/ui/sleep_details.h"
#include "screens/training/details_view/session_view_parts.h"
#include "screens/training/details_view/training_session_card.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace tavrolo::sleep_ui {

namespace {
constexpr int maxDetailsWidth = 1000;
constexpr int maxSideWidth = 600;

// Tells nights apart by integration, id and date together, so the same id under another
// integration or with another date counts as a different night.
QString nightKey(const sleep::Sleep &night)
{
    return night->integration + u'|' + night->id + u'|'
           + QString::number(night->date.microsecondsSinceEpoch());
}
} // namespace

FullScreenSleepController::FullScreenSleepController(SessionsLoader sessions,
                                                     ActivityLoader activity)
    : m_sessionsLoader(std::move(sessions))
    , m_activityLoader(std::move(activity))
{}

std::shared_ptr<FullScreenSleepController>
FullScreenSleepController::fromRegistry(runtime::ServiceRegistry &registry)
{
    // The loaders keep a plain pointer, so the registry must outlive every load. They look the
    // services up when a load starts, not when the controller is made.
    runtime::ServiceRegistry *services = &registry;
    return std::make_shared<FullScreenSleepController>(
        [services](common::DateTime start, common::DateTime end) {
            const auto database = services->find<database::TavroloDatabase>();
            return training::getTrainingSessionsForRange({*database, *services}, start, end);
        },
        [services](common::DateTime start, common::DateTime end) {
            const auto activity = services->find<activity::ActivityServices>();
            return activity::getDailyActivitySummariesForRange(*activity, start, end);
        });
}

void FullScreenSleepController::setSleep(const sleep::Sleep &night)
{
    // Every build of the page sets its night again: the same night is not loaded twice.
    const QString key = nightKey(night);
    if (m_nightKey == key)
        return;
    // The key is stored before the loads finish, so setting the same night again while they run
    // starts nothing.
    m_nightKey = key;
    // Both loads share this number: if night one gets 1 and night two gets 2, an answer for night
    // one finds 2 in the member and is dropped.
    const int generation = ++m_generation;
    const common::DateTime end = night->date;
    // The range is a fixed 24 hours ending at the night's date: a date of 10 March 08:00 gives 9
    // March 08:00 to 10 March 08:00.
    const common::DateTime start = end.subtract(std::chrono::seconds(86400));
    runtime::fireAndForget(loadSessions(weak_from_this(), generation, m_sessionsLoader, start, end),
                           QStringLiteral("Previous day sessions"));
    runtime::fireAndForget(loadActivity(weak_from_this(), generation, m_activityLoader, start, end),
                           QStringLiteral("Previous day activity"));
}

// Static, with its parameters by value, because the controller may be destroyed during the wait.
// The coroutine then still owns its copy of the loader, including what the loader captured.
QCoro::Task<void>
FullScreenSleepController::loadSessions(std::weak_ptr<FullScreenSleepController> weak,
                                        int generation,
                                        SessionsLoader loader,
                                        common::DateTime start,
                                        common::DateTime end)
{
    std::vector<training::TrainingSession> sessions;
    try {
        sessions = co_await loader(start, end);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Previous day sessions failed to load"),
                                   runtime::errorMessage());
        co_return;
    }
    // Locked only after the wait, so a running load does not prolong the controller's life, while
    // the lock keeps it alive until changed has been delivered.
    const auto self = weak.lock();
    if (!self || self->m_generation != generation)
        co_return;
    self->m_sessions = std::move(sessions);
    emit self->changed();
}

QCoro::Task<void>
FullScreenSleepController::loadActivity(std::weak_ptr<FullScreenSleepController> weak,
                                        int generation,
                                        ActivityLoader loader,
                                        common::DateTime start,
                                        common::DateTime end)
{
    std::vector<activity::DailyActivity> days;
    try {
        days = co_await loader(start, end);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Previous day activity failed to load"),
                                   runtime::errorMessage());
        co_return;
    }
    // As for the sessions, but an empty answer also ends here: the earlier activity stays and
    // changed is not emitted. Otherwise only the first day of the answer is kept.
    const auto self = weak.lock();
    if (!self || self->m_generation != generation || days.empty())
        co_return;
    self->m_activity = std::move(days.front());
    emit self->changed();
}

// The details are built from m_night, since the parameter has been moved from by then; this relies
// on m_night being declared before m_details.
FullScreenSleep::FullScreenSleep(sleep::Sleep night,
                                 std::shared_ptr<FullScreenSleepController> controller,
                                 runtime::ServiceRegistry &registry,
                                 QWidget *parent)
    : QWidget(parent)
    , m_night(std::move(night))
    , m_controller(std::move(controller))
    , m_details(new SleepDetails(m_night, registry))
    , m_side(new QVBoxLayout)
{
    setObjectName(QStringLiteral("full_screen_sleep"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    m_details->setMaximumWidth(maxDetailsWidth);
    // The stretches 5 and 3 match the maximum widths of 1000 and 600, so both columns reach their
    // limits together, at 1624 pixels with the spacing of 24.
    row->addWidget(m_details, 5);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("full_screen_sleep_previous_day"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumWidth(maxSideWidth);
    auto *side = new QWidget;
    side->setLayout(m_side);
    m_side->setContentsMargins(8, 24, 16, 24);
    m_side->setSpacing(12);
    scroll->setWidget(side);
    row->addWidget(scroll, 3, Qt::AlignTop);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Takes back the top alignment given above: an aligned item keeps to its size hint, while
    // without an alignment the scroll area fills the height of the row.
    row->setAlignment(scroll, Qt::Alignment());

    // Connected before the night is set, so that an answer that comes at once is not missed. The
    // rebuild after setSleep is still needed: a controller that already has this night loads
    // nothing and emits nothing.
    connect(
        m_controller.get(), &FullScreenSleepController::changed, this, [this] { rebuildSide(); });
    m_controller->setSleep(m_night);
    rebuildSide();
}

void FullScreenSleep::rebuildSide()
{
    // The column is emptied and built anew for each change, so the sessions and the activity may
    // arrive in either order, and the heading stands even while both are absent.
    kit::discardLayoutItems(m_side);
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    QLabel *heading = training_details_view::styledLabel(QStringLiteral("Previous day activity"),
                                                         theme.text.titleMedium);
    heading->setObjectName(QStringLiteral("previous_day_heading"));
    m_side->addWidget(heading);
    if (const auto &day = m_controller->previousDayActivity())
        m_side->addWidget(new activity_ui::ActivityCard(*day));
    for (const training::TrainingSession &session : m_controller->sessions())
        m_side->addWidget(new training_details_view::TrainingSessionCard(session));
    // Takes up the spare height, so that a few cards stay together at the top.
    m_side->addStretch(1);
}

} // namespace tavrolo::sleep_ui
