#pragma once

#include "common/date_time.h"
#include "features/training/zone_revisions/zone_revision.h"

#include <QString>

#include <optional>
#include <span>

namespace tavrolo::zone_revisions {

/// "120" for a whole bound, "3.5" for any other (one decimal).
[[nodiscard]] QString formatZoneBound(double bound);

/// "120 – 150", with an en dash.
[[nodiscard]] QString formatZoneRange(const ZoneDefinition &zone);

/// The local day as "2025-03-01".
[[nodiscard]] QString formatRevisionDate(const common::DateTime &date);

/// "2025-03-01 – active" for the open revision, "2025-03-01 – 2025-06-01" for a closed one.
[[nodiscard]] QString revisionPeriod(const ZoneRevision &revision);

/// Why a new revision cannot start on `startDate`: it must start after the open revision of
/// the timeline, which it closes. Empty when it can.
[[nodiscard]] QString revisionStartProblem(std::span<const ZoneRevision> timeline,
                                           const common::DateTime &startDate);

/// The drop-down texts.
[[nodiscard]] QString sportLabel(SportType sport);
[[nodiscard]] QString zoneTypeLabel(ZoneType type);

} // namespace tavrolo::zone_revisions
