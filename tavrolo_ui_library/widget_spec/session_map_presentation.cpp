/*
 * Loads, saves and hashes the session map's settings through one field table, except that fromMap
 * works out the colouring mode by itself, because older documents express it differently and
 * unknown names must not fail the read.
 */
#include "tavrolo_ui_library/widget_spec/session_map_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = SessionMapPresentation;
using internal::field;
using internal::FieldUse;

// coloringMode is WriteOnly so that readFields leaves it to fromMap, while toMap still writes it.
constexpr std::tuple fields{
    field("coloringMode", &P::coloringMode, FieldUse::WriteOnly),
    field("useDBScan", &P::useDBScan),
    field("dbscanEpsilonInMeters", &P::dbscanEpsilonInMeters),
    field("dbscanMinPoints", &P::dbscanMinPoints),
    field("useRouteSimilarity", &P::useRouteSimilarity),
    field("routeStrokeWidth", &P::routeStrokeWidth),
    field("maxItems", &P::maxItems),
};

} // namespace

ReadResult<P> P::fromMap(const Json &map)
{
    if (!map.is_object())
        return tl::unexpected(internal::notAMapError(map));
    internal::FieldReader reader(map);
    P presentation;
    internal::readFields(reader, fields, presentation);
    if (reader.find("coloringMode") == nullptr) {
        // Older documents only had a flag for tag colours.
        const Json *useTagsColors = reader.find("useTagsColors");
        // Only a JSON true selects the tag colours: a missing flag, or a value of another type
        // such as the text "true", gives SportType.
        const bool tags =
            useTagsColors != nullptr && useTagsColors->is_boolean() && useTagsColors->get<bool>();
        presentation.coloringMode = tags ? MapColoringMode::Tag : MapColoringMode::SportType;
    } else if (const std::optional<QString> name = reader.text("coloringMode")) {
        // Reached only if the key is there and yields a text; otherwise the mode keeps its
        // default.
        presentation.coloringMode = mapColoringModeFromName(*name);
    }
    if (reader.failure())
        return tl::unexpected(*reader.failure());
    return presentation;
}

// Never fails: a name that matches no mode gives SportType.
MapColoringMode mapColoringModeFromName(const QString &name)
{
    return enumFromExactName<MapColoringMode>(name.toStdString())
        .value_or(MapColoringMode::SportType);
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
