/*
 * Builds the parts of a limit row and compares two lists of limits by what those parts show. The
 * functions keep no state between calls: the current value goes in when a widget is made, and a
 * user's change comes out through the callback passed in.
 */
#include "screens/common_components/metric_picker/graph_limit_controls.h"

#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/color_dot.h"
#include "ui_kit/kit/tavrolo_button.h"

#include <algorithm>

namespace tavrolo::metric_picker {

QWidget *makeLimitColorMark(ArgbColor color, int size, double radius, QWidget *parent)
{
    return kit::makeColorBox(QColor::fromRgba(color.argb), QSize(size, size), radius, parent);
}

QWidget *makeLimitTypeDropdown(std::optional<LimitType> value,
                               const QString &placeholder,
                               std::function<void(const LimitType &)> onChanged,
                               QWidget *parent)
{
    static const std::vector<LimitType> types{LimitType::MoreThan, LimitType::LessThan};
    return new kit::TavroloDropdownButton<LimitType>(
        {.value = value,
         .onChanged = std::move(onChanged),
         .items = types,
         .itemLabel = [](const LimitType &type) { return limitTypeText(type); },
         .look = {.placeholder = placeholder, .width = 120}},
        parent);
}

QWidget *makeLimitColorButton(ArgbColor color,
                              std::function<void()> onPressed,
                              QWidget *parent,
                              bool fullWidth,
                              kit::Icon icon)
{
    // HSL lightness is the mean of the largest and smallest channel. 0xFF448AFF has 255 and 68,
    // about 0.63, so its label is black; opaque black has 0 and gets a white one. Alpha does not
    // count.
    const QColor fill = QColor::fromRgba(color.argb);
    return new kit::TavroloButton(
        QStringLiteral("Color"),
        {.onPressed = std::move(onPressed),
         .icon = icon,
         .backgroundColor = fill,
         .foregroundColor = fill.lightnessF() > 0.6F ? QColor(Qt::black) : QColor(Qt::white),
         .shrinkWrap = !fullWidth},
        parent);
}

kit::TavroloDenseTextFieldOptions limitValueFieldOptions(const QString &text)
{
    kit::TavroloDenseTextFieldOptions value;
    value.field.label = QStringLiteral("Value");
    value.field.text = text;
    return value;
}

bool sameLimitControls(const std::vector<GraphLimit> &a, const std::vector<GraphLimit> &b)
{
    // With both ends given, lists of different length are unequal. Order counts too: the same two
    // limits swapped compare as different.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.id == y.id && x.color == y.color && x.type == y.type;
    });
}

} // namespace tavrolo::metric_picker
