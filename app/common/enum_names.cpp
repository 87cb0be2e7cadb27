/*
 * Text helpers behind attemptToParseEnum: one cuts a text to its last dotted part, the other
 * compares without copying.
 */
#include "common/enum_names.h"

namespace tavrolo::common::detail {

QStringView shortEnumName(QStringView text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? text : text.mid(dot + 1);
}

bool equalsLatin1(QStringView text, std::string_view latin1)
{
    return text == QLatin1String(latin1.data(), qsizetype(latin1.size()));
}

} // namespace tavrolo::common::detail
