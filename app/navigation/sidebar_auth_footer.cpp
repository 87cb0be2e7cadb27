/*
 * Shows the account state in two forms laid over each other, a painted icon and a column with
 * status line and button, and fades between them by one value. A change of user rebuilds the
 * expanded form, while a change of value or size just runs applyValue(), which sets both forms'
 * visibility and geometry. The footer has no layout of its own, so it also derives its height from
 * the expanded form's size hint. The collapsed form must exist before the first rebuild, which
 * sets its tooltip and look.
 */
#include "navigation/sidebar_auth_footer.h"

#include "authentication/auth_notifier.h"
#include "config/tavrolo_config.h"
#include "l10n/l10n.h"
#include "navigation/sidebar_rules.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/button_metrics.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::navigation {

namespace {
constexpr kit::Icon accountIcon{0xE19F};
constexpr kit::Icon signOutIcon{0xE10E};

// Reads the theme at each call, so the next paint after a theme change takes the new colour.
QColor statusColor(bool signedIn)
{
    const kit::Brightness brightness = kit::ThemeService::current().brightness();
    return signedIn ? kit::getGreen(brightness) : kit::getRed(brightness);
}

/// The collapsed form: the account icon, painted at the footer's opacity.
class CollapsedAccount final : public QWidget
{
public:
    CollapsedAccount(std::function<void()> expand, QWidget *parent)
        : QWidget(parent)
        , m_expand(std::move(expand))
    {
        setObjectName(QStringLiteral("desktop_nav_account_icon"));
        setCursor(Qt::PointingHandCursor);
    }

    void setLook(bool signedIn, double opacity)
    {
        m_signedIn = signedIn;
        m_opacity = opacity;
        // Once faded out, the icon lets mouse events through to what lies beneath instead of
        // expanding the sidebar.
        setAttribute(Qt::WA_TransparentForMouseEvents, opacity <= 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_opacity <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_opacity);
        // A 36 pixel square, centred across and 4 pixels above the bottom: in a footer 56 wide and
        // 80 high it starts at (10, 40).
        const QRectF box(width() / 2.0 - 18, height() - 36 - 4, 36, 36);
        kit::paintIcon(painter, accountIcon, box, 20, statusColor(m_signedIn));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_expand)
            m_expand();
    }

private:
    std::function<void()> m_expand;
    bool m_signedIn = false;
    double m_opacity = 1.0;
};

/// The status line: the account glyph and the e-mail or state, painted at its opacity.
class StatusLine final : public QWidget
{
public:
    StatusLine(QString text, bool signedIn, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_signedIn(signedIn)
    {
        setObjectName(QStringLiteral("desktop_nav_auth_status"));
        // Painted, not a label: screen readers read the state from its name.
        setAccessibleName(m_text);
        // The 16 pixel icon is painted at y = 2, which centres it in this height.
        setFixedHeight(20);
    }

    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = statusColor(m_signedIn);
        const kit::TextStyle style =
            kit::ThemeService::current().app.text.bodySmall.withWeight(500).withColor(color);
        painter.setFont(style.font());
        // The text starts 22 pixels after the icon's left edge, so a long e-mail is cut to fit
        // beside it with 2 pixels to spare.
        const QString shown =
            painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 24);
        const double textWidth = painter.fontMetrics().horizontalAdvance(shown);
        // Signed out the line is centred, signed in it starts at the left.
        const double left = m_signedIn ? 0.0 : std::max(0.0, (width() - 22 - textWidth) / 2.0);
        kit::paintIcon(painter, accountIcon, QRectF(left, 2, 16, 16), 16, color);
        painter.setPen(color);
        painter.drawText(QRectF(left + 22, 0, width() - left - 22, height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         shown);
    }

private:
    QString m_text;
    bool m_signedIn;
};
} // namespace

SidebarAuthFooter::SidebarAuthFooter(authentication::AuthNotifier *notifier,
                                     std::function<void()> signIn,
                                     std::function<void()> expand,
                                     QWidget *parent)
    : QWidget(parent)
    , m_notifier(notifier)
    , m_signIn(std::move(signIn))
    , m_expand(std::move(expand))
{
    setObjectName(QStringLiteral("desktop_nav_auth_footer"));
    const double buttonHeight =
        kit::TavroloButtonMetrics::forFormFactor(kit::FormFactor::Desktop).height;
    // A starting height for desktop buttons; fitHeight() raises it when the expanded form needs
    // more.
    setFixedHeight(static_cast<int>(sidebar::authFooterHeight(buttonHeight)));
    m_collapsed = new CollapsedAccount(m_expand, this);
    // Without a notifier there is nothing to follow, and the footer stays in its signed-out form.
    if (m_notifier)
        connect(m_notifier,
                &authentication::AuthNotifier::changed,
                this,
                &SidebarAuthFooter::followUser);
    m_user = m_notifier ? m_notifier->user() : std::nullopt;
    rebuildExpanded();
}

void SidebarAuthFooter::followUser()
{
    // The QPointer turns null when the notifier is destroyed, which then counts as signed out.
    m_user = m_notifier ? m_notifier->user() : std::nullopt;
    rebuildExpanded();
}

QString SidebarAuthFooter::collapsedTooltip() const
{
    return sidebar::collapsedAuthTooltip(m_user);
}

void SidebarAuthFooter::rebuildExpanded()
{
    // Later: the old form's button may be the one being clicked.
    if (m_expanded) {
        m_expanded->hide();
        m_expanded->deleteLater();
    }
    // A child created under an already visible parent stays hidden until it is shown; applyValue()
    // at the end does that and gives the form its geometry.
    m_expanded = new QWidget(this);
    m_expanded->setObjectName(QStringLiteral("desktop_nav_auth_expanded"));
    auto *column = new QVBoxLayout(m_expanded);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(8);
    // Takes up the spare height above, so the status line and button sit at the bottom.
    column->addStretch(1);
    const bool signedIn = m_user.has_value();
    column->addWidget(new StatusLine(sidebar::authStatusText(m_user), signedIn, m_expanded));
    QWidget *button = nullptr;
    if (signedIn) {
        button = new kit::TavroloOutlinedIconButton(
            signOutIcon,
            {.onPressed =
                 [notifier = m_notifier] {
                     // Captures the guarded notifier rather than the footer, so a click after the
                     // notifier is gone does nothing. The form does not change here but in
                     // followUser(), when the notifier reports the change.
                     if (notifier)
                         runtime::fireAndForget(notifier->signOut(), QStringLiteral("Sign out"));
                 },
             .label = l10n::L10n::pick(u"Sign out", u"Kirjaudu ulos")},
            m_expanded);
        button->setObjectName(QStringLiteral("desktop_nav_sign_out_button"));
    } else if (config::isSignInServerConfigured()) {
        // A build without a sign-in server has nothing to sign in to.
        button = new kit::TavroloButton(l10n::L10n::pick(u"Sign in", u"Kirjaudu sisään"),
                                        {.onPressed = m_signIn, .shrinkWrap = false},
                                        m_expanded);
        button->setObjectName(QStringLiteral("desktop_nav_sign_in_button"));
    }
    // Signed out without a configured server there is no button, and the status line stands alone.
    if (button)
        column->addWidget(button);
    m_collapsed->setToolTip(collapsedTooltip());
    applyValue();
}

void SidebarAuthFooter::setValue(double v)
{
    // Kept, so that a form rebuilt later takes up the same point of the fade.
    m_value = v;
    applyValue();
}

void SidebarAuthFooter::fitHeight()
{
    const double desktopButton =
        kit::TavroloButtonMetrics::forFormFactor(kit::FormFactor::Desktop).height;
    const int least = static_cast<int>(sidebar::authFooterHeight(desktopButton));
    const int needed = m_expanded ? m_expanded->sizeHint().height() : 0;
    // With a least height of 84, a form needing 96 gives 96 and one needing 60 leaves 84. Setting
    // the height can lead back here through resizeEvent() and applyValue(); the comparison ends
    // that round once the height fits.
    if (const int height = std::max(least, needed); height != this->height())
        setFixedHeight(height);
}

bool SidebarAuthFooter::event(QEvent *event)
{
    // The expanded form's button took another form factor's height.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QWidget::event(event);
}

void SidebarAuthFooter::applyValue()
{
    // Comes first, because the geometry and mask below are taken from the footer's height.
    fitHeight();
    const sidebar::SidebarFrame frame = sidebar::frameAt(m_value);
    // The header knows this form just as a QWidget, its class being local to this file. The cast
    // holds because the constructor assigns nothing else to the member.
    static_cast<CollapsedAccount *>(m_collapsed)
        ->setLook(m_user.has_value(), frame.collapsedAuthOpacity);
    m_collapsed->setVisible(frame.collapsedAuthOpacity > 0);
    m_expanded->setVisible(frame.expandedAuthOpacity > 0);
    // The expanded form is clipped to its share of the width while it fades in.
    m_expanded->setGeometry(rect());
    // The expanded form was created later and so lies over the icon. The mask also limits where it
    // takes the mouse: at a width of 200 and an opacity of 0.25 it covers the left 50 pixels, and
    // clicks beyond them can reach the icon.
    m_expanded->setMask(
        QRect(0, 0, static_cast<int>(width() * frame.expandedAuthOpacity), height()));
    m_collapsed->setGeometry(rect());
}

void SidebarAuthFooter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyValue();
}

} // namespace tavrolo::navigation
