/*
 * Loads, saves and hashes the progress bar's settings through one field table, with an extra step
 * in fromMap that derives circular from an older key.
 */
#include "tavrolo_ui_library/widget_spec/progress_bar_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = ProgressBarPresentation;
using internal::field;
using internal::FieldUse;

constexpr std::tuple fields{
    field("target", &P::target),
    field("limitType", &P::limitType),
    field("calculationType", &P::calculationType),
    field("circular", &P::circular),
};

} // namespace

ReadResult<P> P::fromMap(const Json &map)
{
    // Checked first, since the reader below works on the keys of a map.
    if (!map.is_object())
        return tl::unexpected(internal::notAMapError(map));
    internal::FieldReader reader(map);
    P presentation;
    internal::readFields(reader, fields, presentation);
    // The older "style" key is read only when "circular" does not say it.
    const std::optional<QString> style = reader.text("style");
    // An absent style equals neither text, so with both keys missing circular becomes false,
    // whatever the default of the member is. A style of "gauge" gives true.
    if (reader.find("circular") == nullptr)
        presentation.circular =
            style == QStringLiteral("circular") || style == QStringLiteral("gauge");
    // Asked only after the last read, so that a failure recorded by any of them is returned
    // instead of a half-read presentation.
    if (reader.failure())
        return tl::unexpected(*reader.failure());
    return presentation;
}

Json P::toMap() const
{
    return internal::presentationMap(enumName(view), fields, *this);
}

std::size_t qHash(const P &presentation, std::size_t seed)
{
    return internal::hashFields(fields, presentation, seed);
}

} // namespace tavrolo::widget_spec
