#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "features/agent_chat/chat_json.h"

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
    /// The widget's definition in its JSON form.
    std::optional<widget_spec::Json> widgetConfig;

    bool operator==(const WidgetAttachment &other) const
    {
        return widgetId == other.widgetId && widgetName == other.widgetName
               && widgetType == other.widgetType && widgetConfig == other.widgetConfig;
    }

    [[nodiscard]] static WidgetAttachment
    fromWidget(const widget_spec::TavroloWidgetSpecV2 &widget);

    [[nodiscard]] QString id() const { return widgetId; }

    [[nodiscard]] Json toJson() const;
    /// Raises ChatDataError on a missing id or name or a value of the wrong kind.
    [[nodiscard]] static WidgetAttachment fromJson(const Json &map);
    [[nodiscard]] Json toContextJson() const;
    /// "Widget: " and the widget's name.
    [[nodiscard]] QString getDisplayName() const;
};

/// Appends widget's attachment unless one with its id is already there; true when appended.
bool attachWidgetOnce(std::vector<WidgetAttachment> &attachments,
                      const widget_spec::TavroloWidgetSpecV2 &widget);

} // namespace tavrolo::agent_chat
