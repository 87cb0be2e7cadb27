#pragma once

#include "features/training/data/zone_sources.h"

#include <memory>

namespace tavrolo::zone_revisions {

class ZoneRevisionRepository;

/// The stored zone revisions as the session readers look them up: a revision resolved into
/// the athlete-settings zones of its kind, and for power its FTP when it holds one.
class RepositoryZoneRevisionLookup final : public training::ZoneRevisionLookup
{
public:
    explicit RepositoryZoneRevisionLookup(std::shared_ptr<ZoneRevisionRepository> repository);

    QCoro::Task<std::optional<training::ResolvedZoneRevision>> getRevision(QString id) override;

private:
    std::shared_ptr<ZoneRevisionRepository> m_repository;
};

} // namespace tavrolo::zone_revisions
