/*
 * Pins down how a day of activity turns into keyed rows, JSON and text, and which of its fields
 * count for equality and hashing. The tests take their day from sampleDay(), so the expected
 * numbers further down are the ones set there. No database, server or sample store takes part.
 */
#include "features/activity/daily_activity.h"

#include <gtest/gtest.h>

namespace tavrolo::activity {
namespace {

using common::DateTime;

// Leaves the maximum and minimum heart rate and the device unset; the null expectations in the
// tests below depend on that.
DailyActivity sampleDay()
{
    DailyActivity day;
    day.date = DateTime::local(2024, 5, 6);
    day.integration = QStringLiteral("oura");
    day.steps = 9000;
    day.caloriesTotal = 2400;
    day.averageMetMinutes = 1.5;
    day.score = 81;
    day.activityClasses = {{DateTime::local(2024, 5, 6), 1},
                           {DateTime::local(2024, 5, 6, 0, 5), 2}};
    day.averageHeartRate = 61;
    day.activeTimeMinutes = 42;
    return day;
}

TEST(DailyActivityTest, MapFormsHoldEveryKeyInOrderAndKeepAbsentHeartRateAsKey)
{
    DailyActivity day = sampleDay();
    // The average is the one heart-rate value the sample day sets, so this makes all three absent.
    day.averageHeartRate.reset();
    const metric_query::Row plain = day.toMap();
    EXPECT_EQ(plain.size(), 31);
    EXPECT_EQ(plain.keys().first(), QStringLiteral("date"));
    EXPECT_EQ(plain.keys().last(), QStringLiteral("device_id"));
    EXPECT_EQ(plain.value(u"date"), metric_query::Value(day.date.millisecondsSinceEpoch()));
    for (const char16_t *key : {u"hr_average", u"hr_max", u"hr_min", u"device_id"}) {
        // Presence is asserted apart from the null value, so a key that was dropped cannot pass
        // for one that holds null.
        ASSERT_TRUE(plain.contains(key)) << QString::fromUtf16(key).toStdString();
        EXPECT_TRUE(plain.value(key).isNull());
    }
    EXPECT_EQ(plain.value(u"activity_classes").toMap().size(), 2);

    // One entry more than the plain form, 31 + 1 = 32, because domainType comes first. The plain
    // entry at i therefore sits at i + 1 here, which the closing loop relies on.
    const metric_query::Row prefixed = day.toMapDomainPrefixed();
    EXPECT_EQ(prefixed.size(), 32);
    EXPECT_EQ(prefixed.entries().front().key, QStringLiteral("domainType"));
    EXPECT_EQ(prefixed.value(u"domainType"), metric_query::Value("activity"));
    // Prefixed names are not always the plain key behind a prefix: hr_average becomes
    // activity.daily_hr_average, so the two forms are compared by position.
    ASSERT_TRUE(prefixed.contains(u"activity.daily_hr_average"));
    EXPECT_TRUE(prefixed.value(u"activity.daily_hr_average").isNull());
    EXPECT_EQ(prefixed.value(u"activity.steps"), metric_query::Value(9000));
    // The same values in both forms, key for key.
    for (int i = 0; i < plain.size(); ++i)
        EXPECT_EQ(plain.entries()[i].value, prefixed.entries()[i + 1].value) << i;
}

TEST(DailyActivityTest, EqualityIgnoresHeartRateActiveMinutesAndSamplesOnly)
{
    const DailyActivity base = sampleDay();
    DailyActivity same = base;
    same.averageHeartRate = 70;
    same.minHeartRate = 40;
    same.activeTimeMinutes = 1;
    same.stepSamples = {{{DateTime::local(2024, 5, 6, 8), 100}}};
    same.metSamples = {{{DateTime::local(2024, 5, 6, 8), 2.5}}};
    same.hrSamples = {metric_query::Row{{QStringLiteral("time"), DateTime::local(2024, 5, 6)}}};
    EXPECT_EQ(base, same);
    EXPECT_EQ(qHash(base), qHash(same));

    // Each entry changes a single field on a fresh copy, so a failure names the field behind it.
    // The step from 1.5 to 1.5000001 shows that doubles are compared without a tolerance of that
    // size.
    const std::vector<std::pair<const char *, void (*)(DailyActivity &)>> changes{
        {"class value", [](DailyActivity &d) { d.activityClasses.begin()->second = 3; }},
        {"integration", [](DailyActivity &d) { d.integration = QStringLiteral("polar"); }},
        {"last counter", [](DailyActivity &d) { d.sedentaryTime = 1; }},
        {"average MET", [](DailyActivity &d) { d.averageMetMinutes = 1.5000001; }},
        {"score", [](DailyActivity &d) { d.score = 0; }},
    };
    for (const auto &[what, change] : changes) {
        DailyActivity other = base;
        change(other);
        EXPECT_NE(base, other) << what;
    }
}

TEST(DailyActivityTest, JsonAndTextForms)
{
    const DailyActivity day = sampleDay();
    const QString json = day.toJson();
    EXPECT_TRUE(json.startsWith(QStringLiteral("{\"date\":"))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"hr_min\":null")));
    const QString text = day.toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("DailyActivity(date: ") + day.date.toString()));
    // The text ends with the three heart rates: 61 from the sample day and the word null for the
    // two left unset.
    EXPECT_TRUE(text.endsWith(QStringLiteral("averageHeartRate: 61, maxHeartRate: null, "
                                             "minHeartRate: null)")))
        << text.toStdString();
}

} // namespace
} // namespace tavrolo::activity
