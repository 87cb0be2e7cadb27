#pragma once

#include "ui_kit/kit/input/text_field_metrics.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tavrolo::kit {

/// The line counts a field is given; none where the caller left them open.
struct FieldLines
{
    std::optional<int> minLines{};
    std::optional<int> maxLines{};

    /// One line for sizing and editing: minLines at most 1 and maxLines below 2, a missing
    /// value counting as 1.
    [[nodiscard]] bool isOneLine() const;

    /// Multi-line for the content padding: minLines given and above 1.
    [[nodiscard]] bool usesMultilinePadding() const { return minLines && *minLines > 1; }

    /// A tap outside takes the focus away from one-line fields only (no minLines, or below 2).
    [[nodiscard]] bool releasesFocusOnOutsideTap() const { return !minLines || *minLines < 2; }
};

struct DenseFieldSizing
{
    std::optional<double> height{}; ///< asked for by the caller
    bool hasSuffix = false;
    bool hasError = false;
};

/// The fixed height of a one-line dense field: the caller's, else the metrics' (48 with a
/// suffix); none while an error is shown, so that its line has room.
[[nodiscard]] std::optional<double> denseFieldHeight(const TavroloTextFieldMetrics &metrics,
                                                     const DenseFieldSizing &sizing);

/// Where the parts of an outlined field go within the widget.
struct OutlineFieldLayout
{
    QRectF border; ///< the box the border is drawn on (half a pen inside it)
    QRectF label;  ///< in the notch of the top border; empty without a label
    QRectF error;  ///< the error line under the box; empty without an error
};

struct OutlineFieldParts
{
    double labelHeight = 0.0; ///< 0 without a label
    double labelWidth = 0.0;
    double errorHeight = 0.0; ///< 0 without an error
};

/// The box sits half a label lower than the widget's top, so that the label's middle lies on
/// the top border; the error line takes the bottom.
[[nodiscard]] OutlineFieldLayout layoutOutlineField(QSizeF size, const OutlineFieldParts &parts);

/// The leading part of the text made of digits with at most one decimal point: "12.5.3" gives
/// "12.5", "-3" gives "".
[[nodiscard]] QString leadingDecimal(const QString &text);

/// Characters a typed date may hold: digits, "/", "-", "." and white space.
[[nodiscard]] bool isDateCharacter(QChar character);

/// At most this many characters can be typed into the date field.
inline constexpr int dateFieldMaxLength = 20;

} // namespace tavrolo::kit
