/*
 * Gives six widget views a presentation type that carries nothing but its view, which is fixed at
 * compile time as the template argument. Each alias below is a distinct type, and the view is the
 * one thing it writes and hashes.
 */
#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/widget_view.h"

#include <cstddef>
#include <string>

namespace tavrolo::widget_spec {

/// A presentation without options: reading ignores every key but "view"; all instances of one
/// view are equal.
template<WidgetView View>
struct KeylessPresentation
{
    static constexpr WidgetView view = View;

    // The argument is unnamed and untouched, so reading succeeds even when the JSON is not an
    // object.
    [[nodiscard]] static ReadResult<KeylessPresentation> fromMap(const Json &)
    {
        return KeylessPresentation{};
    }

    [[nodiscard]] Json toMap() const
    {
        return Json::object({{"view", std::string(enumName(view))}});
    }

    bool operator==(const KeylessPresentation &) const = default;
};

// For one seed, different views give different hashes, as the view is the only varying part of the
// sum.
template<WidgetView View>
std::size_t qHash(const KeylessPresentation<View> &, std::size_t seed = 0)
{
    return seed ^ (static_cast<std::size_t>(View) + 0x9e3779b9U);
}

using TrainingSessionTemplatePresentation =
    KeylessPresentation<WidgetView::TrainingSessionTemplate>;
using RecentTrainingPresentation = KeylessPresentation<WidgetView::RecentTraining>;
using RecentSleepPresentation = KeylessPresentation<WidgetView::RecentSleep>;
using NotePresentation = KeylessPresentation<WidgetView::Note>;
using MarkdownPresentation = KeylessPresentation<WidgetView::Markdown>;
using ReadinessPresentation = KeylessPresentation<WidgetView::Readiness>;

} // namespace tavrolo::widget_spec
