#pragma once

#include "screens/onboarding/ui/internal/step_parts.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::onboarding {
class OnboardingController;
}

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::onboarding::ui {

/// Closes the wizard's page when it was pushed as one; false when it cannot (the first start).
using ClosePage = std::function<bool()>;

/// Step 0: the bike, the welcome texts, "Get started", the skip that marks setup done, and the
/// way to the sign-in step.
class WelcomeStep final : public internal::StepView
{
    Q_OBJECT

public:
    WelcomeStep(OnboardingController *controller, ClosePage closePage, QWidget *parent = nullptr);

    void sync() override;

private:
    void skip();

    ClosePage m_closePage;
};

/// Shown in place of a step while the controller is in sign-in mode: the account form in
/// register or sign-in mode, or the signed-in view that moves on by itself.
class SignInStep final : public internal::StepView
{
    Q_OBJECT

public:
    SignInStep(OnboardingController *controller, QWidget *parent = nullptr);

    void sync() override;

    [[nodiscard]] bool isRegisterMode() const { return m_registerMode; }

private:
    QWidget *buildForm();
    void rebuildFormState();
    void submit();
    QWidget *signedInView();
    static QCoro::Task<void> runSubmit(QPointer<SignInStep> self,
                                       QPointer<OnboardingController> controller,
                                       std::shared_ptr<authentication::AuthNotifier> auth,
                                       bool registering,
                                       QString email,
                                       QString password);

    QPointer<internal::Slot> m_title;
    QPointer<internal::Slot> m_formState;
    QPointer<kit::TavroloDenseTextField> m_email;
    QPointer<kit::TavroloDenseTextField> m_password;
    QString m_emailText;
    QString m_passwordText;
    bool m_loading = false;
    std::optional<QString> m_errorMessage;
    bool m_registerMode = true;
    bool m_hasScheduledAdvance = false;
    /// The form is built; rebuilding it would lose the fields' focus while typing.
    bool m_formShown = false;
};

/// Step 1: the catalogue's integrations as cards to connect or disconnect.
class IntegrationsStep final : public internal::StepView
{
    Q_OBJECT

public:
    IntegrationsStep(OnboardingController *controller, QWidget *parent = nullptr);

    void sync() override;
};

/// Step 2: the empty dashboard or a premade one, and the finish.
class DashboardTemplateStep final : public internal::StepView
{
    Q_OBJECT

public:
    DashboardTemplateStep(OnboardingController *controller,
                          ClosePage closePage,
                          QWidget *parent = nullptr);

    void sync() override;

    /// "No widgets", "1 widget", "8 widgets" in the active language.
    [[nodiscard]] static QString widgetCountText(std::size_t count);

private:
    void finish();

    ClosePage m_closePage;
};

} // namespace tavrolo::onboarding::ui
