#pragma once

#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

/// A dashboard widget attached to a chat; its id is the widget's id.
struct WidgetAttachment
{
    QString widgetId;
    QString widgetName;
    std::optional<QString> widgetType;
    std::optional<widget_spec::Json> widgetConfig;

    bool operator==(const WidgetAttachment &other) const
    {
        return widgetId == other.widgetId && widgetName == other.widgetName
               && widgetType == other.widgetType && widgetConfig == other.widgetConfig;
    }

    [[nodiscard]] static WidgetAttachment
    fromWidget(const widget_spec::TavroloWidgetSpecV2 &widget);
};

/// Appends widget's attachment unless one with its id is already there; true when appended.
bool attachWidgetOnce(std::vector<WidgetAttachment> &attachments,
                      const widget_spec::TavroloWidgetSpecV2 &widget);

} // namespace tavrolo::agent_chat
