#include "ui_kit/kit/dialog/dialog_rules.h"

#include "ui_kit/kit/form_factor.h"

#include <algorithm>
#include <utility>

namespace tavrolo::kit {

DialogPresentation chooseDialogPresentation(const DialogPresentationInput &input)
{
    if (isPhone(input.windowWidth)) {
        if (input.useBottomSheet)
            return DialogPresentation::PhoneBottomSheet;
        return input.alertForm ? DialogPresentation::PhoneAlert : DialogPresentation::PhoneContent;
    }
    if (input.alertForm)
        return DialogPresentation::KitAlert;
    return input.useKitDialog ? DialogPresentation::KitContent : DialogPresentation::PlainDesktop;
}

PageSheetHeader
pageSheetHeader(bool hasTitle, bool hasLeading, bool hasTrailing, bool showCloseButton)
{
    PageSheetHeader header;
    header.shown = hasTitle || hasLeading || hasTrailing || showCloseButton;
    if (!header.shown)
        return header;
    if (hasLeading)
        header.left = SheetSlot::Leading;
    else if (showCloseButton)
        header.left = SheetSlot::Spacer;
    if (hasTrailing)
        header.right = SheetSlot::Trailing;
    else
        header.right = showCloseButton ? SheetSlot::CloseButton : SheetSlot::Spacer;
    return header;
}

SheetDrag::SheetDrag(double initialRatio, double minRatio, double maxRatio)
    : m_min(std::min(minRatio, maxRatio))
    , m_max(std::max(minRatio, maxRatio))
{
    m_ratio = std::clamp(initialRatio, m_min, m_max);
}

void SheetDrag::dragBy(double dy, double availableHeight)
{
    if (availableHeight <= 0.0)
        return;
    // Below the minimum the sheet keeps following the finger, towards closing.
    m_ratio = std::clamp(m_ratio - dy / availableHeight, 0.0, m_max);
}

bool SheetDrag::closesOnRelease() const
{
    return m_ratio < m_min;
}

NumberPickerRange numberPickerRange(int initial, int minimum, int maximum)
{
    NumberPickerRange range{initial, minimum, maximum, false};
    if (range.minimum > range.maximum) {
        std::swap(range.minimum, range.maximum);
        range.swapped = true;
    }
    range.initial = std::clamp(initial, range.minimum, range.maximum);
    return range;
}

std::optional<int> acceptedNumber(const QString &text, const NumberPickerRange &range)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    if (!isNumber || value < range.minimum || value > range.maximum)
        return std::nullopt;
    return value;
}

QString numberPickerLabel(const QString &suffix)
{
    return suffix.isEmpty() ? QStringLiteral("Value") : QStringLiteral("Value (%1)").arg(suffix);
}

QString numberPickerHint(const NumberPickerRange &range)
{
    return QStringLiteral("Range: %1 - %2").arg(range.minimum).arg(range.maximum);
}

} // namespace tavrolo::kit
