/*
 * Turns a JSON object into one of four data sources and back, and makes text and hashes from the
 * result. Reading looks at "type" first and hands the whole map to the reader of that kind, whose
 * failure reaches the caller as it is. Writing and hashing visit the held variant, so the kind
 * held decides what runs.
 */
#include "core/widget_spec/widget_data.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"

namespace tavrolo::widget_spec {

namespace {

template<typename Kind>
ReadResult<WidgetData> readKind(const Json &map)
{
    ReadResult<Kind> kind = Kind::fromMap(map);
    if (!kind)
        return common::Failure{kind.error()};
    return WidgetData(std::move(*kind));
}

} // namespace

ReadResult<WidgetData> WidgetData::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    const auto type = map.find("type");
    if (type == map.end() || !type->is_string()) {
        const QString got =
            type == map.end() ? QStringLiteral("null") : internal::jsonValueText(*type);
        return common::Failure{ModelReadError{
            QStringLiteral("type"),
            QStringLiteral("Widget spec 'data' is missing the required 'type' field (got: ") + got
                + QStringLiteral("). Expected one of: metricsQuery, entitySelection, "
                                 "inlineDataset, staticContent.")}};
    }
    // The check above has established a string; get_ref throws for another JSON type.
    const std::string &name = type->get_ref<const std::string &>();
    if (name == "metricsQuery" || name == "analyticsQuery")
        return readKind<MetricsQueryData>(map);
    if (name == "entitySelection")
        return readKind<EntitySelectionData>(map);
    if (name == "inlineDataset")
        return readKind<InlineDatasetData>(map);
    // Static content has nothing to read, so other keys in the map are ignored here.
    if (name == "staticContent")
        return WidgetData(StaticContentData{});
    return common::Failure{
        ModelReadError{QStringLiteral("type"),
                       QStringLiteral("Unknown WidgetData type: ") + QString::fromStdString(name)}};
}

Json WidgetData::toMap() const
{
    return std::visit([](const auto &kind) { return kind.toMap(); }, m_source);
}

QString WidgetData::toString() const
{
    // Invalid UTF-8 is replaced instead of making dump throw; an indent of -1 keeps the text on
    // one line.
    return QStringLiteral("WidgetData(")
           + QString::fromStdString(toMap().dump(-1, ' ', false, Json::error_handler_t::replace))
           + QLatin1Char(')');
}

std::size_t qHash(const WidgetData &data, std::size_t seed)
{
    const std::size_t kindHash = std::visit(
        [](const auto &kind) -> std::size_t {
            // StaticContentData values are all equal, so a constant hash fits them.
            if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, StaticContentData>)
                return 0x57a71c;
            else
                return qHash(kind);
        },
        data.source());
    // Mixing in the variant index sets apart two kinds whose own hashes coincide.
    return internal::hashCombine(internal::hashCombine(seed, data.source().index()), kindHash);
}

} // namespace tavrolo::widget_spec
