#pragma once

#include "data/database/database_fwd.h"
#include "data/database/route_session_matches_table.h"
#include "data/database/saved_routes_table.h"
#include "features/routes/route_plan.h"
#include "features/routes/route_point_input.h"
#include "runtime/rx.h"
#include "screens/routes/ui/route_detail_blocks.h"
#include "screens/routes/ui/route_detail_rules.h"
#include "screens/routes/ui/section_compare.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {
class UuidGenerator;
}

namespace tavrolo::routes {

class GarminCourseExportService;
class RoutePlanRepository;

struct RouteDetailState
{
    bool isLoading = true;
    std::optional<QString> loadError{};
    /// None until the first load succeeds.
    std::optional<std::vector<samplestore::RoutePoint>> routePoints{};
    std::vector<database::RouteSessionMatch> matches{};
    std::vector<database::RouteSection> sections{};
    std::vector<RoutePlan> plans{};
    /// Fastest first, those without a time last.
    std::map<QString, std::vector<database::SectionEffort>> effortsBySection{};
    std::map<QString, SectionStats> sectionStats{};
    SectionCreationStep creationStep = SectionCreationStep::Idle;
    SectionCreationInput creationInput = SectionCreationInput::Map;
    std::optional<int> selectionStart{};
    std::optional<int> selectionEnd{};
    bool isSavingSection = false;
    bool isAutoDetecting = false;
    /// Garmin is connected and a course export is registered: the page offers the export.
    bool garminConnected = false;
    bool isExportingToGarmin = false;
    std::optional<QString> compareSectionId{};
    EffortIdSet compareEffortIds{};

    [[nodiscard]] bool hasPoints() const { return routePoints && !routePoints->empty(); }
};

/// What an operation has to tell the user; nothing when Kind is None.
struct RouteDetailNotice
{
    enum class Kind { None, Success, Info, Error };
    Kind kind = Kind::None;
    QString text{};

    bool operator==(const RouteDetailNotice &) const = default;
};

/// The route page's state and its operations, without widgets: the load of everything the
/// page shows (the newest load wins, the content stays until it lands), section creation by
/// two picked points, edits, deletes with their efforts, climb detection, the comparison, plans
/// and the GPX export. Operations answer what to tell the user.
class RouteDetailController final : public QObject
{
    Q_OBJECT

public:
    struct Dependencies
    {
        std::shared_ptr<database::TavroloDatabase> database{};
        std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore{};
        std::shared_ptr<RoutePlanRepository> plans{};
        std::shared_ptr<training::UuidGenerator> uuid{};
        /// Writes a GPX file through the save picker: true when written, false when cancelled.
        std::function<QCoro::Task<bool>(QString, std::vector<RoutePointInput>)> exportGpx{};
        /// Absent until the Garmin workout export is installed.
        std::shared_ptr<GarminCourseExportService> garminExport{};
        /// Whether the Garmin integration is connected.
        std::function<QCoro::Task<bool>()> isGarminConnected{};

        /// The application's, from the service registry.
        [[nodiscard]] static Dependencies fromRegistry();
    };

    RouteDetailController(database::SavedRoute route,
                          Dependencies dependencies,
                          QObject *parent = nullptr);
    ~RouteDetailController() override;

    [[nodiscard]] const database::SavedRoute &route() const { return m_route; }

    [[nodiscard]] runtime::Rx<RouteDetailState> &state() { return m_state; }

    [[nodiscard]] const RouteDetailState &current() const { return m_state(); }

    /// Reads points, matches, sections, every section's efforts in one select, and plans.
    QCoro::Task<void> load();

    void startCreation(SectionCreationInput input);
    /// True when the end was picked and the section now wants its name.
    bool pickPoint(int index);
    bool pickDistanceKm(double km);
    void cancelCreation();
    /// "Section " and the next number.
    [[nodiscard]] QString defaultSectionName() const;
    /// Stores the picked section under the name (trimmed; blank stores nothing), then ends
    /// the creation.
    QCoro::Task<RouteDetailNotice> saveSection(QString name);
    QCoro::Task<RouteDetailNotice>
    editSection(database::RouteSection section, QString name, QString start, QString end);
    /// Deletes the section with its efforts, in one transaction.
    QCoro::Task<RouteDetailNotice> deleteSection(QString sectionId);
    QCoro::Task<RouteDetailNotice> autoDetectSections();

    void startCompare(const QString &sectionId);
    void toggleCompareEffort(const QString &effortId, bool selected);
    void closeCompare();
    /// The compared section's chosen efforts, fastest first.
    [[nodiscard]] std::vector<database::SectionEffort> comparedEfforts() const;
    [[nodiscard]] const database::RouteSection *comparedSection() const;

    QCoro::Task<RouteDetailNotice> deletePlan(QString planId);
    QCoro::Task<RouteDetailNotice> exportGpx();

    /// Asks once whether Garmin is connected; without a course export the answer stays no.
    QCoro::Task<void> checkGarminConnection();
    /// Creates or updates the route's course on Garmin Connect, then reloads; one at a time.
    QCoro::Task<RouteDetailNotice> exportToGarmin();

private:
    template<typename Fn>
    void change(Fn &&mutate)
    {
        m_state.update(std::forward<Fn>(mutate));
    }

    database::SavedRoute m_route;
    Dependencies m_dependencies;
    runtime::Rx<RouteDetailState> m_state;
    quint64 m_loadGeneration = 0;
};

} // namespace tavrolo::routes
