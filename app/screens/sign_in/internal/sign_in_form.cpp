/*
 * Builds the sign-in column and ties its widgets to the shared LoginViewController, which holds
 * the text, the error, the loading state and the password visibility. Because that state sits
 * outside the form, LoginView can throw a form away and build another one without losing what was
 * typed. Data flows both ways: presses set values on the controller, and its change signals update
 * the widgets. Submission is not done here; the button only calls the `onSubmit` it was given.
 */
#include "screens/sign_in/internal/sign_in_form.h"

#include "config/tavrolo_config.h"
#include "l10n/l10n.h"
#include "platform/secure_store.h"
#include "screens/sign_in/internal/form_parts.h"
#include "screens/sign_in/login_view_controller.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrolo::sign_in::internal {

namespace {
constexpr kit::Icon eyeIcon{0xE0BA};
constexpr kit::Icon eyeOffIcon{0xE0BB};

using l10n::L10n;
} // namespace

// `services` is only borrowed for the constructor: LoginView::showForm passes a local that is gone
// once the form is built. Whatever a button needs later must be copied into its lambda.
SignInForm::SignInForm(std::shared_ptr<LoginViewController> controller,
                       const SignInServices &services,
                       bool showHeading,
                       std::function<void()> onSubmit,
                       QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("signInForm"));
    setMaximumWidth(formMaxWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    if (showHeading)
        layout->addWidget(formHeading(L10n::pick(u"Sign in", u"Kirjaudu sisään"), this));

    auto *email = boundField(m_controller->email,
                             L10n::pick(u"Email", u"Sähköposti"),
                             QStringLiteral("email_field"),
                             this);
    // Both fields are bound to the one error of the controller, which clears it as soon as either
    // text changes.
    bindError(email, m_controller->error);
    layout->addWidget(email);

    const QString passwordText = L10n::pick(u"Password", u"Salasana");
    auto *password = boundField(m_controller->password,
                                passwordText,
                                QStringLiteral("password_field"),
                                this,
                                true,
                                passwordVisibilityButton(),
                                passwordText);
    bindError(password, m_controller->error);
    // Runs on each change and once right away: a rebuilt form may start with showPassword already
    // true, and no change signal would come to say so.
    const auto syncObscured = [password, c = m_controller.get()] {
        setObscured(password, !c->showPassword.value());
    };
    // The field is the context object, so the connection ends with the field. The controller
    // outlives a form that LoginView replaces, and without this context it would still call into
    // the deleted field.
    connect(&m_controller->showPassword, &runtime::RxNotifier::changed, password, syncObscured);
    syncObscured();
    layout->addWidget(password);

    // Disabling the button does not cover the Enter key, which LoginView handles itself;
    // submitShownForm therefore checks the same configuration again.
    auto *submit = new kit::TavroloButton(L10n::pick(u"Sign in", u"Kirjaudu sisään"),
                                          {.onPressed = std::move(onSubmit),
                                           .enabled = config::isSignInServerConfigured(),
                                           .shrinkWrap = false});
    submit->setObjectName(QStringLiteral("sign_in_submit_button"));
    layout->addWidget(buttonOrBike(submit, m_controller->loading, this));

    // Setting registrationMode makes LoginView::showForm discard this form, the pressed button
    // included, so nothing that uses the form may follow the set() call here.
    auto *create = new kit::TavroloTextButton(
        QStringLiteral("Create an account"),
        {.onPressed = [c = m_controller.get()] { c->registrationMode.set(true); }},
        this);
    create->setObjectName(QStringLiteral("create_account_button"));
    layout->addWidget(create, 0, Qt::AlignHCenter);

    // The launcher is captured as a shared pointer copy because `services` does not outlive the
    // constructor. It may be null: openWebsitePage then logs a warning and opens nothing.
    auto *forgot = new kit::TavroloTextButton(
        L10n::pick(u"Forgot password?", u"Unohtuiko salasana?"),
        {.onPressed =
             [launcher = services.launcher] {
                 LoginViewController::openWebsitePage(launcher, QStringLiteral("/sign-in"));
             }},
        this);
    forgot->setObjectName(QStringLiteral("forgot_password_button"));
    layout->addWidget(forgot, 0, Qt::AlignHCenter);

    // The session lives in the secure store; without a keychain it ends with the application.
    if (const std::optional<QString> note =
            platform::secretsEndWithTheApplicationNote(services.secrets.get())) {
        QWidget *box = kit::makeTavroloTextInfoBox(QString(), *note, this);
        box->setObjectName(QStringLiteral("sign_in_secret_until_exit"));
        layout->addWidget(box);
    }
}

// Two buttons, one shown at a time: a kit icon button keeps its glyph.
QWidget *SignInForm::passwordVisibilityButton()
{
    auto *stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("password_visibility_button"));
    // Both buttons share this toggle. It changes only the controller's value; the icon shown here
    // and the obscured text of the field follow from the change signal.
    const auto toggle = [c = m_controller.get()] { c->showPassword.set(!c->showPassword.value()); };
    auto *show = new kit::TavroloIconButton(
        eyeIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = toggle, .tooltip = L10n::pick(u"Show password", u"Näytä salasana")});
    show->setObjectName(QStringLiteral("show_password_button"));
    auto *hide = new kit::TavroloIconButton(
        eyeOffIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = toggle, .tooltip = L10n::pick(u"Hide password", u"Piilota salasana")});
    hide->setObjectName(QStringLiteral("hide_password_button"));
    // The order of insertion is the meaning of the index in `sync`: page 0 is "show", page 1 is
    // "hide". With showPassword true the index becomes 1 and the hide button appears.
    stack->addWidget(show);
    stack->addWidget(hide);
    // Fixed to the size of one button, so that the stack does not stretch inside the field or
    // change size when the page changes.
    stack->setFixedSize(show->sizeHint());
    const auto sync = [stack, c = m_controller.get()] {
        stack->setCurrentIndex(c->showPassword.value() ? 1 : 0);
    };
    connect(&m_controller->showPassword, &runtime::RxNotifier::changed, stack, sync);
    sync();
    return stack;
}

} // namespace tavrolo::sign_in::internal
