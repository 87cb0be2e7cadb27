#pragma once

#include "features/filter/repository/saved_tavrolo_filter.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::filter {

/// The stored filter sets. A stored set is never changed: it is deleted and saved anew.
class AbstractTavroloFilterRepository
{
public:
    virtual ~AbstractTavroloFilterRepository() = default;

    /// Oldest first, then by id; sets without a creation time come first.
    virtual QCoro::Task<std::vector<SavedTavroloFilter>> getFilters() = 0;
    /// Stores a new set under a new id, created and updated now.
    virtual QCoro::Task<void> saveFilter(QString name,
                                         std::vector<widget_spec::TavroloFilter> filters) = 0;
    /// An unknown id is no error.
    virtual QCoro::Task<void> deleteFilter(QString id) = 0;
};

} // namespace tavrolo::filter
