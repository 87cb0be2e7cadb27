#pragma once

#include "ui_kit/kit/loading/svg_picture.h"

#include <QWidget>

class QVariantAnimation;

namespace tavrolo::kit {

/// A product picture for the theme, fitted (contain, centred) into the widget; it follows
/// theme switches. Opacity, turn and scale let the animated forms drive it.
class TavroloIconSvg final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloIconSvg(TavroloSvgVariant variant, QWidget *parent = nullptr);

    [[nodiscard]] TavroloSvgVariant variant() const { return m_variant; }

    void setVariant(TavroloSvgVariant variant);

    void setOpacity(double opacity);
    void setTurn(double turns); ///< about its centre, 1 = a full turn
    void setScale(double scale);

    [[nodiscard]] double opacity() const { return m_opacity; }

    [[nodiscard]] double turn() const { return m_turns; }

    [[nodiscard]] double scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TavroloSvgVariant m_variant;
    double m_opacity = 1, m_turns = 0, m_scale = 1;
    QImage m_cache;
    Brightness m_cacheBrightness = Brightness::Light;
};

/// The pulsing picture; for the bike, the riding bike (120 square).
class TavroloIconSvgAnimated final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloIconSvgAnimated(TavroloSvgVariant variant, QWidget *parent = nullptr);

    /// To the bike the pulse stops; away from it, it starts again.
    void setVariant(TavroloSvgVariant variant);

    [[nodiscard]] bool isPulsing() const;

private:
    TavroloSvgVariant m_variant;
    QWidget *m_view = nullptr;
    QVariantAnimation *m_pulse;
};

/// The picture turning once and growing from 0.8 to 1.2 with a bounce, resting 200 ms at full
/// size, again and again.
class TavroloIconSvgBouncySpinAnimated final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloIconSvgBouncySpinAnimated(TavroloSvgVariant variant, QWidget *parent = nullptr);

    /// Stops the cycle and shows the frame at value t (0 to 1).
    void freezeAt(double t);

private:
    void showFrame(double t);

    TavroloIconSvg *m_icon;
    QVariantAnimation *m_spin;
    bool m_frozen = false;
};

} // namespace tavrolo::kit
