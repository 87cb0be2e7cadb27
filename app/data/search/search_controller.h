#pragma once

#include "data/search/generic_search.h"
#include "runtime/rx.h"

#include <QObject>

#include <memory>

namespace tavrolo::search {

/// Runs the generic search for the command palette and publishes its result maps. A newer
/// search does not cancel an older one; the last to finish leaves its list.
class SearchController final : public QObject
{
    Q_OBJECT

public:
    /// Searches the database; the tagged-session lookup is optional (no tag matches without
    /// one).
    SearchController(std::shared_ptr<database::TavroloDatabase> database,
                     std::shared_ptr<TaggedSessionLookup> taggedSessions,
                     QObject *parent = nullptr);

    /// Replaces `results` once the search finishes; on failure they keep their content and the
    /// error reaches the caller.
    QCoro::Task<void> search(QString term);

    runtime::Rx<std::vector<Json>> results;

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
    std::shared_ptr<TaggedSessionLookup> m_taggedSessions;
};

} // namespace tavrolo::search
