/*
 * Fills the content widgets with invented training data: a table of six sessions, one workout
 * template and a few short trails. The sessions are tied to their tags, markers and selection by
 * ids such as session-0, so these strings must match across galleryRows and galleryTable. A single
 * template supplies the cards, the tiles and the structure strip, which therefore show the same
 * workout. Coordinates, dates and lengths are computed or written out here, with nothing loaded
 * from outside.
 */
#include "ui_kit/gallery/content_widgets_section.h"

#include "ui_kit/content_widgets/crumb_trail_map.h"
#include "ui_kit/content_widgets/tavrolo_data_table.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"
#include "ui_kit/content_widgets/workout_structure_strip.h"
#include "ui_kit/gallery/gallery_section.h"

#include <cmath>
#include <numbers>

namespace tavrolo::gallery {

namespace {

using content_widgets::CrumbTrailLocation;
using content_widgets::WorkoutStepData;
using metric_query::Row;
using metric_query::ValueList;

/// A lopsided loop around a centre, as the range reader writes it.
ValueList galleryTrail(double size, double stretch)
{
    ValueList trail;
    // Runs to 60 inclusive, which makes 61 points; the last one is back at the angle of the first
    // and closes the loop.
    for (int k = 0; k <= 60; ++k) {
        const double angle = 2 * std::numbers::pi * k / 60;
        // The factor 1 + 0.3 * sin(3 * angle) varies between 0.7 and 1.3 and bends the ellipse out
        // of shape. At k = 5, or 30 degrees, it is 1.3, so the point lies 30 percent further east
        // than on a plain ellipse. The time is just the point's index.
        trail.emplace_back(
            Row{{QStringLiteral("latitude"), 60.17 + size * std::sin(angle)},
                {QStringLiteral("longitude"),
                 24.94 + size * stretch * std::cos(angle) * (1 + 0.3 * std::sin(3 * angle))},
                {QStringLiteral("time"), std::int64_t{k}}});
    }
    return trail;
}

metric_query::Rows galleryRows()
{
    metric_query::Rows rows;
    // One distance per session; the loop below must not run past the end of this array.
    const double distances[] = {10230.0, 5012.5, 21097.0, 8000.0, 12500.0, 3000.0};
    for (int i = 0; i < 6; ++i) {
        // Sessions are three days apart, newest first: 20 May for i = 0, then 17, down to 5 May
        // for i = 5. Average heart rate climbs from 140 to 155.
        Row row{{QStringLiteral("training.id"), QStringLiteral("session-%1").arg(i)},
                {QStringLiteral("training.start_time"),
                 common::DateTime::local(2025, 5, 20 - i * 3, 7, 30)},
                {QStringLiteral("training.distance"), distances[i]},
                {QStringLiteral("training.hr_average"), 140 + i * 3}};
        // Session 3 gets an empty trail, to cover a row without a route. The other loops grow and
        // widen with i, from size 0.01 and stretch 1 to 0.03 and 3.
        row.set(QStringLiteral("crumbTrailLocations"),
                i == 3 ? ValueList{} : galleryTrail(0.01 + 0.004 * i, 1 + 0.4 * i));
        rows.push_back(std::move(row));
    }
    return rows;
}

QWidget *galleryTable()
{
    content_widgets::TavroloDataTableInputs inputs;
    *inputs.rows = galleryRows();
    inputs.columns = {QStringLiteral("training.distance"),
                      QStringLiteral("training.hr_average"),
                      QStringLiteral("position_samples"),
                      QStringLiteral("tags")};
    // Session 1 carries three tags, session 0 one and the rest none, so the tag cells show
    // different amounts of content.
    inputs.tags = {{QStringLiteral("race"), QColor(0xE9, 0x1E, 0x63), QStringLiteral("session-0")},
                   {QStringLiteral("easy"), QColor(0x4C, 0xAF, 0x50), QStringLiteral("session-1")},
                   {QStringLiteral("hills"), QColor(0xFF, 0x98, 0x00), QStringLiteral("session-1")},
                   {QStringLiteral("long"), QColor(0x21, 0x96, 0xF3), QStringLiteral("session-1")}};
    // One marker is definite and has its own colour; the other is only suggested and sets no
    // colour.
    inputs.rowIndicators = {
        {QStringLiteral("session-0"),
         kit::TavroloDataTableRowIndicator{.label = QStringLiteral("Race"),
                                           .color = QColor(0xE9, 0x1E, 0x63)}},
        {QStringLiteral("session-2"),
         kit::TavroloDataTableRowIndicator{.label = QStringLiteral("Race?"), .suggested = true}}};
    inputs.selectedRowIds = {QStringLiteral("session-4")};
    // The callbacks do nothing, but they are set, so the table has something to call for a
    // column's actions.
    inputs.onColumnChart = [](const QString &) {};
    inputs.onColumnRemove = [](const QString &) {};
    inputs.removableColumns = {QStringLiteral("training.hr_average")};
    auto *table = new content_widgets::TavroloDataTable(inputs);
    table->setObjectName(QStringLiteral("galleryDataTable"));
    // Comes to 246 px. The 6 goes with the six sessions of galleryRows and has to follow when
    // their number changes.
    table->setFixedSize(900, 38 + 6 * 34 + 4);
    return table;
}

content_widgets::TrainingSessionTemplateData galleryTemplate()
{
    const auto step = [](const char *name, const char *intensity, double length, const char *unit) {
        return WorkoutStepData{.name = QString::fromLatin1(name),
                               .intensityClass = QString::fromLatin1(intensity),
                               .lengthValue = length,
                               .lengthUnit = QString::fromLatin1(unit)};
    };
    // The repeat is a step with steps of its own: four rounds of 480 s and 120 s, or 2400 s
    // together. The count appears both as the length in repetitions and as repeatCount, and the
    // two must agree.
    WorkoutStepData repeat{
        .name = QStringLiteral("Intervals"),
        .intensityClass = QStringLiteral("active"),
        .lengthValue = 4,
        .lengthUnit = QStringLiteral("repetition"),
        .subSteps = std::vector<WorkoutStepData>{step("Threshold", "active", 480, "second"),
                                                 step("Jog", "rest", 120, "second")},
        .repeatCount = 4};
    // Built outside the structure list because the step helper has no parameter for an intensity
    // target.
    WorkoutStepData warmUp = step("Warm up", "warmUp", 900, "second");
    warmUp.intensityTarget = QStringLiteral("Z2");
    return {.id = QStringLiteral("gallery-template"),
            .title = QStringLiteral("Threshold 4 x 8 min"),
            .description = QStringLiteral("Steady threshold blocks with short jogs between."),
            .workoutType = QStringLiteral("running"),
            .totalTimePlanned = 1.0,
            .distancePlanned = 12400,
            .tssPlanned = 78,
            .ifPlanned = 0.88,
            .structure = {warmUp, repeat, step("Cool down", "coolDown", 600, "second")},
            .tags = {{QStringLiteral("quality"), QStringLiteral("#8b5cf6")},
                     {QStringLiteral("track"), QStringLiteral("#f97316")}}};
}

// height matters for tiles only. A card gets a fixed width and keeps its height free, so that it
// can grow when expanded; its callers pass 0.
QWidget *templateWidget(bool tile, int height, bool expanded)
{
    auto *widget = new content_widgets::TrainingSessionTemplateWidget(
        {.widgetId = QStringLiteral("gallery"),
         .data = galleryTemplate(),
         .configuration = {QStringLiteral("gallery-template")},
         .tileLayout = tile});
    // The height is part of a tile's name, which tells galleryTemplateTile120 from
    // galleryTemplateTile240. The two cards share one name.
    widget->setObjectName(tile ? QStringLiteral("galleryTemplateTile%1").arg(height)
                               : QStringLiteral("galleryTemplateCard"));
    widget->setFixedWidth(tile ? 240 : 380);
    if (tile)
        widget->setFixedHeight(height);
    // This flips the state and does not set it, so it has to be called exactly once on a new
    // widget.
    if (expanded)
        widget->toggleExpanded();
    return widget;
}

QWidget *trailSketch(std::vector<CrumbTrailLocation> trail)
{
    auto *map = new content_widgets::CrumbTrailMap(std::move(trail), QColor(0x21, 0x96, 0xF3));
    map->setFixedSize(100, 50);
    return map;
}

QWidget *structureStrip()
{
    // Uses the structure of the cards' template, so the strip can be compared with them directly.
    auto *strip = new content_widgets::WorkoutStructureStrip(galleryTemplate().structure,
                                                             QColor(0x15, 0x80, 0x3D));
    strip->setFixedSize(240, 40);
    return strip;
}

} // namespace

GallerySection *makeContentWidgetsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Content widgets"),
        QStringLiteral("The data table with route sketches, tags and row markers; the workout "
                       "template card, collapsed and expanded, and its tiles; the structure strip "
                       "and trail sketches."));
    section->addWide(galleryTable());
    section->addRow(QStringLiteral("Template card"),
                    {templateWidget(false, 0, false), templateWidget(false, 0, true)});
    section->addRow(QStringLiteral("Template tiles"),
                    {templateWidget(true, 120, false), templateWidget(true, 240, false)});
    // The trails cover awkward shapes: a straight line at latitude 60.0, whose north-south extent
    // is zero, a single point with no extent at all, and a bent route of four points.
    section->addRow(
        QStringLiteral("Strip and trails"),
        {structureStrip(),
         trailSketch({{60.0, 24.0, 0}, {60.0, 24.01, 1}, {60.0, 24.02, 2}}),
         trailSketch({{60.0, 24.0, 0}}),
         trailSketch(
             {{60.0, 24.0, 0}, {60.01, 24.02, 1}, {60.015, 24.0, 2}, {60.002, 24.005, 3}})});
    return section;
}

} // namespace tavrolo::gallery
