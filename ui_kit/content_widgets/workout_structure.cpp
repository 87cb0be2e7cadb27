/*
 * Turns a workout's nested steps into the rectangles of a bar strip. Repeat blocks are unrolled
 * recursively into one flat list, steps without a positive length are dropped, and the remaining
 * lengths share out the width. A bar's height comes from its intensity class and its opacity from
 * that same height factor, so the two stay in step. The functions keep no state and paint nothing.
 */
#include "ui_kit/content_widgets/workout_structure.h"

#include <algorithm>

namespace tavrolo::content_widgets {

namespace {

constexpr double stripBarGap = 1.5;

void appendFlattened(const std::vector<WorkoutStepData> &steps, std::vector<WorkoutStepData> &out)
{
    for (const WorkoutStepData &step : steps) {
        // A missing or empty body makes the step a leaf: it is copied once and its repeatCount is
        // not consulted.
        if (!step.subSteps || step.subSteps->empty()) {
            out.push_back(step);
            continue;
        }
        const int repeats = std::max(step.repeatCount.value_or(1), 0);
        // Nested counts multiply: a block of 2 around a block of 3 emits the inner body 6 times,
        // in running order.
        for (int i = 0; i < repeats; ++i)
            appendFlattened(*step.subSteps, out);
    }
}

} // namespace

std::vector<WorkoutStepData> flattenWorkoutSteps(const std::vector<WorkoutStepData> &steps)
{
    std::vector<WorkoutStepData> flat;
    appendFlattened(steps, flat);
    return flat;
}

double intensityHeightFactor(QStringView intensityClass)
{
    const QString lower = intensityClass.toString().toLower();
    if (lower == u"active")
        return 1.0;
    if (lower == u"warmup" || lower == u"warm_up" || lower == u"cooldown" || lower == u"cool_down")
        return 0.5;
    if (lower == u"rest" || lower == u"recovery")
        return 0.3;
    return 0.6;
}

double intensityOpacity(double heightFactor)
{
    if (heightFactor >= 1.0)
        return 1.0;
    return heightFactor >= 0.5 ? 0.45 : 0.3;
}

std::vector<WorkoutStripBar> workoutStripBars(const std::vector<WorkoutStepData> &steps, QSizeF box)
{
    std::vector<WorkoutStepData> kept = flattenWorkoutSteps(steps);
    // The negated test drops NaN as well as zero and negative lengths, so a non-empty list has a
    // total above 0 to divide by.
    std::erase_if(kept, [](const WorkoutStepData &step) { return !(step.lengthValue > 0); });
    std::vector<WorkoutStripBar> bars;
    if (kept.empty())
        return bars;
    double total = 0.0;
    for (const WorkoutStepData &step : kept)
        total += step.lengthValue;
    // Three bars have two gaps: a width of 103 leaves 100, which lengths 1, 1 and 2 split into 25,
    // 25 and 50.
    const double barsWidth = box.width() - static_cast<double>(kept.size() - 1) * stripBarGap;
    double x = 0.0;
    bars.reserve(kept.size());
    for (const WorkoutStepData &step : kept) {
        const double width = std::max(step.lengthValue / total * barsWidth, 1.0);
        const double factor = intensityHeightFactor(step.intensityClass);
        const double height = factor * box.height();
        // The y axis points down, so the top is offset: factor 0.3 in a box 40 high gives height
        // 12 and top 28.
        bars.push_back({QRectF(x, box.height() - height, width, height), intensityOpacity(factor)});
        x += width + stripBarGap;
    }
    return bars;
}

} // namespace tavrolo::content_widgets
