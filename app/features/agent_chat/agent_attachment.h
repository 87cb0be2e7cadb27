#pragma once

#include "features/agent_chat/chat_attachments.h"
#include "features/agent_chat/widget_attachment.h"

#include <variant>

namespace tavrolo::agent_chat {

/// The kinds of attachment, in their fixed order.
enum class AgentAttachmentType {
    trainingSession,
    sleepData,
    dailyActivity,
    widget,
    trainingSessionTemplate,
    plannedTrainingSession,
};

/// The kind's wire value: "training_session", "sleep_data", ...
[[nodiscard]] QString attachmentTypeValue(AgentAttachmentType type);
/// The kind whose wire value this is; raises ChatDataError "Unknown attachment type: " and the
/// value for any other.
[[nodiscard]] AgentAttachmentType attachmentTypeFromValue(const QString &value);

/// One attachment of any of the six kinds, as a message keeps it.
class AgentAttachment final
{
public:
    // The alternatives follow AgentAttachmentType's order.
    using Kind = std::variant<TrainingSessionAttachment,
                              SleepDataAttachment,
                              DailyActivityAttachment,
                              WidgetAttachment,
                              TrainingSessionTemplateAttachment,
                              PlannedTrainingSessionAttachment>;

    // Implicit: any record is an attachment.
    template<typename Record>

    requires std::is_constructible_v<Kind, Record>
    AgentAttachment(Record record) // NOLINT(google-explicit-constructor)
        : m_kind(std::move(record))
    {}

    [[nodiscard]] AgentAttachmentType type() const
    {
        return static_cast<AgentAttachmentType>(m_kind.index());
    }

    [[nodiscard]] const Kind &kind() const { return m_kind; }

    /// The attached item's id, as each kind defines it.
    [[nodiscard]] QString id() const;
    /// "type", "id", the kind's own keys, and "metadata" last as an empty object.
    [[nodiscard]] Json toJson() const;
    /// Reads "type" and hands the map to that kind's reader; raises ChatDataError.
    [[nodiscard]] static AgentAttachment fromJson(const Json &map);
    [[nodiscard]] QString getDisplayName() const;
    /// What the agent is told about the item (no "metadata").
    [[nodiscard]] Json toContextJson() const;

    bool operator==(const AgentAttachment &) const = default;

private:
    Kind m_kind;
};

namespace attachment_json {
/// "type" and "id", the start of every attachment's JSON and context form.
[[nodiscard]] Json begin(AgentAttachmentType type, const QString &id);
/// Appends "metadata" as an empty object, the end of every attachment's JSON.
[[nodiscard]] Json finish(Json json);

template<typename T>
void putIfPresent(Json &json, const char *key, const std::optional<T> &value)
{
    if (value)
        json[key] = *value;
}

void putIfPresent(Json &json, const char *key, const std::optional<QString> &value);
void putIfPresent(Json &json, const char *key, const std::optional<common::DateTime> &value);
} // namespace attachment_json

} // namespace tavrolo::agent_chat
