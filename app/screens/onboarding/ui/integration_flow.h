#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavrolo::integrations {
struct AvailableIntegration;
}

namespace tavrolo::onboarding {
class OnboardingController;
}

namespace tavrolo::onboarding::ui {

/// A card's tap: connects (`connect` true) or disconnects the integration through its dialogs
/// and the controller, and tells the outcome in a notice while `context` is still shown. Does
/// nothing for an integration that needs an account while signed out, or one that is busy.
QCoro::Task<void> handleOnboardingIntegrationToggle(QPointer<QWidget> context,
                                                    QPointer<OnboardingController> controller,
                                                    integrations::AvailableIntegration integration,
                                                    bool connect);

} // namespace tavrolo::onboarding::ui
