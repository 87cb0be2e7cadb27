#include "ui_kit/kit/choice/tavrolo_switch.h"

#include "ui_kit/kit/theme_service.h"

#include <QPainter>

namespace tavrolo::kit {

namespace {
constexpr QSize trackSize{36, 20};
constexpr int thumbInset = 2;
} // namespace

TavroloSwitch::TavroloSwitch(bool on, std::function<void(bool)> onChanged, QWidget *parent)
    : QAbstractButton(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("tavrolo-switch"));
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TavroloSwitch::setOn(bool on)
{
    setChecked(on);
}

QSize TavroloSwitch::sizeHint() const
{
    return trackSize;
}

void TavroloSwitch::nextCheckState()
{
    // The owner decides: the switch shows the new value only when it is set back.
    const bool next = !isChecked();
    setChecked(next);
    if (m_onChanged)
        m_onChanged(next);
}

void TavroloSwitch::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &colors = ThemeService::current().kit.colors;
    const QRectF track(
        QPointF((width() - trackSize.width()) / 2.0, (height() - trackSize.height()) / 2.0),
        QSizeF(trackSize));
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    // Off, the track and thumb carry a hairline so that they stand out on a pale page.
    painter.setPen(isChecked() ? QPen(Qt::NoPen) : QPen(colors.border, 1.0));
    painter.setBrush(isChecked() ? colors.primary : colors.input);
    painter.drawRoundedRect(
        track.adjusted(0.5, 0.5, -0.5, -0.5), track.height() / 2, track.height() / 2);
    const double diameter = track.height() - 2 * thumbInset;
    const double x =
        isChecked() ? track.right() - thumbInset - diameter : track.left() + thumbInset;
    painter.setBrush(isChecked() ? colors.primaryForeground : colors.background);
    painter.drawEllipse(QRectF(x, track.top() + thumbInset, diameter, diameter));
}

} // namespace tavrolo::kit
