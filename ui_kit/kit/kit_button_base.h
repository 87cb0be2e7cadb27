#pragma once

#include "ui_kit/kit/form_factor.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QVariantAnimation;

namespace tavrolo::kit {

struct ThemeTokens;
class WindowMetrics;

/// Base of the kit's painted buttons: the press action, hover and pressed fills instead of
/// ripples, and syncLook() run again whenever the window the button lies in crosses a size
/// class or the theme changes, so a button is never rebuilt for either.
class KitButtonBase : public QAbstractButton
{
    Q_OBJECT

public:
    ~KitButtonBase() override;

    /// The size class of the window the button lies in.
    [[nodiscard]] FormFactor formFactor() const;

    /// Whether that window is narrower than the shell's 850-px mobile size.
    [[nodiscard]] bool isInMobileSizeWindow() const;

    /// Reads the form factor and the theme again.
    void sync();

protected:
    explicit KitButtonBase(std::function<void()> onPressed, QWidget *parent);

    /// Enabled only when asked for and a press action is given.
    void setRequestedEnabled(bool enabled);

    [[nodiscard]] bool hasPressAction() const { return static_cast<bool>(m_onPressed); }

    [[nodiscard]] static const ThemeTokens &tokens();

    /// 0 without hover, 1 with hover, in between while the hover fill fades.
    [[nodiscard]] double hoverProgress() const;

    virtual void syncLook() = 0;

    bool event(QEvent *event) override;

private:
    [[nodiscard]] QWidget *followedWindow() const;
    void attachToWindow();
    void fadeHover(bool hovered);

    std::function<void()> m_onPressed;
    QPointer<WindowMetrics> m_metrics;
    QVariantAnimation *m_hover = nullptr;
};

} // namespace tavrolo::kit
