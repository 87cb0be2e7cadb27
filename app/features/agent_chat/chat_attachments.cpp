#include "features/agent_chat/chat_attachments.h"

#include "common_components/datetime/date_format_helper.h"

namespace tavrolo::agent_chat {

using datetime::DateFormatHelper;

QString previewText(const TrainingSessionAttachment &attachment)
{
    return attachment.sportType.value_or(QStringLiteral("Training")) + QStringLiteral(" on ")
           + DateFormatHelper::formatDate(attachment.startTime);
}

QString previewText(const SleepDataAttachment &attachment)
{
    return QStringLiteral("Sleep on ") + DateFormatHelper::formatDate(attachment.sleepStart);
}

QString previewText(const DailyActivityAttachment &attachment)
{
    return QStringLiteral("Daily activity on ") + DateFormatHelper::formatDate(attachment.date);
}

QString previewText(const PlannedTrainingSessionAttachment &attachment)
{
    return attachment.sessionName + QStringLiteral(" on ")
           + DateFormatHelper::formatDate(attachment.scheduledDate);
}

} // namespace tavrolo::agent_chat
