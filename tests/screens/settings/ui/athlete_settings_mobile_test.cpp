// The phone athlete page, its zone sheets and their rows over the app-wide notifier and an
// in-memory store.
#include "screens/settings/ui/athlete_settings_mobile.h"

#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/zone_notifiers.h"
#include "l10n/l10n.h"
#include "screens/settings/ui/zone_input_row.h"
#include "support/await_task.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "support/window_shots.h"
#include "tests/features/settings/settings_fakes.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using tavrolo::testing::runFor;

TEST(ZonePickerTest, EachBoundKindOpensItsPickerAndWritesThePick)
{
    struct Case
    {
        ZoneInputType type;
        const char *text;
        int initial;
        int maximum;
        const char *suffix;
        int picked;
        const char *after;
    };

    const Case cases[] = {
        {ZoneInputType::pace, "7:28", 7, 60, "min", 8, "8:00"},
        {ZoneInputType::pace, "", 5, 60, "min", 6, "6:00"},
        {ZoneInputType::pace, "x:10", 5, 60, "min", 6, "6:00"},
        {ZoneInputType::decimal, "55.9", 55, 500, "%", 150, "150.0"},
        {ZoneInputType::decimal, "abc", 0, 500, "%", 1, "1.0"},
        {ZoneInputType::integer, "117", 117, 1000, "bpm", 150, "150"},
        {ZoneInputType::integer, "1x", 0, 1000, "bpm", 150, "150"},
    };
    for (const Case &c : cases) {
        const int maximum = c.type == ZoneInputType::decimal ? 500 : 1000;
        const QString unit = QString::fromLatin1(c.type == ZoneInputType::decimal ? "%" : "bpm");
        const ZonePickerSetup setup =
            zonePickerSetup(c.type, QString::fromLatin1(c.text), unit, maximum);
        EXPECT_EQ(setup.initial, c.initial) << c.text;
        EXPECT_EQ(setup.maximum, c.maximum) << c.text;
        EXPECT_EQ(setup.suffix, QString::fromLatin1(c.suffix)) << c.text;
        EXPECT_EQ(zonePickedText(c.type, c.picked), QString::fromLatin1(c.after)) << c.text;
    }
}

TEST(MobileTextsTest, FtpaAndTheResetEstimate)
{
    EXPECT_EQ(formatFtpa(315, "Not set"), "5:15 /km");
    EXPECT_EQ(formatFtpa(std::nullopt, "Not set"), "Not set");
    EXPECT_EQ(parsePaceInput("4:75"), 315);
    EXPECT_FALSE(parsePaceInput("4.30"));
    EXPECT_EQ(ageBasedMaxHeartRate(std::nullopt, 2026), 190);
    EXPECT_EQ(ageBasedMaxHeartRate(1980, 2026), 174);
}

class AthleteSettingsMobileTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        registry.put<settings::AbstractAthleteSettingsRepository>(store);
        window.resize(390, 844);
        window.show();
    }

    void TearDown() override
    {
        if (notifier)
            notifier->dispose();
        l10n::L10n::setActive(std::nullopt);
        ThemedTest::TearDown();
    }

    AthleteSettingsMobile &shown()
    {
        notifier = std::make_shared<settings::AthleteSettingsNotifier>(
            settings::AthleteSettings::defaultSettings(), &registry);
        registry.put(notifier);
        tavrolo::testing::awaitTask(notifier->initialize());
        page = new AthleteSettingsMobile(registry, &window);
        page->resize(window.size());
        page->show();
        runFor(30);
        return *page;
    }

    [[nodiscard]] QString valueOf(const char *row) const
    {
        auto *tile = page->findChild<QWidget *>(QString::fromLatin1(row));
        EXPECT_NE(tile, nullptr) << row;
        if (!tile)
            return {};
        auto *value = tile->findChild<QLabel *>(QStringLiteral("settings-tile-value"));
        return value ? value->text() : QString();
    }

    void tapRow(const char *row) const
    {
        auto *tile = page->findChild<kit::IosSettingsListTile *>(QString::fromLatin1(row));
        ASSERT_NE(tile, nullptr) << row;
        tile->tap();
        runFor(300);
    }

    template<typename T = QWidget>
    T *overlay(const char *name)
    {
        return kit::OverlayHost::of(&window)->findChild<T *>(QString::fromLatin1(name));
    }

    void pickNumber(int value)
    {
        auto *field = overlay<QLineEdit>("picker-number-field");
        ASSERT_NE(field, nullptr);
        field->setText(QString::number(value));
        tavrolo::testing::clickCentre(overlay("dialog-confirm"));
        runFor(100);
    }

    std::shared_ptr<settings::testing::MemoryAthleteSettingsStore> store =
        std::make_shared<settings::testing::MemoryAthleteSettingsStore>();
    runtime::ServiceRegistry registry;
    std::shared_ptr<settings::AthleteSettingsNotifier> notifier;
    QWidget window;
    AthleteSettingsMobile *page = nullptr;
};

TEST_F(AthleteSettingsMobileTest, TheDefaultsShowWithFourThresholdsNotSet)
{
    shown();
    EXPECT_EQ(valueOf("athlete-mobile-max-heart-rate"), "180 bpm");
    EXPECT_EQ(valueOf("athlete-mobile-ftp"), "250 W");
    EXPECT_EQ(valueOf("athlete-mobile-weight"), "70.0 kg");
    EXPECT_EQ(valueOf("athlete-mobile-speed-unit"), "min/km");
    for (const char *row : {"athlete-mobile-birth-year",
                            "athlete-mobile-ftpa",
                            "athlete-mobile-lthr",
                            "athlete-mobile-vo2max"})
        EXPECT_EQ(valueOf(row), "Not set") << row;
}

TEST_F(AthleteSettingsMobileTest, AWeightOf70Point6OpensThePickerAt71AndStores71)
{
    settings::AthleteSettings stored;
    stored.weightKg = 70.6;
    store->stored = stored;
    shown();
    tapRow("athlete-mobile-weight");
    auto *field = overlay<QLineEdit>("picker-number-field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "71");
    pickNumber(71);
    ASSERT_TRUE(store->stored);
    EXPECT_DOUBLE_EQ(store->stored->weightKg, 71.0);
    runFor(50);
    EXPECT_EQ(valueOf("athlete-mobile-weight"), "71.0 kg");
}

TEST_F(AthleteSettingsMobileTest, FtpaReadsMinutesAndSecondsAndIgnoresOtherText)
{
    shown();
    for (const char *text : {"4:75", "4.30"}) {
        tapRow("athlete-mobile-ftpa");
        auto *field = overlay<QWidget>("athlete-mobile-text-dialog-field");
        ASSERT_NE(field, nullptr);
        auto *editor = field->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromLatin1(text));
        tavrolo::testing::clickCentre(overlay("dialog-confirm"));
        runFor(100);
        EXPECT_EQ(notifier->settings().ftpa, 315) << text;
        EXPECT_EQ(valueOf("athlete-mobile-ftpa"), "5:15 /km") << text;
    }
    EXPECT_EQ(store->writes, 1);
}

TEST_F(AthleteSettingsMobileTest, ChoosingTheUnitAlreadySetKeepsCustomPaceZones)
{
    settings::AthleteSettings stored;
    stored.paceZones = {{"Mine", 4.0, 5.0, settings::paceZoneColor}};
    store->stored = stored;
    shown();
    tapRow("athlete-mobile-speed-unit");
    tavrolo::testing::clickCentre(overlay("picker-row-0"));
    runFor(100);
    EXPECT_EQ(notifier->settings().paceZones.size(), 1U);
    EXPECT_EQ(store->writes, 0);
    tapRow("athlete-mobile-speed-unit");
    tavrolo::testing::clickCentre(overlay("picker-row-1"));
    runFor(100);
    EXPECT_EQ(notifier->settings().speedUnit, settings::SpeedUnit::miles);
    EXPECT_EQ(notifier->settings().paceZones,
              settings::defaultPaceZones(settings::SpeedUnit::miles));
    EXPECT_EQ(valueOf("athlete-mobile-speed-unit"), "min/mi");
}

TEST_F(AthleteSettingsMobileTest, InFinnishTheSectionsReadTheirFinnishNames)
{
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    shown();
    QStringList texts;
    for (auto *label : page->findChildren<QLabel *>())
        texts << label->text().toLower();
    for (const char *header :
         {"syke", "teho", "yksiköt", "harjoitusalueet", "suorituskyvyn kynnykset"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(header))) << header;
}

TEST_F(AthleteSettingsMobileTest, TheHeartRateSheetSavesOnceAndOnlyItsOwnFields)
{
    shown();
    // Long enough that the second press lands while the first save is still being stored.
    store->writeDelay = std::chrono::milliseconds(200);
    tapRow("athlete-mobile-heart_rate-zones");
    auto *value = overlay<QWidget>("zone-editor-value");
    ASSERT_NE(value, nullptr);
    auto *editor = value->findChild<QLineEdit *>();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("190"));
    // A change made elsewhere while the sheet is open stays.
    settings::AthleteSettings elsewhere = notifier->settings();
    elsewhere.ftp = 300;
    tavrolo::testing::awaitTask(notifier->updateSettings(elsewhere));
    const int before = store->writes;
    const QPointer<QWidget> save = overlay("zone-sheet-save");
    ASSERT_FALSE(save.isNull());
    tavrolo::testing::clickCentre(save);
    // On a slow machine the first save may have closed the sheet already: nothing is left to press.
    if (save)
        tavrolo::testing::clickCentre(save);
    runFor(600);
    EXPECT_EQ(store->writes - before, 2) << "one store write and the notifier's own";
    ASSERT_TRUE(store->stored);
    EXPECT_EQ(store->stored->maxHeartRate, 190);
    EXPECT_EQ(store->stored->ftp, 300);
    EXPECT_EQ(overlay("zone-sheet"), nullptr) << "a successful save closes the sheet";
}

// Presses on "Save" after the first save, until the saved sheet has gone, store nothing more.
TEST_F(AthleteSettingsMobileTest, SavePressedUntilTheSavedSheetHasGoneStoresOnce)
{
    shown();
    store->writeDelay = std::chrono::milliseconds(20);
    tapRow("athlete-mobile-heart_rate-zones");
    auto *value = overlay<QWidget>("zone-editor-value");
    ASSERT_NE(value, nullptr);
    auto *editor = value->findChild<QLineEdit *>();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("191"));
    const int before = store->writes;
    const QPointer<QWidget> save = overlay("zone-sheet-save");
    ASSERT_FALSE(save.isNull());
    int presses = 0;
    for (; presses < 1000 && !save.isNull(); ++presses) {
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        runFor(2);
    }
    runFor(400);
    EXPECT_GT(presses, 1);
    EXPECT_EQ(store->writes - before, 2) << "one store write and the notifier's own";
    EXPECT_EQ(overlay("zone-sheet"), nullptr);
}

TEST_F(AthleteSettingsMobileTest, AFailingSheetSaveKeepsTheSheetOpenAndSaysWhy)
{
    shown();
    tapRow("athlete-mobile-power-zones");
    store->failWrites = true;
    tavrolo::testing::clickCentre(overlay("zone-sheet-save"));
    runFor(200);
    EXPECT_NE(overlay("zone-sheet"), nullptr);
    const auto *toast = window.findChild<QLabel *>(QStringLiteral("toast-message"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), "Save failed: Error saving: disk full");
}

TEST_F(AthleteSettingsMobileTest, ThePageAndAZoneSheetInLightAndDark)
{
    notifier = std::make_shared<settings::AthleteSettingsNotifier>(
        settings::AthleteSettings::defaultSettings(), &registry);
    registry.put(notifier);
    tavrolo::testing::awaitTask(notifier->initialize());
    const auto page =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(390, 1100), [this](QWidget &at) {
            auto *mobile = new AthleteSettingsMobile(registry, &at);
            mobile->resize(at.size());
            mobile->show();
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     page.first, page.second, QStringLiteral("athlete_settings_mobile.png"))
                     .isEmpty());
    const auto sheet = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(390, 844),
        [this](QWidget &at) {
            auto *mobile = new AthleteSettingsMobile(registry, &at);
            mobile->resize(at.size());
            mobile->show();
        },
        [](QWidget &at) {
            at.findChild<AthleteSettingsMobile *>()->navigateToZoneSettings("pace");
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     sheet.first, sheet.second, QStringLiteral("athlete_settings_zone_sheet.png"))
                     .isEmpty());
}

TEST_F(AthleteSettingsMobileTest, OnASmallPhoneThePageAndItsSheetsFitInFinnishToo)
{
    notifier = std::make_shared<settings::AthleteSettingsNotifier>(
        settings::AthleteSettings::defaultSettings(), &registry);
    registry.put(notifier);
    tavrolo::testing::awaitTask(notifier->initialize());

    struct Shot
    {
        const char *file;
        const char *sheet;
        bool finnish;
    };

    const Shot shots[] = {
        {"athlete_settings_mobile_small.png", "", false},
        {"athlete_settings_mobile_small_fi.png", "", true},
        {"athlete_settings_small_heart_rate_sheet.png", "heart_rate", false},
        {"athlete_settings_small_power_sheet.png", "power", true},
        {"athlete_settings_small_pace_sheet.png", "pace", false},
    };
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.file);
        if (shot.finnish)
            l10n::L10n::setActive(l10n::AppLocalizations::finnish());
        const auto images = tavrolo::testing::shootWindowInBothThemes(
            *m_theme,
            QSize(320, 640),
            [this](QWidget &at) {
                auto *mobile = new AthleteSettingsMobile(registry, &at);
                mobile->resize(at.size());
                mobile->show();
            },
            [&shot](QWidget &at) {
                if (!*shot.sheet)
                    return;
                at.findChild<AthleteSettingsMobile *>()->navigateToZoneSettings(
                    QString::fromLatin1(shot.sheet));
                runFor(300);
                // The name fields line up, whatever the width of the bounds beside them.
                QSet<int> widths;
                for (int row = 0;; ++row) {
                    auto *name =
                        at.findChild<QWidget *>(QStringLiteral("zone-input-row-%1-name").arg(row));
                    if (!name)
                        break;
                    widths.insert(name->width());
                }
                EXPECT_EQ(widths.size(), 1) << widths.size();
            });
        l10n::L10n::setActive(std::nullopt);
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                         images.first, images.second, QString::fromLatin1(shot.file))
                         .isEmpty());
    }
}

} // namespace
} // namespace tavrolo::settings_ui
