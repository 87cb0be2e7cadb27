#pragma once

#include "ui_kit/kit_core/icon_glyph.h"

#include <QStringView>

namespace tavrolo::kit_core {

/// The icon of a sport name, compared lower-cased and whole ("Running" and "run" are the
/// running icon); the general activity icon for any other name.
[[nodiscard]] IconGlyph getSportIcon(QStringView sport);

} // namespace tavrolo::kit_core
