#pragma once

#include "data/database/database_fwd.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::search {

/// A tag assignment whose catalogue tag matches a search text, with its bounds as stored
/// (unix seconds) beside its map form.
struct TagMatch
{
    /// "type" ("tag"), "id", "tagTypeCode", "customName", "color", "startTime", "endTime",
    /// "startDay", "endDay" (ISO texts or null) and "integration".
    nlohmann::ordered_json map;
    QString id;
    std::optional<std::int64_t> startTime;
    std::optional<std::int64_t> endTime;
    std::optional<std::int64_t> startDay;
    std::optional<std::int64_t> endDay;
};

/// The assignments (joined with their catalogue tag; one without it never appears) whose id,
/// type code or custom name is LIKE any of the patterns, with ESCAPE '\'. No patterns, no
/// query. Database errors reach the caller.
QCoro::Task<std::vector<TagMatch>> queryTagMatches(database::TavroloDatabase &database,
                                                   QStringList patterns);

} // namespace tavrolo::search
