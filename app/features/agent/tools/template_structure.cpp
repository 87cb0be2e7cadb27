/*
 * Brings a template's "structure" into the form the step reader takes, then reads it. For a
 * created template, prepareCreatedStructure first makes every listed element a map and then
 * converts the time lengths; convertTimeLengthsToSeconds can also be called alone on a list. Both
 * walks change the JSON in place and stop at planning::WorkoutStep::maxDepth, which bounds their
 * recursion. readTemplateSteps comes last, since the reader expects seconds, and reports a bad
 * step as a Failure, whereas a bad time length throws.
 */
#include "features/agent/tools/template_structure.h"

#include "common/capped_json_parse.h"
#include "common/json_text.h"
#include "features/agent/tools/tool_arguments.h"
#include "logging/log_manager.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

struct TimeUnit
{
    // Compared with the lowered unit text, so entries must be lower case. The word field is the
    // spelling used in errors and logs.
    const char *name;
    int seconds;
    const char *word;
};

// The step reader knows seconds only, so every spelling of a minute or an hour is turned into
// seconds before it reads the steps.
const TimeUnit timeUnits[] = {
    {"minute", 60, "minutes"},
    {"minutes", 60, "minutes"},
    {"min", 60, "minutes"},
    {"mins", 60, "minutes"},
    {"hour", 3600, "hours"},
    {"hours", 3600, "hours"},
};

// In seconds, about 31,700 years: far inside the range of std::int64_t, and small enough for a
// double to hold whole seconds exactly.
constexpr double maxStepSeconds = 1e12;

// Null means there is nothing to convert: no unit is given, or it isn't a minute or hour spelling,
// as with seconds. Otherwise the pointer goes into the static table, so it stays valid after
// convertLength overwrites the length map.
const TimeUnit *timeUnitOf(const ToolMap &length)
{
    const auto unit = length.find("unit");
    if (unit == length.end())
        return nullptr;
    const QString name = common::jsonValueText(*unit).toLower();
    for (const TimeUnit &known : timeUnits) {
        if (name == QLatin1String(known.name))
            return &known;
    }
    return nullptr;
}

// A length of 1.5 "min" becomes 90 "second", and 0.125 "min", exactly 7.5 seconds, becomes 8. The
// length map is replaced whole, so other keys in it are dropped. A second run changes nothing,
// because "second" is not in the table.
void convertLength(ToolMap &step, bool logEach)
{
    const auto length = step.find("length");
    if (length == step.end() || !length->is_object())
        return;
    const TimeUnit *unit = timeUnitOf(*length);
    if (unit == nullptr)
        return;
    const auto value = length->find("value");
    double amount = 0;
    // A missing or null value leaves the amount at 0, so the length becomes 0 seconds instead of
    // an error.
    if (value != length->end() && !value->is_null()) {
        if (!value->is_number())
            throw std::invalid_argument(std::string("length.value in ") + unit->word
                                        + " must be a number");
        amount = value->get<double>();
    }
    const double exact = amount * unit->seconds;
    // Whole seconds of any real workout fit; beyond that the rounding has no defined result.
    if (!std::isfinite(exact) || std::abs(exact) > maxStepSeconds)
        throw std::invalid_argument(std::string("length.value in ") + unit->word + " is too large");
    const auto seconds = static_cast<std::int64_t>(std::llround(exact));
    *length = ToolMap{{"unit", "second"}, {"value", seconds}};
    if (logEach)
        logging::getLogger().debug(
            QStringLiteral("Converted %1 %2 to %3 seconds")
                .arg(QString::number(amount, 'g', 15), QString::fromLatin1(unit->word))
                .arg(seconds));
}

// Trees deeper than the reader takes are left as they are; the reader then refuses them.
void convertAt(ToolMap &steps, bool logEach, int depth)
{
    if (!steps.is_array() || depth > planning::WorkoutStep::maxDepth)
        return;
    for (ToolMap &step : steps) {
        if (!step.is_object())
            continue;
        convertLength(step, logEach);
        const auto nested = step.find("steps");
        if (nested != step.end() && !nested->is_null())
            convertAt(*nested, logEach, depth + 1);
    }
}

/// What a step made from a bare text or value is called and how long it lasts.
struct FallbackStep
{
    QString title;
    double seconds = 1800;
};

// Worked out once per call and shared by every bare element. The planned time is not divided among
// them: two bare texts with "totalTimePlanned" 1 give two steps of 3600 seconds each.
FallbackStep fallbackFor(const ToolMap &arguments)
{
    FallbackStep fallback{QStringLiteral("Main")};
    if (const auto title = textOrValueText(arguments, "title"))
        fallback.title = *title;
    const auto planned = arguments.find("totalTimePlanned");
    // Only a JSON number above zero replaces the 1800 seconds; a number written as text is
    // ignored. 1.5 gives 5400 and 24 gives 86400, while 25 is taken as 25 seconds.
    if (planned != arguments.end() && planned->is_number()) {
        const double value = planned->get<double>();
        // As the planned-hours rule reads it: up to 24 are hours, more are seconds.
        if (value > 0)
            fallback.seconds = value <= 24 ? value * 3600 : value;
    }
    return fallback;
}

ToolMap fallbackStep(const QString &name, const FallbackStep &fallback)
{
    // A blank name or exactly "step" says nothing about the step, so the template's title stands
    // in for it.
    const QString shown =
        name.trimmed().isEmpty() || name == QLatin1String("step") ? fallback.title : name;
    return ToolMap{{"type", "step"},
                   {"name", shown.toStdString()},
                   {"intensityClass", "active"},
                   {"length", {{"unit", "second"}, {"value", fallback.seconds}}}};
}

// Declared ahead because normalisedSteps and normalisedStep call each other.
ToolMap normalisedStep(const ToolMap &element, const FallbackStep &fallback, int depth);

ToolMap normalisedSteps(const ToolMap &steps, const FallbackStep &fallback, int depth)
{
    ToolMap normalised = ToolMap::array();
    for (const ToolMap &element : steps)
        normalised.push_back(normalisedStep(element, fallback, depth));
    return normalised;
}

ToolMap normalisedStep(const ToolMap &element, const FallbackStep &fallback, int depth)
{
    ToolMap step = element;
    if (element.is_string()) {
        const QString text = QString::fromStdString(element.get<std::string>()).trimmed();
        // Only text that opens like a JSON object is parsed. If it then fails to parse, the whole
        // text becomes the name of a fallback step, so no element is lost.
        if (!text.startsWith(QLatin1Char('{')))
            return fallbackStep(text, fallback);
        auto decoded = common::parseCappedJson(text.toStdString());
        if (!decoded || !decoded->is_object())
            return fallbackStep(text, fallback);
        step = std::move(*decoded);
    }
    if (!step.is_object())
        return fallbackStep(common::jsonValueText(step), fallback);
    const auto nested = step.find("steps");
    // The outermost list is depth 1, so lists down to maxDepth are normalised and deeper ones stay
    // as given. This covers the same levels as convertAt.
    if (nested != step.end() && nested->is_array() && depth < planning::WorkoutStep::maxDepth)
        *nested = normalisedSteps(*nested, fallback, depth + 1);
    return step;
}

} // namespace

void prepareCreatedStructure(ToolMap &arguments)
{
    const auto structure = arguments.find("structure");
    if (structure == arguments.end() || !structure->is_array())
        return;
    *structure = normalisedSteps(*structure, fallbackFor(arguments), 1);
    // Must follow the normalising: a step given as JSON text is a map only by now, and its "min"
    // or "hour" length would otherwise be passed over and reach the reader unconverted.
    convertTimeLengthsToSeconds(*structure, true);
}

void convertTimeLengthsToSeconds(ToolMap &steps, bool logEach)
{
    convertAt(steps, logEach, 1);
}

common::Result<std::vector<planning::WorkoutStepPtr>, QString>
readTemplateSteps(const ToolMap &steps)
{
    std::vector<planning::WorkoutStepPtr> read;
    read.reserve(steps.size());
    for (const ToolMap &element : steps) {
        auto step = planning::WorkoutStep::fromMap(element);
        // The first bad step ends the reading, and the steps read before it are discarded with the
        // vector.
        if (!step)
            return common::Failure{QStringLiteral("Invalid structure format: ") + step.error()};
        read.push_back(*step);
    }
    return common::Success{std::move(read)};
}

} // namespace tavrolo::agent_tools
