#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace tavrolo::kit {

/// The dialogs' dimming: black at 40 %.
inline constexpr double dialogBarrierAlpha = 0.4;

/// Black at `alpha` times `opacity` (both 0 to 1).
[[nodiscard]] QColor barrierColor(double alpha, double opacity = 1.0);

/// A dimming layer that closes what it lies under when tapped. Its opacity scales the alpha,
/// so it can fade in and out; inactive, it lets the pointer through and has no accessible name.
class ModalBarrier : public QWidget
{
    Q_OBJECT

public:
    ModalBarrier(double alpha, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] double alpha() const { return m_alpha; }

    [[nodiscard]] double opacity() const { return m_opacity; }

    void setOpacity(double opacity);

    [[nodiscard]] bool isActive() const { return m_active; }

    /// Active: takes taps and is announced as "Dismiss".
    void setActive(bool active);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    double m_alpha;
    std::function<void()> m_onTap;
    double m_opacity = 1.0;
    bool m_active = true;
};

} // namespace tavrolo::kit
