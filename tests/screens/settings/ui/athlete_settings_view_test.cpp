// The desktop athlete card over the registered controller and an in-memory store.
#include "screens/settings/ui/athlete_settings_view.h"

#include "features/settings/athlete_settings_controller.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "support/window_shots.h"
#include "tests/features/settings/settings_fakes.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/whole_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using settings::ZoneKind;
using tavrolo::testing::runFor;

class AthleteSettingsViewTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        registry.put<settings::AbstractAthleteSettingsRepository>(store);
        registry.put<common::NavigationContext>(snackbars);
        registry.lazyPut<settings::AthleteSettingsController>(
            [this] { return std::make_shared<settings::AthleteSettingsController>(registry); });
    }

    AthleteSettingsView &shown()
    {
        view = std::make_unique<AthleteSettingsView>(registry);
        view->resize(900, 1800);
        view->show();
        runFor(50);
        return *view;
    }

    AthleteSettingsView &card() const { return *view; }

    template<typename T = QWidget>
    T *child(const char *name) const
    {
        auto *found = view->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void type(const char *field, const QString &text) const
    {
        auto *input = child<kit::TavroloDenseTextField>(field);
        auto *editor = qobject_cast<QLineEdit *>(input->editor());
        ASSERT_NE(editor, nullptr) << field;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

    std::shared_ptr<settings::testing::MemoryAthleteSettingsStore> store =
        std::make_shared<settings::testing::MemoryAthleteSettingsStore>();
    std::shared_ptr<settings::testing::RecordingSnackbars> snackbars =
        std::make_shared<settings::testing::RecordingSnackbars>();
    runtime::ServiceRegistry registry;
    std::unique_ptr<AthleteSettingsView> view;
};

TEST_F(AthleteSettingsViewTest, TheCardShowsTheDefaultsAndTheCalculateButtonFollowsTheTyping)
{
    auto &card = shown();
    EXPECT_EQ(child<kit::TavroloDenseTextField>("athlete-settings-max-heart-rate")->text(), "180");
    EXPECT_EQ(child<kit::TavroloDenseTextField>("athlete-settings-weight")->text(), "70.0");
    EXPECT_NE(card.findChild<QWidget *>("athlete-settings-pace-zone-4"), nullptr);
    EXPECT_NE(card.findChild<QWidget *>("athlete-settings-power-zone-7"), nullptr);

    type("athlete-settings-max-heart-rate", QString());
    EXPECT_FALSE(card.controller().canCalculateZones()) << "at once, with no save";
    tavrolo::testing::clickCentre(child("athlete-settings-calculate-heart-rate"));
    EXPECT_EQ(card.controller().zones(ZoneKind::heartRate).rows(),
              settings::ZoneTable::of(settings::defaultHeartRateZones()).rows());
    type("athlete-settings-max-heart-rate", QStringLiteral("190"));
    EXPECT_TRUE(card.controller().canCalculateZones());
    tavrolo::testing::clickCentre(child("athlete-settings-calculate-heart-rate"));
    runFor(20);
    EXPECT_EQ(child<kit::TavroloDenseTextField>("athlete-settings-heart-rate-zone-1-lower")->text(),
              "115");
}

TEST_F(AthleteSettingsViewTest, AtTheSettingsPageWidthEveryFieldShowsItsLabelWhole)
{
    auto &card = shown();
    // The page area of the settings dialog less the General page's margins.
    card.resize(470, 1800);
    runFor(50);
    EXPECT_EQ(card.width(), 470) << "the form fits the page";
    const auto fields = card.findChildren<kit::TavroloDenseTextField *>();
    ASSERT_GT(fields.size(), 30);
    for (const kit::TavroloDenseTextField *field : fields) {
        SCOPED_TRACE(field->field()->look().label.toStdString());
        EXPECT_GE(field->width(), kit::wholeLabelWidth(*field->field()))
            << "min " << field->minimumWidth() << " parent " << field->parentWidget()->width();
    }
    for (const char *label : {"FTP (Functional Threshold Power)", "VO2 Max (mL/kg/min)"}) {
        const bool shown = std::any_of(fields.begin(), fields.end(), [&](const auto *field) {
            return field->field()->look().label == QString::fromUtf8(label);
        });
        EXPECT_TRUE(shown) << label;
    }
}

TEST_F(AthleteSettingsViewTest, ASixthRowAndTheSaveUnderThePaceZonesStoreTheWholeForm)
{
    auto &card = shown();
    const auto before = card.controller().zones(ZoneKind::heartRate).size();
    tavrolo::testing::clickCentre(child("athlete-settings-add-heart-rate"));
    runFor(20);
    const QByteArray row =
        QStringLiteral("athlete-settings-heart-rate-zone-%1-name").arg(before).toLatin1();
    EXPECT_EQ(child<kit::TavroloDenseTextField>(row.constData())->text(), "New Zone");
    type("athlete-settings-ftp", QStringLiteral("280"));
    type("athlete-settings-lthr", QStringLiteral("168"));
    tavrolo::testing::clickCentre(child("athlete-settings-save-pace"));
    runFor(50);
    ASSERT_TRUE(store->stored);
    EXPECT_EQ(store->stored->ftp, 280);
    EXPECT_EQ(store->stored->lthr, 168);
    EXPECT_EQ(store->stored->heartRateZones.size(), before + 1);
    EXPECT_EQ(snackbars->shown.last(), "success|Settings saved successfully");
}

TEST_F(AthleteSettingsViewTest, MilesAreStoredAtOnceAndShownAfterAReload)
{
    shown();
    auto *unit =
        child<kit::TavroloSegmentedControl<settings::SpeedUnit>>("athlete-settings-speed-unit");
    unit->tapSegment(1);
    runFor(50);
    ASSERT_TRUE(store->stored);
    EXPECT_EQ(store->stored->speedUnit, settings::SpeedUnit::miles);
    view.reset();
    registry.remove<settings::AthleteSettingsController>();
    registry.lazyPut<settings::AthleteSettingsController>(
        [this] { return std::make_shared<settings::AthleteSettingsController>(registry); });
    auto &again = shown();
    EXPECT_EQ(again.controller().speedUnit(), settings::SpeedUnit::miles);
}

TEST_F(AthleteSettingsViewTest, PutOnScreenAnewTheStoredValuesReplaceUnsavedEdits)
{
    shown();
    type("athlete-settings-ftp", QStringLiteral("999"));
    view->hide();
    view->show();
    runFor(50);
    EXPECT_EQ(child<kit::TavroloDenseTextField>("athlete-settings-ftp")->text(), "250");
}

TEST_F(AthleteSettingsViewTest, ATurnToDarkRestylesTheOpenCardAndKeepsWhatIsTyped)
{
    shown();
    type("athlete-settings-ftp", QStringLiteral("301"));
    const auto titleColour = [this] {
        return child<QLabel>("athlete-settings-heart-rate-title")
            ->palette()
            .color(QPalette::WindowText);
    };
    const QColor light = titleColour();

    m_theme->setDarkMode(true);
    runFor(30);

    EXPECT_EQ(titleColour(), kit::ThemeService::current().app.scheme.onSurface);
    EXPECT_NE(titleColour(), light);
    EXPECT_EQ(child<kit::TavroloDenseTextField>("athlete-settings-ftp")->text(), "301");
    EXPECT_EQ(view->findChildren<QWidget *>(QStringLiteral("athlete-settings-ftp")).size(), 1);
    EXPECT_EQ(child<kit::TavroloDenseTextField>("athlete-settings-heart-rate-zone-1-lower")->text(),
              card().controller().zones(ZoneKind::heartRate).rows()[1].lower);
    type("athlete-settings-ftp", QStringLiteral("302"));
    EXPECT_EQ(card().controller().text(settings::AthleteTextField::ftp), "302")
        << "the new fields reach the controller";
}

TEST_F(AthleteSettingsViewTest, TheCardInLightAndDark)
{
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(900, 1900), [this](QWidget &window) {
            auto *card = new AthleteSettingsView(registry, &window);
            card->resize(window.size());
            card->show();
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("athlete_settings_desktop.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::settings_ui
