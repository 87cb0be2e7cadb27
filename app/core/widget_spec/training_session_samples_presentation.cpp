/*
 * Reads, writes and hashes the presentation of session samples from a single table that pairs JSON
 * keys with members, so the three operations stay in step.
 */
#include "core/widget_spec/training_session_samples_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// A new member needs an entry here; without one it would not be read, written or hashed, though
// the defaulted operator== would still compare it.
constexpr std::tuple trainingSessionSamplesFields{
    field("sampleVariables", &TrainingSessionSamplesPresentation::sampleVariables),
    field("showAverages", &TrainingSessionSamplesPresentation::showAverages),
    field("showMultipleGraphs", &TrainingSessionSamplesPresentation::showMultipleGraphs),
    field("xAxisMode", &TrainingSessionSamplesPresentation::xAxisMode),
};

} // namespace

ReadResult<TrainingSessionSamplesPresentation>
TrainingSessionSamplesPresentation::fromMap(const Json &map)
{
    return internal::readModel<TrainingSessionSamplesPresentation>(map,
                                                                   trainingSessionSamplesFields);
}

Json TrainingSessionSamplesPresentation::toMap() const
{
    // The view is a static constant outside the table, so its name is passed separately.
    return internal::presentationMap(enumName(view), trainingSessionSamplesFields, *this);
}

std::size_t qHash(const TrainingSessionSamplesPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(trainingSessionSamplesFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
