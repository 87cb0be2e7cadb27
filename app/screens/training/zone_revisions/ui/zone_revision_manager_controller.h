#pragma once

#include "common/date_time.h"
#include "features/training/zone_revisions/zone_revision.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::zone_revisions {

class ZoneRevisionRepository;
class ZoneRevisionService;

/// The registry tag of the page's controller.
inline constexpr auto zoneRevisionManagerTag = "zone-rev-null-null-default";

/// The state of the zone revision page: one timeline (sport and zone type), the revision whose
/// tile was opened last, and the actions on it. Every action logs a failure and reports it
/// through onFailure; the timeline then keeps what it showed.
class ZoneRevisionManagerController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    /// The repository and the service are the registry's.
    explicit ZoneRevisionManagerController(runtime::ServiceRegistry &registry);

    runtime::Rx<std::vector<ZoneRevision>> revisions{};
    runtime::Rx<bool> isLoading{false};
    runtime::Rx<QString> expandedRevisionId{};
    runtime::Rx<SportType> selectedSport{SportType::Cycling};
    runtime::Rx<ZoneType> selectedZoneType{ZoneType::Power};

    /// Told the text of every failed action, for a toast.
    std::function<void(const QString &message)> onFailure;

    /// Run by the registry: reloads whenever the sport or the zone type changes, and loads
    /// once now.
    void onInit() override;

    /// Replaces the timeline; the newest load wins. False when the read failed.
    QCoro::Task<bool> load();

    /// Stores a snapshot of the athlete settings under a new id and reloads. False when it
    /// failed.
    QCoro::Task<bool> createFromCurrentSettings(QString name, common::DateTime startDate);
    QCoro::Task<bool> cloneRevision(QString revisionId, QString name, common::DateTime startDate);
    QCoro::Task<bool> deleteRevision(QString revisionId);

    /// Opens the tile (closing the last opened one) or closes it when it is the one open; an
    /// opened revision without its zones is read again with them.
    void toggleExpanded(const QString &revisionId);

private:
    QCoro::Task<void> loadZonesOf(QString revisionId);
    void reportFailure(const QString &action);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<ZoneRevisionRepository> m_repository;
    std::shared_ptr<ZoneRevisionService> m_service;
    int m_loadGeneration = 0;
};

} // namespace tavrolo::zone_revisions
