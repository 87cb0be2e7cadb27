// The desktop athlete form's state over an in-memory store.
#include "features/settings/athlete_settings_controller.h"

#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_zone_history.h"
#include "runtime/service_registry.h"
#include "settings_fakes.h"
#include "support/await_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::settings {
namespace {

using tavrolo::testing::awaitTask;
using Field = AthleteTextField;

// Wires a controller to an in-memory store and a recorder of snackbars through a registry. Tests
// arrange what is stored or which calls fail on `store`, act on the form, then look at `store` and
// `snackbars` for the outcome.
class AthleteSettingsControllerTest : public ::testing::Test
{
protected:
    // The services go into the registry before the controller is built on it. The members' own
    // initialisers have already run by then, so both pointers are set.
    AthleteSettingsControllerTest()
    {
        registry.put<AbstractAthleteSettingsRepository>(store);
        registry.put<common::NavigationContext>(snackbars);
        controller = std::make_shared<AthleteSettingsController>(registry);
    }

    // Loads the stored profile into the form and returns it. Calling it again loads again, which a
    // test uses to start over from the stored state.
    AthleteSettingsController &loaded()
    {
        awaitTask(controller->loadSettings());
        return *controller;
    }

    std::shared_ptr<testing::MemoryAthleteSettingsStore> store =
        std::make_shared<testing::MemoryAthleteSettingsStore>();
    std::shared_ptr<testing::RecordingSnackbars> snackbars =
        std::make_shared<testing::RecordingSnackbars>();
    // Declared before the controller, so it is still alive when the fixture lets go of the
    // controller.
    runtime::ServiceRegistry registry;
    std::shared_ptr<AthleteSettingsController> controller;
};

// The default profile is shown as text with its own formatting, a weight with one decimal, while
// fields without a default stay blank. Filling the form this way must not create a stored profile.
TEST_F(AthleteSettingsControllerTest, NothingStoredFillsTheFormWithTheDefaults)
{
    auto &form = loaded();
    EXPECT_EQ(form.text(Field::maxHeartRate), QStringLiteral("180"));
    EXPECT_EQ(form.text(Field::ftp), QStringLiteral("250"));
    EXPECT_EQ(form.text(Field::weight), QStringLiteral("70.0"));
    for (Field unset : {Field::ftpa, Field::lthr, Field::vo2max, Field::birthYear})
        EXPECT_TRUE(form.text(unset).isEmpty());
    EXPECT_EQ(form.zones(ZoneKind::pace).rows(),
              ZoneTable::of(defaultPaceZones(SpeedUnit::meters)).rows());
    EXPECT_EQ(form.zones(ZoneKind::power).size(), 8U);
    EXPECT_EQ(form.zones(ZoneKind::power).rows().front(),
              (ZoneRow{"Z1 Active Recovery", "0.0", "55.0"}));
    EXPECT_EQ(store->writes, 0) << "a load stores nothing";
}

// A field has to hold a positive number before its zones can be calculated: "0" and "abc" are
// turned down just as a blank is, and "185" is accepted.
TEST_F(AthleteSettingsControllerTest, CalculatingFollowsTheTypedValues)
{
    auto &form = loaded();
    QSignalSpy updates(&form, &AthleteSettingsController::updated);

    struct Case
    {
        const char *text;
        bool canCalculate;
    };

    for (const Case c :
         {Case{"", false}, Case{"0", false}, Case{"abc", false}, Case{"185", true}}) {
        form.setText(Field::maxHeartRate, QString::fromLatin1(c.text));
        form.setText(Field::ftp, QString::fromLatin1(c.text));
        EXPECT_EQ(form.canCalculateZones(), c.canCalculate) << c.text;
        EXPECT_EQ(form.canCalculatePowerZones(), c.canCalculate) << c.text;
    }
    // Four cases with two fields set in each give eight signals, also where the answer of
    // canCalculateZones() stays the same from one case to the next.
    EXPECT_EQ(updates.count(), 8) << "both fields signal on every change";
    form.setText(Field::lthr, QStringLiteral("160"));
    EXPECT_EQ(updates.count(), 8) << "the thresholds do not";

    form.setText(Field::maxHeartRate, QStringLiteral("190"));
    form.calculateAutomaticZones();
    const auto zones = form.zones(ZoneKind::heartRate).heartRateZones();
    ASSERT_EQ(zones.size(), 5U);
    EXPECT_EQ(zones[1].lowerBound, 115);
    // The last zone ends exactly at the typed maximum.
    EXPECT_EQ(zones[4].upperBound, 190);

    // Calculating from unusable text leaves the five zones in place and shows a message per field,
    // so a button pressed too early costs the user nothing.
    form.setText(Field::maxHeartRate, QStringLiteral("x"));
    form.setText(Field::ftp, QStringLiteral("0"));
    form.calculateAutomaticZones();
    form.calculateAutomaticPowerZones();
    EXPECT_EQ(form.zones(ZoneKind::heartRate).size(), 5U);
    EXPECT_EQ(snackbars->shown,
              QStringList({"error|Please enter a valid maximum heart rate",
                           "error|Please enter a valid FTP"}));
}

// Calculating first pins the number of rows to five, so the added one is at index 5. It starts
// with placeholder bounds of 0 for the user to fill in.
TEST_F(AthleteSettingsControllerTest, ASixthHeartRateRowIsANewZone)
{
    auto &form = loaded();
    form.calculateAutomaticZones();
    form.addNewZone();
    ASSERT_EQ(form.zones(ZoneKind::heartRate).size(), 6U);
    EXPECT_EQ(form.zones(ZoneKind::heartRate).rows()[5], (ZoneRow{"New Zone", "0", "0"}));
}

// A save writes a whole profile, so fields without a control on the form must be carried over from
// the loaded one; otherwise saving would reset the gender, height, onboarding flag and load
// metrics set here.
TEST_F(AthleteSettingsControllerTest, SaveStoresTheWholeFormAndKeepsWhatTheFormDoesNotShow)
{
    AthleteSettings stored;
    stored.gender = AthleteGender::female;
    stored.heightCm = 171.0;
    stored.onboardingCompleted = true;
    stored.acuteLoadMetric = QStringLiteral("A");
    stored.chronicLoadMetric = QStringLiteral("C");
    store->stored = stored;
    auto &form = loaded();
    form.setText(Field::maxHeartRate, QStringLiteral("190"));
    form.calculateAutomaticZones();
    form.editableZones(ZoneKind::power).setUpper(0, QStringLiteral("60"));
    // Minutes and seconds are added up without limiting the seconds to 59: 4 * 60 + 75 = 315.
    form.setText(Field::ftpa, QStringLiteral("4:75"));
    // Text that is no number clears an optional field instead of stopping the save, unlike the
    // maximum heart rate, whose bad value aborts it.
    form.setText(Field::vo2max, QStringLiteral("abc"));
    form.setText(Field::lthr, QStringLiteral(" "));
    awaitTask(form.saveSettings());

    ASSERT_TRUE(store->stored);
    const AthleteSettings &saved = *store->stored;
    EXPECT_EQ(saved.maxHeartRate, 190);
    EXPECT_EQ(saved.heartRateZones, automaticHeartRateZones(190));
    EXPECT_DOUBLE_EQ(saved.powerZones.front().upperBound, 60.0);
    EXPECT_EQ(saved.ftpa, 315);
    EXPECT_FALSE(saved.vo2max);
    EXPECT_FALSE(saved.lthr);
    EXPECT_FALSE(saved.birthYear);
    EXPECT_EQ(saved.gender, AthleteGender::female);
    EXPECT_EQ(saved.heightCm, 171.0);
    EXPECT_TRUE(saved.onboardingCompleted);
    EXPECT_EQ(saved.acuteLoadMetric, QStringLiteral("A"));
    EXPECT_EQ(saved.chronicLoadMetric, QStringLiteral("C"));
    EXPECT_EQ(snackbars->shown.last(), QStringLiteral("success|Settings saved successfully"));
}

// A refused save must not write anything, not even the fields that were fine, and must say in one
// message what was wrong.
TEST_F(AthleteSettingsControllerTest, ABadValueAbortsTheSaveNamingWhy)
{
    struct Case
    {
        const char *paceBound;
        const char *maxHeartRate;
        const char *reason;
    };

    // The first two rows break the pace and keep a good maximum; the third has a good pace, so its
    // refusal can come only from the heart rate.
    const Case cases[] = {{"5", "180", "Invalid pace format"},
                          {"5:00:00", "180", "Invalid pace format"},
                          {"5:00", "", "Invalid number: "}};
    for (const Case &c : cases) {
        // Loading again drops the edits of the case before, so a bad pace from one round can't be
        // the reason reported in the next.
        auto &form = loaded();
        snackbars->shown.clear();
        form.editableZones(ZoneKind::pace).setLower(0, QString::fromLatin1(c.paceBound));
        form.setText(Field::maxHeartRate, QString::fromLatin1(c.maxHeartRate));
        awaitTask(form.saveSettings());
        // The counter is not reset between cases, so 0 here covers the earlier rounds too.
        EXPECT_EQ(store->writes, 0) << c.paceBound;
        ASSERT_EQ(snackbars->shown.size(), 1);
        EXPECT_TRUE(snackbars->shown[0].startsWith("error|Failed to save settings: "));
        EXPECT_TRUE(snackbars->shown[0].contains(QString::fromLatin1(c.reason)))
            << snackbars->shown[0].toStdString();
    }
}

// Changing the unit bypasses the save button and writes at once. What else was typed stays on the
// form and out of the store: the FTP field says 300 while the stored profile keeps 250, and the
// renamed zone survives the change.
TEST_F(AthleteSettingsControllerTest, TheSpeedUnitIsStoredAtOnceAndAFailedWriteTakesItBack)
{
    auto &form = loaded();
    form.editableZones(ZoneKind::pace).setName(0, QStringLiteral("kept"));
    form.setText(Field::ftp, QStringLiteral("300"));
    awaitTask(form.setSpeedUnit(SpeedUnit::miles));
    ASSERT_TRUE(store->stored);
    EXPECT_EQ(store->stored->speedUnit, SpeedUnit::miles);
    EXPECT_EQ(store->stored->ftp, 250) << "only the unit is written";
    EXPECT_EQ(form.zones(ZoneKind::pace).rows()[0].name, QStringLiteral("kept"));
    // Reading the profile again proves that the unit came from the store and not from the form's
    // own state.
    awaitTask(form.loadSettings());
    EXPECT_EQ(form.speedUnit(), SpeedUnit::miles);

    store->failWrites = true;
    awaitTask(form.setSpeedUnit(SpeedUnit::meters));
    // After a failed write both the form's unit and its copy of the settings return to miles, the
    // value still stored, so screen and store agree.
    EXPECT_EQ(form.speedUnit(), SpeedUnit::miles);
    EXPECT_EQ(form.settings()->speedUnit, SpeedUnit::miles);
    EXPECT_EQ(snackbars->shown.last(), QStringLiteral("error|Failed to save settings: disk full"));
}

// A form that couldn't read the profile doesn't know the values it isn't showing. Saving from it
// would replace them with defaults, so both ways of writing are blocked until a load succeeds.
TEST_F(AthleteSettingsControllerTest, AfterAFailedLoadNothingIsWrittenOverTheStoredProfile)
{
    AthleteSettings stored;
    stored.gender = AthleteGender::female;
    store->stored = stored;
    store->failReads = true;
    auto &form = loaded();
    EXPECT_EQ(snackbars->shown.last(),
              QStringLiteral("error|Error loading settings: disk unreadable"));
    // Valid numbers in the required fields, so that the failed load is what stops the save and not
    // a field that can't be read.
    form.setText(Field::maxHeartRate, QStringLiteral("180"));
    form.setText(Field::ftp, QStringLiteral("250"));
    form.setText(Field::weight, QStringLiteral("70"));
    awaitTask(form.saveSettings());
    awaitTask(form.setSpeedUnit(SpeedUnit::miles));
    EXPECT_EQ(store->writes, 0);
    EXPECT_EQ(form.speedUnit(), SpeedUnit::meters);
    // One message from the load, one from the refused save and one from the refused change of
    // unit.
    EXPECT_EQ(snackbars->shown.size(), 3);
    EXPECT_EQ(snackbars->shown.last(),
              QStringLiteral("error|Error loading settings: disk unreadable"));

    // A successful load lifts the block, and the save after it keeps the stored gender.
    store->failReads = false;
    awaitTask(form.loadSettings());
    awaitTask(form.saveSettings());
    EXPECT_EQ(store->stored->gender, AthleteGender::female);
}

// Two loads may run at once, and the one started first can finish last. Its late result must not
// replace what the newer one put on the form.
TEST_F(AthleteSettingsControllerTest, OfOverlappingLoadsTheNewestFillsTheForm)
{
    AthleteSettings older;
    older.ftp = 200;
    store->stored = older;
    // The first read is held back 80 ms and the second not at all, which makes the older load end
    // after the newer one.
    store->readDelays = {std::chrono::milliseconds(80), std::chrono::milliseconds(0)};
    auto first = controller->loadSettings();
    AthleteSettings newer;
    newer.ftp = 320;
    store->stored = newer;
    awaitTask(controller->loadSettings());
    // Waiting for the older load as well gives its result the chance to do harm before the text is
    // checked.
    awaitTask(std::move(first));
    EXPECT_EQ(controller->text(Field::ftp), QStringLiteral("320"));
}

TEST_F(AthleteSettingsControllerTest, TheLoadMetricChoicesPassThroughASave)
{
    auto &form = loaded();
    // The choices are set through the interface the controller implements, as a caller that knows
    // only AthleteLoadMetricChoices would do. They reach the store with the next save of the form.
    AthleteLoadMetricChoices &choices = form;
    choices.setChoices(QStringLiteral("A"), QStringLiteral("C"));
    EXPECT_EQ(choices.acuteLoadMetric(), QStringLiteral("A"));
    awaitTask(form.saveSettings());
    EXPECT_EQ(store->stored->acuteLoadMetric, QStringLiteral("A"));
    EXPECT_EQ(store->stored->chronicLoadMetric, QStringLiteral("C"));
}

// Formatting pads the seconds, 245 = 4 * 60 + 5 giving 4:05. Parsing allows blanks around the
// numbers but wants exactly two parts separated by a colon, both numeric; other text yields no
// value.
TEST(FtpaTextTest, ReadsMinutesAndSecondsWithoutARangeCheck)
{
    EXPECT_EQ(ftpaText(245), QStringLiteral("4:05"));
    EXPECT_EQ(parseFtpaText(QStringLiteral("4:75")), 315);
    EXPECT_EQ(parseFtpaText(QStringLiteral(" 4 : 30 ")), 270);
    for (const char *text : {"4.30", "4", "4:30:00", "a:30"})
        EXPECT_FALSE(parseFtpaText(QString::fromLatin1(text))) << text;
}

} // namespace
} // namespace tavrolo::settings

namespace tavrolo::settings {
namespace {

/// The zone history a save reports to.
class RecordingZoneHistory final : public AthleteZoneHistory
{
public:
    // Completes without suspending, so a save that awaits it isn't delayed and the pair is
    // recorded by the time the save is done.
    QCoro::Task<void> recordSavedZones(AthleteSettings before, AthleteSettings saved) override
    {
        saves.emplace_back(std::move(before), std::move(saved));
        co_return;
    }

    // In the order of the saves; `first` is the profile before the save, `second` the one saved.
    std::vector<std::pair<AthleteSettings, AthleteSettings>> saves;
};

TEST_F(AthleteSettingsControllerTest, CalculatingKeepsTheZoneNamesTheUserGave)
{
    auto &form = loaded();
    ZoneTable &heart = form.editableZones(ZoneKind::heartRate);
    heart.setName(1, QStringLiteral("Endurance"));
    heart.setName(3, QStringLiteral("Threshold"));
    heart.setName(4, QString());
    form.setText(Field::maxHeartRate, QStringLiteral("190"));
    form.calculateAutomaticZones();
    // Bounds from the maximum, names from the user; an emptied name gets the zone's own.
    const auto &rows = form.zones(ZoneKind::heartRate).rows();
    ASSERT_EQ(rows.size(), 5U);
    // The expected upper bounds are shares of the maximum 190: 133 is 70 %, 171 is 90 % and 190
    // the whole. The last zone starts at 172, one above the end of the zone before it, so no beat
    // belongs to two zones.
    EXPECT_EQ(rows[1], (ZoneRow{"Endurance", "115", "133"}));
    EXPECT_EQ(rows[3], (ZoneRow{"Threshold", "153", "171"}));
    EXPECT_EQ(rows[4], (ZoneRow{"Zone 5", "172", "190"}));
    // A later calculation keeps them too.
    form.setText(Field::maxHeartRate, QStringLiteral("185"));
    form.calculateAutomaticZones();
    EXPECT_EQ(form.zones(ZoneKind::heartRate).rows()[3].name, u"Threshold");

    // A row just added is no name the user gave.
    form.addNewPowerZone();
    // The added row makes nine, yet the calculation returns to eight. The name given to the first
    // zone stays with its position, while untouched zones keep the standard names.
    form.editableZones(ZoneKind::power).setName(0, QStringLiteral("Recovery"));
    form.calculateAutomaticPowerZones();
    const auto &power = form.zones(ZoneKind::power).rows();
    ASSERT_EQ(power.size(), 8U);
    EXPECT_EQ(power[0], (ZoneRow{"Recovery", "0.0", "55.0"}));
    EXPECT_EQ(power[1].name, u"Z2 Endurance");
}

// Runs each kind of edit against one form, discarding after it, so a case that left something
// behind would show in the next round's checks.
TEST_F(AthleteSettingsControllerTest, TypedValuesAreUnsavedEditsUntilSavedOrDiscarded)
{
    EXPECT_FALSE(controller->hasUnsavedEdits()) << "nothing loaded, nothing to lose";
    auto &form = loaded();
    EXPECT_FALSE(form.hasUnsavedEdits());

    struct Case
    {
        const char *what;
        std::function<void(AthleteSettingsController &)> edit;
    };

    const Case cases[] = {
        {"a typed maximum", [](auto &f) { f.setText(Field::maxHeartRate, QStringLiteral("185")); }},
        {"a typed threshold", [](auto &f) { f.setText(Field::lthr, QStringLiteral("160")); }},
        {"a renamed zone",
         [](auto &f) { f.editableZones(ZoneKind::pace).setName(0, QStringLiteral("Jog")); }},
        {"an added zone", [](auto &f) { f.addNewZone(); }},
        {"calculated zones", [](auto &f) {
             // Covers zone edits on both sides of a calculation: the first zone is changed before
             // it, the second one after it, so an edit is pending when the check comes.
             f.setText(Field::ftp, QStringLiteral("250"));
             f.editableZones(ZoneKind::power).setUpper(0, QStringLiteral("50"));
             f.calculateAutomaticPowerZones();
             f.editableZones(ZoneKind::power).setUpper(1, QStringLiteral("70"));
         }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.edit(form);
        EXPECT_TRUE(form.hasUnsavedEdits());
        // Puts back the loaded profile, texts and zone rows alike: the typed maximum is 180 again
        // and the added sixth zone is gone.
        form.discardEdits();
        EXPECT_FALSE(form.hasUnsavedEdits());
        EXPECT_EQ(form.text(Field::maxHeartRate), QStringLiteral("180"));
        EXPECT_EQ(form.zones(ZoneKind::heartRate).size(), 5U);
    }
    EXPECT_EQ(store->writes, 0) << "discarding stores nothing";

    // A save that is refused keeps them; one that stores them ends them.
    form.setText(Field::maxHeartRate, QStringLiteral("x"));
    // The maximum "x" can't be read, so the save is refused and the user can still correct or
    // discard the input.
    awaitTask(form.saveSettings());
    EXPECT_TRUE(form.hasUnsavedEdits());
    form.setText(Field::maxHeartRate, QStringLiteral("185"));
    awaitTask(form.saveSettings());
    EXPECT_FALSE(form.hasUnsavedEdits());
    EXPECT_EQ(store->stored->maxHeartRate, 185);
}

// The history gets a pair per save, whether it comes from the desktop form or from the notifier,
// so it can tell which zones applied before the change.
TEST_F(AthleteSettingsControllerTest, ASaveHandsTheZoneHistoryTheSettingsBeforeAndAfterIt)
{
    const auto history = std::make_shared<RecordingZoneHistory>();
    // Registered after the fixture has built the controller, so the controller has to find the
    // history through the registry later than in its constructor.
    registry.put<AthleteZoneHistory>(history);
    auto &form = loaded();
    form.setText(Field::maxHeartRate, QStringLiteral("185"));
    awaitTask(form.saveSettings());
    ASSERT_EQ(history->saves.size(), 1U);
    // No profile was stored before this save, so the earlier side of the pair is the default with
    // its maximum of 180.
    EXPECT_EQ(history->saves[0].first.maxHeartRate, 180);
    EXPECT_EQ(history->saves[0].second.maxHeartRate, 185);

    // The phone screens' saves through the notifier reach it too.
    AthleteSettingsNotifier notifier(AthleteSettings::defaultSettings(), &registry);
    // Loads the profile the form has just saved, so the next pair starts from that one and differs
    // from it in the FTP.
    awaitTask(notifier.initialize());
    AthleteSettings faster = notifier.settings();
    faster.ftp = 300;
    EXPECT_TRUE(awaitTask(notifier.updateSettings(faster)));
    ASSERT_EQ(history->saves.size(), 2U);
    EXPECT_EQ(history->saves[1].first.ftp, 250);
    EXPECT_EQ(history->saves[1].second.ftp, 300);
}

} // namespace
} // namespace tavrolo::settings
