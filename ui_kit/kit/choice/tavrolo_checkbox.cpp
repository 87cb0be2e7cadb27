/*
 * Provides a tick box and a labelled row around it, both controlled from outside. A click or the
 * space key calls toggle(), which only reports the opposite value; the tick changes when
 * setValue() is called. The row keeps no value of its own and sends clicks on its label area to
 * the box's toggle(), so both ways end in the same callback. The drawing is a free function that
 * needs only a painter, a centre, a state and a colour scheme.
 */
#include "ui_kit/kit/choice/tavrolo_checkbox.h"

#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::kit {

using internal::withOpacity;

namespace {
constexpr double boxSide = 18.0;
constexpr double boxRadius = 4.0;
constexpr double borderWidth = 1.5;
} // namespace

TavroloDataTickCheckbox::TavroloDataTickCheckbox(bool value,
                                                 CheckedChanged onChanged,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("tavrolo-data-tick-checkbox"));
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("checkbox"));
    new internal::LookFollower(this, [this] { update(); });
}

void TavroloDataTickCheckbox::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void TavroloDataTickCheckbox::toggle()
{
    // The local copy keeps the callable alive while it runs, even if the callback deletes this
    // widget; nothing here touches a member after the call.
    if (const auto onChanged = m_onChanged)
        onChanged(!m_value);
}

void TavroloDataTickCheckbox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TavroloDataTickCheckbox::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        toggle();
}

void paintTickBox(QPainter &painter, QPointF centre, bool ticked, const AppColorScheme &scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(centre.x() - boxSide / 2.0, centre.y() - boxSide / 2.0, boxSide, boxSide);
    if (!ticked) {
        // A pen is centred on its path, so half of the 1.5 width, 0.75, is taken off each side;
        // the outline then stays within the 18-pixel box and looks as large as the filled one.
        const double inset = borderWidth / 2.0;
        painter.setPen(QPen(withOpacity(scheme.onSurface, 0.65), borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), boxRadius, boxRadius);
        painter.restore();
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheme.primary);
    painter.drawRoundedRect(box, boxRadius, boxRadius);
    QPainterPath tick;
    tick.moveTo(box.left() + 4.2, box.top() + 9.3);
    tick.lineTo(box.left() + 7.4, box.top() + 12.5);
    tick.lineTo(box.left() + 13.8, box.top() + 5.8);
    painter.setPen(QPen(scheme.onPrimary, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

void TavroloDataTickCheckbox::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    // The centre is taken from a QRectF: in a 36-pixel widget it is 18, while the integer QRect
    // would give 17 and shift the box.
    paintTickBox(painter, QRectF(rect()).center(), m_value, ThemeService::current().app.scheme);
}

TavroloCheckbox::TavroloCheckbox(bool value,
                                 CheckedChanged onChanged,
                                 const QString &label,
                                 QWidget *parent)
    : QWidget(parent)
    , m_box(new TavroloDataTickCheckbox(value, std::move(onChanged), this))
{
    setObjectName(QStringLiteral("tavrolo-checkbox"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_box);
    if (label.isEmpty()) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return;
    }
    auto *text = makeThemedLabel(
        label, [](const ThemeTokens &tokens) { return tokens.app.text.labelMedium; }, this, true);
    text->setObjectName(QStringLiteral("tavrolo-checkbox-label"));
    text->setContentsMargins(0, 10, 0, 10);
    // The label lets mouse events through to the row, whose mouseReleaseEvent() then gets them;
    // for the same reason the row needs the hand cursor too.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setCursor(Qt::PointingHandCursor);
    layout->addWidget(text, 1);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// A release outside the row after a press inside it does nothing, so a click can be called off by
// moving away.
void TavroloCheckbox::mouseReleaseEvent(QMouseEvent *event)
{
    // Presses on the box go to the box; the rest of the row is the label area.
    if (rect().contains(event->position().toPoint()))
        m_box->toggle();
}

} // namespace tavrolo::kit
