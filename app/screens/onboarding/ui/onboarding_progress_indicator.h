#pragma once

#include <QWidget>

class QVariantAnimation;

namespace tavrolo::onboarding::ui {

enum class OnboardingProgressIndicatorStyle { segmented, dots };

/// How far the wizard is: the segmented bars under "Setup progress" with "1/2", or a row of
/// dots. One accessible node named "Setup progress" whose description is the value ("1/2").
/// Colour and size changes run 220 ms (none under reduced motion).
class OnboardingProgressIndicator final : public QWidget
{
    Q_OBJECT

public:
    OnboardingProgressIndicator(int currentStep,
                                int totalSteps,
                                OnboardingProgressIndicatorStyle style,
                                QWidget *parent = nullptr);
    ~OnboardingProgressIndicator() override;

    /// Moves to another step, animated.
    void setCurrentStep(int currentStep);

    /// The segments (the welcome step is not counted), within 1..totalSteps.
    [[nodiscard]] static int segmentCount(int totalSteps);
    /// The shown number, within 1..segmentCount.
    [[nodiscard]] static int currentNumber(int currentStep, int totalSteps);
    /// "1/2".
    [[nodiscard]] QString valueText() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintSegmented(QPainter &painter);
    void paintDots(QPainter &painter);
    /// Index of the active segment (segmented) or the reached count (dots).
    [[nodiscard]] double shownPosition() const;

    int m_currentStep;
    int m_totalSteps;
    OnboardingProgressIndicatorStyle m_style;
    double m_shownFrom = 0;
    double m_shownTo = 0;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace tavrolo::onboarding::ui
