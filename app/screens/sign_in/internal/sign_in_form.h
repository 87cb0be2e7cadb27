#pragma once

#include "screens/sign_in/sign_in_services.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::sign_in {
class LoginViewController;
}

namespace tavrolo::sign_in::internal {

/// The sign-in form over the view's controller; `onSubmit` runs the sign-in. The services'
/// launcher opens the website's page for a forgotten password.
class SignInForm final : public QWidget
{
    Q_OBJECT

public:
    SignInForm(std::shared_ptr<LoginViewController> controller,
               const SignInServices &services,
               bool showHeading,
               std::function<void()> onSubmit,
               QWidget *parent = nullptr);

private:
    QWidget *passwordVisibilityButton();

    std::shared_ptr<LoginViewController> m_controller;
};

} // namespace tavrolo::sign_in::internal
