/*
 * Turns a load projection into plain values for drawing: tile texts with colours, tile rectangles
 * and one chart point per day. The functions keep no state and call only downwards, from tiles to
 * the number formatting. Tiles and rectangles are worked out apart and share nothing but their
 * order, so the rectangle at an index belongs to the tile at that index. The input key looks at
 * the templates and planned sessions instead of a result, so it can be compared before projecting
 * again.
 */
#include "screens/planning/ui/load_projection_card_data.h"

#include "features/training/load/form_category.h"

#include <QCryptographicHash>

#include <cmath>

namespace tavrolo::planning_ui {
namespace {

// These two colours stay the same in every theme; only the planned tile takes the caller's primary
// colour.
constexpr widget_spec::ArgbColor fitnessGreen{0xFF4CAF50};
constexpr widget_spec::ArgbColor fatigueOrange{0xFFFF9800};
// Used between columns and between lines alike.
constexpr double projectionTileGap = 8.0;
constexpr double projectionOneLineWidth = 620.0;

// The lookup needs the exact same DateTime as the key. A day without an entry counts as 0, so the
// chart has no gaps.
double projectedValueOn(const load::DatedValues &values, const common::DateTime &day)
{
    const auto found = values.find(day);
    return found == values.end() ? 0.0 : found->second;
}

// The steps' own content, so that an edited step makes a new key though the count stays.
QString structureHash(const planning::TrainingSessionTemplate &shown)
{
    // Kept in a named local because the byte view below points into it while hashing.
    const std::string dumped = planning::workoutStepsToList(shown.structure).dump();
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(dumped.data(), qsizetype(dumped.size())),
                                 QCryptographicHash::Sha1)
            .toHex());
}

} // namespace

QString formatWholeLoad(double value)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    const long long rounded = std::llround(value);
    // A value that rounds to zero from below keeps its sign, as "-0".
    if (rounded == 0 && std::signbit(value) && value != 0)
        return QStringLiteral("-0");
    return QString::number(rounded);
}

QString formatSignedLoad(double value)
{
    // A negative value brings its own sign from formatWholeLoad, so only 0 and above get the plus:
    // 0 gives "+0".
    const QString text = formatWholeLoad(value);
    return value >= 0 ? u'+' + text : text;
}

ProjectionTile formTile(double tsb)
{
    // The category is chosen from the unrounded value, so near a category's edge the colour can
    // differ from what the shown number suggests.
    return {QStringLiteral("+30d Form"),
            formatSignedLoad(tsb),
            {load::formCategoryColor(load::formCategoryForTsb(tsb))}};
}

std::vector<ProjectionTile> projectionTiles(const planning::PlanningLoadProjection &projection,
                                            widget_spec::ArgbColor primary)
{
    // Fitness and fatigue are read from today's snapshot, while the form tile reads the future
    // one.
    const auto today = projection.todaySnapshot();
    return {{QStringLiteral("Fitness"), formatWholeLoad(today.ctl), fitnessGreen},
            {QStringLiteral("Fatigue"), formatWholeLoad(today.atl), fatigueOrange},
            formTile(projection.futureSnapshot().tsb),
            {QStringLiteral("Planned"), formatWholeLoad(projection.plannedTotalLoad()), primary}};
}

std::vector<training_charts::TrainingLoadChartPoint>
projectionChartPoints(const planning::PlanningLoadProjection &projection)
{
    std::vector<training_charts::TrainingLoadChartPoint> points;
    const auto &load = projection.trainingLoad();
    // Both ends are included: 14 days back, today and 30 days ahead make 45 points.
    for (common::DateTime day = projection.today().addCalendarDays(-14);
         !day.isAfter(projection.futureDate());
         day = day.addCalendarDays(1)) {
        points.push_back({.date = day,
                          .load = projectedValueOn(load.dailyEfforts, day),
                          .shortTerm = projectedValueOn(load.atl, day),
                          .longTerm = projectedValueOn(load.ctl, day)});
    }
    return points;
}

std::vector<QRectF>
projectionTileRects(double width, double tileHeight, bool compact, std::size_t count)
{
    std::vector<QRectF> rects;
    // Returns early because the one-line width divides by the count.
    if (count == 0)
        return rects;
    if (width >= projectionOneLineWidth && !compact) {
        // Four tiles in 620 leave 620 - 24 = 596, so each is 149 wide and they start at 0, 157,
        // 314 and 471.
        const double tileWidth = (width - projectionTileGap * static_cast<double>(count - 1))
                                 / static_cast<double>(count);
        for (std::size_t i = 0; i < count; ++i)
            rects.emplace_back(
                static_cast<double>(i) * (tileWidth + projectionTileGap), 0, tileWidth, tileHeight);
        return rects;
    }
    const double tileWidth = (width - projectionTileGap) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const double column = static_cast<double>(i % 2);
        const double line = static_cast<double>(i / 2);
        rects.emplace_back(column * (tileWidth + projectionTileGap),
                           line * (tileHeight + projectionTileGap),
                           tileWidth,
                           tileHeight);
    }
    return rects;
}

QString projectionInputKey(const std::vector<planning::TrainingSessionTemplate> &templates,
                           const std::vector<planning::PlannedTrainingSession> &plannedSessions)
{
    // Order counts: the same templates in another order give another key. A missing TSS is written
    // as "null" to keep it apart from 0, and 17 digits tell any two different doubles apart.
    QStringList templateParts;
    for (const auto &shown : templates) {
        templateParts << shown.id + u':'
                             + (shown.tssPlanned ? QString::number(*shown.tssPlanned, 'g', 17)
                                                 : QStringLiteral("null"))
                             + u':' + QString::number(shown.structure.size()) + u':'
                             + structureHash(shown);
    }
    QStringList sessionParts;
    for (const auto &session : plannedSessions) {
        sessionParts << session.id + u':' + session.templateId + u':'
                            + QString::number(session.scheduledDate.microsecondsSinceEpoch()) + u':'
                            + planning::plannedSessionStatusNames.nameOf(session.status);
    }
    // Two empty lists give just "::".
    return templateParts.join(u'|') + QStringLiteral("::") + sessionParts.join(u'|');
}

} // namespace tavrolo::planning_ui
