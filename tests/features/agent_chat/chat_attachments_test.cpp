/*
 * Checks the texts and the two JSON forms of chat attachments: the stored form, which must read
 * back to the same JSON, and the smaller context form given to the agent. Previews and display
 * names show dates without times, and previews follow the theme's date pattern. The tests build
 * typed records, wrap them in AgentAttachment and compare what it writes with literal JSON. The
 * last test feeds it broken JSON and compares the error texts.
 */
#include "features/agent_chat/chat_attachments.h"

#include "features/agent_chat/agent_attachment.h"
#include "runtime/service_registry.h"
#include "support/theme_date_pattern.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using common::DateTime;

class ChatAttachmentsTest : public ::testing::Test
{
protected:
    // Empties the process-wide registry after each test, so a service that one test put there does
    // not reach the next.
    void TearDown() override { runtime::ServiceRegistry::instance().deleteAll(); }
};

TEST_F(ChatAttachmentsTest, PreviewsNameTheKindAndTheDate)
{
    // The late hour shows up a date taken in the wrong zone: at five hours behind UTC, 23:30 on 5
    // March is already 04:30 on 6 March in UTC.
    const DateTime march5 = DateTime::local(2025, 3, 5, 23, 30);
    EXPECT_EQ(
        previewText(TrainingSessionAttachment{.sportType = std::nullopt, .startTime = march5}),
        QStringLiteral("Training on 2025-03-05"));
    EXPECT_EQ(previewText(TrainingSessionAttachment{.sportType = "Running", .startTime = march5}),
              QStringLiteral("Running on 2025-03-05"));
    EXPECT_EQ(previewText(SleepDataAttachment{march5}), QStringLiteral("Sleep on 2025-03-05"));
    EXPECT_EQ(previewText(DailyActivityAttachment{march5}),
              QStringLiteral("Daily activity on 2025-03-05"));
    // Here the session's own name leads the text, where the other kinds use a sport or a fixed
    // label.
    EXPECT_EQ(
        previewText(PlannedTrainingSessionAttachment{"Tempo run", DateTime::local(2025, 4, 7)}),
        QStringLiteral("Tempo run on 2025-04-07"));

    // Comes last because it changes the pattern for the rest of the test. The same moment now
    // reads 05.03.2025 instead of 2025-03-05.
    tavrolo::testing::useThemeDatePattern(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(
        previewText(TrainingSessionAttachment{.sportType = std::nullopt, .startTime = march5}),
        QStringLiteral("Training on 05.03.2025"));
}

// Turns literal JSON into a value for comparison. It throws on malformed text, so a typing mistake
// in a table fails the test.
Json parsed(const char *text)
{
    return Json::parse(text);
}

// One record of each kind with every field set, and one with only what is required: written,
// read back and written again, each gives the same JSON, and "metadata" comes last, empty.
TEST_F(ChatAttachmentsTest, EveryKindReadsBackItsOwnJson)
{
    const DateTime start = DateTime::local(2025, 3, 5, 7, 30);
    // The 250 milliseconds make the round trip prove that fractions of a second are kept too.
    const DateTime end = DateTime::local(2025, 3, 5, 8, 35, 0, 250);
    const std::vector<TagMap> tags{parsed(R"({"id":"t1","name":"Race"})"),
                                   parsed(R"({"id":"t2","name":"Hot"})")};
    const std::vector<AgentAttachment> attachments{
        TrainingSessionAttachment{"Running", start, "s1", end, 10012.5, 65, "polar", tags},
        TrainingSessionAttachment{.sportType = std::nullopt, .startTime = start, .sessionId = "s2"},
        SleepDataAttachment{start, "n1", "n1", end, 430, 84, "good", "oura", tags},
        SleepDataAttachment{
            .sleepStart = start, .id = "n2", .sleepSessionId = "n2", .sleepEnd = end},
        DailyActivityAttachment{start, "garmin", 9876, 2450, 61, tags},
        DailyActivityAttachment{start},
        WidgetAttachment{"w1", "Weekly load", "chart", parsed(R"({"view":"chart","n":[1,2]})")},
        WidgetAttachment{"w2", "Bare", std::nullopt, std::nullopt},
        TrainingSessionTemplateAttachment{"tpl1", "Intervals", "run", 4, "4 x 1 km"},
        TrainingSessionTemplateAttachment{"tpl2", "Easy"},
        PlannedTrainingSessionAttachment{"Tempo run", start, "p1", "tpl1", "planned", 50, "run"},
        PlannedTrainingSessionAttachment{"Long run", start, "p2"},
    };
    // The JSON is compared instead of the records, so a field lost on reading shows up as a
    // difference in what is written the second time.
    for (const AgentAttachment &attachment : attachments) {
        const Json written = attachment.toJson();
        SCOPED_TRACE(written.dump());
        EXPECT_EQ(AgentAttachment::fromJson(written).toJson(), written);
        // Key order is part of the stored form: "type" first, "id" second and "metadata" last.
        // This needs a JSON type that keeps insertion order, as a sorted one would put "id" before
        // "type".
        EXPECT_EQ(written.begin().key(), "type");
        EXPECT_EQ(std::next(written.begin()).key(), "id");
        EXPECT_EQ(written.back(), Json::object());
        EXPECT_EQ((--written.end()).key(), "metadata");
        // The stored "id" has to agree with what the attachment reports as its id, for kinds that
        // are given one and for kinds that derive it.
        EXPECT_EQ(written.at("id"), attachment.id().toStdString());
        EXPECT_FALSE(attachment.toContextJson().contains("metadata"));
    }
    // Entry 0 is the full training session. Reading its tags from the typed record shows that they
    // land in their field, in order; std::get throws if the kind came back as another one.
    const auto sessionWithTags = AgentAttachment::fromJson(attachments[0].toJson());
    EXPECT_EQ(std::get<TrainingSessionAttachment>(sessionWithTags.kind()).tags, tags);
}

TEST_F(ChatAttachmentsTest, DisplayNamesShowTheDateWithoutItsTime)
{
    const DateTime start = DateTime::local(2025, 3, 5, 23, 30);
    // A missing sport reads "Session" after the "Training:" label, while the preview text says
    // just "Training". A planned session has no label and starts with its own name.
    const std::vector<std::pair<AgentAttachment, QString>> cases{
        {TrainingSessionAttachment{.sportType = std::nullopt, .startTime = start},
         QStringLiteral("Training: Session • 2025-03-05")},
        {TrainingSessionAttachment{.sportType = "Cycling", .startTime = start},
         QStringLiteral("Training: Cycling • 2025-03-05")},
        {SleepDataAttachment{start}, QStringLiteral("Sleep: 2025-03-05")},
        {DailyActivityAttachment{start}, QStringLiteral("Activity: 2025-03-05")},
        {WidgetAttachment{"w", "Load", std::nullopt, std::nullopt}, QStringLiteral("Widget: Load")},
        {TrainingSessionTemplateAttachment{"t", "Hills"}, QStringLiteral("Template: Hills")},
        {PlannedTrainingSessionAttachment{"Tempo", start}, QStringLiteral("Tempo • 2025-03-05")},
    };
    for (const auto &[attachment, name] : cases)
        EXPECT_EQ(attachment.getDisplayName(), name);

    // A missing sport is written as an explicit null and the key stays. The presence check comes
    // first because at() throws on an absent key.
    const Json noSport =
        TrainingSessionAttachment{.sportType = std::nullopt, .startTime = start}.toJson();
    ASSERT_TRUE(noSport.contains("sportType"));
    EXPECT_TRUE(noSport.at("sportType").is_null());
}

// The day's id is made from its date, whatever the stored "id" says.
TEST_F(ChatAttachmentsTest, ADayReadBackGetsTheIdOfItsDate)
{
    Json day = DailyActivityAttachment{DateTime::local(2025, 3, 5, 12)}.toJson();
    EXPECT_EQ(day.at("id"), "daily_activity_2025-03-05");
    // Plants an id that disagrees with the date. Reading must ignore it and derive the id from
    // 2025-03-05 again.
    day["id"] = "edited_by_hand";
    EXPECT_EQ(AgentAttachment::fromJson(day).id(), QStringLiteral("daily_activity_2025-03-05"));
}

TEST_F(ChatAttachmentsTest, ContextFormsCarryTheKeysTheAgentReads)
{
    const DateTime start = DateTime::local(2025, 3, 5, 7, 30);
    // The data source is stored with the day but left out of the context form, which keeps the
    // date and the steps.
    const Json day = AgentAttachment(DailyActivityAttachment{start, "garmin", 100}).toContextJson();
    EXPECT_EQ(day,
              parsed(R"({"type":"daily_activity","date":"2025-03-05T07:30:00.000","steps":100})"));
    // The session's id appears under "id", its source is dropped, and the missing sport stays
    // visible as null.
    const Json session = AgentAttachment(TrainingSessionAttachment{.sportType = std::nullopt,
                                                                   .startTime = start,
                                                                   .sessionId = "s1",
                                                                   .integration = "polar"})
                             .toContextJson();
    EXPECT_EQ(session,
              parsed(R"({"type":"training_session","id":"s1","sportType":null,)"
                     R"("startTime":"2025-03-05T07:30:00.000"})"));
}

// Every kind with only what it requires writes exactly its always-present keys, in order, with
// the entity's id under "id"; a widget's definition map goes whole under "widgetConfig".
TEST_F(ChatAttachmentsTest, ContextFormsLeaveOutWhatIsNotThere)
{
    const DateTime start = DateTime::local(2025, 3, 5, 7, 30);
    // A nested definition with an empty list inside, to show that it is passed on whole, with
    // nothing pruned.
    const Json config = parsed(R"({"version":2,"presentation":{"view":"chart","series":[]}})");
    // The sleep record has two different ids, "a1" and "n2", so the table shows which one the
    // agent gets: the sleep session's id, "n2".
    const std::pair<AgentAttachment, const char *> cases[] = {
        {DailyActivityAttachment{start},
         R"({"type":"daily_activity","date":"2025-03-05T07:30:00.000"})"},
        {SleepDataAttachment{
             .sleepStart = start, .id = "a1", .sleepSessionId = "n2", .sleepEnd = start},
         R"({"type":"sleep_data","id":"n2","sleepStart":"2025-03-05T07:30:00.000",)"
         R"("sleepEnd":"2025-03-05T07:30:00.000"})"},
        {WidgetAttachment{"w1", "Load", std::nullopt, std::nullopt},
         R"({"type":"widget","id":"w1","widgetName":"Load"})"},
        {WidgetAttachment{"w1", "Load", "chart", config},
         R"({"type":"widget","id":"w1","widgetName":"Load","widgetType":"chart",)"
         R"("widgetConfig":{"version":2,"presentation":{"view":"chart","series":[]}}})"},
        {TrainingSessionTemplateAttachment{"tpl2", "Easy"},
         R"({"type":"training_session_template","id":"tpl2","templateName":"Easy"})"},
        {PlannedTrainingSessionAttachment{"Long run", start, "p2"},
         R"({"type":"planned_training_session","id":"p2","sessionName":"Long run",)"
         R"("scheduledDate":"2025-03-05T07:30:00.000"})"},
    };
    for (const auto &[attachment, context] : cases) {
        SCOPED_TRACE(context);
        const Json written = attachment.toContextJson();
        EXPECT_EQ(written, parsed(context));
        // Comparing the dumped texts makes the order of the keys count, in nested maps as well.
        EXPECT_EQ(written.dump(), parsed(context).dump()) << "keys in their order";
    }
}

TEST_F(ChatAttachmentsTest, ABadAttachmentFailsToRead)
{
    // Each text breaks one rule, and the message names the JSON key at fault. A missing key gives
    // the same message as a wrong type, as with "sleepEnd". Numbers are not converted: 1.5 is not
    // rounded to an integer and the text "4" is not read as one.
    const std::vector<std::pair<const char *, QString>> cases{
        {R"({"type":"foo"})", QStringLiteral("Unknown attachment type: foo")},
        {R"({"type":"widget","widgetName":"x"})", QStringLiteral("\"widgetId\" must be a text")},
        {R"({"type":"sleep_data","sleepSessionId":"n","sleepStart":"2025-03-05T01:00:00.000"})",
         QStringLiteral("\"sleepEnd\" must be an ISO 8601 text")},
        {R"({"type":"daily_activity","date":"2025-03-05T00:00:00.000","steps":1.5})",
         QStringLiteral("\"steps\" must be an integer")},
        {R"({"type":"training_session_template","templateId":"t","templateName":"n","phaseCount":"4"})",
         QStringLiteral("\"phaseCount\" must be an integer")},
    };
    for (const auto &[text, message] : cases) {
        try {
            (void)AgentAttachment::fromJson(parsed(text));
            // Reached just when reading did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << text << " was read";
        } catch (const ChatDataError &error) {
            // Compares the full message, not merely the fact of an error. An exception of another
            // type is not caught here and fails the test.
            EXPECT_EQ(QString::fromUtf8(error.what()), message);
        }
    }
}

} // namespace
} // namespace tavrolo::agent_chat
