#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/onboarding/ui/onboarding_steps.h"

#include <QWidget>

#include <memory>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::settings {
class AthleteSettingsNotifier;
}

namespace tavrolo::onboarding::ui {

class OnboardingProgressIndicator;

/// The first-run wizard's content: a header with the back button and the progress (from the
/// integrations step on, and over the sign-in step), and the current step's view, centred and
/// at most 640 wide. Owns one controller and disposes it when it goes; the step views follow
/// each of its changes, a new step getting a new view ("onboarding-step-0" to "-2").
class OnboardingWizardScreen final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxContentWidth = 640;

    struct Options
    {
        std::shared_ptr<settings::AthleteSettingsNotifier> athleteSettings;
        std::shared_ptr<authentication::AuthNotifier> auth;
        /// Null: the application's.
        runtime::ServiceRegistry *registry = nullptr;
        /// Closes the pushed page after a successful finish; none at the first start.
        ClosePage closePage{};
    };

    explicit OnboardingWizardScreen(Options options, QWidget *parent = nullptr);
    ~OnboardingWizardScreen() override;

    [[nodiscard]] OnboardingController *controller() const { return m_controller.get(); }

    /// Replaces the page-closing step before the steps use it.
    void setClosePage(ClosePage closePage);

    /// 32 from 768 logical pixels up, else 16.
    [[nodiscard]] static int horizontalPadding(int availableWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void applyPadding();
    [[nodiscard]] internal::StepView *buildStep();

    std::unique_ptr<OnboardingController> m_controller;
    ClosePage m_closePage;
    QWidget *m_column = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_backButton = nullptr;
    OnboardingProgressIndicator *m_progress = nullptr;
    internal::Slot *m_stepSlot = nullptr;
    /// Which view the slot shows: the step index, or -1 for sign-in.
    std::optional<int> m_shownStep;
};

} // namespace tavrolo::onboarding::ui
