/*
 * Shows the sign-in or registration form inside a dialog or a page and runs its submission. The
 * controller's registrationMode decides which form showForm builds; a change of it replaces the
 * form in place. Button presses and the Enter key meet in submitShownForm, which starts a detached
 * coroutine that closes the view on success. An application-wide event filter serves both the
 * Enter key and the refitting of the dialog. Since the view can be destroyed while a coroutine
 * waits, the coroutines hold it through a QPointer and share ownership of the controller.
 */
#include "screens/sign_in/login_view.h"

#include "authentication/auth_notifier.h"
#include "common/ui_util.h"
#include "config/tavrolo_config.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "runtime/tasks.h"
#include "screens/sign_in/internal/form_parts.h"
#include "screens/sign_in/internal/register_form.h"
#include "screens/sign_in/internal/sign_in_form.h"
#include "screens/sign_in/login_view_controller.h"
#include "screens/sign_in/register_view_controller.h"
#include "screens/sign_in/sign_in_services.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace tavrolo::sign_in {

namespace {
constexpr int viewMargin = 16;
constexpr int dialogMinWidth = 500;
constexpr double dialogMaxWidth = 600;
// Weight of the form against the side stretches of 1 each: of 1020 free pixels the form is offered
// 1000 and each side 10. Once the form reaches its maximum width, the stretches share the rest
// equally.
constexpr int formStretch = 100;

// The main Enter key, pressed once: the keypad's Enter and repeats do nothing.
bool isMainEnterPress(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return && !key.isAutoRepeat()
           && !key.modifiers().testFlag(Qt::KeypadModifier);
}

// For a widget without a parent, window() is the widget itself. A LoginView that is still being
// constructed can thus get an answer that changes once it is placed in a real window;
// followWindowSize corrects that.
bool isWindowOfMobileSize(const QWidget *widget)
{
    return common::isMobileSize(widget->window()->width());
}

// Said once, above whichever form shows: no field of the form is at fault.
QBoxLayout *notAvailableRow(QWidget *parent)
{
    QWidget *box = kit::makeTavroloTextInfoBox(
        l10n::L10n::pick(u"Sign-in is not available", u"Kirjautuminen ei ole käytettävissä"),
        l10n::L10n::pick(u"This build of Tavrolo has no sign-in server, so no account can sign in "
                         u"here. The assistant works with a model server of your own, set up in "
                         u"Settings → AI.",
                         u"Tässä Tavrolon versiossa ei ole kirjautumispalvelinta, joten tilille ei "
                         u"voi kirjautua. Avustaja toimii omalla mallipalvelimellasi, jonka voit "
                         u"määrittää kohdassa Asetukset → AI."),
        parent);
    box->setObjectName(QStringLiteral("sign_in_not_available"));
    box->setMaximumWidth(internal::formMaxWidth);
    // Same stretches and maximum width as the form's row, so the notice lines up with the form
    // below it.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 16);
    row->addStretch(1);
    row->addWidget(box, formStretch);
    row->addStretch(1);
    return row;
}
} // namespace

// `m_controller` is declared before `m_registration`, so it is already filled when the
// registration copies it; the moved-from parameter `controller` must not be used in its place. The
// event filter comes last because it reads m_formHost and may call submitShownForm, which needs
// the first form in place.
LoginView::LoginView(runtime::ServiceRegistry &registry,
                     std::shared_ptr<LoginViewController> controller,
                     bool inDialog,
                     QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_controller(std::move(controller))
    , m_registration(registry, m_controller)
    , m_inDialog(inDialog)
{
    setObjectName(QStringLiteral("loginView"));
    if (inDialog)
        setMinimumWidth(dialogMinWidth);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("loginViewScroll"));
    // Lets the host fill the viewport, which gives the stretches around the form room to centre
    // it; a host kept at its size hint would sit in a corner.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_formHost = new QWidget;
    m_formHost->setObjectName(QStringLiteral("loginFormHost"));
    auto *hostLayout = new QVBoxLayout(m_formHost);
    hostLayout->setContentsMargins(viewMargin, viewMargin, viewMargin, viewMargin);
    // Centred: the form grows to its widest, the stretches take what is left.
    m_formRow = new QHBoxLayout;
    // showForm inserts the form at index 1, between these two stretches. Adding another item to
    // the row shifts that index.
    m_formRow->addStretch(1);
    m_formRow->addStretch(1);
    hostLayout->addStretch(1);
    if (!config::isSignInServerConfigured())
        hostLayout->addLayout(notAvailableRow(m_formHost));
    hostLayout->addLayout(m_formRow);
    hostLayout->addStretch(1);
    scroll->setWidget(m_formHost);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    connect(&m_controller->registrationMode, &runtime::RxNotifier::changed, this, [this] {
        showForm();
    });
    showForm();
    // Installed on the application because key presses go to the focused child, not to this view.
    // Qt drops the filter by itself when the view is destroyed.
    qApp->installEventFilter(this);
}

LoginView::~LoginView() = default;

void LoginView::showForm()
{
    // Looked up again for each form built, and handed to the controller before the form exists, so
    // that a submission from the new form finds the notifier set.
    const SignInServices services = SignInServices::of(m_registry);
    m_controller->setAuthNotifier(services.auth);
    // The old form's own button may be what asked.
    kit::discardWidget(m_form);
    // The callbacks are stored in the form and hold the view weakly: if the view is gone, a late
    // call does nothing.
    const QPointer<LoginView> self(this);
    if (m_controller->registrationMode.value()) {
        auto *form = new internal::RegisterForm(
            m_registry,
            services,
            [self] {
                if (self)
                    self->submitShownForm();
            },
            [c = m_controller.get()] { c->registrationMode.set(false); });
        m_form = form;
    } else {
        // Remembers which kind of window the form was built for, so followWindowSize can tell when
        // it no longer fits. The same flag shows the heading: a wide window gets it in the form,
        // while showLoginView gives a page its title.
        m_formForWideWindow = !isWindowOfMobileSize(this);
        m_form = new internal::SignInForm(m_controller, services, m_formForWideWindow, [self] {
            if (self)
                self->submitShownForm();
        });
    }
    m_formRow->insertWidget(1, m_form, formStretch);
}

void LoginView::fitDialogToForm()
{
    // Cleared before the early return and before the work, so a layout request that comes during
    // the refit books a new pass.
    m_fitPending = false;
    // Makes the surrounding layouts ask sizeHint again instead of using the size they remember.
    updateGeometry();
    if (!m_inDialog || !isVisible())
        return;
    // The dialog was placed for the form as it first showed.
    auto *host = window()->findChild<kit::OverlayHost *>(QString(), Qt::FindDirectChildrenOnly);
    if (host)
        host->relayout();
}

QSize LoginView::sizeHint() const
{
    const QSize form = m_formHost->sizeHint();
    const int width = std::max(form.width(), m_inDialog ? dialogMinWidth : 0);
    // Wrapped texts can need more than the hint at the width they get.
    return {width, std::max(form.height(), m_formHost->heightForWidth(width))};
}

void LoginView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followWindowSize();
}

void LoginView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWindowSize();
}

void LoginView::followWindowSize()
{
    // Equal flags mean a mismatch, since one says "wide" and the other "mobile". A form built at
    // 900 wide has true; at 800 the window is mobile, also true, so the form is rebuilt. A
    // registration form is left alone: it has no such heading, and a rebuild would replace its
    // controller and the text in it.
    if (qobject_cast<internal::SignInForm *>(m_form.data())
        && m_formForWideWindow == isWindowOfMobileSize(this))
        showForm();
}

void LoginView::submitShownForm()
{
    // Nothing to send to: the notice above the form says so.
    if (!config::isSignInServerConfigured())
        return;
    if (auto *form = qobject_cast<internal::RegisterForm *>(m_form.data())) {
        // Enter can ask again while an attempt is running; the loading check keeps a second one
        // from starting.
        if (!form->controller()->loading.value())
            runtime::fireAndForget(registerAccount(this, form->controller()),
                                   QStringLiteral("Registration"));
        return;
    }
    if (!m_controller->loading.value())
        runtime::fireAndForget(signIn(this, m_controller), QStringLiteral("Sign-in"));
}

// Static, with the view and controller as parameters, so the coroutine frame owns its copies and
// no hidden `this` is used after the wait. A null `view` afterwards means the view was closed
// meanwhile.
QCoro::Task<void> LoginView::signIn(QPointer<LoginView> view,
                                    std::shared_ptr<LoginViewController> controller)
{
    const bool signedIn = co_await controller->submit();
    if (signedIn && view)
        view->closeView();
}

QCoro::Task<void> LoginView::registerAccount(QPointer<LoginView> view,
                                             std::shared_ptr<RegisterViewController> controller)
{
    const bool created = co_await controller->submit();
    if (!created || !view)
        co_return;
    // The view must still exist here: the snackbar is shown from it, and both later steps use it.
    // The snackbar comes before closeView, while the view is still in place.
    kit::showTavroloSuccessSnackbar(view, QStringLiteral("Registration Successful"));
    view->m_controller->registrationMode.set(false);
    view->closeView();
}

void LoginView::closeView()
{
    if (m_inDialog) {
        kit::OverlayHost::finish(this, true);
        return;
    }
    if (auto *navigator = navigation::MobileNavigationHelper::navigatorFor(this))
        navigator->maybePop(true);
}

bool LoginView::eventFilter(QObject *watched, QEvent *event)
{
    // The form changed its size (another form, an error text): the dialog follows once the
    // layout has settled.
    if (watched == m_formHost && event->type() == QEvent::LayoutRequest && !m_fitPending) {
        // One change of the form can post several layout requests; the flag folds them into a
        // single refit on the next turn of the event loop.
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] { fitDialogToForm(); });
    }
    // The filter also sees objects that are not widgets, such as windows; this test is what makes
    // the static_cast below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto *target = static_cast<QWidget *>(watched);
    // Only presses inside this view count, so Enter elsewhere in the application stays untouched.
    // Returning true stops the press here: the focused widget does not receive it as well.
    if ((target == this || isAncestorOf(target))
        && isMainEnterPress(*static_cast<QKeyEvent *>(event))) {
        submitShownForm();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void showLoginView(QWidget *context, runtime::ServiceRegistry &registry)
{
    // Without a context the root navigator's is used, so callers that have no widget may pass
    // null. If there is none either, the call only logs an error.
    if (!context) {
        if (auto *root = navigation::RootNavigatorKey::current())
            context = root->context();
    }
    if (!context) {
        logging::getLogger().error(QStringLiteral("Cannot show the sign-in view: no window"));
        return;
    }
    // The controller must be owned by a shared_ptr, because its coroutines call shared_from_this.
    // A new one per opening means that each opening starts with empty fields.
    auto controller = std::make_shared<LoginViewController>();
    if (!isWindowOfMobileSize(context)) {
        auto *view = new LoginView(registry, controller, true);
        runtime::fireAndForget(
            kit::TavroloDialog::show<bool>(context, view, {.maxWidth = dialogMaxWidth}),
            QStringLiteral("Sign-in dialog"));
        return;
    }
    // A std::logic_error from the navigation is logged and goes no further; other exceptions reach
    // the caller.
    try {
        navigation::MobileNavigationHelper::to(new LoginView(registry, controller, false),
                                               l10n::L10n::pick(u"Sign in", u"Kirjaudu sisään"),
                                               {.context = context});
    } catch (const std::logic_error &error) {
        logging::getLogger().error(QStringLiteral("Cannot show the sign-in view"),
                                   QString::fromUtf8(error.what()));
    }
}

} // namespace tavrolo::sign_in
