/*
 * Makes a chat attachment from a dashboard widget, holding its id, title, view name and definition
 * as they were when it was attached. The toJson form carries the four widget keys that fromJson
 * reads, while toContextJson leaves out the widgetId key and the finish step. Lists of attachments
 * are kept free of repeated widgets by attachWidgetOnce, which goes by id alone.
 */
#include "features/agent_chat/widget_attachment.h"

#include "features/agent_chat/agent_attachment.h"

#include <algorithm>

namespace tavrolo::agent_chat {

namespace cj = chat_json;

WidgetAttachment WidgetAttachment::fromWidget(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    const auto view = widget_spec::enumName(widget.view());
    // Filled by position, so the order must follow the struct's fields; swapping the id and the
    // title would still compile.
    return {widget.id(),
            widget.title(),
            QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())),
            widget.toMap()};
}

Json WidgetAttachment::toJson() const
{
    Json json = attachment_json::begin(AgentAttachmentType::widget, widgetId);
    json["widgetId"] = cj::text(widgetId);
    json["widgetName"] = cj::text(widgetName);
    attachment_json::putIfPresent(json, "widgetType", widgetType);
    attachment_json::putIfPresent(json, "widgetConfig", widgetConfig);
    return attachment_json::finish(std::move(json));
}

WidgetAttachment WidgetAttachment::fromJson(const Json &map)
{
    // Braced values are evaluated from left to right, so a missing id is reported before a missing
    // name.
    return {cj::requireText(map, "widgetId"),
            cj::requireText(map, "widgetName"),
            cj::readText(map, "widgetType"),
            cj::readObject(map, "widgetConfig")};
}

Json WidgetAttachment::toContextJson() const
{
    Json json = attachment_json::begin(AgentAttachmentType::widget, widgetId);
    json["widgetName"] = cj::text(widgetName);
    attachment_json::putIfPresent(json, "widgetType", widgetType);
    attachment_json::putIfPresent(json, "widgetConfig", widgetConfig);
    return json;
}

QString WidgetAttachment::getDisplayName() const
{
    return QStringLiteral("Widget: ") + widgetName;
}

bool attachWidgetOnce(std::vector<WidgetAttachment> &attachments,
                      const widget_spec::TavroloWidgetSpecV2 &widget)
{
    // A widget attached before and changed since still counts as present, and its earlier
    // attachment stays as it was.
    const bool present = std::ranges::any_of(attachments, [&](const WidgetAttachment &attachment) {
        return attachment.widgetId == widget.id();
    });
    if (present)
        return false;
    attachments.push_back(WidgetAttachment::fromWidget(widget));
    return true;
}

} // namespace tavrolo::agent_chat
