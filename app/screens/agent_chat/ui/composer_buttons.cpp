/*
 * Paints the composer's round send and cancel buttons and fades the send button in and out inside
 * a slot. The slot's animation hands each opacity to the send button, which paints its circle and
 * icon with it. Both buttons read the theme's colours on each paint, but the spinner keeps the
 * colour it was made with, so a theme change replaces it. The sync calls bring in the state from
 * outside and set the sizes that go with it.
 */
#include "screens/agent_chat/ui/composer_buttons.h"

#include "common/ui_util.h"
#include "l10n/l10n.h"
#include "screens/agent_chat/ui/internal/composer_colors.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace tavrolo::agent_chat {

namespace {

int circleSize(bool narrow)
{
    return narrow ? 38 : 30;
}

int buttonIconSize(bool narrow)
{
    return narrow ? 20 : 18;
}

QColor sendContentColor(bool active)
{
    // An active button has the accent as its fill, so the icon takes a full contrast colour; on
    // the faint inactive fill it is half-transparent.
    if (active)
        return internal::isDarkTheme() ? QColor(Qt::black) : QColor(Qt::white);
    return kit::withOpacity(kit::ThemeService::current().app.scheme.onSurface, 0.5);
}

void paintCircle(QPainter &painter, const QWidget *button, int size, const QColor &fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Centred in whatever size the button has: a 30-pixel circle in a 38-pixel button starts at 4.
    const QRectF circle(
        (button->width() - size) / 2.0, (button->height() - size) / 2.0, size, size);
    painter.drawEllipse(circle);
}

} // namespace

ComposerSendButton::ComposerSendButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("agent_chat_send"));
    setToolTip(l10n::L10n::pick(u"Send message", u"Lähetä viesti"));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, so a text field being typed in keeps it.
    setFocusPolicy(Qt::NoFocus);
    makeSpinner();
    if (auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            // The spinner takes its colour when made: a new one in the new theme's colour.
            makeSpinner();
            sync(m_narrow, m_active, m_spinning);
        });
    }
}

void ComposerSendButton::makeSpinner()
{
    // On the first call the pointer is null, and deleting null does nothing. The new spinner is
    // hidden and has no place yet; sync() gives it its size, position and visibility.
    delete m_spinner;
    m_spinner = new kit::TavroloSpinner(
        kit::TavroloSpinnerSize::Medium, 2.0, sendContentColor(false), this);
    m_spinner->setObjectName(QStringLiteral("agent_chat_input_spinner"));
    // The spinner lies over the middle of the button, and presses there must still reach the
    // button.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
}

void ComposerSendButton::sync(bool narrow, bool active, bool spinning)
{
    m_narrow = narrow;
    m_active = active;
    const int box = narrow ? 18 : 14;
    m_spinner->setFixedSize(box, box);
    // sizeHint() reads m_narrow, so the flag has to be set before this. Narrow gives (38 - 18) / 2
    // = 10, otherwise (30 - 14) / 2 = 8.
    m_spinner->move((sizeHint().width() - box) / 2, (sizeHint().height() - box) / 2);
    m_spinning = spinning;
    // The painter's opacity does not reach a child widget, so the spinner does not fade with the
    // circle: it shows at any opacity above 0 and goes at 0.
    m_spinner->setVisible(m_spinning && m_fade > 0);
    setFixedSize(sizeHint());
    update();
}

void ComposerSendButton::setFade(double opacity)
{
    m_fade = opacity;
    m_spinner->setVisible(m_spinning && m_fade > 0);
    update();
}

bool ComposerSendButton::isSpinning() const
{
    return m_spinning;
}

QSize ComposerSendButton::sizeHint() const
{
    return {circleSize(m_narrow), circleSize(m_narrow)};
}

void ComposerSendButton::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setOpacity(m_fade);
    paintCircle(painter,
                this,
                circleSize(m_narrow),
                m_active ? kit::getTavroloAiRed(kit::ThemeService::current().brightness())
                         : kit::withOpacity(scheme.outline, 0.3));
    // The spinner child stands where the icon would be.
    if (isSpinning())
        return;
    kit::paintIcon(painter,
                   kit::icons::arrowUp,
                   QRectF(rect()),
                   buttonIconSize(m_narrow),
                   sendContentColor(m_active));
}

ComposerSendSlot::ComposerSendSlot(QWidget *parent)
    : QWidget(parent)
    , m_button(new ComposerSendButton(this))
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("agent_chat_input_send_slot"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button, 0, Qt::AlignCenter);
    m_fade->setDuration(fadeMs);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toDouble();
        m_button->setFade(m_opacity);
    });
}

void ComposerSendSlot::sync(bool narrow, bool shown)
{
    // The same two sizes as in circleSize(), so that the button fits the slot exactly; they must
    // change together.
    const int side = narrow ? 38 : 30;
    setFixedSize(side, side);
    // The size above is applied even when the visibility stays the same, while a repeated call
    // does not restart a running fade.
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Faded out it takes no pointer, though it keeps its room.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_fade->stop();
    m_fade->setDuration(common::shouldReduceMotion() ? 0 : fadeMs);
    // Fades from the opacity reached so far, so a change of mind does not jump: shown again at
    // 0.4, it runs from 0.4 to 1. With a duration of 0 it lands on the end value at once.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

ComposerCancelButton::ComposerCancelButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setToolTip(l10n::L10n::pick(u"Cancel request", u"Peruuta pyyntö"));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    sync(false);
    // Nothing from the theme is kept between paints, so a repaint is enough.
    if (auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, qOverload<>(&QWidget::update));
}

void ComposerCancelButton::sync(bool narrow)
{
    m_narrow = narrow;
    setFixedSize(sizeHint());
    update();
}

QSize ComposerCancelButton::sizeHint() const
{
    return {circleSize(m_narrow), circleSize(m_narrow)};
}

void ComposerCancelButton::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    paintCircle(painter, this, circleSize(m_narrow), scheme.error);
    kit::paintIcon(
        painter, kit::icons::close, QRectF(rect()), buttonIconSize(m_narrow), scheme.onError);
}

} // namespace tavrolo::agent_chat
