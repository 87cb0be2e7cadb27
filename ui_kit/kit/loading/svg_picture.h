#pragma once

#include "ui_kit/kit/brightness.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

class QSvgRenderer;

namespace tavrolo::kit {

enum class TavroloSvgVariant { Bike, Sleep, AiAssistant, Shoe };

/// The resource path of the variant's picture for the theme brightness.
[[nodiscard]] QString svgAssetPath(TavroloSvgVariant variant, Brightness brightness);

/// The colour every painted pixel of the variant takes, when it is recoloured.
[[nodiscard]] std::optional<QColor> svgTint(TavroloSvgVariant variant, Brightness brightness);

/// The picture fitted (contain, centred) into an image of `size` logical pixels at the pixel
/// ratio; with a tint, every painted pixel takes it and keeps its own coverage.
[[nodiscard]] QImage
renderSvg(QSvgRenderer &renderer, QSize size, qreal pixelRatio, const std::optional<QColor> &tint);

/// The box of an `aspect`-shaped picture fitted into `area`, centred.
[[nodiscard]] QRectF containRect(QSizeF aspect, const QRectF &area);

} // namespace tavrolo::kit
