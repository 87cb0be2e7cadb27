#pragma once

#include "data/database/sql_value.h"
#include "data/search/tag_matches.h"

namespace tavrolo::search::internal {

/// The assignments joined with their catalogue tag (aliases t and a) where `condition` holds.
QCoro::Task<std::vector<TagMatch>> selectTagMatches(database::TavroloDatabase &database,
                                                    QString condition,
                                                    std::vector<database::SqlValue> args);

} // namespace tavrolo::search::internal
