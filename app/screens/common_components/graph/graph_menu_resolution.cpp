/*
 * Picks the context menu for a click on a chart from the axis type, the rows and the clicked x. A
 * record axis runs two key checks on the rows, and a date axis tries to read x as a date-time; the
 * result carries the matching row or date. Input that fits neither path gives kind None.
 */
#include "screens/common_components/graph/graph_menu_resolution.h"

#include "ui_kit/chart_core/json_row_dates.h"

namespace tavrolo::graph {

using widget_spec::Json;

namespace {

// A value that is not null and whose text is not empty.
bool hasText(const Json &value)
{
    if (value.is_null())
        return false;
    // A number or a boolean counts as text, so an id of 0 passes while "" does not.
    return !value.is_string() || !value.get<std::string>().empty();
}

bool hasTrainingSessionId(const Json &row)
{
    // An empty or null "id" does not end the search: {"id": "", "a.training.id": 7} still passes
    // by the loop below.
    if (const auto id = row.find("id"); id != row.end() && hasText(*id))
        return true;
    for (const auto &[key, value] : row.items()) {
        if (QString::fromStdString(key).endsWith(QStringLiteral(".training.id")) && hasText(value))
            return true;
    }
    return false;
}

bool hasTrainingMetric(const Json &row)
{
    // Only keys are looked at, so a metric whose value is null counts too.
    for (const auto &[key, value] : row.items()) {
        const QString name = QString::fromStdString(key);
        if (name.startsWith(QStringLiteral("training."))
            || name.contains(QStringLiteral(".training.")))
            return true;
    }
    return false;
}

} // namespace

QString toString(GraphMenuKind kind)
{
    switch (kind) {
    case GraphMenuKind::TrainingSession:
        return QStringLiteral("GraphMenuKind.trainingSession");
    case GraphMenuKind::DateMenu:
        return QStringLiteral("GraphMenuKind.dateMenu");
    case GraphMenuKind::None:
        break;
    }
    return QStringLiteral("GraphMenuKind.none");
}

GraphMenuResolution resolveGraphMenuFromData(const std::vector<Json> &rows,
                                             widget_spec::XAxisType xAxisType,
                                             const Json &x)
{
    if (xAxisType == widget_spec::XAxisType::Record) {
        for (const Json &row : rows) {
            if (row.is_object() && hasTrainingSessionId(row) && hasTrainingMetric(row))
                return {.kind = GraphMenuKind::TrainingSession, .row = row};
        }
    }
    // A record axis with no matching row also ends here; it does not fall back to the date menu.
    if (xAxisType != widget_spec::XAxisType::Date)
        return {};
    if (const auto date = chart_core::rowDateTimeOf(x))
        return {.kind = GraphMenuKind::DateMenu, .date = date};
    return {};
}

} // namespace tavrolo::graph
