#pragma once

#include <QObject>

#ifndef Q_MOC_RUN
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#endif

namespace tavrolo::home {

/// The current definition of one dashboard tile, for the views inside it.
class WidgetTileNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit WidgetTileNotifier(widget_spec::TavroloWidgetSpecV2 spec, QObject *parent = nullptr);

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

    /// Notifies only when the definition differs by value from the held one.
    void updateWidget(widget_spec::TavroloWidgetSpecV2 spec);

signals:
    void changed();

private:
    widget_spec::TavroloWidgetSpecV2 m_spec;
};

} // namespace tavrolo::home
