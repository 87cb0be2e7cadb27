#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QStringList>

#include <vector>

namespace tavrolo::lanes::testing {

/// A widget of the view placed at lane x, section y, order z with the stored width.
inline widget_spec::TavroloWidgetSpecV2
placedWidget(const char *id, int x, int y, int z, int width = 4, const char *view = "chart")
{
    return *widget_spec::TavroloWidgetSpecV2::fromMap(
        widget_spec::Json{{"version", 2},
                          {"id", id},
                          {"presentation", {{"view", view}}},
                          {"layout", {{"x", x}, {"y", y}, {"z", z}, {"width", width}}}});
}

/// "id@x/y/z" of each widget, for compact expectations.
inline QStringList placesOf(const std::vector<widget_spec::TavroloWidgetSpecV2> &widgets)
{
    QStringList places;
    for (const auto &widget : widgets) {
        const auto &layout = widget.layout();
        places << QStringLiteral("%1@%2/%3/%4")
                      .arg(widget.id())
                      .arg(layout.x)
                      .arg(layout.y)
                      .arg(layout.z);
    }
    return places;
}

} // namespace tavrolo::lanes::testing
