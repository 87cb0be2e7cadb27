#include "features/stress/stress_model.h"

#include <gtest/gtest.h>

namespace tavrolo::stress {
namespace {

using common::DateTime;
using metric_query::Value;

StressModel polarLoad()
{
    StressModel model;
    model.id = QStringLiteral("p-1");
    model.date = DateTime::local(2024, 5, 6);
    model.daySummary = QString();
    model.integration = QStringLiteral("polar");
    model.cardioLoad = 42.5;
    model.cardioLoadRatio = 1.1;
    model.cardioLoadStatus = QStringLiteral("PRODUCTIVE");
    return model;
}

TEST(StressModelTest, CardioLoadFieldsCarryTheirTwoNames)
{
    const StressModel model = polarLoad();
    const metric_query::Row plain = model.toMap();
    const metric_query::Row prefixed = model.toMapDomainPrefixed();
    EXPECT_EQ(plain.size(), 18);
    EXPECT_EQ(prefixed.size(), 19);
    EXPECT_EQ(prefixed.entries().front().key, QStringLiteral("domainType"));
    EXPECT_EQ(prefixed.value(u"domainType"), Value("stress"));

    const struct
    {
        const char16_t *plainKey, *prefixedKey;
        Value value;
    } cases[] = {
        {u"cardio_load", u"stress.training_load_cardio", 42.5},
        {u"cardio_load_ratio", u"stress.training_load_ratio", 1.1},
        {u"cardio_load_status", u"stress.training_load_status", "PRODUCTIVE"},
        {u"stress_high", u"stress.stress_high", 0.0},
        {u"day_summary", u"stress.day_summary", ""},
        {u"strain", u"stress.strain", nullptr},
        {u"device_id", u"stress.device_id", nullptr},
    };

    for (const auto &c : cases) {
        ASSERT_TRUE(plain.contains(c.plainKey));
        ASSERT_TRUE(prefixed.contains(c.prefixedKey));
        EXPECT_EQ(plain.value(c.plainKey), c.value);
        EXPECT_EQ(prefixed.value(c.prefixedKey), c.value);
    }
    EXPECT_FALSE(prefixed.contains(u"stress.cardio_load"));
}

TEST(StressModelTest, EqualityAndHashLeaveOutTheIntegrationOnly)
{
    const StressModel base = polarLoad();
    StressModel other = base;
    other.integration = QStringLiteral("oura");
    EXPECT_EQ(base, other);
    EXPECT_EQ(qHash(base), qHash(other));

    other = base;
    other.resilienceLevel = QStringLiteral("solid");
    EXPECT_NE(base, other);
    other = base;
    other.veryHighLevel = 3.0;
    EXPECT_NE(base, other);
    other = base;
    other.id.reset();
    EXPECT_NE(base, other);
}

TEST(StressModelTest, TextFormPrintsAbsentValuesAsNull)
{
    const QString text = polarLoad().toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("StressModel(id: p-1, date: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("cardioLoad: 42.5, strain: null")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("veryHighLevel: null)")));
}

} // namespace
} // namespace tavrolo::stress
