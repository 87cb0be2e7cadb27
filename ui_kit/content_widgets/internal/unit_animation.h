#pragma once

#include "ui_kit/kit/motion.h"

#include <functional>

class QObject;
class QVariantAnimation;

namespace tavrolo::content_widgets {

/// An animation from 0 to 1 with the motion's duration and easing, owned by the owner, that
/// hands every value to onValue.
[[nodiscard]] QVariantAnimation *
makeUnitAnimation(QObject *owner, kit::MotionKind kind, std::function<void(double)> onValue);

} // namespace tavrolo::content_widgets
