/*
 * Moves the progress bar options between JSON and the struct through one table of keys and
 * members, which also drives the hash. Reading adds a step of its own for documents that describe
 * the shape with "style"; writing knows only the table's keys, so "style": "gauge" comes back out
 * as "circular": true.
 */
#include "core/widget_spec/progress_bar_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

constexpr std::tuple progressBarFields{
    field("target", &ProgressBarPresentation::target),
    field("limitType", &ProgressBarPresentation::limitType),
    field("calculationType", &ProgressBarPresentation::calculationType),
    field("circular", &ProgressBarPresentation::circular),
};

} // namespace

ReadResult<ProgressBarPresentation> ProgressBarPresentation::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader reader(map);
    ProgressBarPresentation presentation;
    internal::readFields(reader, progressBarFields, presentation);
    // The older "style" key is read only when "circular" does not say it.
    const std::optional<QString> style = reader.text("style");
    // A present "circular" wins, even when it is false. Otherwise only the two exact texts give a
    // gauge; with no "style" the empty optional equals neither, and the result is a bar.
    if (reader.find("circular") == nullptr)
        presentation.circular =
            style == QStringLiteral("circular") || style == QStringLiteral("gauge");
    // Asked last, so that it covers the table's fields and "style" alike.
    if (reader.failure())
        return common::Failure{*reader.failure()};
    return presentation;
}

Json ProgressBarPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), progressBarFields, *this);
}

std::size_t qHash(const ProgressBarPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(progressBarFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
