/*
 * Turns embedded JSON text into a checked widget map in a fixed chain of steps, where the first
 * one to fail decides the refusal.
 */
#include "features/agent/widget_embed_parser.h"

#include "common/capped_json_parse.h"
#include "features/agent/generated_widget_validation.h"
#include "features/agent_chat/chat_text_utils.h"

namespace tavrolo::agent {

namespace {

common::Failure<QString> refused(const QString &why)
{
    return common::Failure<QString>{QStringLiteral("Invalid JSON configuration: ") + why};
}

} // namespace

common::Result<widget_spec::Json, QString> parseWidgetConfig(const QString &json)
{
    auto decoded = common::parseCappedJson(agent_chat::stripJsonComments(json).toStdString());
    if (!decoded)
        return refused(QString::fromStdString(decoded.error()));
    widget_spec::Json map = std::move(decoded).value();
    // Valid JSON can also be an array or a bare number; those stop here, before the version is
    // looked up by key.
    if (!map.is_object())
        return refused(QStringLiteral("the widget configuration is not a map"));
    int version = 0;
    try {
        version = normalizeTavroloWidgetSpecVersionFromMap(map);
    } catch (const WidgetVersionFormatError &failure) {
        return refused(QString::fromUtf8(failure.what()));
    }
    // A readable version other than 2 is named in the refusal: version 1 ends in "got 1".
    if (version != 2) {
        return refused(
            QStringLiteral(
                "Inline widget embed must be TavroloWidgetSpecV2 with \"version\": 2, got %1")
                .arg(version));
    }
    // Callers thus find a number here even when the text had "2" or no version.
    map["version"] = 2;
    return common::Success{std::move(map)};
}

} // namespace tavrolo::agent
