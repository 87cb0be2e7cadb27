#pragma once

#include "ui_kit/kit/button_metrics.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_button_base.h"
#include "ui_kit/kit/text_block.h"
#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QMarginsF>

#include <memory>
#include <optional>

namespace tavrolo::kit {

/// How a text-bearing button looks at the current form factor and theme.
struct TextButtonLook
{
    TavroloButtonMetrics metrics{};
    QMarginsF padding{};
    QColor fill = Qt::transparent;
    QColor hoverOverlay = Qt::transparent; ///< laid over the fill while hovered
    QColor border = Qt::transparent;
    double borderWidth = 0.0;
    double radius = 8.0;
    QColor foreground{};
    TextStyle label{};
    bool fillsWidth = false;  ///< takes all the width its parent gives
    bool showTooltip = false; ///< the tooltip, when given, is shown
};

/// A painted button with a leading icon and a centred one-line label that ends in an ellipsis
/// when it does not fit. Subclasses say how it looks.
class TextButtonBase : public KitButtonBase
{
    Q_OBJECT

public:
    [[nodiscard]] const TextButtonLook &look() const { return m_look; }

    [[nodiscard]] Icon icon() const { return m_icon; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    struct Content
    {
        QString label;
        Icon icon;
        QString tooltip;
        std::function<void()> onPressed;
    };

    TextButtonBase(Content content, QWidget *parent);

    [[nodiscard]] virtual TextButtonLook buildLook(const ThemeTokens &tokens,
                                                   FormFactor formFactor) const = 0;

    /// The label style of every text-bearing button: the theme's small label style at the
    /// metrics' size, semi-bold.
    [[nodiscard]] static TextStyle
    labelStyle(const ThemeTokens &tokens, const TavroloButtonMetrics &metrics, QColor color);

    void syncLook() final;
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] double contentWidth(double labelWidth) const;
    [[nodiscard]] double naturalLabelWidth() const;

    Icon m_icon;
    QString m_tooltip;
    TextButtonLook m_look;

    /// The label as last measured and laid out, for its text in the current look: layouts ask
    /// a button's size several times, and each paint would shape the label again.
    struct MeasuredLabel
    {
        QString text;
        double naturalWidth = 0.0;
        double ellipsisWidth = 0.0;
        /// Laid out for this width; none until painted.
        double layoutWidth = -1.0;
        std::unique_ptr<TextBlock> laidOut;
    };

    [[nodiscard]] MeasuredLabel &measuredLabel() const;
    mutable std::optional<MeasuredLabel> m_measured;
};

} // namespace tavrolo::kit
