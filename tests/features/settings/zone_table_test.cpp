// The zone rows the settings screens edit, the pace text and the phone zone notifiers.
#include "features/settings/zone_table.h"

#include "features/settings/zone_notifiers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::settings {
namespace {

// The total seconds are rounded before they are split. 5.999 minutes are 359.94 seconds, rounded
// to 360 and written "6:00"; rounding the seconds part alone would give 60 seconds after 5
// minutes.
TEST(PaceTextTest, FormatsRoundingTheTotalSecondsAndReadsBack)
{
    struct Case
    {
        double minutes;
        const char *text;
    };

    const Case cases[] = {{5.5, "5:30"},
                          {0.1, "0:06"},
                          {7.47, "7:28"},
                          {5.999, "6:00"},
                          {4.0, "4:00"},
                          {12.25, "12:15"}};
    for (const Case &c : cases) {
        EXPECT_EQ(formatPaceText(c.minutes), QString::fromLatin1(c.text)) << c.minutes;
        // The tolerance is half a second in minutes, the most that rounding can lose: 7.47 minutes
        // are 448.2 seconds, written "7:28" and read back as 448.
        EXPECT_NEAR(parsePaceText(QString::fromLatin1(c.text)), c.minutes, 1.0 / 120) << c.text;
    }
    EXPECT_DOUBLE_EQ(parsePaceText(QStringLiteral("5:30")), 5.5);
    EXPECT_DOUBLE_EQ(parsePaceText(QStringLiteral("0:06")), 0.1);
}

TEST(PaceTextTest, RejectsAnythingButMinutesAndSeconds)
{
    for (const char *text : {"5", "5:00:00", "", "a:00", "5:x"})
        EXPECT_THROW((void)parsePaceText(QString::fromLatin1(text)), ZoneTextError) << text;
    // EXPECT_THROW does not hand over the exception, so the text is parsed again to check the
    // message. That it throws at all is settled by the loop above.
    try {
        (void)parsePaceText(QStringLiteral("5:00:00"));
    } catch (const ZoneTextError &error) {
        EXPECT_STREQ(error.what(), "Invalid pace format");
    }
}

// The zones go in with colour 0 and come out with the colour of their kind: a row has texts for
// the name and the two bounds but no colour.
TEST(ZoneTableTest, WritesEachKindsBoundsAndReadsThemBackWithTheKindsColour)
{
    const ZoneTable heart = ZoneTable::of(std::vector<HeartRateZone>{{"Z1", 0, 117, 0}});
    EXPECT_EQ(heart.rows().front(), (ZoneRow{"Z1", "0", "117"}));
    EXPECT_EQ(heart.heartRateZones().front(), (HeartRateZone{"Z1", 0, 117, heartRateZoneColor}));

    // A pace is minutes per distance, so the slower bound is the larger number and stands first.
    // The bounds are not compared after reading, as 7.47 comes back from "7:28" slightly smaller.
    const ZoneTable pace = ZoneTable::of(std::vector<PaceZone>{{"Easy", 7.47, 5.5, 0}});
    EXPECT_EQ(pace.rows().front(), (ZoneRow{"Easy", "7:28", "5:30"}));
    EXPECT_EQ(pace.paceZones().front().color, paceZoneColor);

    const ZoneTable power = ZoneTable::of(std::vector<PowerZone>{{"Z2", 56, 75.5, 0}});
    // Power bounds are written with one decimal even when whole, so 56 becomes "56.0"; heart rate
    // bounds are written as integers.
    EXPECT_EQ(power.rows().front(), (ZoneRow{"Z2", "56.0", "75.5"}));
    EXPECT_EQ(power.powerZones().front(), (PowerZone{"Z2", 56, 75.5, powerZoneColor}));
}

TEST(ZoneTableTest, NewRowsAndRemovalKeepTheOrder)
{
    struct Case
    {
        ZoneKind kind;
        ZoneRow added;
    };

    const Case cases[] = {{ZoneKind::heartRate, {"New Zone", "0", "0"}},
                          {ZoneKind::pace, {"New Zone", "5:00", "6:00"}},
                          {ZoneKind::power, {"New Zone", "0", "100"}}};
    for (const Case &c : cases) {
        ZoneTable table(c.kind);
        // Three rows are needed so that one can be taken from the middle and its neighbours
        // checked by name.
        table.addNewRow();
        table.addNewRow();
        table.addNewRow();
        EXPECT_EQ(table.rows().back(), c.added);
        table.setName(0, QStringLiteral("first"));
        table.setName(2, QStringLiteral("third"));
        table.removeRow(1);
        // An index past the end is ignored, so the size stays at two.
        table.removeRow(9);
        ASSERT_EQ(table.size(), 2U);
        EXPECT_EQ(table.rows()[0].name, QStringLiteral("first"));
        EXPECT_EQ(table.rows()[1].name, QStringLiteral("third"));
    }
}

TEST(ZoneTableTest, ABoundThatDoesNotReadFailsTheWholeTable)
{
    ZoneTable heart(ZoneKind::heartRate);
    heart.addNewRow();
    // The setter takes any text. Bounds are read when the zones are asked for, and one that does
    // not read throws instead of being left out.
    heart.setUpper(0, QStringLiteral("abc"));
    EXPECT_THROW((void)heart.heartRateZones(), ZoneTextError);

    ZoneTable power(ZoneKind::power);
    power.addNewRow();
    power.setLower(0, QStringLiteral("5x"));
    try {
        (void)power.powerZones();
        ADD_FAILURE() << "a bound of 5x was read";
    } catch (const ZoneTextError &error) {
        EXPECT_STREQ(error.what(), "Invalid double: 5x");
    }
}

TEST(ZoneTableTest, AutomaticHeartRateZonesFollowTheMaximum)
{
    struct Case
    {
        std::int64_t maximum;
        std::vector<std::pair<std::int64_t, std::int64_t>> bounds;
    };

    // The upper bounds are 60, 70, 80, 90 and 100 percent of the maximum: for 180 they are 108,
    // 126, 144, 162 and 180. Each further zone starts one beat above the one before, so none
    // overlap.
    const Case cases[] = {
        {180, {{0, 108}, {109, 126}, {127, 144}, {145, 162}, {163, 180}}},
        {190, {{0, 114}, {115, 133}, {134, 152}, {153, 171}, {172, 190}}},
    };
    for (const Case &c : cases) {
        const auto zones = automaticHeartRateZones(c.maximum);
        ASSERT_EQ(zones.size(), 5U);
        for (std::size_t i = 0; i < zones.size(); ++i) {
            EXPECT_EQ(zones[i].name, QStringLiteral("Zone %1").arg(i + 1));
            EXPECT_EQ(std::pair(zones[i].lowerBound, zones[i].upperBound), c.bounds[i])
                << c.maximum << " zone " << i + 1;
            EXPECT_EQ(zones[i].color, heartRateZoneColor);
        }
    }
}

TEST(ZoneNotifierTest, InitializeActsOnceAndTheValueEnablesCalculation)
{
    HeartRateZoneNotifier heart;
    EXPECT_FALSE(heart.isInitialized());
    heart.initialize(180, defaultHeartRateZones());
    // A second call changes neither the value nor the rows, so edits are not lost when
    // initialize() is called again.
    heart.initialize(150, {});
    EXPECT_EQ(heart.valueText(), QStringLiteral("180"));
    EXPECT_EQ(heart.table().size(), defaultHeartRateZones().size());
    // Zero, a negative number, an empty text and a word all disable the calculation; a number has
    // to be positive.
    for (const char *text : {"0", "abc", "", "-5"}) {
        heart.setValueText(QString::fromLatin1(text));
        EXPECT_FALSE(heart.canCalculateZones()) << text;
    }
    heart.setValueText(QStringLiteral("185"));
    EXPECT_TRUE(heart.canCalculateZones());

    PaceZoneNotifier pace;
    pace.initialize(SpeedUnit::miles, {{"Easy", 5.5, 0.1, paceZoneColor}});
    EXPECT_EQ(pace.table().rows().front(), (ZoneRow{"Easy", "5:30", "0:06"}));
    EXPECT_DOUBLE_EQ(pace.getZones().front().lowerBound, 5.5);
    EXPECT_DOUBLE_EQ(pace.getZones().front().upperBound, 0.1);
}

TEST(ZoneNotifierTest, CalculatingReplacesTheRowsOrFailsLeavingThem)
{
    HeartRateZoneNotifier heart;
    heart.initialize(180, {});
    // The spy is attached after initialize(), so it counts the calculation alone.
    QSignalSpy heartChanged(&heart, &ZoneNotifier::changed);
    heart.calculateAutomaticZones();
    EXPECT_EQ(heartChanged.count(), 1);
    ASSERT_EQ(heart.getZones().size(), 5U);
    EXPECT_EQ(heart.getZones()[1].lowerBound, 109);
    heart.setValueText(QStringLiteral("abc"));
    EXPECT_THROW(heart.calculateAutomaticZones(), ZoneTextError);
    EXPECT_THROW((void)heart.getMaxHeartRate(), ZoneTextError);
    // The failed calculation throws before it touches the table, so the five rows from the earlier
    // one are still there.
    EXPECT_EQ(heart.getZones().size(), 5U);

    PowerZoneNotifier power;
    // An FTP of 0 is accepted here and refused at the calculation, which leaves the table empty.
    power.initialize(0, {});
    try {
        power.calculateAutomaticZones();
        ADD_FAILURE() << "an FTP of 0 calculated zones";
    } catch (const ZoneTextError &error) {
        EXPECT_STREQ(error.what(), "FTP must be greater than 0");
    }
    EXPECT_EQ(power.table().size(), 0U);
    power.setValueText(QStringLiteral("1"));
    power.calculateAutomaticZones();
    // The power bounds do not scale with the FTP: a value of 1 gives the defaults, and 250 in the
    // next test gives the same 55.0 for the first zone.
    EXPECT_EQ(power.getZones(), defaultPowerZones());
    EXPECT_EQ(power.table().rows().front(), (ZoneRow{"Z1 Active Recovery", "0.0", "55.0"}));
}

TEST(ZoneNotifierTest, ThePhoneEditorsCalculationsKeepTheZoneNamesTheUserGave)
{
    HeartRateZoneNotifier heart;
    // Two rows meet five calculated zones. "Recovery" is kept by position with the new bounds 0 to
    // 114, while "New Zone", the name a fresh row gets, counts as not named and becomes "Zone 2".
    heart.initialize(190, {{"Recovery", 0, 100, heartRateZoneColor}, {"New Zone", 101, 120, 0}});
    heart.calculateAutomaticZones();
    ASSERT_EQ(heart.table().size(), 5U);
    EXPECT_EQ(heart.table().rows()[0], (ZoneRow{"Recovery", "0", "114"}));
    EXPECT_EQ(heart.table().rows()[1].name, u"Zone 2");

    PowerZoneNotifier power;
    power.initialize(250, {{"Easy", 0, 50, powerZoneColor}});
    power.calculateAutomaticZones();
    ASSERT_EQ(power.table().size(), 8U);
    EXPECT_EQ(power.table().rows()[0], (ZoneRow{"Easy", "0.0", "55.0"}));
    // Rows beyond those the user had take the calculated names.
    EXPECT_EQ(power.table().rows()[3].name, u"Z4 Threshold");
}

TEST(ZoneNotifierTest, AddingAndRemovingNotifyButEditingDoesNot)
{
    PaceZoneNotifier pace;
    pace.initialize(SpeedUnit::meters, defaultPaceZones(SpeedUnit::meters));
    QSignalSpy changed(&pace, &ZoneNotifier::changed);
    // Edits through editableTable() go straight to the table and send no signal, so code that must
    // react to typing cannot rely on changed.
    pace.editableTable().setName(0, QStringLiteral("renamed"));
    EXPECT_EQ(changed.count(), 0);
    pace.addNewZone();
    EXPECT_EQ(pace.table().rows().back(), (ZoneRow{"New Zone", "5:00", "6:00"}));
    pace.removeZone(0);
    // One signal for the added row and one for the removed row; the edit before them added none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(pace.table().size(), 5U);
}

} // namespace
} // namespace tavrolo::settings
