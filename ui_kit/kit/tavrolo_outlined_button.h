#pragma once

#include "ui_kit/kit/text_button_base.h"

#include <optional>

namespace tavrolo::kit {

/// A bordered button drawn by the kit: a 1-px border in the on-surface colour at 80 %, corners
/// of radius 8, the label in the on-surface colour.
class TavroloOutlinedButton final : public TextButtonBase
{
    Q_OBJECT

public:
    TavroloOutlinedButton(const QString &label,
                          std::function<void()> onPressed,
                          QWidget *parent = nullptr);

protected:
    [[nodiscard]] TextButtonLook buildLook(const ThemeTokens &tokens,
                                           FormFactor formFactor) const override;
};

struct TavroloOutlinedIconButtonOptions
{
    std::function<void()> onPressed{};
    QString label{}; ///< optional, after the icon
    std::optional<QColor> borderColor{};
    QString tooltip{};      ///< shown on desktop sizes only
    bool shrinkWrap = true; ///< false: take all the width the parent gives
};

/// The outlined button led by an icon, with an optional label.
class TavroloOutlinedIconButton final : public TextButtonBase
{
    Q_OBJECT

public:
    TavroloOutlinedIconButton(Icon icon,
                              TavroloOutlinedIconButtonOptions options,
                              QWidget *parent = nullptr);

protected:
    [[nodiscard]] TextButtonLook buildLook(const ThemeTokens &tokens,
                                           FormFactor formFactor) const override;

private:
    std::optional<QColor> m_borderColor;
    bool m_hasTooltip;
    bool m_shrinkWrap;
};

} // namespace tavrolo::kit
