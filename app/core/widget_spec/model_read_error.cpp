/*
 * Builds the path of a read error from the inside out, one parent at a time.
 */
#include "core/widget_spec/model_read_error.h"

namespace tavrolo::widget_spec {

ModelReadError ModelReadError::within(const QString &parentKey) const
{
    if (key.isEmpty())
        return {parentKey, message};
    // An index joins without a dot: "[0].value" within "limits" gives "limits[0].value".
    const QString separator = key.startsWith(QLatin1Char('[')) ? QString() : QStringLiteral(".");
    return {parentKey + separator + key, message};
}

QString ModelReadError::toString() const
{
    return key.isEmpty() ? message : key + QStringLiteral(": ") + message;
}

} // namespace tavrolo::widget_spec
