#pragma once

#include "core/metric_query/metric_value.h"
#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>
#include <QStringList>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// Whether a row key holds a date or time: "date", "datetime", "timestamp", "date_…",
/// "…_date", or any key containing "time" (letter case ignored).
[[nodiscard]] bool isDateTimeField(const QString &key);

/// The rows as the model reads them, each with its date and time keys first (in the row's
/// order), then the asked metrics it has (in their order), then "id", "source" and "type";
/// every other key dropped, date-times as ISO-8601 text.
[[nodiscard]] ToolMap filterOutputFields(const metric_query::Rows &rows,
                                         const QStringList &metrics);

} // namespace tavrolo::agent_tools
