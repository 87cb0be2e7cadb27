/*
 * Lays out the registration form and binds it to a controller that holds the email, passwords,
 * terms choice, error and loading state. The widgets write to the controller and follow its
 * signals, while submitting and returning to sign-in are left to the callbacks passed in. Because
 * the widgets keep references into the controller, the destructor removes them before the members
 * go.
 */
#include "screens/sign_in/internal/register_form.h"

#include "config/tavrolo_config.h"
#include "screens/sign_in/internal/form_parts.h"
#include "screens/sign_in/login_view_controller.h"
#include "screens/sign_in/register_view_controller.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::sign_in::internal {

namespace {
// These names serve as link targets in termsText() and come back through linkActivated, where
// termsRow() maps them to pages.
const QString privacyLink = QStringLiteral("privacy");
const QString termsLink = QStringLiteral("terms");

// Fills one link template twice, with the target, the colour and the visible words. The green is
// read for the brightness at the time of the call and written into the text, so a label keeps the
// colour it was built with.
QString termsText()
{
    const QString green = kit::getGreen(kit::ThemeService::current().brightness()).name();
    const QString link =
        QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>");
    return QStringLiteral("I have read and accept the ")
           + link.arg(privacyLink, green, QStringLiteral("Privacy Policy"))
           + QStringLiteral(" and ")
           + link.arg(termsLink, green, QStringLiteral("Terms of Service"));
}
} // namespace

// The controller has to exist before m_registration, which is given the same shared pointer, and
// before any field, since each binds to one of its members.
RegisterForm::RegisterForm(runtime::ServiceRegistry &registry,
                           SignInServices services,
                           std::function<void()> onSubmit,
                           std::function<void()> onSignIn,
                           QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_shared<RegisterViewController>(services))
    , m_registration(registry, m_controller)
{
    setObjectName(QStringLiteral("registerForm"));
    setMaximumWidth(formMaxWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(formHeading(QStringLiteral("Register"), this));
    layout->addWidget(boundField(m_controller->email,
                                 QStringLiteral("Email"),
                                 QStringLiteral("register_email_field"),
                                 this));
    layout->addWidget(boundField(m_controller->password,
                                 QStringLiteral("Password"),
                                 QStringLiteral("register_password_field"),
                                 this,
                                 true));
    auto *again = boundField(m_controller->passwordAgain,
                             QStringLiteral("Confirm Password"),
                             QStringLiteral("register_confirm_password_field"),
                             this,
                             true,
                             nullptr,
                             QStringLiteral("Password again"));
    // The form has a single error, shown under the last field whatever its cause.
    bindError(again, m_controller->error);
    layout->addWidget(again);
    // The launcher may be moved out only now, after the controller has been built from the
    // complete services.
    layout->addWidget(termsRow(std::move(services.launcher)));

    // Created without a parent, as buttonOrBike() puts it into its stack. Whether it is enabled is
    // decided once, here.
    auto *submit = new kit::TavroloButton(QStringLiteral("Register"),
                                          {.onPressed = std::move(onSubmit),
                                           .enabled = config::isSignInServerConfigured(),
                                           .shrinkWrap = false});
    submit->setObjectName(QStringLiteral("register_submit_button"));
    layout->addWidget(buttonOrBike(submit, m_controller->loading, this));

    auto *signIn = new kit::TavroloTextButton(QStringLiteral("Already have an account? Sign in"),
                                              {.onPressed = std::move(onSignIn)},
                                              this);
    signIn->setObjectName(QStringLiteral("back_to_sign_in_button"));
    layout->addWidget(signIn, 0, Qt::AlignHCenter);
}

// Without this, QWidget's own destructor would delete the children only after the members of this
// class were destroyed. Only direct children are listed because each deletes its own descendants;
// a recursive list would also hold those and delete them twice.
RegisterForm::~RegisterForm()
{
    // Text fields that edit the controller go before it.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

// Ties the checkbox to termsAccepted in both directions: a click goes through setTermsAccepted(),
// and a change made elsewhere comes back as a signal. The raw controller pointers in the callbacks
// stay valid because the destructor deletes the row first.
QWidget *RegisterForm::termsRow(std::shared_ptr<platform::UrlLauncher> launcher)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *box = new kit::TavroloCheckbox(
        m_controller->termsAccepted.value(),
        [c = m_controller.get()](bool accepted) { c->setTermsAccepted(accepted); },
        QString(),
        row);
    box->setObjectName(QStringLiteral("register_terms_checkbox"));
    connect(&m_controller->termsAccepted,
            &runtime::RxNotifier::changed,
            box,
            [box, c = m_controller.get()] { box->setValue(c->termsAccepted.value()); });
    layout->addWidget(box, 0, Qt::AlignTop);
    auto *text = new QLabel(termsText(), row);
    text->setObjectName(QStringLiteral("register_terms_text"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    // Makes the links work by mouse and by keyboard. The label does not open them itself but emits
    // linkActivated, as their targets are bare names and not addresses.
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Holds its own share of the launcher, so it lives as long as the connection. Any link other
    // than the privacy one opens the terms page, so a third link in termsText() would need its own
    // case.
    connect(text, &QLabel::linkActivated, this, [launcher](const QString &link) {
        LoginViewController::openWebsitePage(launcher,
                                             link == privacyLink
                                                 ? QStringLiteral("/privacy-policy")
                                                 : QStringLiteral("/terms-of-service"));
    });
    // The stretch gives the text all the width the checkbox leaves, within which it wraps.
    layout->addWidget(text, 1);
    return row;
}

} // namespace tavrolo::sign_in::internal
