#pragma once

#include "data/database/database_fwd.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <vector>

namespace tavrolo::search {

using Json = nlohmann::ordered_json;

/// The training sessions linked to tag assignments (the tag repository provides it).
class TaggedSessionLookup
{
public:
    virtual ~TaggedSessionLookup() = default;
    /// Session ids per assignment id; failures are the lookup's own to log (it answers empty).
    virtual QCoro::Task<QStringList> getTrainingSessionIdsByTags(QStringList tagIds) = 0;
};

/// The sessions, nights, days of activity and tags a free-text term names, newest first, each
/// as a plain map with "resultType" and the tags of its day. Patterns, bounds and ids are bound
/// parameters; database errors reach the caller.
QCoro::Task<std::vector<Json>> performGenericSearch(database::TavroloDatabase &database,
                                                    QString term,
                                                    TaggedSessionLookup *taggedSessions = nullptr);

/// Newest first; maps without a date last.
void sortSearchResults(std::vector<Json> &results);

} // namespace tavrolo::search
