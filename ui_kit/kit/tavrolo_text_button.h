#pragma once

#include "ui_kit/kit/text_button_base.h"

#include <optional>

namespace tavrolo::kit {

struct TavroloTextButtonOptions
{
    std::function<void()> onPressed{};
    std::optional<QMarginsF> padding{};
    Icon leading{};
    bool shrinkWrap = true; ///< false: take all the width the parent gives
};

/// The kit's ghost button: no fill until hovered, the label in the small label colour.
class TavroloTextButton final : public TextButtonBase
{
    Q_OBJECT

public:
    TavroloTextButton(const QString &label,
                      TavroloTextButtonOptions options,
                      QWidget *parent = nullptr);

protected:
    [[nodiscard]] TextButtonLook buildLook(const ThemeTokens &tokens,
                                           FormFactor formFactor) const override;

private:
    std::optional<QMarginsF> m_padding;
    bool m_shrinkWrap;
};

/// The ghost button with a required icon before its label, always at the metrics' padding.
class TavroloTextIconButton final : public TextButtonBase
{
    Q_OBJECT

public:
    TavroloTextIconButton(Icon icon,
                          const QString &label,
                          std::function<void()> onPressed,
                          QWidget *parent = nullptr);

protected:
    [[nodiscard]] TextButtonLook buildLook(const ThemeTokens &tokens,
                                           FormFactor formFactor) const override;
};

} // namespace tavrolo::kit
