/*
 * Stores route plans in a database table and brings over the plans an older preference still
 * holds. Each repository operation first awaits ensurePlansImported and only then touches the
 * table, so none of them works on a table that lacks the legacy plans. planRow and planOfRow
 * translate between the plan and its row, while the legacy helpers feed the importer that the
 * constructor sets up. The coroutines hold the shared State themselves, so a suspended operation
 * does not depend on the repository object staying alive.
 */
#include "features/routes/route_plan_repository.h"

#include "data/database/import_markers.h"
#include "data/database/route_storage.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/legacy_importing_store.h"
#include "features/training/capacity/uuid_generator.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"

namespace tavrolo::routes {

using database::RoutePlanEntity;

struct SqliteRoutePlanRepository::State : storage::LegacyImportingStore<RoutePlan>
{
    std::shared_ptr<training::UuidGenerator> uuid;
};

namespace {

using PlanStatePtr = std::shared_ptr<SqliteRoutePlanRepository::State>;

// The focus is written by its name, so a stored name has to remain readable by
// routePlanFocusFromName in planOfRow.
database::RoutePlanEntitiesCompanion planRow(const RoutePlan &plan)
{
    RoutePlanEntity row;
    row.id = plan.id;
    row.routeId = plan.routeId;
    row.routeName = plan.routeName;
    row.title = plan.title;
    row.startDate = plan.startDate;
    row.durationDays = plan.durationDays;
    row.sessionsPerDay = plan.sessionsPerDay;
    row.restDayEvery = plan.restDayEvery;
    row.focus = routePlanFocusName(plan.focus);
    row.createdAt = plan.createdAt;
    row.updatedAt = plan.updatedAt;
    return database::RoutePlanEntitiesCompanion::wholeRow(row);
}

RoutePlan planOfRow(const RoutePlanEntity &row)
{
    // The values are matched by position, so their order must follow RoutePlan. Times come back in
    // local time and the counts are narrowed to int.
    return RoutePlan{row.id,
                     row.routeId,
                     row.routeName,
                     row.title,
                     row.startDate.toLocal(),
                     static_cast<int>(row.durationDays),
                     static_cast<int>(row.sessionsPerDay),
                     static_cast<int>(row.restDayEvery),
                     routePlanFocusFromName(row.focus),
                     row.createdAt.toLocal(),
                     row.updatedAt.toLocal()};
}

std::optional<QString> legacyPlansText(const platform::PreferencesStore &preferences)
{
    auto text = preferences.getString(QString::fromLatin1(legacyRoutePlansKey));
    // Absent and blank text both count as having no legacy plans. The text is returned untrimmed.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

/// A value that is not a list of plans loses nothing by being skipped: the preference stays.
std::vector<RoutePlan> parseLegacyPlans(const QString &text)
{
    logging::Logger &log = logging::getLogger();
    // With exceptions turned off, malformed text yields a discarded value. is_array() is false for
    // it, so broken JSON takes the same path as a valid object or number.
    const auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (!json.is_array()) {
        log.warning(QStringLiteral("RoutePlanRepository: Route plans JSON must be an array; "
                                   "legacy plans not imported"));
        return {};
    }
    std::vector<RoutePlan> plans;
    for (const auto &element : json) {
        // The try sits inside the loop so that one bad element costs only itself: of three
        // elements with a malformed second, two plans are returned.
        try {
            plans.push_back(RoutePlan::fromMap(element));
        } catch (const RoutePlanFormatError &error) {
            log.warning(QStringLiteral("RoutePlanRepository: legacy plan skipped"),
                        QString::fromUtf8(error.what()));
        }
    }
    return plans;
}

QCoro::Task<bool> hasLegacyPlans(std::shared_ptr<platform::PreferencesStore> preferences)
{
    // This tests for text, not for plans: "[]" or malformed JSON answers true, and readLegacyPlans
    // then returns an empty list.
    co_return legacyPlansText(*preferences).has_value();
}

QCoro::Task<std::vector<RoutePlan>>
readLegacyPlans(std::shared_ptr<platform::PreferencesStore> preferences)
{
    const auto text = legacyPlansText(*preferences);
    co_return text ? parseLegacyPlans(*text) : std::vector<RoutePlan>{};
}

/// A stored plan no older than the legacy one stays.
void importPlanRow(database::Session &session, const RoutePlan &plan)
{
    const auto stored = session.selectFirst<database::RoutePlanEntities>(
        {.where = database::equals(&RoutePlanEntity::id, plan.id)});
    // Only a strictly later legacy time overwrites: against a stored 10:00, a legacy 10:00 is
    // dropped and a legacy 10:01 replaces the row.
    if (stored && !plan.updatedAt.isAfter(stored->updatedAt))
        return;
    session.upsert(planRow(plan));
}

QCoro::Task<void> ensurePlansImported(PlanStatePtr state)
{
    auto task = state->importer->ensureImported();
    // A failed import throws here, which also ends the operation that was waiting for it.
    co_await std::move(task);
    state->logImported(QStringLiteral("route plans"), QStringLiteral("preferences"));
}

// Without a routeId the listing covers all routes. Taking the state by value keeps the database
// and importer alive across both awaits.
QCoro::Task<std::vector<RoutePlan>> listPlans(PlanStatePtr state, std::optional<QString> routeId)
{
    auto importTask = ensurePlansImported(state);
    co_await std::move(importTask);
    auto task = state->database->select(database::RoutePlanEntitiesTable{},
                                        database::routePlanListing(routeId));
    const auto rows = co_await std::move(task);
    std::vector<RoutePlan> plans;
    plans.reserve(rows.size());
    for (const auto &row : rows)
        plans.push_back(planOfRow(row));
    co_return plans;
}

} // namespace

SqliteRoutePlanRepository::SqliteRoutePlanRepository(
    std::shared_ptr<database::TavroloDatabase> database,
    std::shared_ptr<platform::PreferencesStore> preferences,
    std::shared_ptr<training::UuidGenerator> uuid)
    : m_state(std::make_shared<State>())
{
    // A caller may leave the generator out, as registerRoutePlanRepository does; savePlan can
    // therefore use it without a null check.
    m_state->uuid = uuid ? std::move(uuid) : std::make_shared<training::UuidGenerator>();
    m_state->setUp(
        std::move(database),
        database::import_keys::routePlans,
        [preferences] { return hasLegacyPlans(preferences); },
        [preferences] { return readLegacyPlans(preferences); },
        &importPlanRow);
}

SqliteRoutePlanRepository::~SqliteRoutePlanRepository() = default;

QCoro::Task<std::vector<RoutePlan>> SqliteRoutePlanRepository::getPlansForRoute(QString routeId)
{
    return listPlans(m_state, std::move(routeId));
}

QCoro::Task<std::vector<RoutePlan>> SqliteRoutePlanRepository::getAllPlans()
{
    return listPlans(m_state, std::nullopt);
}

QCoro::Task<RoutePlan> SqliteRoutePlanRepository::savePlan(RoutePlan plan)
{
    // Copied before the first suspension, so nothing after it reads the repository object.
    const PlanStatePtr state = m_state;
    auto importTask = ensurePlansImported(state);
    co_await std::move(importTask);
    // Drops the fraction of a second: 12:00:05.7 becomes 12:00:05, in the row as well as in the
    // returned plan.
    const common::DateTime now =
        common::DateTime::fromSecondsSinceEpoch(common::DateTime::now().secondsSinceEpoch());
    // An empty id marks a new plan, which gets an id and the same creation and update time.
    // Otherwise the creation time is the one the caller passed in; the stored row is not
    // consulted.
    const RoutePlan toSave = plan.id.isEmpty()
                                 ? plan.copyWith(state->uuid->v4(), std::nullopt, now, now)
                                 : plan.copyWith(std::nullopt, std::nullopt, std::nullopt, now);
    auto task = state->database->upsert(planRow(toSave));
    co_await std::move(task);
    co_return toSave;
}

QCoro::Task<void> SqliteRoutePlanRepository::deletePlan(QString id)
{
    const PlanStatePtr state = m_state;
    auto importTask = ensurePlansImported(state);
    // The import must come first. A legacy plan deleted before it was imported would match no row
    // and then reappear with the import.
    co_await std::move(importTask);
    auto task = state->database->deleteWhere(database::RoutePlanEntitiesTable{},
                                             database::equals(&RoutePlanEntity::id, id));
    co_await std::move(task);
}

void registerRoutePlanRepository(runtime::ServiceRegistry &registry)
{
    // The registry is captured by reference and has to outlive this factory. Database and
    // preferences are looked up when the factory runs, so they may be registered after this call.
    registry.lazyPut<RoutePlanRepository>([&registry] {
        return std::make_shared<SqliteRoutePlanRepository>(
            registry.find<database::TavroloDatabase>(),
            registry.find<platform::PreferencesStore>());
    });
}

} // namespace tavrolo::routes
