/*
 * Turns optional and boolean values into text; an empty optional becomes the word null.
 */
#include "ui_kit/calendars/internal/text_forms.h"

#include "common/number_format.h"

namespace tavrolo::calendars::internal {

QString realTextOrNull(const std::optional<double> &value)
{
    return value ? common::formatDoubleShortest(*value) : QStringLiteral("null");
}

// A held string "null" gives the same result as an empty optional, so the text cannot tell them
// apart.
QString textOrNull(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace tavrolo::calendars::internal
