#pragma once

#include "ui_kit/kit/text_button_base.h"

#include <optional>

namespace tavrolo::kit {

struct TavroloButtonOptions
{
    std::function<void()> onPressed{}; ///< none disables the button
    Icon icon{};                       ///< leading glyph, none by default
    std::optional<QColor> backgroundColor{};
    std::optional<QColor> foregroundColor{};
    std::optional<QMarginsF> padding{};
    bool enabled = true;
    QString tooltip{};
    bool shrinkWrap = true; ///< false: take all the width the parent gives
};

/// The primary button: the kit's primary fill, the label in white on light and black on dark.
/// Its tooltip shows on desktop sizes while `enabled` is set, with or without a press action.
class TavroloButton final : public TextButtonBase
{
    Q_OBJECT

public:
    TavroloButton(const QString &label, TavroloButtonOptions options, QWidget *parent = nullptr);

protected:
    [[nodiscard]] TextButtonLook buildLook(const ThemeTokens &tokens,
                                           FormFactor formFactor) const override;

private:
    TavroloButtonOptions m_options;
};

/// The destructive button: the kit's destructive fill, a white label, and always the full width
/// of its parent.
class TavroloButtonDestructive final : public TextButtonBase
{
    Q_OBJECT

public:
    TavroloButtonDestructive(const QString &label,
                             std::function<void()> onPressed,
                             Icon icon = {},
                             QWidget *parent = nullptr);

protected:
    [[nodiscard]] TextButtonLook buildLook(const ThemeTokens &tokens,
                                           FormFactor formFactor) const override;
};

} // namespace tavrolo::kit
