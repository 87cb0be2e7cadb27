/*
 * Works out the graph's starting selection, its height, the rows inside a time selection, and its
 * titles and ids. The functions keep no state and depend on each other only through their data:
 * the unselected list from defaultSelection has the form visibleVariables filters by, and the
 * number of visible variables can feed mainGraphHeight.
 */
#include "screens/training/charts/multi_value_graph_model.h"

#include "common/display_words.h"
#include "features/training/model/training_session.h"
#include "screens/training/charts/session_chart_texts.h"

#include <algorithm>

namespace tavrolo::training_charts {

namespace {

constexpr int singleGraphHeight = 400;
constexpr int stackedRowHeight = 200;
constexpr int stackedMaxHeight = 800;

// Dividing as double keeps fractions of a millisecond.
double instantMs(const common::DateTime &time)
{
    return static_cast<double>(time.microsecondsSinceEpoch()) / 1000.0;
}

// Pads to two digits, so 7 becomes "07".
QString clockDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

DefaultSelection defaultSelection(const QStringList &available)
{
    DefaultSelection selection;
    for (const QString &key : available) {
        // From "hr", "power" and "speed" only "power" ends up unselected, and speed goes to the
        // right axis below.
        if (key != u"hr" && key != u"speed") {
            selection.unselected.append(key);
        }
    }
    if (available.contains(u"speed")) {
        selection.axisSides.insert(QStringLiteral("speed"), widget_spec::YAxisSide::Right);
    }
    return selection;
}

int mainGraphHeight(bool showMultipleGraphs, qsizetype visibleCount)
{
    if (!showMultipleGraphs) {
        return singleGraphHeight;
    }
    const qsizetype height = visibleCount * stackedRowHeight;
    // Three variables give 600; five would give 1000 and are held at 800; none still gives 200.
    return static_cast<int>(std::clamp<qsizetype>(height, stackedRowHeight, stackedMaxHeight));
}

std::span<const ChartRow> selectionWindow(const ChartRows &rows,
                                          const std::optional<common::DateTime> &start,
                                          const std::optional<common::DateTime> &end)
{
    if (!start || !end) {
        return {};
    }
    const auto micros = [](const ChartRow &row) { return row.timestamp.microsecondsSinceEpoch(); };
    // upper_bound skips rows exactly at the start and lower_bound stops before rows exactly at the
    // end: with rows at 10, 20 and 30, a selection from 10 to 30 holds only 20.
    const auto first = std::ranges::upper_bound(rows, start->microsecondsSinceEpoch(), {}, micros);
    const auto last = std::ranges::lower_bound(rows, end->microsecondsSinceEpoch(), {}, micros);
    // A reversed or zero-length selection can put first behind last, which must not become a span.
    if (first >= last) {
        return {};
    }
    // The span points into `rows` and is valid only while that container lives unchanged.
    return {first, last};
}

QString snapshotTitle(const common::DateTime &start, const common::DateTime &end, bool finnish)
{
    const QString prefix =
        finnish ? QStringLiteral("Tilannekuva - ") : QStringLiteral("Snapshot - ");
    return prefix + formatClockTime(instantMs(start)) + QStringLiteral(" to ")
           + formatClockTime(instantMs(end));
}

QString snapshotWindowTitle(const training::TrainingSession &session)
{
    const auto start = session.startTime().toLocal();
    return QStringLiteral("Snapshot ") + clockDigits(start.hour()) + QLatin1Char(':')
           + clockDigits(start.minute()) + QStringLiteral(" - ")
           + common::displayWords(session.type());
}

std::optional<QString> graphChartId(const std::optional<QString> &prefix, QStringView suffix)
{
    if (!prefix) {
        return std::nullopt;
    }
    return *prefix + suffix;
}

QStringList visibleVariables(const QStringList &available, const QStringList &unselected)
{
    QStringList visible;
    for (const QString &key : available) {
        if (!unselected.contains(key)) {
            visible.append(key);
        }
    }
    return visible;
}

} // namespace tavrolo::training_charts
