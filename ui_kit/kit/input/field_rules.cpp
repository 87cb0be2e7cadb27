/*
 * Computes the sizes and part positions of text fields and filters typed text, from the arguments
 * alone and without touching a widget. The label insets are shared by layoutOutlineField and
 * wholeLabelFieldWidth, so a field as wide as the second one says gives the label its full width
 * in the first.
 */
#include "ui_kit/kit/input/field_rules.h"

#include "ui_kit/kit/input/whole_label.h"

#include <cmath>

namespace tavrolo::kit {

namespace {
constexpr double suffixFieldHeight = 48.0;
constexpr double labelGap = 4.0; ///< free space either side of the label in the notch
constexpr double labelInset = 12.0;
constexpr double errorTopGap = 4.0;
} // namespace

bool FieldLines::isOneLine() const
{
    return minLines.value_or(1) <= 1 && maxLines.value_or(1) < 2;
}

std::optional<double> denseFieldHeight(const TavroloTextFieldMetrics &metrics,
                                       const DenseFieldSizing &sizing)
{
    // The error is tested first, so it lifts even a height the caller asked for.
    if (sizing.hasError)
        return std::nullopt;
    if (sizing.height)
        return sizing.height;
    // The suffix only raises the height: metrics of 40 become 48, while metrics of 56 stay at 56.
    return sizing.hasSuffix ? std::max(metrics.height, suffixFieldHeight) : metrics.height;
}

OutlineFieldLayout layoutOutlineField(QSizeF size, const OutlineFieldParts &parts)
{
    OutlineFieldLayout layout;
    // For a size of 200 x 60 with a label 16 high and an error 14 high, the box runs from 8 to 42
    // (60 - 8 - 18 = 34 high) and the error from 46 to 60.
    const double top = parts.labelHeight / 2.0;
    const double errorBlock = parts.errorHeight > 0 ? parts.errorHeight + errorTopGap : 0.0;
    const double boxHeight = std::max(0.0, size.height() - top - errorBlock);
    layout.border = QRectF(0, top, size.width(), boxHeight);
    if (parts.labelHeight > 0) {
        // Long labels are cut to what is left between the insets, here 200 - 32 = 168; below a
        // width of 32 the label rectangle becomes empty.
        const double width =
            std::min(parts.labelWidth, std::max(0.0, size.width() - 2 * (labelInset + labelGap)));
        layout.label = QRectF(labelInset + labelGap, 0, width, parts.labelHeight);
    }
    if (parts.errorHeight > 0)
        layout.error = QRectF(labelInset,
                              layout.border.bottom() + errorTopGap,
                              std::max(0.0, size.width() - labelInset),
                              parts.errorHeight);
    return layout;
}

int wholeLabelFieldWidth(double labelWidth)
{
    // Rounded up so that the label never lacks a fraction of a pixel: 100.3 + 32 gives 133.
    return static_cast<int>(std::ceil(labelWidth + 2 * (labelInset + labelGap)));
}

QString leadingDecimal(const QString &text)
{
    qsizetype end = 0;
    bool sawPoint = false;
    for (; end < text.size(); ++end) {
        const QChar character = text.at(end);
        // isDigit() also accepts the digits of other scripts; the limit of 128 leaves just 0 to 9.
        if (character.isDigit() && character.unicode() < 128)
            continue;
        if (character == u'.' && !sawPoint) {
            sawPoint = true;
            continue;
        }
        break;
    }
    return text.left(end);
}

bool isDateCharacter(QChar character)
{
    return (character.isDigit() && character.unicode() < 128) || character == u'/'
           || character == u'-' || character == u'.' || character.isSpace();
}

} // namespace tavrolo::kit
