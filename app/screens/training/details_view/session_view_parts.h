#pragma once

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// Small pieces the session cards and blocks share.
namespace tavrolo::training_details_view {

inline constexpr kit::Icon calendarIcon{0xE063};
inline constexpr kit::Icon linkIcon{0xE102};
inline constexpr kit::Icon unlinkIcon{0xE104};
inline constexpr kit::Icon showGraphIcon{0xE2A5};
inline constexpr kit::Icon hideGraphIcon{0xE0BB};
inline constexpr kit::Icon alertIcon{0xE077};

/// A glyph of the icon font in a fixed square.
[[nodiscard]] QLabel *
iconLabel(kit::Icon icon, int size, const QColor &color, QWidget *parent = nullptr);

/// Plain text (never guessed as rich text) in the style, recoloured when a colour is given.
[[nodiscard]] QLabel *
styledLabel(const QString &text, const kit::TextStyle &style, const QColor &color = {});

} // namespace tavrolo::training_details_view
