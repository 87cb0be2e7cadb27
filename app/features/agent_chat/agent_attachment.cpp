/*
 * Lets the six attachment records be handled as one type. A table links each enum value to its
 * wire text and its reader: reading goes from the "type" text to a row and on to that record's
 * fromJson, while the other operations visit the stored variant. The attachment_json helpers write
 * the keys that the records' JSON forms share.
 */
#include "features/agent_chat/agent_attachment.h"

#include <array>

namespace tavrolo::agent_chat {

namespace {
struct KindRow
{
    AgentAttachmentType type;
    const char *value;
    AgentAttachment (*read)(const Json &map);
};

// Gives each record's fromJson the same signature, so that the table can hold it as a plain
// function pointer.
template<typename Record>
AgentAttachment readAs(const Json &map)
{
    return AgentAttachment(Record::fromJson(map));
}

// Rows must follow the order of AgentAttachmentType, because rowOf uses the enum value as the
// index: sleepData is 1 and has to be the second row.
const std::array<KindRow, 6> kindRows{{
    {AgentAttachmentType::trainingSession, "training_session", &readAs<TrainingSessionAttachment>},
    {AgentAttachmentType::sleepData, "sleep_data", &readAs<SleepDataAttachment>},
    {AgentAttachmentType::dailyActivity, "daily_activity", &readAs<DailyActivityAttachment>},
    {AgentAttachmentType::widget, "widget", &readAs<WidgetAttachment>},
    {AgentAttachmentType::trainingSessionTemplate,
     "training_session_template",
     &readAs<TrainingSessionTemplateAttachment>},
    {AgentAttachmentType::plannedTrainingSession,
     "planned_training_session",
     &readAs<PlannedTrainingSessionAttachment>},
}};

// at() throws std::out_of_range for a value beyond the table.
const KindRow &rowOf(AgentAttachmentType type)
{
    return kindRows.at(static_cast<std::size_t>(type));
}

QString sleepId(const SleepDataAttachment &sleep)
{
    return sleep.sleepSessionId;
}
} // namespace

QString attachmentTypeValue(AgentAttachmentType type)
{
    return QString::fromLatin1(rowOf(type).value);
}

// The match is exact, including case: "sleep_data" is found, "Sleep_Data" raises the error.
AgentAttachmentType attachmentTypeFromValue(const QString &value)
{
    for (const KindRow &row : kindRows) {
        if (value == QLatin1String(row.value))
            return row.type;
    }
    throw ChatDataError(QStringLiteral("Unknown attachment type: ") + value);
}

QString AgentAttachment::id() const
{
    return std::visit(
        [](const auto &record) -> QString {
            // The sleep record keeps its id in a field where the others have an id() method, hence
            // the compile-time branch.
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, SleepDataAttachment>)
                return sleepId(record);
            else
                return record.id();
        },
        m_kind);
}

Json AgentAttachment::toJson() const
{
    return std::visit([](const auto &record) { return record.toJson(); }, m_kind);
}

AgentAttachment AgentAttachment::fromJson(const Json &map)
{
    chat_json::requireObject(map, "An attachment");
    // An unknown type throws before any record reader runs.
    return rowOf(attachmentTypeFromValue(chat_json::requireText(map, "type"))).read(map);
}

QString AgentAttachment::getDisplayName() const
{
    return std::visit([](const auto &record) { return record.getDisplayName(); }, m_kind);
}

Json AgentAttachment::toContextJson() const
{
    return std::visit([](const auto &record) { return record.toContextJson(); }, m_kind);
}

namespace attachment_json {

Json begin(AgentAttachmentType type, const QString &id)
{
    Json json = Json::object();
    json["type"] = rowOf(type).value;
    json["id"] = chat_json::text(id);
    return json;
}

Json finish(Json json)
{
    json["metadata"] = Json::object();
    return json;
}

// An absent value leaves the key out instead of writing null; a present but empty string is still
// written. For QString and DateTime these overloads win over the template and convert the value
// first.
void putIfPresent(Json &json, const char *key, const std::optional<QString> &value)
{
    if (value)
        json[key] = chat_json::text(*value);
}

void putIfPresent(Json &json, const char *key, const std::optional<common::DateTime> &value)
{
    if (value)
        json[key] = chat_json::dateTime(*value);
}

} // namespace attachment_json
} // namespace tavrolo::agent_chat
