/*
 * Holds the state behind one saved route's page and carries out the actions offered there. load()
 * reads the points, matches, sections, plans and efforts one after another and publishes them in a
 * single change. Actions that alter stored sections or plans write first and then run load()
 * again, so the page shows what was stored rather than a patched copy. A new section goes through
 * startCreation(), two picks and saveSection(). The coroutines may outlive the controller, so they
 * keep a QPointer or local copies for use after an await. Their outcome comes back as a notice,
 * left empty when there is nothing to tell.
 */
#include "screens/routes/ui/route_detail_controller.h"

#include "data/database/route_storage.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/integrations/integration_services.h"
#include "features/routes/climb_sections.h"
#include "features/routes/garmin_course_export.h"
#include "features/routes/gpx_route_picker.h"
#include "features/routes/route_data_access.h"
#include "features/routes/route_plan_repository.h"
#include "features/training/capacity/uuid_generator.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/notice/snackbar_rules.h"

#include <QPointer>
#include <QSet>

namespace tavrolo::routes {

namespace {

using database::RouteSection;
using database::SectionEffort;
using Notice = RouteDetailNotice;
using l10n::L10n;

Notice notice(Notice::Kind kind, QString text)
{
    return {kind, std::move(text)};
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

/// Every section's efforts from one select, fastest first and untimed last per section.
QCoro::Task<std::map<QString, std::vector<SectionEffort>>>
effortsOfSections(database::TavroloDatabase &database, std::vector<QString> sectionIds)
{
    std::map<QString, std::vector<SectionEffort>> bySection;
    // A route without sections has no efforts to look for, so no query is made with an empty id
    // list.
    if (sectionIds.empty())
        co_return bySection;
    // The id settles the order of rows with equal durations.
    database::Query query{.where = database::isIn(&SectionEffort::sectionId, sectionIds),
                          .orderBy = {database::orderBy(&SectionEffort::durationSeconds),
                                      database::orderBy(&SectionEffort::id)}};
    auto rows = co_await database.select(database::SectionEffortsTable{}, std::move(query));
    // The rows of all sections arrive mixed and are split here: rows for A, B, A leave two efforts
    // under A and one under B, in the order read.
    for (SectionEffort &effort : rows)
        bySection[effort.sectionId].push_back(std::move(effort));
    for (auto &[id, efforts] : bySection)
        efforts = effortsByDuration(std::move(efforts));
    co_return bySection;
}

} // namespace

RouteDetailController::Dependencies RouteDetailController::Dependencies::fromRegistry()
{
    auto &registry = runtime::ServiceRegistry::instance();
    Dependencies dependencies;
    dependencies.database = registry.tryFind<database::TavroloDatabase>();
    dependencies.sampleStore = registry.tryFind<samplestore::AbstractDuckDbService>();
    dependencies.plans = registry.tryFind<RoutePlanRepository>();
    // The picker reports failure as an error value, while exportGpx() of the controller expects an
    // exception. The conversion here lets the error's display text reach the notice.
    dependencies.exportGpx = [](QString name,
                                std::vector<RoutePointInput> points) -> QCoro::Task<bool> {
        auto written = co_await exportGpxRouteWithPicker(std::move(name), std::move(points));
        if (!written)
            throw std::runtime_error(written.error().displayText().toStdString());
        co_return written.value();
    };
    dependencies.garminExport = registry.tryFind<GarminCourseExportService>();
    // Without the connections service isGarminConnected stays unset, and checkGarminConnection()
    // then leaves the state as it is.
    if (const auto connections = registry.tryFind<integrations::IntegrationConnections>()) {
        dependencies.isGarminConnected = [connections]() -> QCoro::Task<bool> {
            co_return co_await connections->isIntegrationActive(
                integrations::Integration::garmin());
        };
    }
    return dependencies;
}

RouteDetailController::RouteDetailController(database::SavedRoute route,
                                             Dependencies dependencies,
                                             QObject *parent)
    : QObject(parent)
    , m_route(std::move(route))
    , m_dependencies(std::move(dependencies))
{
    // fromRegistry() does not fill in the generator, and new sections need one for
    // createSection(). A caller can pass its own, for instance to get predictable ids.
    if (!m_dependencies.uuid)
        m_dependencies.uuid = std::make_shared<training::UuidGenerator>();
}

RouteDetailController::~RouteDetailController() = default;

QCoro::Task<void> RouteDetailController::load()
{
    const QPointer<RouteDetailController> self(this);
    // Numbers this load so that a later one can overtake it. If load 1 is still reading when load
    // 2 starts, load 1 finds 2 in the member at the end and drops its result, whichever finishes
    // first.
    const quint64 generation = ++m_loadGeneration;
    // Copied into the coroutine together with the route id, so the reads below do not go through
    // the controller, which may be destroyed during an await.
    const Dependencies dependencies = m_dependencies;
    const QString routeId = m_route.id;
    try {
        // Thrown inside the try so that a missing database ends like a failed read: logged, with
        // its text in loadError and isLoading cleared.
        if (!dependencies.database)
            throw std::runtime_error("No database");
        const samplestore::RoutePointStore pointStore(dependencies.sampleStore);
        auto points = co_await pointStore.getRoutePoints(routeId);
        // Each call made before its await: GCC 12 destroys a copy made inside a co_await
        // expression twice.
        auto readMatches = getMatchesForRoute(*dependencies.database, routeId);
        auto matches = co_await std::move(readMatches);
        auto readSections = getSectionsForRoute(*dependencies.database, routeId);
        auto sections = co_await std::move(readSections);
        std::vector<RoutePlan> plans;
        // Plans are optional: without a repository the page loads with an empty list.
        if (dependencies.plans) {
            auto readPlans = dependencies.plans->getPlansForRoute(routeId);
            plans = co_await std::move(readPlans);
        }
        // The efforts are looked up by section id, so this read has to come after that of the
        // sections.
        std::vector<QString> ids;
        for (const RouteSection &section : sections)
            ids.push_back(section.id);
        auto readEfforts = effortsOfSections(*dependencies.database, std::move(ids));
        auto efforts = co_await std::move(readEfforts);
        // Closed meanwhile, or a later load started: that one decides.
        if (!self || generation != self->m_loadGeneration)
            co_return;
        self->change([&](RouteDetailState &state) {
            state.routePoints = std::move(points);
            state.matches = std::move(matches);
            state.sections = std::move(sections);
            state.plans = std::move(plans);
            state.sectionStats.clear();
            // The statistics are taken before efforts is moved into the state. Indexing the map
            // also adds an empty entry for a section without efforts, so each loaded section ends
            // up with a key in effortsBySection.
            for (const RouteSection &section : state.sections)
                state.sectionStats[section.id] = sectionStats(efforts[section.id]);
            state.effortsBySection = std::move(efforts);
            state.isLoading = false;
        });
    } catch (const std::exception &error) {
        // A load that was overtaken or whose controller is gone is still logged, but only the
        // current one may write its error to the state. The exception ends here, so callers that
        // await load() do not see a failed reload as a failure of their own write.
        logging::getLogger().warning(QStringLiteral("Route page load failed"), errorText(error));
        if (self && generation == self->m_loadGeneration) {
            self->change([&](RouteDetailState &state) {
                state.loadError = errorText(error);
                state.isLoading = false;
            });
        }
    }
}

void RouteDetailController::startCreation(SectionCreationInput input)
{
    change([input](RouteDetailState &state) {
        state.creationInput = input;
        // Picks left from an earlier attempt are dropped, so the first tap counts as a start
        // again.
        state.selectionStart.reset();
        state.selectionEnd.reset();
        state.creationStep = SectionCreationStep::PickingStart;
    });
}

bool RouteDetailController::pickPoint(int index)
{
    // Returns true only for the pick that completes the pair, when the step has become Naming and
    // the name can be asked for. The first pick, a repeated one and a pick outside the two picking
    // steps return false.
    const RouteDetailState &state = m_state();
    if (state.creationStep == SectionCreationStep::PickingStart) {
        change([index](RouteDetailState &next) {
            next.selectionStart = index;
            next.creationStep = SectionCreationStep::PickingEnd;
        });
        return false;
    }
    // The end must differ from the start. Tapping the same point again changes nothing and the
    // step stays PickingEnd.
    if (state.creationStep != SectionCreationStep::PickingEnd || state.selectionStart == index)
        return false;
    change([index](RouteDetailState &next) {
        // The ends may be tapped in either order: 40 and then 12 is stored as start 12 and end 40,
        // so selectionStart is below selectionEnd from here on.
        const int first = *next.selectionStart;
        next.selectionStart = std::min(first, index);
        next.selectionEnd = std::max(first, index);
        next.creationStep = SectionCreationStep::Naming;
    });
    return true;
}

bool RouteDetailController::pickDistanceKm(double km)
{
    if (!m_state().hasPoints())
        return false;
    // Turns a distance on the elevation profile into a point index, after which the pick follows
    // the same steps as one on the map. The test above is needed because routePoints is
    // dereferenced here.
    return pickPoint(nearestPointIndexForDistanceKm(*m_state().routePoints, km));
}

void RouteDetailController::cancelCreation()
{
    change([](RouteDetailState &state) {
        state.creationStep = SectionCreationStep::Idle;
        state.selectionStart.reset();
        state.selectionEnd.reset();
        // Returns to the map as the input, so a creation begun on the elevation profile does not
        // leave that choice behind.
        state.creationInput = SectionCreationInput::Map;
    });
}

QString RouteDetailController::defaultSectionName() const
{
    // Counts the loaded sections: with two of them the suggestion is "Section 3".
    return QStringLiteral("Section %1").arg(m_state().sections.size() + 1);
}

QCoro::Task<RouteDetailNotice> RouteDetailController::saveSection(QString name)
{
    const QPointer<RouteDetailController> self(this);
    const QString trimmed = name.trimmed();
    const RouteDetailState &state = m_state();
    Notice result;
    // A blank name, missing points or an incomplete selection skips the write. The creation is
    // still cancelled below, and the notice returned is empty.
    if (!trimmed.isEmpty() && state.routePoints && state.selectionStart && state.selectionEnd) {
        // Copied because a load finishing during the await may replace the points in the state.
        const auto points = *state.routePoints;
        // The last value is the number of sections before this one, so with three sections the new
        // one gets 3.
        const NewRouteSection request{static_cast<std::size_t>(*state.selectionStart),
                                      static_cast<std::size_t>(*state.selectionEnd),
                                      trimmed,
                                      m_route.id,
                                      static_cast<std::int64_t>(state.sections.size())};
        const Dependencies dependencies = m_dependencies;
        const QString routeName = m_route.name;
        change([](RouteDetailState &next) { next.isSavingSection = true; });
        try {
            (void)co_await createSection(
                *dependencies.database, points, request, *dependencies.uuid);
            // Awaited before the notice is made, so the new section is normally in the state by
            // the time the caller announces it.
            if (self)
                co_await self->load();
            result =
                notice(Notice::Kind::Success,
                       QStringLiteral("Section saved: \"%1\" added to %2").arg(trimmed, routeName));
        } catch (const std::exception &error) {
            result = notice(Notice::Kind::Error,
                            QStringLiteral("Could not save section: ") + errorText(error));
        }
        if (self)
            self->change([](RouteDetailState &next) { next.isSavingSection = false; });
    }
    // Runs after success and failure alike, so a failed save also clears the selection and the
    // ends have to be picked again.
    if (self)
        self->cancelCreation();
    co_return result;
}

QCoro::Task<RouteDetailNotice> RouteDetailController::editSection(database::RouteSection section,
                                                                  QString name,
                                                                  QString start,
                                                                  QString end)
{
    const QPointer<RouteDetailController> self(this);
    if (!m_state().hasPoints())
        co_return Notice{};
    // The typed name and range are checked against the loaded points, which is why a route without
    // points returns earlier. A refused edit writes nothing and gives an Info notice.
    const auto edited = editedSection(section, name, start, end, *m_state().routePoints);
    if (!edited) {
        co_return notice(Notice::Kind::Info,
                         QStringLiteral("Invalid section update: Please provide a valid name and "
                                        "start/end index range."));
    }
    // Held locally, as the controller may be gone once the write has been awaited.
    const auto database = m_dependencies.database;
    try {
        auto store = insertRouteSection(*database, *edited);
        co_await std::move(store);
        if (self)
            co_await self->load();
    } catch (const std::exception &error) {
        logging::getLogger().warning(QStringLiteral("Section edit failed"), errorText(error));
        co_return notice(Notice::Kind::Error,
                         QStringLiteral("Could not update section: ") + errorText(error));
    }
    co_return notice(
        Notice::Kind::Success,
        QStringLiteral("Section updated: \"%1\" was updated successfully.").arg(edited->name));
}

QCoro::Task<RouteDetailNotice> RouteDetailController::deleteSection(QString sectionId)
{
    const QPointer<RouteDetailController> self(this);
    const auto database = m_dependencies.database;
    try {
        // With its efforts: their foreign key would refuse the section's delete alone.
        auto remove = database->transaction(database::DeleteRouteSection{sectionId});
        (void)co_await std::move(remove);
        // Once the section is gone from the reloaded list, comparedSection() returns null for its
        // id even if compareSectionId still names it.
        if (self)
            co_await self->load();
    } catch (const std::exception &error) {
        logging::getLogger().warning(QStringLiteral("Section delete failed"), errorText(error));
        co_return notice(Notice::Kind::Error,
                         QStringLiteral("Could not delete section: ") + errorText(error));
    }
    co_return Notice{};
}

QCoro::Task<RouteDetailNotice> RouteDetailController::autoDetectSections()
{
    const QPointer<RouteDetailController> self(this);
    const RouteDetailState &state = m_state();
    // isAutoDetecting keeps a second run from starting while one is still creating sections, which
    // would work from the same old list and store the climbs twice.
    if (!state.hasPoints() || state.isAutoDetecting)
        co_return Notice{};
    const auto points = *state.routePoints;
    // Known sections are remembered by their ends, for example "120:180". A detected climb is
    // skipped only when both ends match, and one that differs at either end is created.
    QSet<QString> existing;
    for (const RouteSection &section : state.sections)
        existing.insert(QStringLiteral("%1:%2").arg(section.startIndex).arg(section.endIndex));
    const auto count = static_cast<std::int64_t>(state.sections.size());
    const Dependencies dependencies = m_dependencies;
    const QString routeId = m_route.id;
    change([](RouteDetailState &next) { next.isAutoDetecting = true; });
    Notice result;
    try {
        const auto candidates = detectClimbSections(points);
        if (candidates.empty()) {
            result = notice(Notice::Kind::Info,
                            kit::formatTavroloSnackbarMessage(
                                L10n::pick(u"No sections found", u"Osuuksia ei löytynyt"),
                                L10n::pick(u"No climb-like sections were detected from elevation "
                                           u"data.",
                                           u"Nousutyyppisiä osuuksia ei löydetty korkeusdatan "
                                           u"perusteella.")));
        } else {
            std::int64_t added = 0;
            for (const DetectedSectionCandidate &candidate : candidates) {
                if (existing.contains(
                        QStringLiteral("%1:%2").arg(candidate.startIndex).arg(candidate.endIndex)))
                    continue;
                // Name and position count on from the sections held at the start, and skipped
                // candidates use up no number. With two sections and three candidates of which one
                // is known, the new ones are "Climb 3" and "Climb 4", at positions 2 and 3.
                const NewRouteSection request{candidate.startIndex,
                                              candidate.endIndex,
                                              QStringLiteral("Climb %1").arg(count + added + 1),
                                              routeId,
                                              count + added};
                (void)co_await createSection(
                    *dependencies.database, points, request, *dependencies.uuid);
                ++added;
            }
            // One reload after the loop is enough, since the loop works from its own copies and
            // not from the state.
            if (self)
                co_await self->load();
            result = notice(
                Notice::Kind::Success,
                kit::formatTavroloSnackbarMessage(
                    L10n::pick(u"Sections created", u"Osuudet luotu"),
                    QString::number(added)
                        + L10n::pick(u" new sections were added.", u" uutta osuutta lisättiin.")));
        }
    } catch (const std::exception &error) {
        result =
            notice(Notice::Kind::Error,
                   kit::formatTavroloSnackbarMessage(
                       L10n::pick(u"Auto-detect failed", u"Automaattinen tunnistus epäonnistui"),
                       L10n::pick(u"Could not auto-detect sections: ",
                                  u"Osuuksien automaattinen tunnistus epäonnistui: ")
                           + errorText(error)));
    }
    // Reached after each outcome of the run, as the errors were turned into a notice above.
    // Leaving the flag set would block later runs.
    if (self)
        self->change([](RouteDetailState &next) { next.isAutoDetecting = false; });
    co_return result;
}

void RouteDetailController::startCompare(const QString &sectionId)
{
    change([&sectionId](RouteDetailState &state) {
        state.compareSectionId = sectionId;
        const auto found = state.effortsBySection.find(sectionId);
        // The comparison opens with the efforts that firstEffortIds() picks. A section with no
        // entry in the map starts with nothing chosen.
        state.compareEffortIds =
            found == state.effortsBySection.end() ? EffortIdSet{} : firstEffortIds(found->second);
    });
}

void RouteDetailController::toggleCompareEffort(const QString &effortId, bool selected)
{
    change([&](RouteDetailState &state) {
        // The set is moved out, changed and assigned back within the same change.
        state.compareEffortIds =
            toggledEffortIds(std::move(state.compareEffortIds), effortId, selected);
    });
}

void RouteDetailController::closeCompare()
{
    change([](RouteDetailState &state) {
        state.compareSectionId.reset();
        state.compareEffortIds.clear();
    });
}

const database::RouteSection *RouteDetailController::comparedSection() const
{
    const RouteDetailState &state = m_state();
    if (!state.compareSectionId)
        return nullptr;
    for (const RouteSection &section : state.sections) {
        // The pointer leads into the state's own list, so it must not be kept across a reload,
        // which replaces that list.
        if (section.id == *state.compareSectionId)
            return &section;
    }
    return nullptr;
}

std::vector<database::SectionEffort> RouteDetailController::comparedEfforts() const
{
    const RouteDetailState &state = m_state();
    if (!state.compareSectionId)
        return {};
    const auto found = state.effortsBySection.find(*state.compareSectionId);
    if (found == state.effortsBySection.end())
        return {};
    // Looks the ids up in the efforts of the compared section, so the result follows the latest
    // load rather than the efforts seen when the comparison was opened.
    return chosenEfforts(found->second, state.compareEffortIds);
}

QCoro::Task<RouteDetailNotice> RouteDetailController::deletePlan(QString planId)
{
    const QPointer<RouteDetailController> self(this);
    const auto plans = m_dependencies.plans;
    try {
        // Thrown inside the try so that a missing repository gives the same kind of notice as a
        // failed delete: "Could not delete route plan: No route plans".
        if (!plans)
            throw std::runtime_error("No route plans");
        auto remove = plans->deletePlan(std::move(planId));
        co_await std::move(remove);
        if (self)
            co_await self->load();
    } catch (const std::exception &error) {
        logging::getLogger().warning(QStringLiteral("Route plan delete failed"), errorText(error));
        co_return notice(Notice::Kind::Error,
                         QStringLiteral("Could not delete route plan: ") + errorText(error));
    }
    co_return Notice{};
}

QCoro::Task<RouteDetailNotice> RouteDetailController::exportGpx()
{
    if (!m_state().hasPoints() || !m_dependencies.exportGpx)
        co_return Notice{};
    std::vector<RoutePointInput> points;
    for (const samplestore::RoutePoint &point : *m_state().routePoints)
        points.push_back({point.latitude, point.longitude, point.elevation});
    const QString name = m_route.name;
    // The copy keeps the function object alive in this coroutine while its task runs. With the
    // name copied too, nothing after the await touches the controller, so no QPointer is needed.
    const auto exportGpx = m_dependencies.exportGpx;
    try {
        auto write = exportGpx(name, std::move(points));
        const bool written = co_await std::move(write);
        // False means that no file was written although nothing failed, so there is neither a
        // success nor an error to announce.
        if (!written)
            co_return Notice{};
    } catch (const std::exception &error) {
        co_return notice(Notice::Kind::Error, QStringLiteral("Export failed: ") + errorText(error));
    }
    co_return notice(Notice::Kind::Success,
                     QStringLiteral("GPX exported: Saved \"%1\" as GPX").arg(name));
}

QCoro::Task<void> RouteDetailController::checkGarminConnection()
{
    if (!m_dependencies.garminExport || !m_dependencies.isGarminConnected)
        co_return;
    const QPointer<RouteDetailController> self(this);
    auto check = m_dependencies.isGarminConnected();
    const bool connected = co_await std::move(check);
    // The answer may arrive after the page has closed, and it is then dropped.
    if (self)
        change([connected](RouteDetailState &state) { state.garminConnected = connected; });
}

QCoro::Task<RouteDetailNotice> RouteDetailController::exportToGarmin()
{
    if (!m_state().hasPoints() || m_state().isExportingToGarmin || !m_dependencies.garminExport)
        co_return Notice{};
    const QPointer<RouteDetailController> self(this);
    // Set before the first await, so a second press finds the flag and returns an empty notice
    // instead of starting another export.
    change([](RouteDetailState &state) { state.isExportingToGarmin = true; });
    const auto service = m_dependencies.garminExport;
    const QString name = m_route.name;
    Notice result;
    try {
        auto exporting =
            service->exportRoute(m_dependencies.database, *m_state().routePoints, m_route);
        const GarminCourseExportResult exported = co_await std::move(exporting);
        // Success without a course id counts as a failure too, because the id is what gets stored
        // in m_route below.
        if (!exported.success || !exported.garminCourseId) {
            result = notice(
                Notice::Kind::Error,
                kit::formatTavroloSnackbarMessage(
                    QStringLiteral("Export Failed"),
                    exported.error.value_or(QStringLiteral("Failed to export route to Garmin"))));
        } else {
            result = notice(Notice::Kind::Success,
                            QStringLiteral("Exported to Garmin: Route \"%1\" synced to Garmin "
                                           "Connect")
                                .arg(name));
            if (self) {
                // The page's copy of the route names the course from now on: a second export
                // updates it rather than creating another.
                self->m_route.garminCourseId = exported.garminCourseId;
                // Not awaited, so the success notice does not wait for the reload. load() handles
                // its own errors.
                runtime::fireAndForget(self->load(), QStringLiteral("Route page"));
            }
        }
    } catch (const std::exception &) {
        result =
            notice(Notice::Kind::Error,
                   QStringLiteral("Export Failed: An error occurred while exporting to Garmin"));
    }
    // With the controller gone there is no flag to reset, and the outcome is dropped in favour of
    // an empty notice.
    if (!self)
        co_return Notice{};
    change([](RouteDetailState &state) { state.isExportingToGarmin = false; });
    co_return result;
}

} // namespace tavrolo::routes
