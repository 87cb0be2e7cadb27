/*
 * Builds the small widgets with which a graph's limits are edited: a painted color mark, a type
 * dropdown, a color button and the options of the value field. The make functions return a new
 * widget under the given parent and keep no reference to it, so user input comes back only through
 * the callbacks passed in. sameLimitControls() compares two lists of limits by the parts that
 * these controls are built around.
 */
#include "common_components/metric_picker/graph_limit_controls.h"

#include "tavrolo_ui_library/kit/choice/tavrolo_dropdown_button.h"
#include "tavrolo_ui_library/kit/tavrolo_button.h"

#include <QPainter>

#include <algorithm>

namespace tavrolo::metric_picker {
namespace {

class ColorMark final : public QWidget
{
public:
    ColorMark(ArgbColor color, int size, double radius, QWidget *parent)
        : QWidget(parent)
        , m_color(QColor::fromRgba(color.argb))
        , m_radius(radius)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_color;
    double m_radius;
};

} // namespace

QWidget *makeLimitColorMark(ArgbColor color, int size, double radius, QWidget *parent)
{
    return new ColorMark(color, size, radius, parent);
}

QWidget *makeLimitTypeDropdown(std::optional<LimitType> value,
                               const QString &placeholder,
                               std::function<void(const LimitType &)> onChanged,
                               QWidget *parent)
{
    // The dropdown lists the types in this order; a type missing here cannot be chosen.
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
    const QColor fill = QColor::fromRgba(color.argb);
    // The button is filled with the limit's own color, so the text color follows its HSL
    // lightness. Pure red has lightness 0.5 and gets white text; a pale grey of 0.9 gets black.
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

// Compares pairwise in order: lists of different length, or the same limits in another order, are
// not the same. Only id, color and type count, so a change elsewhere in a limit still returns
// true.
bool sameLimitControls(const std::vector<GraphLimit> &a, const std::vector<GraphLimit> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.id == y.id && x.color == y.color && x.type == y.type;
    });
}

} // namespace tavrolo::metric_picker
