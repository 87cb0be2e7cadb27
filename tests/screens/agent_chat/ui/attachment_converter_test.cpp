/*
 * Checks how search hits become the attachments of a message. The hit supplies the id, name and
 * tags, its payload supplies the measurements, and its domain decides which attachment kind
 * results. Most tests build hits through one helper, convert them, and compare the whole kind, so
 * a field filled by mistake fails as well as a missing one. The recurring question is when a
 * number counts as known: depending on the field, zero is either kept or turned into an absent
 * value.
 */
#include "screens/agent_chat/ui/attachment_converter.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;
using common::DateTime;

// The name is derived from the id, so a test can tell which of the two ended up in an attachment
// field. The domain and the payload are passed separately, and callers have to keep them matching.
gs::SearchResult hit(const QString &id, gs::SearchDomain domain, gs::SearchPayload data)
{
    return {.id = id,
            .domain = domain,
            .displayName = QStringLiteral("Name of ") + id,
            .data = std::move(data)};
}

// Local time matters because the id of a daily activity contains the calendar day, here
// 2024-05-06.
const DateTime morning = DateTime::local(2024, 5, 6, 7, 30);

TEST(AttachmentConverterTest, TrainingHitsKeepPositiveDistanceAndCutDurationToWholeMinutes)
{
    struct Case
    {
        double distance;
        std::int64_t seconds;
        // Absent for zero and for negative distances, so an unknown distance is not shown as 0 m.
        std::optional<double> expectedDistance;
        // Absent when the seconds are zero or negative, which is decided before the division: 59 s
        // is a known duration and gives 0 minutes, while 0 s gives no value.
        std::optional<std::int64_t> expectedMinutes;
    };

    // Whole minutes are cut, not rounded: 3599 s is one second short of an hour and gives 59.
    const std::vector<Case> cases{
        {10'000.5, 3600, 10'000.5, 60},
        {5000, 3599, 5000, 59},
        {0, 59, std::nullopt, 0},
        {0, 0, std::nullopt, std::nullopt},
        {-3, -10, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.distance << " m, " << c.seconds << " s");
        const AgentAttachment attachment = AttachmentConverter::searchResultToAttachment(
            hit(QStringLiteral("t1"),
                gs::SearchDomain::training,
                gs::TrainingData{.type = QStringLiteral("running"),
                                 .distance = c.distance,
                                 .durationSeconds = c.seconds,
                                 .integration = QStringLiteral("polar"),
                                 .startTime = morning}));
        // Stops here on a wrong kind, since std::get below would throw instead of reporting a
        // readable mismatch.
        ASSERT_EQ(attachment.type(), AgentAttachmentType::trainingSession);
        const TrainingSessionAttachment expected{.sportType = QStringLiteral("running"),
                                                 .startTime = morning,
                                                 .sessionId = QStringLiteral("t1"),
                                                 .distanceMeters = c.expectedDistance,
                                                 .durationMinutes = c.expectedMinutes,
                                                 .integration = QStringLiteral("polar")};
        EXPECT_EQ(std::get<TrainingSessionAttachment>(attachment.kind()), expected);
        // The attachment's own id equals the session id taken from the hit.
        EXPECT_EQ(attachment.id(), QStringLiteral("t1"));
    }
}

TEST(AttachmentConverterTest, SleepHitsEndAfterTheirMinutesAndReadTheScoreOutOfHundred)
{
    struct Case
    {
        std::int64_t minutes;
        std::int64_t score;
        // Zero minutes count as unknown and leave the total empty, in contrast to the score, where
        // zero is kept as a real value.
        std::optional<std::int64_t> expectedTotal;
        QString expectedQuality;
    };

    // With 450 minutes from 07:30 the expected end is 15:00 on the same day. With 0 minutes the
    // end equals the start, and the score still reads "0/100".
    const std::vector<Case> cases{
        {450, 82, 450, QStringLiteral("82/100")},
        {0, 0, std::nullopt, QStringLiteral("0/100")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minutes);
        const AgentAttachment attachment = AttachmentConverter::searchResultToAttachment(
            hit(QStringLiteral("s1"),
                gs::SearchDomain::sleep,
                gs::SleepData{.date = morning,
                              .durationMinutes = c.minutes,
                              .score = c.score,
                              .integration = QStringLiteral("oura")}));
        // The hit has one id, which fills both the attachment id and the sleep session id. The
        // payload's date serves as the start of the sleep.
        const SleepDataAttachment expected{.sleepStart = morning,
                                           .id = QStringLiteral("s1"),
                                           .sleepSessionId = QStringLiteral("s1"),
                                           .sleepEnd = morning.add(std::chrono::minutes(c.minutes)),
                                           .totalSleepMinutes = c.expectedTotal,
                                           .sleepScore = c.score,
                                           .sleepQuality = c.expectedQuality,
                                           .integration = QStringLiteral("oura")};
        EXPECT_EQ(std::get<SleepDataAttachment>(attachment.kind()), expected);
    }
}

TEST(AttachmentConverterTest, ConvertsEveryDomainInOrderWithTheHitsIdsAndNames)
{
    // The spec must reach the attachment unchanged, including the nested array, so it is compared
    // as a whole further down.
    const widget_spec::Json spec = {{"id", "w1"}, {"viewName", "chart"}, {"series", {1, 2}}};
    const DateTime planned = DateTime::local(2024, 5, 9, 18);
    // The first two hits lie three hours apart on one day, at 07:30 and 10:30. The first has 0
    // calories and the second sets no steps, so each leaves a different field empty.
    const std::vector<gs::SearchResult> hits{
        hit(QStringLiteral("a1"),
            gs::SearchDomain::activity,
            gs::ActivityData{.date = morning, .calories = 0, .steps = 8000}),
        hit(QStringLiteral("a2"),
            gs::SearchDomain::activity,
            gs::ActivityData{.date = morning.add(std::chrono::hours(3)), .calories = 2100}),
        hit(QStringLiteral("w1"),
            gs::SearchDomain::widget,
            gs::WidgetData{.viewName = QStringLiteral("chart"), .spec = spec}),
        hit(QStringLiteral("tpl"), gs::SearchDomain::template_, gs::TemplateData{}),
        hit(QStringLiteral("p1"),
            gs::SearchDomain::plannedSession,
            gs::PlannedSessionData{.scheduledDate = planned,
                                   .workoutType = QStringLiteral("Intervals")}),
    };

    const std::vector<AgentAttachment> attachments =
        AttachmentConverter::searchResultsToAttachments(hits);

    // The size is asserted first because the checks below index into the result, and each position
    // must match the hit at the same position.
    ASSERT_EQ(attachments.size(), hits.size());
    EXPECT_EQ(std::get<DailyActivityAttachment>(attachments[0].kind()),
              (DailyActivityAttachment{.date = morning,
                                       .integration = QString(),
                                       .steps = 8000,
                                       .caloriesBurned = std::nullopt}));
    // A positive calorie count is kept, where the 0 of the first hit became an absent value.
    EXPECT_EQ(std::get<DailyActivityAttachment>(attachments[1].kind()).caloriesBurned, 2100);
    EXPECT_EQ(std::get<DailyActivityAttachment>(attachments[1].kind()).steps, std::nullopt);
    // Two hits of one day share the day's id.
    EXPECT_EQ(attachments[0].id(), QStringLiteral("daily_activity_2024-05-06"));
    // Ids of daily activities therefore do not identify a single hit; code that looks up
    // attachments by id has to expect duplicates.
    EXPECT_EQ(attachments[1].id(), attachments[0].id());
    EXPECT_EQ(attachments[2],
              AgentAttachment(WidgetAttachment{.widgetId = QStringLiteral("w1"),
                                               .widgetName = QStringLiteral("Name of w1"),
                                               .widgetType = QStringLiteral("chart"),
                                               .widgetConfig = spec}));
    // The template payload is left at its defaults, so the id and the name must both come from the
    // hit itself.
    EXPECT_EQ(
        attachments[3],
        AgentAttachment(TrainingSessionTemplateAttachment{
            .templateId = QStringLiteral("tpl"), .templateName = QStringLiteral("Name of tpl")}));
    // The planned session takes its name and id from the hit, and its date and workout type from
    // the payload.
    EXPECT_EQ(attachments[4],
              AgentAttachment(
                  PlannedTrainingSessionAttachment{.sessionName = QStringLiteral("Name of p1"),
                                                   .scheduledDate = planned,
                                                   .plannedSessionId = QStringLiteral("p1"),
                                                   .workoutType = QStringLiteral("Intervals")}));
}

TEST(AttachmentConverterTest, AHitsTagsGoWithItsAttachmentOnlyWhenThereAreAny)
{
    gs::SearchResult tagged = hit(
        QStringLiteral("t1"), gs::SearchDomain::training, gs::TrainingData{.startTime = morning});
    // One tag, itself an object with an id and a name; the list has to arrive in the attachment as
    // it stands.
    tagged.tags = {{{"id", "tag1"}, {"name", "race"}}};
    const auto withTags = AttachmentConverter::searchResultToAttachment(tagged);
    ASSERT_TRUE(std::get<TrainingSessionAttachment>(withTags.kind()).tags.has_value());
    EXPECT_EQ(*std::get<TrainingSessionAttachment>(withTags.kind()).tags, tagged.tags);

    // An empty list must become an absent value rather than an empty list, so the same hit is
    // converted again with nothing but its tags changed.
    tagged.tags.clear();
    const auto withoutTags = AttachmentConverter::searchResultToAttachment(tagged);
    EXPECT_FALSE(std::get<TrainingSessionAttachment>(withoutTags.kind()).tags.has_value());
}

} // namespace
} // namespace tavrolo::agent_chat
