/*
 * Builds the primary button of an onboarding step and the skip button that can stand under it.
 * Each widget is put together once, in its constructor, from the values passed in. Neither keeps
 * fields to update later, so a changed label or a newly allowed next step needs a new widget.
 */
#include "screens/onboarding/ui/step_navigation_buttons.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QVBoxLayout>

namespace tavrolo::onboarding::ui {

using l10n::L10n;

OnboardingSkipForNowButton::OnboardingSkipForNowButton(std::function<void()> onPressed,
                                                       std::optional<QString> label,
                                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("onboardingSkip"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button =
        new kit::TavroloTextButton(label.value_or(L10n::pick(u"Skip for now", u"Ohita nyt")),
                                   {.onPressed = std::move(onPressed)},
                                   this);
    button->setObjectName(QStringLiteral("onboardingSkipButton"));
    layout->addWidget(button, 0, Qt::AlignHCenter);
}

StepNavigationButtons::StepNavigationButtons(StepNavigationOptions options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stepNavigationButtons"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // A label passed in wins even on the last step: "Save" with isLastStep set shows "Save", not
    // "Finish".
    const QString label = options.nextLabel.value_or(
        options.isLastStep ? L10n::pick(u"Finish", u"Valmis") : L10n::pick(u"Continue", u"Jatka"));
    // When canProceed is false the button is still shown, but with an empty action in place of
    // onNext.
    auto *next = new kit::TavroloButton(
        label,
        {.onPressed = options.canProceed ? std::move(options.onNext) : std::function<void()>{},
         .shrinkWrap = false},
        this);
    next->setObjectName(QStringLiteral("onboardingNextButton"));
    layout->addWidget(next);
    // The empty label makes the skip button fall back to its own "Skip for now" text.
    if (options.onSkip && !options.isLastStep)
        layout->addWidget(new OnboardingSkipForNowButton(std::move(options.onSkip), {}, this));
}

} // namespace tavrolo::onboarding::ui
