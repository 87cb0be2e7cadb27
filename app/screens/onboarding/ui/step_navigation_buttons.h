#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::onboarding::ui {

/// The centred text button "Skip for now" (or its own label); no action disables it.
class OnboardingSkipForNowButton final : public QWidget
{
    Q_OBJECT

public:
    OnboardingSkipForNowButton(std::function<void()> onPressed,
                               std::optional<QString> label = std::nullopt,
                               QWidget *parent = nullptr);
};

struct StepNavigationOptions
{
    bool isLastStep = false;
    std::function<void()> onNext{};
    std::function<void()> onSkip{};
    bool canProceed = true;
    std::optional<QString> nextLabel{};
};

/// The full-width primary button ("Continue", "Finish" on the last step, or its own label),
/// and under it the skip button when a skip is given and this is not the last step.
class StepNavigationButtons final : public QWidget
{
    Q_OBJECT

public:
    explicit StepNavigationButtons(StepNavigationOptions options, QWidget *parent = nullptr);
};

} // namespace tavrolo::onboarding::ui
