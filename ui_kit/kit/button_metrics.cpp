/*
 * Looks up button sizes by form factor. Desktop leaves the switch and takes the return after it,
 * which also serves as the result for a value no case handles.
 */
#include "ui_kit/kit/button_metrics.h"

namespace tavrolo::kit {

TavroloButtonMetrics TavroloButtonMetrics::forFormFactor(FormFactor formFactor,
                                                         TavroloButtonMetricsVariant variant)
{
    switch (formFactor) {
    case FormFactor::Phone: {
        const double fontSize = variant == TavroloButtonMetricsVariant::Primary ? 14.0 : 13.0;
        return {44.0, fontSize, QMarginsF(16, 12, 16, 12), 18.0, false};
    }
    case FormFactor::Tablet:
        return {48.0, 15.0, QMarginsF(20, 14, 20, 14), 18.0, false};
    case FormFactor::Desktop:
        break;
    }
    return {30.0, 11.0, QMarginsF(12, 0, 12, 0), 16.0, true};
}

TavroloIconButtonMetrics TavroloIconButtonMetrics::forFormFactor(FormFactor formFactor,
                                                                 double requestedIconSize)
{
    const double s = requestedIconSize;
    switch (formFactor) {
    case FormFactor::Phone:
        // Icons above 16 grow by 2, the others get a fixed size: 24 gives 26, while 12 and 16 both
        // give 20.
        return {s > 16.0 ? s + 2.0 : 20.0, 44.0, 11.0};
    case FormFactor::Tablet:
        return {s > 16.0 ? s + 2.0 : 18.0, 44.0, 11.0};
    case FormFactor::Desktop:
        break;
    }
    // The box follows the icon with 5 on each side, 4 of them padding: 16 gives 26.
    return {s, s + 10.0, 4.0};
}

} // namespace tavrolo::kit
