#pragma once

class QWidget;

namespace tavrolo::settings_ui::internal {

/// The tag page's side card coming in over 300 ms: it fades in while sliding from a tenth of
/// its width to the right into place, easing out. At once under reduced motion.
void playSideCardEntrance(QWidget *card);

} // namespace tavrolo::settings_ui::internal
