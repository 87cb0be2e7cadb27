/*
 * Maps each global search hit to the chat attachment of its kind. The payload type held in the
 * hit's variant picks one of the convert overloads, which takes the id and name from the hit and
 * the measured values from the payload. Step, calorie, distance and duration values below the
 * smallest meaningful amount become absent instead of zero, so a reader has to test for presence
 * first. The functions share no state and can be called in any order.
 */
#include "screens/agent_chat/ui/attachment_converter.h"

#include <chrono>
#include <type_traits>

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;

// Zero and negative counts mean no value: 0 gives nothing, 1 gives 1.
std::optional<std::int64_t> positive(std::int64_t value)
{
    return value >= 1 ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::optional<std::vector<TagMap>> tagsOf(const gs::SearchResult &result)
{
    // A hit without tags yields an absent list, not an empty one.
    if (result.tags.empty())
        return std::nullopt;
    return std::vector<TagMap>(result.tags.begin(), result.tags.end());
}

AgentAttachment convert(const gs::SearchResult &result, const gs::TrainingData &data)
{
    return TrainingSessionAttachment{
        .sportType = data.type,
        .startTime = data.startTime,
        .sessionId = result.id,
        .endTime = std::nullopt,
        .distanceMeters = data.distance > 0 ? std::optional<double>(data.distance) : std::nullopt,
        // Whole minutes, cut: 3599 s is 59 min.
        .durationMinutes = data.durationSeconds >= 1
                               ? std::optional<std::int64_t>(data.durationSeconds / 60)
                               : std::nullopt,
        .integration = data.integration,
        .tags = tagsOf(result),
    };
}

AgentAttachment convert(const gs::SearchResult &result, const gs::SleepData &data)
{
    // The end is worked out from the start: 22:30 plus 450 minutes ends at 06:00 the next day.
    // With a duration of 0 the end equals the start while the total is absent.
    return SleepDataAttachment{
        .sleepStart = data.date,
        .id = result.id,
        .sleepSessionId = result.id,
        .sleepEnd = data.date.add(std::chrono::minutes(data.durationMinutes)),
        .totalSleepMinutes = positive(data.durationMinutes),
        .sleepScore = data.score,
        .sleepQuality = QString::number(data.score) + QStringLiteral("/100"),
        .integration = data.integration,
        .tags = tagsOf(result),
    };
}

AgentAttachment convert(const gs::SearchResult &result, const gs::ActivityData &data)
{
    return DailyActivityAttachment{
        .date = data.date,
        .integration = data.integration,
        .steps = positive(data.steps),
        .caloriesBurned = positive(data.calories),
        .activeMinutes = std::nullopt,
        .tags = tagsOf(result),
    };
}

AgentAttachment convert(const gs::SearchResult &result, const gs::WidgetData &data)
{
    return WidgetAttachment{
        .widgetId = result.id,
        .widgetName = result.displayName,
        .widgetType = data.viewName,
        .widgetConfig = data.spec,
    };
}

AgentAttachment convert(const gs::SearchResult &result, const gs::TemplateData &)
{
    // The payload adds nothing here: the id and the name both sit on the hit itself.
    return TrainingSessionTemplateAttachment{.templateId = result.id,
                                             .templateName = result.displayName};
}

AgentAttachment convert(const gs::SearchResult &result, const gs::PlannedSessionData &data)
{
    return PlannedTrainingSessionAttachment{
        .sessionName = result.displayName,
        .scheduledDate = data.scheduledDate,
        .plannedSessionId = result.id,
        .workoutType = data.workoutType,
    };
}

} // namespace

AgentAttachment AttachmentConverter::searchResultToAttachment(const gs::SearchResult &result)
{
    // The overload is resolved for each payload type at compile time, so a new type in the variant
    // does not build until a convert accepts it.
    return std::visit([&result](const auto &data) { return convert(result, data); }, result.data);
}

std::vector<AgentAttachment>
AttachmentConverter::searchResultsToAttachments(const std::vector<gs::SearchResult> &results)
{
    std::vector<AgentAttachment> attachments;
    attachments.reserve(results.size());
    // One attachment per hit with none dropped: the picker compares this count with its page size
    // to tell whether another page may follow.
    for (const gs::SearchResult &result : results)
        attachments.push_back(searchResultToAttachment(result));
    return attachments;
}

} // namespace tavrolo::agent_chat
