#pragma once

#include <QString>

#include <optional>

namespace tavrolo::kit {

/// How TavroloDialog::show presents its surface.
enum class DialogPresentation {
    KitAlert,         ///< desktop: the kit's alert dialog
    KitContent,       ///< desktop: the kit's dialog around the child
    PlainDesktop,     ///< desktop: the child alone on a barrier
    PhoneAlert,       ///< phone: material-style alert
    PhoneContent,     ///< phone: material-style dialog around the child
    PhoneBottomSheet, ///< phone: the child in a bottom sheet
};

struct DialogPresentationInput
{
    double windowWidth = 0.0;
    bool alertForm = false; ///< actions given and no child
    bool useBottomSheet = false;
    bool useKitDialog = true;
};

[[nodiscard]] DialogPresentation chooseDialogPresentation(const DialogPresentationInput &input);

/// What the header row of a phone page sheet holds in its side slots.
enum class SheetSlot { Nothing, Spacer, Leading, Trailing, CloseButton };

struct PageSheetHeader
{
    bool shown = false;
    SheetSlot left = SheetSlot::Nothing;
    SheetSlot right = SheetSlot::Nothing;

    bool operator==(const PageSheetHeader &) const = default;
};

/// Width of the spacer that keeps a page sheet's title centred.
inline constexpr int pageSheetSpacerWidth = 40;

[[nodiscard]] PageSheetHeader
pageSheetHeader(bool hasTitle, bool hasLeading, bool hasTrailing, bool showCloseButton);

/// The drag of a page sheet, as fractions of the available height. The sheet follows the finger
/// and does not snap; let go at or below its minimum it closes.
class SheetDrag final
{
public:
    SheetDrag(double initialRatio, double minRatio, double maxRatio);

    [[nodiscard]] double ratio() const { return m_ratio; }

    /// Moves the sheet's top edge down by `dy` pixels of `availableHeight`.
    void dragBy(double dy, double availableHeight);

    /// Whether letting go now closes the sheet.
    [[nodiscard]] bool closesOnRelease() const;

private:
    double m_ratio;
    double m_min;
    double m_max;
};

/// The bounds and the opening value of a number picker.
struct NumberPickerRange
{
    int initial = 0;
    int minimum = 0;
    int maximum = 0;
    bool swapped = false; ///< the caller's minimum was above its maximum

    bool operator==(const NumberPickerRange &) const = default;
};

/// Orders the bounds (swapping reversed ones) and clamps the initial value into them.
[[nodiscard]] NumberPickerRange numberPickerRange(int initial, int minimum, int maximum);

/// The whole number the text holds when it lies within the range, else nothing.
[[nodiscard]] std::optional<int> acceptedNumber(const QString &text,
                                                const NumberPickerRange &range);

/// "Value", or "Value (suffix)" with a suffix.
[[nodiscard]] QString numberPickerLabel(const QString &suffix);

/// "Range: min - max".
[[nodiscard]] QString numberPickerHint(const NumberPickerRange &range);

} // namespace tavrolo::kit
