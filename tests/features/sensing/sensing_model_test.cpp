/*
 * Checks the two map forms of SensingModel, plain keys and keys prefixed with the domain, and
 * which fields take part in its equality and hash. The models are built in memory, so no database
 * is involved.
 */
#include "features/sensing/sensing_model.h"

#include <gtest/gtest.h>

namespace tavrolo::sensing {
namespace {

using common::DateTime;
using metric_query::Value;

// The heart fields change their names in the prefixed form: average_heart_rate_bpm becomes
// sensing.measurement_hr_average, and the variability is read back as sensing.hrv. The timestamp
// leaves as milliseconds, not as a DateTime.
TEST(SensingModelTest, MapFormsHaveNoDeviceKeyAndRenameTheHeartFields)
{
    SensingModel model;
    model.date = DateTime::local(2024, 5, 6);
    model.timestamp = DateTime::local(2024, 5, 6, 7, 30);
    model.averageHeartRateBpm = 51;
    model.heartRateVariabilityMs = 48;
    const metric_query::Row plain = model.toMap();
    const metric_query::Row prefixed = model.toMapDomainPrefixed();
    EXPECT_EQ(plain.size(), 18);
    EXPECT_EQ(prefixed.size(), 19);
    EXPECT_FALSE(plain.contains(u"device_id"));
    EXPECT_FALSE(prefixed.contains(u"sensing.device_id"));
    EXPECT_EQ(prefixed.value(u"domainType"), Value("sensing"));
    EXPECT_EQ(plain.value(u"average_heart_rate_bpm"), Value(51));
    EXPECT_EQ(prefixed.value(u"sensing.measurement_hr_average"), Value(51));
    EXPECT_EQ(prefixed.value(u"sensing.hrv"), Value(48));
    EXPECT_EQ(prefixed.value(u"sensing.timestamp"),
              Value(model.timestamp.millisecondsSinceEpoch()));
    // A value that was not measured keeps its key with a null. Asserting the key first makes sure
    // the null check isn't met by a key that is absent.
    ASSERT_TRUE(prefixed.contains(u"sensing.spo2_percentage"));
    EXPECT_TRUE(prefixed.value(u"sensing.spo2_percentage").isNull());
}

// Temperature, oxygen class and variability may differ between equal models, and equal models must
// hash alike or hashed containers would miss them. A change of the breathing index or the
// timestamp makes them unequal.
TEST(SensingModelTest, EqualityComparesTheSixLeadingFieldsOnly)
{
    SensingModel base;
    base.date = DateTime::local(2024, 5, 6);
    base.timestamp = base.date;
    base.spo2Percentage = 97.0;
    SensingModel other = base;
    other.temperatureCelsius = 36.6;
    other.spo2Class = QStringLiteral("NORMAL");
    other.heartRateVariabilityMs = 60;
    EXPECT_EQ(base, other);
    EXPECT_EQ(qHash(base), qHash(other));
    other = base;
    other.breathingDisturbanceIndex = 2.0;
    EXPECT_NE(base, other);
    other = base;
    other.timestamp = DateTime::local(2024, 5, 6, 1);
    EXPECT_NE(base, other);
}

} // namespace
} // namespace tavrolo::sensing
