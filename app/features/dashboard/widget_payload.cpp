/*
 * Turns a widget's JSON into a typed widget through three checks in a fixed order: its shape, its
 * version and its definition. The first failure ends the reading and is returned as an error.
 */
#include "features/dashboard/widget_payload.h"

namespace tavrolo::dashboard {

common::Result<widget_spec::TavroloWidgetSpecV2, WidgetPayloadError>
readWidgetPayload(const nlohmann::ordered_json &payload)
{
    using Failure = common::Failure<WidgetPayloadError>;
    if (!payload.is_object()) {
        return Failure{
            {WidgetPayloadError::Kind::NotAMap, {}, QString::fromLatin1(invalidWidgetPayload)}};
    }
    const auto version = payload.find("version");
    // The type test must precede get, which throws on text such as "2". Comparing as double
    // accepts 2 and 2.0 and refuses 2.5.
    if (version == payload.end() || !version->is_number()
        || version->get<double>() != widget_spec::TavroloWidgetSpecV2::version) {
        return Failure{{WidgetPayloadError::Kind::WrongVersion,
                        {},
                        QString::fromLatin1(unsupportedWidgetVersion)}};
    }
    auto widget = widget_spec::TavroloWidgetSpecV2::fromMap(payload);
    if (!widget) {
        return Failure{
            {WidgetPayloadError::Kind::BadDefinition, widget.error().key, widget.error().message}};
    }
    return std::move(*widget);
}

} // namespace tavrolo::dashboard
