#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::metric_query {

/// The fields of a tag that query rows carry.
struct RowTag
{
    QString id;
    std::optional<QString> customName;
    std::optional<QString> tagTypeCode;
    std::optional<QString> color;
    /// None for tags of a date range.
    std::optional<QString> sessionId;
    std::optional<common::DateTime> startDay;
    std::optional<common::DateTime> endDay;
    std::optional<QString> abstractTagId;
};

/// Where tag enrichment reads tags; the tag store provides it.
class RowTagSource
{
public:
    virtual ~RowTagSource() = default;
    /// The tags assigned to the given training sessions.
    virtual QCoro::Task<std::vector<RowTag>> tagsForSessions(QStringList sessionIds) = 0;
    /// The tags whose day span overlaps the range.
    virtual QCoro::Task<std::vector<RowTag>> tagsForDateRange(common::DateTime start,
                                                              common::DateTime end) = 0;
};

/// Gives each row the tags of its session, then the date-range tags covering its day (unless
/// a tag with that id is already there), as "tags" (names) and "_tagObjects" (maps). Rows
/// without tags are left as they are. Pure: the tags are already loaded.
[[nodiscard]] Rows assignTags(Rows rows,
                              const std::vector<RowTag> &sessionTags,
                              const std::vector<RowTag> &dateRangeTags);

/// Loads the tags of the rows' sessions and days from the source and assigns them. Without a
/// source (no tag store registered) the rows come back unchanged; errors of the source reach
/// the caller.
[[nodiscard]] QCoro::Task<Rows> enrichWithTags(Rows rows, RowTagSource *source);

} // namespace tavrolo::metric_query
