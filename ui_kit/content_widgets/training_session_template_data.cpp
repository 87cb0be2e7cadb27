/*
 * Converts workout templates and their tile configuration to ordered JSON, and works out which
 * parts of a template fit a tile of a given height. The fitting treats the height as a budget from
 * which the parts are paid in a fixed order of priority. What is left over at the end goes to the
 * strip.
 */
#include "ui_kit/content_widgets/training_session_template_data.h"

#include "ui_kit/content_widgets/internal/json_or_null.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::content_widgets {

using internal::orNull;

namespace {

/// Takes `need` from the budget when it is there.
bool takeFromBudget(double &budget, double need)
{
    // A part that does not fit leaves the budget as it was, so a smaller part further down may
    // still be shown. An exact fit counts as fitting.
    if (budget < need)
        return false;
    budget -= need;
    return true;
}

} // namespace

nlohmann::ordered_json TemplateTagData::toMap() const
{
    return {{"name", name.toStdString()}, {"colorHex", orNull(colorHex)}};
}

nlohmann::ordered_json TrainingSessionTemplateData::toMap() const
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["id"] = id.toStdString();
    map["title"] = title.toStdString();
    map["description"] = orNull(description);
    map["workoutType"] = workoutType.toStdString();
    map["totalTimePlanned"] = orNull(totalTimePlanned);
    map["distancePlanned"] = orNull(distancePlanned);
    map["tssPlanned"] = orNull(tssPlanned);
    map["ifPlanned"] = orNull(ifPlanned);
    map["caloriesPlanned"] = orNull(caloriesPlanned);
    map["elevationGainPlanned"] = orNull(elevationGainPlanned);
    // The array is set before the loop so that a template without steps is written with an empty
    // list instead of lacking the key. The same holds for the tags.
    map["structure"] = nlohmann::ordered_json::array();
    for (const WorkoutStepData &step : structure)
        map["structure"].push_back(step.toMap());
    map["structureDisplayUnit"] = orNull(structureDisplayUnit);
    map["tags"] = nlohmann::ordered_json::array();
    for (const TemplateTagData &tag : tags)
        map["tags"].push_back(tag.toMap());
    map["createdDate"] = createdDate.toIso8601String().toStdString();
    map["modifiedDate"] =
        modifiedDate ? nlohmann::ordered_json(modifiedDate->toIso8601String().toStdString())
                     : nlohmann::ordered_json(nullptr);
    return map;
}

nlohmann::ordered_json TrainingSessionTemplateConfiguration::toMap() const
{
    nlohmann::ordered_json map{{"templateId", templateId.toStdString()}};
    if (embeddedInCard)
        map["embeddedInCard"] = true;
    return map;
}

QString TrainingSessionTemplateConfiguration::toString() const
{
    return QStringLiteral(
               "TrainingSessionTemplateConfiguration(templateId: %1, embeddedInCard: %2)")
        .arg(templateId, embeddedInCard ? QStringLiteral("true") : QStringLiteral("false"));
}

// With all parts present and a height of 150, the title leaves 106, the strip 58 and the metrics
// 28. The description needs 38 and is skipped, the tags take exactly 28, and the strip gets no
// extra height.
TemplateTileParts templateTileParts(const TrainingSessionTemplateData &data, double height)
{
    double budget = height;
    takeFromBudget(budget, 44);
    TemplateTileParts parts;
    // The test for content has to come first: it stops the evaluation, so a part with nothing to
    // show takes no room from those after it.
    parts.strip = !data.structure.empty() && takeFromBudget(budget, 48);
    parts.metrics = takeFromBudget(budget, 30);
    parts.description = data.description.has_value() && takeFromBudget(budget, 38);
    parts.tags = !data.tags.empty() && takeFromBudget(budget, 28);
    // An infinite budget stays infinite through the subtractions, so everything present fits, but
    // it cannot size the strip and 24 is used instead. For a finite height the remainder is held
    // between 0 and 64.
    parts.extraStripHeight = std::isfinite(budget) ? std::clamp(budget, 0.0, 64.0) : 24.0;
    return parts;
}

} // namespace tavrolo::content_widgets
