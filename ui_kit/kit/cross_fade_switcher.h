#pragma once

#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace tavrolo::kit {

/// A place that holds one child widget and, when it is given another one, fades from a picture
/// of the old child to the new one (250 ms, ease-in-out). Giving it the child it already holds
/// does nothing, so a child that stays in its place never fades. The children are the caller's:
/// a child taken away or reparented elsewhere is left alone.
class CrossFadeSwitcher final : public QWidget
{
    Q_OBJECT

public:
    explicit CrossFadeSwitcher(QWidget *parent = nullptr);

    /// The fade's length and curve; 250 ms ease-in-out unless set.
    void setFade(std::chrono::milliseconds duration, QEasingCurve easing);

    /// Takes `child` (none: empty); fades when it differs from the current child.
    void setChild(QWidget *child);

    [[nodiscard]] QWidget *child() const { return m_child; }

    /// Pictures the current child now, for the next setChild to fade from: call it before the
    /// child is moved to another place.
    void holdSnapshot();

    /// Gives the current child up without a fade; the caller reparents it.
    QWidget *takeChild();

    [[nodiscard]] bool isFading() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void startFade(QPixmap from);

    QPointer<QWidget> m_child;
    QPixmap m_snapshot;
    QWidget *m_fadeLayer;
    QVariantAnimation *m_fade;
    std::chrono::milliseconds m_duration;
    QEasingCurve m_easing;
};

} // namespace tavrolo::kit
