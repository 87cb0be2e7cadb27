/*
 * Checks the small texts and lookups behind the entity cards: whether a reference is a date, which
 * provider a sleep id names, and how durations, distances, titles and missing records are worded.
 * The functions under test are called with plain values and share no state, so every case stands
 * alone.
 */
#include "features/agent_chat/entity_embed_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::agent_chat {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

TEST(EntityEmbedTextsTest, OnlyRealDaysAreDateReferences)
{
    // The form must match exactly, with two digits for month and day and nothing before or after.
    // The day must also exist: February 29 passes in 2024, a leap year, but not in 2023.
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("2024-02-29"), true},
        {QStringLiteral("2024-02-30"), false},
        {QStringLiteral("2023-02-29"), false},
        {QStringLiteral("2024-2-01"), false},
        {QStringLiteral(" 2024-02-01"), false},
        {QStringLiteral("2024-02-01-oura"), false},
        {QStringLiteral("x9"), false},
    };
    for (const auto &[reference, isDate] : cases)
        EXPECT_EQ(parseDateReference(reference).has_value(), isDate) << reference.toStdString();
    EXPECT_EQ(parseDateReference(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
}

TEST(EntityEmbedTextsTest, ASleepIdsEndingNamesItsProvider)
{
    // The provider has to follow a hyphen. The bare word "polar" and the underscore in "123_polar"
    // therefore give none, while the underscore within apple_health belongs to the name.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {QStringLiteral("123-polar"), QStringLiteral("polar")},
        {QStringLiteral("n-apple_health"), QStringLiteral("apple_health")},
        {QStringLiteral("abc-oura"), QStringLiteral("oura")},
        {QStringLiteral("polar"), std::nullopt},
        {QStringLiteral("123_polar"), std::nullopt},
    };
    for (const auto &[id, provider] : cases)
        EXPECT_EQ(integrationFromSleepId(id), provider) << id.toStdString();
    // The set for activities differs from the sleep endings: apple_health is found in a sleep id
    // above but is refused here.
    EXPECT_TRUE(isActivityIntegration(QStringLiteral("garmin")));
    EXPECT_FALSE(isActivityIntegration(QStringLiteral("apple_health")));
}

TEST(EntityEmbedTextsTest, DurationsDistancesAndTitlesReadAsTheCardsShowThem)
{
    // Seconds are cut off, not rounded, so 3599 s reads 59 min and not 1h. From one hour on the
    // form changes, and a remainder of zero minutes is left out: 60 minutes give "1h", 65 give "1h
    // 5m".
    const std::vector<std::pair<seconds, QString>> durations{
        {minutes(45), QStringLiteral("45 min")},
        {seconds(0), QStringLiteral("0 min")},
        {minutes(60), QStringLiteral("1h")},
        {minutes(65), QStringLiteral("1h 5m")},
        {seconds(3599), QStringLiteral("59 min")},
        {minutes(125), QStringLiteral("2h 5m")},
    };
    for (const auto &[duration, text] : durations)
        EXPECT_EQ(formatEmbedDuration(duration), text) << duration.count();

    // A distance in "mi" is printed as it stands with one decimal, whereas an empty unit or "m"
    // means metres and is divided by 1000.
    EXPECT_EQ(formatTrainingDistance(12.34, QStringLiteral("mi")), QStringLiteral("12.3 mi"));
    EXPECT_EQ(formatTrainingDistance(10000, QString()), QStringLiteral("10.0 km"));
    EXPECT_EQ(formatTrainingDistance(10000, QStringLiteral("m")), QStringLiteral("10.0 km"));
    // A metric session's unit reads "km" while its distance is stored in metres.
    EXPECT_EQ(formatTrainingDistance(41339.4, QStringLiteral("km")), QStringLiteral("41.3 km"));
    // Zero and negative distances give no text at all, so a caller has to handle the empty
    // optional.
    EXPECT_EQ(formatTrainingDistance(0, QStringLiteral("mi")), std::nullopt);
    EXPECT_EQ(formatTrainingDistance(-3, QString()), std::nullopt);

    EXPECT_EQ(formatEntityTitle(QStringLiteral("trail_running")), QStringLiteral("Trail Running"));
    EXPECT_EQ(formatEntityTitle(QStringLiteral("garmin")), QStringLiteral("Garmin"));
    // Underscores and blanks both separate words, and empty parts between them vanish. Only the
    // first letter is raised and the rest is kept, so "bC" becomes "BC".
    EXPECT_EQ(formatEntityTitle(QStringLiteral("__a  bC_")), QStringLiteral("A BC"));
    EXPECT_EQ(formatEntityTitle(QString()), QString());
}

TEST(EntityEmbedTextsTest, AnUnknownRecordRepeatsItsReference)
{
    EXPECT_EQ(titleForEntityType(AgentEntityEmbedType::trainingSession),
              QStringLiteral("Training session"));
    // The wording after the reference depends on the type, so the activity below reads differently
    // from the session.
    EXPECT_EQ(unavailableSubtitle(AgentEntityEmbedType::trainingSession, QStringLiteral("x9")),
              QStringLiteral("x9 · No data"));
    EXPECT_EQ(unavailableSubtitle(AgentEntityEmbedType::activity, QStringLiteral("a")),
              QStringLiteral("a · No activity data found"));
    EXPECT_EQ(titleForEntityType(AgentEntityEmbedType::sleep), QStringLiteral("Sleep"));
}

} // namespace
} // namespace tavrolo::agent_chat
