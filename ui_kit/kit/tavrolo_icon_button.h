#pragma once

#include "ui_kit/kit/button_metrics.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_button_base.h"

#include <QColor>

#include <optional>

namespace tavrolo::kit {

/// Whether the icon button sits in a bordered box; every caller says which.
enum class IconButtonFrame { Bordered, Borderless };

struct TavroloIconButtonOptions
{
    std::function<void()> onPressed{};
    QString tooltip{};       ///< also the accessible name when there is no semantic label
    QString semanticLabel{}; ///< the accessible name
    double iconSize = 16.0;
    std::optional<QColor> color{};
    bool enabled = true; ///< false: no press, no tooltip, a dimmed icon
    bool destructive = false;
};

/// An icon-only button sized by TavroloIconButtonMetrics: compact on the desktop, a 44-px
/// target on a phone. Its tooltip is left out on mobile sizes and while disabled.
class TavroloIconButton final : public KitButtonBase
{
    Q_OBJECT

public:
    TavroloIconButton(Icon icon,
                      IconButtonFrame frame,
                      TavroloIconButtonOptions options,
                      QWidget *parent = nullptr);

    [[nodiscard]] const TavroloIconButtonMetrics &metrics() const { return m_metrics; }

    [[nodiscard]] IconButtonFrame frame() const { return m_frame; }

    [[nodiscard]] QColor iconColor() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void syncLook() override;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QColor hoverColor() const;

    Icon m_icon;
    IconButtonFrame m_frame;
    TavroloIconButtonOptions m_options;
    TavroloIconButtonMetrics m_metrics;
};

struct TavroloAdaptiveIconButtonOptions
{
    std::function<void()> onPressed{};
    QString tooltip{}; ///< may be empty; else also the accessible name
    std::optional<QColor> color{};
    double iconSize = 20.0;
};

/// The native-style icon button: a 44 × 44 target with the glyph at its leading edge, tinted,
/// with a glassy hover fill and an easing press reaction.
class TavroloAdaptiveIconButton final : public KitButtonBase
{
    Q_OBJECT

public:
    TavroloAdaptiveIconButton(Icon icon,
                              TavroloAdaptiveIconButtonOptions options,
                              QWidget *parent = nullptr);

    [[nodiscard]] QColor tint() const;

    [[nodiscard]] QSize sizeHint() const override { return {44, 44}; }

protected:
    void syncLook() override;
    void paintEvent(QPaintEvent *event) override;

private:
    Icon m_icon;
    TavroloAdaptiveIconButtonOptions m_options;
    QVariantAnimation *m_press;
};

} // namespace tavrolo::kit
