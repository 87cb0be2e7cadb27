/*
 * Reads, writes, hashes and prints the options of the session map. A table ties keys to members
 * for the shared helpers, with one exception: the colouring mode is written from the table but
 * read by hand in fromMap(), because it has an older form and must tolerate unknown names.
 * mapColoringModeFromName() supplies that tolerance.
 */
#include "core/widget_spec/session_map_presentation.h"

#include "common/number_format.h"
#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

constexpr std::tuple sessionMapFields{
    field("coloringMode", &SessionMapPresentation::coloringMode, FieldUse::WriteOnly),
    field("useDBScan", &SessionMapPresentation::useDBScan),
    field("dbscanEpsilonInMeters", &SessionMapPresentation::dbscanEpsilonInMeters),
    field("dbscanMinPoints", &SessionMapPresentation::dbscanMinPoints),
    field("useRouteSimilarity", &SessionMapPresentation::useRouteSimilarity),
    field("routeStrokeWidth", &SessionMapPresentation::routeStrokeWidth),
    field("maxItems", &SessionMapPresentation::maxItems),
};

} // namespace

ReadResult<SessionMapPresentation> SessionMapPresentation::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader reader(map);
    SessionMapPresentation presentation;
    internal::readFields(reader, sessionMapFields, presentation);
    // Without "coloringMode", a "useTagsColors" of true gives Tag; false, no flag or a value such
    // as "yes" gives SportType.
    if (reader.find("coloringMode") == nullptr) {
        // Older documents only had a flag for tag colours.
        const Json *useTagsColors = reader.find("useTagsColors");
        // The type is tested first because get<bool>() throws on other JSON types; a malformed
        // flag thus counts as unset and is no error.
        const bool tags =
            useTagsColors != nullptr && useTagsColors->is_boolean() && useTagsColors->get<bool>();
        presentation.coloringMode = tags ? MapColoringMode::Tag : MapColoringMode::SportType;
    } else if (const std::optional<QString> name = reader.text("coloringMode")) {
        presentation.coloringMode = mapColoringModeFromName(*name);
    }
    // Also catches a "coloringMode" that is not text, for which the branch above sets nothing.
    if (reader.failure())
        return common::Failure{*reader.failure()};
    return presentation;
}

MapColoringMode mapColoringModeFromName(const QString &name)
{
    // An unknown name becomes SportType instead of an error, so a document with a mode that is not
    // in the enum can still be read.
    return enumFromExactName<MapColoringMode>(name.toStdString())
        .value_or(MapColoringMode::SportType);
}

Json SessionMapPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), sessionMapFields, *this);
}

QString SessionMapPresentation::toText() const
{
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    // Passing data and size copies exactly the name, without relying on a terminating zero. With
    // Tag and clustering on, the text begins "TrainingSessionMapConfiguration(coloringMode:
    // MapColoringMode.tag, useDBScan: true"; an unset maxItems prints as null.
    return QStringLiteral("TrainingSessionMapConfiguration(coloringMode: MapColoringMode.")
           + QString::fromLatin1(enumName(coloringMode).data(),
                                 static_cast<qsizetype>(enumName(coloringMode).size()))
           + QStringLiteral(", useDBScan: ") + flag(useDBScan)
           + QStringLiteral(", dbscanEpsilonInMeters: ")
           + common::formatDoubleShortest(dbscanEpsilonInMeters)
           + QStringLiteral(", dbscanMinPoints: ") + QString::number(dbscanMinPoints)
           + QStringLiteral(", useRouteSimilarity: ") + flag(useRouteSimilarity)
           + QStringLiteral(", routeStrokeWidth: ") + common::formatDoubleShortest(routeStrokeWidth)
           + QStringLiteral(", maxItems: ")
           + (maxItems ? QString::number(*maxItems) : QStringLiteral("null")) + u')';
}

std::size_t qHash(const SessionMapPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(sessionMapFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
