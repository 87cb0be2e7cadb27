#include "features/agent_chat/widget_attachment.h"

#include <algorithm>

namespace tavrolo::agent_chat {

WidgetAttachment WidgetAttachment::fromWidget(const widget_spec::TavroloWidgetSpecV2 &widget)
{
    const auto view = widget_spec::enumName(widget.view());
    return {widget.id(),
            widget.title(),
            QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())),
            widget.toMap()};
}

bool attachWidgetOnce(std::vector<WidgetAttachment> &attachments,
                      const widget_spec::TavroloWidgetSpecV2 &widget)
{
    const bool present = std::ranges::any_of(attachments, [&](const WidgetAttachment &attachment) {
        return attachment.widgetId == widget.id();
    });
    if (present)
        return false;
    attachments.push_back(WidgetAttachment::fromWidget(widget));
    return true;
}

} // namespace tavrolo::agent_chat
