/*
 * Holds one tile's definition and stores a new one before emitting changed(), so a slot reading
 * spec() sees the new value.
 */
#include "features/home/widget_tile_notifier.h"

namespace tavrolo::home {

WidgetTileNotifier::WidgetTileNotifier(widget_spec::TavroloWidgetSpecV2 spec, QObject *parent)
    : QObject(parent)
    , m_spec(std::move(spec))
{}

void WidgetTileNotifier::updateWidget(widget_spec::TavroloWidgetSpecV2 spec)
{
    if (spec == m_spec)
        return;
    m_spec = std::move(spec);
    emit changed();
}

} // namespace tavrolo::home
