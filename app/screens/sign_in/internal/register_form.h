#pragma once

#include "screens/sign_in/internal/scoped_registration.h"
#include "screens/sign_in/sign_in_services.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::sign_in {
class RegisterViewController;
}

namespace tavrolo::sign_in::internal {

/// The registration form with its own controller over the services, registered in the registry
/// while the form is shown. `onSubmit` runs the registration, `onSignIn` goes back to the
/// sign-in form.
class RegisterForm final : public QWidget
{
    Q_OBJECT

public:
    RegisterForm(runtime::ServiceRegistry &registry,
                 SignInServices services,
                 std::function<void()> onSubmit,
                 std::function<void()> onSignIn,
                 QWidget *parent = nullptr);
    ~RegisterForm() override;

    [[nodiscard]] const std::shared_ptr<RegisterViewController> &controller() const
    {
        return m_controller;
    }

private:
    QWidget *termsRow(std::shared_ptr<platform::UrlLauncher> launcher);

    std::shared_ptr<RegisterViewController> m_controller;
    ScopedRegistration<RegisterViewController> m_registration;
};

} // namespace tavrolo::sign_in::internal
