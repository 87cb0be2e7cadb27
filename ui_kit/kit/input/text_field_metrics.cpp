#include "ui_kit/kit/input/text_field_metrics.h"

namespace tavrolo::kit {

TavroloTextFieldMetrics TavroloTextFieldMetrics::forFormFactor(FormFactor formFactor)
{
    switch (formFactor) {
    case FormFactor::Phone:
        return {14, 16, 16, 46, 20, 24, 12, 16, 12};
    case FormFactor::Tablet:
        return {15, 16, 16, 48, 22, 26, 14, 18, 14};
    case FormFactor::Desktop:
        break;
    }
    return {};
}

} // namespace tavrolo::kit
