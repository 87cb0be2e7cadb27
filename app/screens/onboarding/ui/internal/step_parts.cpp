/*
 * Provides the shared building blocks of the onboarding steps: a base view with a replaceable
 * body, text labels in theme styles, and two painted controls that report clicks through
 * callbacks. A step builds a widget tree and passes it to its Slot, which retires the previous
 * tree only after the current event has been handled. The label helpers all go through
 * styledLabel(), and they read the theme when called, whereas RadioMark reads it at each paint.
 */
#include "screens/onboarding/ui/internal/step_parts.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::onboarding::ui::internal {

// Returns a copy, so the caller can keep it while the active one changes. The English fallback is
// constructed on each call, even if it is not used.
l10n::AppLocalizations activeLocalizations()
{
    return l10n::L10n::active().value_or(l10n::AppLocalizations::english());
}

Slot::Slot(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Adding the child to the layout also makes the slot its parent, so callers may pass a widget
// without one. Null just empties the slot.
void Slot::set(QWidget *child)
{
    if (m_child) {
        // Deletion waits for the event loop, so the old child must vanish by hand: hidden, or it
        // would still be painted with the new one, and out of the layout, or both would share the
        // space.
        m_child->hide();
        layout()->removeWidget(m_child);
        m_child->deleteLater();
    }
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

// Leaves the body empty: sync() is pure virtual and cannot run from here, so a subclass fills the
// body itself, for example at the end of its own constructor.
StepView::StepView(OnboardingController *controller, Body body, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_body(new Slot(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (body == Body::Scrolled)
        layout->addWidget(framelessScrollArea(m_body, this));
    else
        layout->addWidget(m_body);
}

QScrollArea *framelessScrollArea(QWidget *inner, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget follow the viewport's width, which makes wrapped labels break at the
    // visible edge instead of keeping their preferred size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}

QLabel *styledLabel(const QString &text,
                    const kit::TextStyle &style,
                    const QColor &color,
                    bool centred,
                    QWidget *parent)
{
    QLabel *label = kit::makeStyledLabel(text, style.withColor(color), parent);
    // Top alignment keeps the text at the upper edge when the layout gives the label more height
    // than it needs.
    if (centred)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

QLabel *stepTitle(const QString &text, QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    return styledLabel(text,
                       tokens.app.text.titleLarge.withWeight(700),
                       tokens.app.scheme.onSurface,
                       true,
                       parent);
}

// Appends to the end of the layout, so call it before adding the rest of the step. The parent owns
// both labels.
void addTitleAndSubtitle(QVBoxLayout *layout,
                         const QString &title,
                         const QString &subtitle,
                         QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QLabel *titleLabel = stepTitle(title, parent);
    titleLabel->setObjectName(QStringLiteral("onboardingTitle"));
    layout->addWidget(titleLabel);
    auto *subtitleLabel = styledLabel(
        subtitle, tokens.app.text.bodyMedium, tokens.app.scheme.onSurfaceVariant, true, parent);
    subtitleLabel->setObjectName(QStringLiteral("onboardingSubtitle"));
    layout->addWidget(subtitleLabel);
}

QLabel *finishErrorLabel(QWidget *parent)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *label =
        styledLabel(l10n::L10n::pick(u"Setup could not be saved. Please try again.",
                                     u"Käyttöönottoa ei voitu tallentaa. Yritä uudelleen."),
                    tokens.app.text.bodyMedium,
                    tokens.app.scheme.error,
                    true,
                    parent);
    label->setObjectName(QStringLiteral("onboardingFinishError"));
    return label;
}

TapCard::TapCard(Look look, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_Hover);
}

void TapCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half of it would fall outside the widget and be clipped.
    // With a border of 1 the box moves in by 0.5 on each side and the stroke covers exactly the
    // outermost pixel.
    const double inset = m_look.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // A width of 0 needs NoPen, because Qt draws a zero-width pen as a thin line rather than
    // nothing.
    painter.setPen(m_look.borderWidth > 0 ? QPen(m_look.border, m_look.borderWidth) : Qt::NoPen);
    painter.setBrush(m_look.fill);
    painter.drawRoundedRect(box, m_look.radius, m_look.radius);
}

// Acts on release, and only inside the card, so a press can be called off by dragging away before
// letting go.
void TapCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_tappable && m_onTap
        && rect().contains(event->position().toPoint()))
        m_onTap();
}

RadioMark::RadioMark(bool selected, bool enabled, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_onTap(std::move(onTap))
{
    setFixedSize(20, 20);
    setEnabled(enabled);
    setAccessibleName(QStringLiteral("radio"));
}

void RadioMark::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    // Used for the selected state only; an unselected ring has the same muted colour whether
    // enabled or not.
    const QColor color = isEnabled() ? tokens.app.scheme.primary
                                     : kit::withOpacityScaled(tokens.app.scheme.onSurface, 0.38);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_selected ? color : tokens.app.scheme.onSurfaceVariant, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2 wide stroke on this 16 wide circle reaches from 1 to 19, just within the fixed 20 by
    // 20 size. The ring's inner edge is at 3 and the dot starts at 6, which leaves a gap of 3
    // around it.
    painter.drawEllipse(QRectF(2, 2, 16, 16));
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(6, 6, 8, 8));
    }
}

void RadioMark::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && m_onTap)
        m_onTap();
}

} // namespace tavrolo::onboarding::ui::internal
