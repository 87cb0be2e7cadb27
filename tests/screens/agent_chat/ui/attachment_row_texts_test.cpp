/*
 * Checks the texts that describe an attachment in the picker: row title, detail line, tag chips
 * and the label of a selected chip. Attachments are built directly or by converting a search
 * result, so the converter's field mapping is partly under test as well. The main test is a table
 * with one row per kind and per missing value, and the smaller tests cover tags, selected labels
 * and the sleep score. Times are local and fixed, so the expected strings don't depend on the day
 * of the run.
 */
#include "screens/agent_chat/ui/attachment_row_texts.h"

#include "screens/agent_chat/ui/attachment_converter.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

namespace gs = global_search;
using common::DateTime;

// The hour matters to nights, which start late in the evening, while their detail line shows the
// date alone.
DateTime day(int year, int month, int dayOfMonth, int hour = 0)
{
    return DateTime::local(year, month, dayOfMonth, hour);
}

// Goes through the converter as a real hit would. The start time has seconds, so the tests can see
// that trainings show their full time and not just the day.
AgentAttachment trainingHit(const QString &type, double distance, std::int64_t seconds)
{
    return AttachmentConverter::searchResultToAttachment(
        {.id = QStringLiteral("t1"),
         .domain = gs::SearchDomain::training,
         .displayName = QStringLiteral("Run"),
         .data = gs::TrainingData{.type = type,
                                  .distance = distance,
                                  .durationSeconds = seconds,
                                  .integration = QStringLiteral("garmin"),
                                  .startTime = DateTime::local(2024, 5, 6, 7, 8, 9)}});
}

// Minutes and score are optional so that a test can tell an unknown value from one known to be
// zero. Sleep starts at 23:00, and the day shown is the one it started on.
SleepDataAttachment night(std::optional<std::int64_t> minutes, std::optional<std::int64_t> score)
{
    return {.sleepStart = day(2024, 5, 6, 23),
            .id = QStringLiteral("s1"),
            .sleepSessionId = QStringLiteral("s1"),
            .totalSleepMinutes = minutes,
            .sleepScore = score,
            .integration = QStringLiteral("oura")};
}

// The details list holds the separators as entries of their own, so a stray dot at the start, at
// the end or around a left-out value fails the comparison.
struct RowCase
{
    const char *name;
    AgentAttachment attachment;
    QString title;
    QStringList details;
};

TEST(AttachmentRowTextsTest, TitlesAndDetailTextsFollowTheKindAndWhatIsKnown)
{
    // Durations are cut down to whole minutes: 3599 s is 59 min, and 59 s comes to 0 and is left
    // out. Sleep is given in hours, so 450 minutes read 7.5. Zero distance, score, steps and
    // calories are treated like unknown values and drop out with their separator. An empty sport
    // type falls back to a general title.
    const std::vector<RowCase> cases{
        {"training of 3599 s is 59 minutes",
         trainingHit(QStringLiteral("Running"), 10000, 3599),
         QStringLiteral("Running"),
         {"2024-05-06 07:08:09", "•", "garmin", "•", "10000.0m", "•", "59 min"}},
        {"training of 59 s and no distance shows neither",
         trainingHit(QString(), 0, 59),
         QStringLiteral("Training Session"),
         {"2024-05-06 07:08:09", "•", "garmin"}},
        {"night of 450 minutes is 7.5 hours",
         night(450, 82),
         QStringLiteral("Sleep Session"),
         {"2024-05-06", "•", "oura", "•", "Score: 82", "•", "Duration: 7.5 hours"}},
        {"night scored 0 hides the score",
         night(std::nullopt, 0),
         QStringLiteral("Sleep Session"),
         {"2024-05-06", "•", "oura"}},
        {"day of no steps and no calories shows its date and source",
         DailyActivityAttachment{.date = day(2024, 5, 6),
                                 .integration = QStringLiteral("polar"),
                                 .steps = 0,
                                 .caloriesBurned = 0},
         QStringLiteral("Activity"),
         {"2024-05-06", "•", "polar"}},
        {"day with steps and calories, calories first",
         DailyActivityAttachment{.date = day(2024, 5, 6), .steps = 12034, .caloriesBurned = 2410},
         QStringLiteral("Activity"),
         {"2024-05-06", "•", "2410 kcal", "•", "12034 steps"}},
        {"a hit of no source and no sport shows neither",
         AttachmentConverter::searchResultToAttachment(
             {.id = QStringLiteral("d"),
              .domain = gs::SearchDomain::activity,
              .displayName = QStringLiteral("Day"),
              .data = gs::ActivityData{.date = day(2024, 5, 6), .steps = 500}}),
         QStringLiteral("Activity"),
         {"2024-05-06", "•", "500 steps"}},
        {"widget shows its view",
         WidgetAttachment{.widgetId = QStringLiteral("w"),
                          .widgetName = QStringLiteral("Weekly load"),
                          .widgetType = QStringLiteral("bar_chart"),
                          .widgetConfig = std::nullopt},
         QStringLiteral("Weekly load"),
         {"bar_chart"}},
        {"template with neither description nor type shows its name alone",
         TrainingSessionTemplateAttachment{.templateId = QStringLiteral("p"),
                                           .templateName = QStringLiteral("Tempo")},
         QStringLiteral("Tempo"),
         {}},
        {"template with only a type has no leading separator",
         TrainingSessionTemplateAttachment{.templateId = QStringLiteral("p"),
                                           .templateName = QStringLiteral("Tempo"),
                                           .workoutType = QStringLiteral("run"),
                                           .description = QString()},
         QStringLiteral("Tempo"),
         {"run"}},
        {"template with both",
         TrainingSessionTemplateAttachment{.templateId = QStringLiteral("p"),
                                           .templateName = QStringLiteral("Tempo"),
                                           .workoutType = QStringLiteral("run"),
                                           .description = QStringLiteral("3 x 10 min")},
         QStringLiteral("Tempo"),
         {"3 x 10 min", "•", "run"}},
        {"planned session",
         PlannedTrainingSessionAttachment{.sessionName = QStringLiteral("Long ride"),
                                          .scheduledDate = day(2024, 6, 1),
                                          .plannedSessionId = QStringLiteral("x"),
                                          .workoutType = QStringLiteral("ride")},
         QStringLiteral("Long ride"),
         {"2024-06-01", "•", "ride"}},
    };
    for (const RowCase &row : cases) {
        // Names the failing row, since all of them share the two checks below.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(attachmentRowTitle(row.attachment), row.title);
        // The whole list is compared, so the order of the parts counts too, such as calories
        // before steps.
        EXPECT_EQ(attachmentRowDetails(row.attachment), row.details);
    }
}

// A result without a value means that no chips are drawn. That holds for a kind without tags and
// also for a night whose tag list is there but empty.
TEST(AttachmentRowTextsTest, TagChipsOnlyForTaggedTrainingsNightsAndDays)
{
    TrainingSessionAttachment tagged{.sportType = std::nullopt, .startTime = day(2024, 5, 6)};
    // The first tag has a name of its own, which is used as the chip text. The second has none, so
    // its type code stands in. Colours pass through unchanged.
    tagged.tags = std::vector<TagMap>{{{"color", "#FF0000"}, {"customName", "Race"}},
                                      {{"color", "#00FF00"}, {"tagTypeCode", "sick"}}};
    const auto chips = attachmentRowTags(tagged);
    ASSERT_TRUE(chips.has_value());
    EXPECT_EQ(
        *chips,
        (std::vector<AttachmentTagChipText>{{QStringLiteral("#FF0000"), QStringLiteral("Race")},
                                            {QStringLiteral("#00FF00"), QStringLiteral("sick")}}));

    SleepDataAttachment untagged = night(400, 70);
    // Sets an empty list instead of leaving the field unset, as that is the case which could
    // wrongly give an empty row of chips.
    untagged.tags = std::vector<TagMap>{};
    EXPECT_FALSE(attachmentRowTags(untagged).has_value());
    EXPECT_FALSE(attachmentRowTags(WidgetAttachment{.widgetId = QStringLiteral("w"),
                                                    .widgetName = QStringLiteral("W"),
                                                    .widgetType = std::nullopt,
                                                    .widgetConfig = std::nullopt})
                     .has_value());
}

// Trainings are labelled with date and time, so two on one day stay apart. A night needs just its
// date, and a widget has no date and uses its name.
TEST(AttachmentRowTextsTest, SelectedChipsNameTheDayOrTheItem)
{
    EXPECT_EQ(selectedAttachmentLabel(trainingHit(QStringLiteral("Running"), 0, 0)),
              "2024-05-06 07:08:09");
    EXPECT_EQ(selectedAttachmentLabel(night(400, 70)), "2024-05-06");
    const AgentAttachment widget = WidgetAttachment{.widgetId = QStringLiteral("w"),
                                                    .widgetName = QStringLiteral("Load"),
                                                    .widgetType = std::nullopt,
                                                    .widgetConfig = std::nullopt};
    // Compared with the attachment's own display name instead of a fixed text, so the two must
    // agree whatever form that name takes.
    EXPECT_EQ(selectedAttachmentLabel(widget), widget.getDisplayName());
}

// Follows one sleep result through conversion and display: the score of 82 becomes the quality
// text, and the 450 minutes reach the detail line as hours.
TEST(AttachmentRowTextsTest, SleepHitCarriesItsScoreOutOfAHundred)
{
    const AgentAttachment attachment = AttachmentConverter::searchResultToAttachment(
        {.id = QStringLiteral("s"),
         .domain = gs::SearchDomain::sleep,
         .displayName = QStringLiteral("Night"),
         .data = gs::SleepData{.date = day(2024, 5, 6), .durationMinutes = 450, .score = 82}});
    const auto &sleep = std::get<SleepDataAttachment>(attachment.kind());
    EXPECT_EQ(sleep.sleepQuality, QStringLiteral("82/100"));
    // The duration is the last part of a night's details, after the score.
    EXPECT_EQ(attachmentRowDetails(attachment).last(), "Duration: 7.5 hours");
}

} // namespace
} // namespace tavrolo::agent_chat
