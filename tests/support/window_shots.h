#pragma once

#include "support/event_turns.h"
#include "support/themed_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <utility>

namespace tavrolo::testing {

/// A window in the theme's palette with what `open` puts in it (then `then`, when given),
/// grabbed in light and in dark; the surfaces it opened are dismissed after each shot.
inline std::pair<QImage, QImage>
shootWindowInBothThemes(kit::ThemeService &theme,
                        QSize size,
                        const std::function<void(QWidget &)> &open,
                        const std::function<void(QWidget &)> &then = {})
{
    std::pair<QImage, QImage> shots;
    for (const bool dark : {false, true}) {
        theme.setDarkMode(dark);
        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(theme.palette());
        window.resize(size);
        window.show();
        open(window);
        runFor(300);
        if (then) {
            then(window);
            runFor(300);
        }
        (dark ? shots.second : shots.first) = window.grab().toImage();
        kit::OverlayHost::of(&window)->dismissAll();
        settleEvents();
    }
    return shots;
}

} // namespace tavrolo::testing
