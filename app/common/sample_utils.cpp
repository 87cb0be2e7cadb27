#include "common/sample_utils.h"

#include <cmath>
#include <cstdlib>

namespace tavrolo::common {

QString sleepDurationInReadableFormat(double seconds)
{
    // Infinite values have no whole seconds; they read like a missing value instead of
    // overflowing the conversion.
    if (!std::isfinite(seconds) || std::abs(seconds) >= 9.2e18) {
        return QStringLiteral("0");
    }
    const auto whole = static_cast<std::int64_t>(seconds);
    const std::int64_t magnitude = whole < 0 ? -whole : whole;
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(magnitude / 3600)
                       .arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    if (whole < 0) {
        text.prepend(u'-');
    }
    return text.rightJustified(8, u'0');
}

} // namespace tavrolo::common
