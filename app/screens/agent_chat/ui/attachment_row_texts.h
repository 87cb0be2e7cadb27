#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "ui_kit/kit/icons.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

/// A tag of a listed item as its chip shows it.
struct AttachmentTagChipText
{
    QString color;
    QString label;

    bool operator==(const AttachmentTagChipText &) const = default;
};

/// The glyph of the kind in the picker's rows.
[[nodiscard]] kit::Icon attachmentKindIcon(AgentAttachmentType type);

/// A picker row's title: the sport, "Sleep Session", "Activity" or the item's own name.
[[nodiscard]] QString attachmentRowTitle(const AgentAttachment &attachment);

/// A picker row's detail texts in order; every separator "•" is a text of its own.
[[nodiscard]] QStringList attachmentRowDetails(const AgentAttachment &attachment);

/// The tag chips of a training, a night or a day that has tags; none for everything else.
[[nodiscard]] std::optional<std::vector<AttachmentTagChipText>>
attachmentRowTags(const AgentAttachment &attachment);

/// The label of a ticked item's chip in the picker's block of selected items.
[[nodiscard]] QString selectedAttachmentLabel(const AgentAttachment &attachment);

/// The grey of the detail texts: lighter on a dark theme.
[[nodiscard]] QColor attachmentDetailGrey(bool dark);

} // namespace tavrolo::agent_chat
