#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace tavrolo::kit {

/// The chip's scale: (0.95 + 0.05·entry)·(1 − exit)·h, h = 1 + 0.05·hover when hover grows the
/// chip, else 1.
[[nodiscard]] double animatedChipScale(double entry, double exit, double hover, bool hoverGrows);

/// A painted chip that grows in when made (300 ms, overshooting), shrinks away on removal
/// (250 ms) and grows by 5 % under the pointer (150 ms) where hover grows it.
class AnimatedChip : public QWidget
{
    Q_OBJECT

public:
    explicit AnimatedChip(QWidget *parent = nullptr);

    [[nodiscard]] double scale() const;

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    /// 0 .. 1, eased: how far the hover look has come.
    [[nodiscard]] double hoverProgress() const;

    void setHoverGrows(bool grows);

    /// Shrinks to nothing, then calls done. A chip still there after done (its owner kept the
    /// item) grows back instead of staying invisible.
    void animateRemoval(std::function<void()> done);

protected:
    /// Paints the unscaled chip into rect; the painter is already scaled around its centre.
    virtual void paintChip(QPainter &painter, const QRectF &rect) = 0;

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QVariantAnimation *makeAnimation(int durationMs, int easing);

    QVariantAnimation *m_entry;
    QVariantAnimation *m_exit;
    QVariantAnimation *m_hover;
    bool m_hovered = false;
    bool m_hoverGrows = true;
};

} // namespace tavrolo::kit
