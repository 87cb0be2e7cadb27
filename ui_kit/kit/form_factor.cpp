#include "ui_kit/kit/form_factor.h"

namespace tavrolo::kit {

bool isPhone(double logicalWidth)
{
    // Written so that NaN compares false.
    return logicalWidth < phoneWidth;
}

bool isTablet(double /*logicalWidth*/)
{
    return false;
}

FormFactor formFactorForWidth(double logicalWidth)
{
    if (isPhone(logicalWidth))
        return FormFactor::Phone;
    if (isTablet(logicalWidth))
        return FormFactor::Tablet;
    return FormFactor::Desktop;
}

} // namespace tavrolo::kit
