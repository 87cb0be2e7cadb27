#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QVariantAnimation;

namespace tavrolo::kit {

enum class TavroloSpinnerSize { Small, Medium };

struct SpinnerLook
{
    int box;            ///< square side
    double strokeWidth; ///< 2 for small, 4 for medium, unless given
};

[[nodiscard]] SpinnerLook spinnerLook(TavroloSpinnerSize size, std::optional<double> strokeWidth);

/// An indeterminate circular progress ring, in the theme's primary colour unless given.
class TavroloSpinner final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloSpinner(TavroloSpinnerSize size,
                            std::optional<double> strokeWidth = {},
                            std::optional<QColor> color = {},
                            QWidget *parent = nullptr);

    [[nodiscard]] const SpinnerLook &look() const { return m_look; }

    /// Stops the turn and shows the ring at phase t (0 to 1).
    void freezeAt(double t);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SpinnerLook m_look;
    std::optional<QColor> m_color;
    double m_phase = 0;
    QVariantAnimation *m_turn;
};

/// A label over a progress bar; a value of 0 or less runs the bar indeterminately.
class TavroloProgressIndicator final : public QWidget
{
    Q_OBJECT

public:
    TavroloProgressIndicator(const QString &label, double value, QWidget *parent = nullptr);

    [[nodiscard]] QProgressBar *bar() const { return m_bar; }

private:
    QProgressBar *m_bar;
};

} // namespace tavrolo::kit
