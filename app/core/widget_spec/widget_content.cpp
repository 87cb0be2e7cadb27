/*
 * Reads, writes and hashes a widget's text body, which is a JSON object with one text key.
 */
#include "core/widget_spec/widget_content.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"

#include <QHashFunctions>

namespace tavrolo::widget_spec {

ReadResult<WidgetContent> WidgetContent::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    // A missing text becomes an empty string; a read error is kept in the reader, so it has to be
    // checked before the content is returned.
    WidgetContent content{fields.text("text").value_or(QString())};
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return content;
}

Json WidgetContent::toMap() const
{
    return Json::object({{"text", text.toStdString()}});
}

std::size_t qHash(const WidgetContent &content, std::size_t seed)
{
    return internal::hashCombine(seed, qHash(content.text));
}

} // namespace tavrolo::widget_spec
