/*
 * Expands a training block or a route plan into dated drafts and stores a planned session for each
 * one they call for. A block uses the templates its drafts name, while a route plan puts
 * everything under one template, found by title or created first. Sessions are saved one after the
 * other; a save that returns false is left out of the returned count and does not undo or stop the
 * others.
 */
#include "features/planning/state/internal/planning_state_steps.h"

// The imports of training blocks and route plans into planned sessions.

namespace tavrolo::planning::state_steps {

// 09:00, 11:00 … and from the seventh session on 21:00.
int importHour(int index)
{
    // The index starts at 0 for each day: index 5 gives 19, index 6 gives 21, and index 7 would
    // give 23 but is held at 21, so later sessions share that hour. The lower bound is not reached
    // from index 0 upwards.
    return std::clamp(9 + 2 * index, 6, 21);
}

struct ImportedRouteTemplate
{
    QString title;
    WorkoutType type;
};

// Exploration leaves the switch for the final return, which also covers a value outside the listed
// ones.
ImportedRouteTemplate routeTemplateFor(routes::RoutePlanFocus focus)
{
    switch (focus) {
    case routes::RoutePlanFocus::Practice:
        return {QStringLiteral("Route Practice Block"), WorkoutType::run};
    case routes::RoutePlanFocus::Endurance:
        return {QStringLiteral("Route Endurance"), WorkoutType::bike};
    case routes::RoutePlanFocus::Exploration:
        break;
    }
    return {QStringLiteral("Route Exploration"), WorkoutType::walk};
}

// Only builds the session; the import loops store it. The index is the position within the day and
// decides just the hour, so index 1 is placed at 11:00 local time. Route plans pass no block ID.
PlannedTrainingSession importedSession(const StatePtr &s,
                                       const QDate &day,
                                       int index,
                                       const QString &templateId,
                                       const std::optional<QString> &blockId)
{
    const common::DateTime now = common::DateTime::now();
    PlannedTrainingSession session;
    session.id = s->newId();
    session.templateId = templateId;
    session.scheduledDate =
        common::DateTime::local(day.year(), day.month(), day.day(), importHour(index));
    session.status = PlannedSessionStatus::scheduled;
    session.createdDate = now;
    session.modifiedDate = now;
    session.trainingBlockId = blockId;
    return session;
}

TrainingSessionTemplate newRouteTemplate(const StatePtr &s,
                                         const QString &title,
                                         WorkoutType type,
                                         const QString &description)
{
    TrainingSessionTemplate made;
    made.id = s->newId();
    made.title = title;
    made.workoutType = type;
    made.description = description;
    made.createdDate = common::DateTime::now();
    return made;
}

// Compares titles only, so an existing template is reused even if its workout type or description
// differs. None means that a new template could not be saved.
QCoro::Task<std::optional<TrainingSessionTemplate>>
ensureImportedRouteTemplate(StatePtr s, routes::RoutePlan plan, bool prefixTitle)
{
    const ImportedRouteTemplate kind = routeTemplateFor(plan.focus);
    const QString title =
        prefixTitle ? plan.routeName + QStringLiteral(": ") + kind.title : kind.title;
    // Ignoring case and outer spaces lets " route endurance" match "Route Endurance", so repeated
    // imports share one template.
    const QString wanted = title.trimmed().toLower();
    for (const auto &existing : s->templates) {
        if (existing.title.trimmed().toLower() == wanted)
            co_return existing;
    }
    TrainingSessionTemplate made = newRouteTemplate(s, title, kind.type, plan.title);
    auto pending31 = saveTemplateIn(s, made);
    if (co_await std::move(pending31))
        co_return made;
    co_return std::nullopt;
}

QCoro::Task<int> importTrainingBlockIn(StatePtr s, TrainingBlock block)
{
    const std::vector<TrainingBlockImportDraft> drafts = buildTrainingBlockImportDrafts(block);
    // One ID for the whole import, which ties its sessions together as a block.
    const QString blockId = s->newId();
    int stored = 0;
    for (const auto &draft : drafts) {
        // The order matters: the template ID is dereferenced only after it is known to exist.
        // Drafts whose template is no longer in the state are skipped.
        if (draft.sessionCount < 1 || !draft.templateId || !s->findTemplate(*draft.templateId))
            continue;
        // Converted to local time before the day is taken, since 23:00 UTC on the 4th is already
        // the 5th at UTC+2.
        const QDate day = draft.date.toLocal().date();
        for (int i = 0; i < draft.sessionCount; ++i) {
            PlannedTrainingSession session = importedSession(s, day, i, *draft.templateId, blockId);
            auto pending32 = savePlannedSessionIn(s, std::move(session));
            if (co_await std::move(pending32))
                ++stored;
        }
    }
    co_return stored;
}

QCoro::Task<int> importRoutePlanIn(StatePtr s,
                                   bool keepRestDays,
                                   routes::RoutePlan plan,
                                   bool prefixTitle,
                                   std::optional<common::DateTime> startDate)
{
    // A given start date replaces the plan's own; either is moved to local midnight before the
    // days are counted.
    const common::DateTime start = startDate.value_or(plan.startDate).toLocal().startOfDay();
    const std::vector<RoutePlanImportDraft> drafts =
        buildRoutePlanImportDrafts(start, keepRestDays, plan);
    auto pending33 = ensureImportedRouteTemplate(s, plan, prefixTitle);
    const std::optional<TrainingSessionTemplate> routeTemplate = co_await std::move(pending33);
    // Without a template no session can refer to one, so nothing is stored.
    if (!routeTemplate)
        co_return 0;
    int stored = 0;
    for (const auto &draft : drafts) {
        const QDate day = draft.date.toLocal().date();
        for (int i = 0; i < draft.sessionCount; ++i) {
            PlannedTrainingSession session =
                importedSession(s, day, i, routeTemplate->id, std::nullopt);
            auto pending34 = savePlannedSessionIn(s, std::move(session));
            if (co_await std::move(pending34))
                ++stored;
        }
    }
    co_return stored;
}

} // namespace tavrolo::planning::state_steps
