#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QObject>

namespace tavrolo::agent {

/// A widget the widget tool rendered, with the definition map it came from.
struct WidgetWithSchema
{
    widget_spec::TavroloWidgetSpecV2 widget;
    widget_spec::Json schema;
};

/// The process's broadcast channel of widgets rendered by the widget tool, registered under its
/// type at start-up for the chat's widget manager. Nothing publishes on it yet.
class WidgetRenderController final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void widgetRendered(const tavrolo::agent::WidgetWithSchema &widget);
};

} // namespace tavrolo::agent
