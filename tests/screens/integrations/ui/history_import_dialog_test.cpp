/*
 * Drives the history import dialog in a real window and checks both what it shows and what it
 * writes into the controller's import state. The fixture registers a scripted file picker, builds
 * the controller, starts the dialog as a background task and then finds its widgets by object
 * name. Tests change the state through a widget or directly through the observable values, and let
 * events settle before they read the widgets again. The last two tests open no dialog: one checks
 * the static progress rule from a table, the other reads page configurations built while Finnish
 * is active.
 */
#include "screens/integrations/ui/history_import_dialog.h"

#include "features/integrations/garmin_export/garmin_history_import.h"
#include "features/integrations/historical_import.h"
#include "features/integrations/integration_services.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/integrations/ui/garmin_integration_info.h"
#include "screens/integrations/ui/polar_integration_info.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_file_picker.h"
#include "support/file_io.h"
#include "support/label_texts.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tests/features/integrations/integration_fixture.h"
#include "tests/screens/integrations/ui/integration_page_fixture.h"
#include "tests/screens/integrations/ui/page_waits.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using tavrolo::testing::settleEvents;

/// The Garmin page's controller and its dialog in a window, with a picker that answers as the
/// test sets and a window that records its snackbars.
class HistoryImportDialogTest : public testing::IntegrationPageFixture
{
protected:
    // The base runs first because it fills the registry with the notices and the sync progress.
    // The picker joins them before the controller is built, so the controller receives a registry
    // that already holds all three.
    void SetUp() override
    {
        IntegrationPageFixture::SetUp();
        runtime::ServiceRegistry::instance().put<platform::FilePicker>(m_picker);
        m_controller = std::make_shared<garmin_export::GarminIntegrationInfoController>(
            runtime::ServiceRegistry::instance());
    }

    // Closes from the outside in. The overlays are dismissed and events settle while window and
    // controller still exist, so the dialog's task can end with both alive. Tests that opened no
    // window skip the dismissal, and the base empties the registry last.
    void TearDown() override
    {
        if (m_window)
            kit::OverlayHost::of(m_window.get())->dismissAll();
        settleEvents();
        m_window.reset();
        m_controller.reset();
        IntegrationPageFixture::TearDown();
    }

    // The task from show() is let go so that the call returns while the dialog is up. The window
    // is a parameter because the screenshot helper passes windows of its own.
    void open(QWidget &window)
    {
        runtime::fireAndForget(
            HistoryImportDialog::show(&window, m_controller, garminHistoryImportDialogTexts()),
            QStringLiteral("dialog"));
    }

    QWidget *openInWindow()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 900);
        m_window->show();
        open(*m_window);
        settleEvents(10);
        return dialog();
    }

    // Looks the dialog up on each call, so no pointer outlives a closed dialog. It needs the
    // window that openInWindow() makes.
    [[nodiscard]] QWidget *dialog() const
    {
        return kit::OverlayHost::of(m_window.get())
            ->findChild<QWidget *>(QStringLiteral("history-import-dialog"));
    }

    /// The visible widget of the name in the dialog, or null.
    template<typename T = QWidget>
    T *shown(const QString &name) const
    {
        // isVisibleTo asks whether the widget would show if the dialog did, so a hidden widget of
        // the same name is passed over. The dialog must be open, which is why tests assert on
        // openInWindow() first.
        for (T *widget : dialog()->findChildren<T *>(name)) {
            if (widget->isVisibleTo(dialog()))
                return widget;
        }
        return nullptr;
    }

    [[nodiscard]] QString text(const QString &name) const
    {
        auto *label = shown<QLabel>(name);
        // The marker tells a label that is not shown from one that is shown with empty text.
        return label ? label->text() : QStringLiteral("<none>");
    }

    /// Whether Start Import shows and takes a press.
    [[nodiscard]] std::optional<bool> startEnabled() const
    {
        // Three answers: no value when the button is not shown, false when it is disabled, true
        // when it can be pressed. Comparing with an optional false therefore fails if the button
        // is missing.
        auto *start = shown<QAbstractButton>(QStringLiteral("history-import-start"));
        if (!start)
            return std::nullopt;
        return start->isEnabled();
    }

    std::shared_ptr<tavrolo::testing::FakeFilePicker> m_picker =
        std::make_shared<tavrolo::testing::FakeFilePicker>();
    std::shared_ptr<garmin_export::GarminIntegrationInfoController> m_controller;
    std::unique_ptr<QWidget> m_window;
};

TEST_F(HistoryImportDialogTest, TheFirstOpeningAsksForASourceWithOnlyTrainingChecked)
{
    ASSERT_NE(openInWindow(), nullptr);

    EXPECT_EQ(text(QStringLiteral("history-import-path")),
              QStringLiteral("No file or folder selected"));
    const std::pair<const char *, bool> expected[] = {{"trainingSession", true},
                                                      {"dailyActivity", false},
                                                      {"heartRateZones", false},
                                                      {"powerZones", false},
                                                      {"sleepData", false}};
    for (const auto &[key, on] : expected) {
        // The state's key completes the object name, as in "history-import-type-sleepData".
        auto *box = shown<kit::TavroloCheckbox>(QStringLiteral("history-import-type-") + key);
        ASSERT_NE(box, nullptr) << key;
        EXPECT_EQ(box->value(), on) << key;
    }
    EXPECT_FALSE(shown<kit::TavroloCheckbox>(QStringLiteral("history-import-all-dates"))->value());
    EXPECT_NE(shown(QStringLiteral("history-import-range")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("history-import-progress")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("history-import-type-error")), nullptr);
    // Training is checked, so it is the missing source that keeps the button disabled here.
    EXPECT_EQ(startEnabled(), std::optional<bool>(false));

    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(900, 900), [this](QWidget &window) { open(window); });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("garmin-import-dialog-initial.png"))
                     .isEmpty());
}

TEST_F(HistoryImportDialogTest, TheFormFollowsTheSourceTheTypesAndTheDates)
{
    ASSERT_NE(openInWindow(), nullptr);
    HistoricalImport &import = *m_controller->historicalImport();

    // A cancelled zip picker opens the folder picker; its folder becomes the source.
    m_picker->directoryPath = QStringLiteral("/exports/garmin");
    shown<QAbstractButton>(QStringLiteral("history-import-select"))->click();
    settleEvents(10);
    // One press makes two requests. No zip answer was scripted, so the first picker counts as
    // cancelled and the folder picker follows.
    ASSERT_EQ(m_picker->requests.size(), 2u);
    EXPECT_EQ(m_picker->requests[0].title,
              QStringLiteral("Select Garmin Connect Export (Zip File or Folder)"));
    EXPECT_EQ(m_picker->requests[0].extensions, QStringList{QStringLiteral("zip")});
    EXPECT_EQ(m_picker->requests[1].title,
              QStringLiteral("Select Garmin Connect Export Data Directory"));
    EXPECT_EQ(text(QStringLiteral("history-import-path")), QStringLiteral("/exports/garmin"));
    EXPECT_EQ(startEnabled(), std::optional<bool>(true));

    // Cancelling both keeps the earlier choice.
    m_picker->directoryPath.reset();
    shown<QAbstractButton>(QStringLiteral("history-import-select"))->click();
    settleEvents(10);
    EXPECT_EQ(text(QStringLiteral("history-import-path")), QStringLiteral("/exports/garmin"));

    // Every type off: the line, and no start.
    import.dataTypeSelection(QStringLiteral("trainingSession"))->set(false);
    settleEvents(5);
    EXPECT_EQ(text(QStringLiteral("history-import-type-error")),
              QStringLiteral("Please select at least one data type"));
    EXPECT_EQ(startEnabled(), std::optional<bool>(false));
    // This goes through the checkbox, where training was cleared through the state, so both
    // directions of the binding are covered.
    shown<kit::TavroloCheckbox>(QStringLiteral("history-import-type-sleepData"))->box()->toggle();
    settleEvents(5);
    EXPECT_TRUE(import.dataTypeSelection(QStringLiteral("sleepData"))->value());
    EXPECT_EQ(shown(QStringLiteral("history-import-type-error")), nullptr);

    // A range that ends before it starts blocks the start unless every date is imported,
    // which hides the range.
    const SyncRange range = import.importDateRange.value();
    import.importDateRange.set({range.end, range.start});
    settleEvents(5);
    EXPECT_EQ(startEnabled(), std::optional<bool>(false));
    // The range is still reversed after this toggle; the start is enabled again because the range
    // no longer counts.
    shown<kit::TavroloCheckbox>(QStringLiteral("history-import-all-dates"))->box()->toggle();
    settleEvents(5);
    EXPECT_TRUE(import.importAllDates.value());
    EXPECT_EQ(shown(QStringLiteral("history-import-range")), nullptr);
    EXPECT_EQ(startEnabled(), std::optional<bool>(true));
}

TEST_F(HistoryImportDialogTest, AnImportThatFindsNothingEndsWithOnlyClose)
{
    QTemporaryDir exported;
    // An empty JSON array gives the import a file to read but no record to store.
    ASSERT_NO_FATAL_FAILURE(tavrolo::testing::writeFile(
        exported.filePath(QStringLiteral("DI_CONNECT/DI-Connect-Wellness/a_sleepData.json")),
        "[]"));
    ASSERT_NE(openInWindow(), nullptr);
    HistoricalImport &import = *m_controller->historicalImport();
    import.selectedSourcePath.set(exported.path());
    import.importAllDates.set(true);
    settleEvents(5);

    shown<QAbstractButton>(QStringLiteral("history-import-start"))->click();
    ASSERT_TRUE(testing::waitFor([&] { return !import.isImporting.value(); }));
    settleEvents(10);

    EXPECT_EQ(m_notices->shown.last(),
              QStringLiteral("info: Import completed with no new data found"))
        << m_notices->shown.join(" | ").toStdString();
    EXPECT_EQ(import.importProgress.value(), 1.0);
    // The progress stays at 1.0, yet the area is hidden: finished, idle and without a status is
    // the fourth row of the table in the next test.
    EXPECT_EQ(shown(QStringLiteral("history-import-progress")), nullptr);
    EXPECT_EQ(startEnabled(), std::nullopt);
    auto *close = shown<QAbstractButton>(QStringLiteral("history-import-close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_TRUE(close->isEnabled());
}

TEST_F(HistoryImportDialogTest, TheProgressAreaShowsWhileThereIsSomethingToShow)
{
    // A running import shows the area even at 0.0 with no status. An idle one shows it at 0.4, a
    // share between the ends, but at 0.0 or 1.0 an empty status hides it. A status text brings it
    // back at 1.0.
    const std::tuple<bool, double, const char *, bool> cases[] = {
        {true, 0.0, "", true},
        {false, 0.0, "", false},
        {false, 0.4, "", true},
        {false, 1.0, "", false},
        {false, 1.0, "Imported 2 training sessions", true},
    };
    for (const auto &[importing, progress, status, shows] : cases)
        EXPECT_EQ(
            HistoryImportDialog::showsProgress(importing, progress, QString::fromUtf8(status)),
            shows)
            << importing << " " << progress << " " << status;
}

TEST_F(HistoryImportDialogTest, InFinnishThePagesOverviewAndConnectionAreFinnishTheImportEnglish)
{
    struct Case
    {
        // A function rather than a finished configuration, because the texts must be built after
        // Finnish is set, and this table is filled before that.
        IntegrationInfoConfig (*config)();
        const char *connect;
        const char *overviewTitle;
        const char *importButton;
        const char *importTitle;
    };

    const Case cases[] = {
        {&garminIntegrationInfoConfig,
         "Yhdistä Garmin",
         "Garmin Connect Tavrolossa",
         "Import Garmin History",
         "Import old Garmin history"},
        {&polarIntegrationInfoConfig,
         "Yhdistä Polar",
         "Polar Flow Tavrolossa",
         "Import Polar History",
         "Import old Polar history"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.connect);
        l10n::L10n::setActive(l10n::AppLocalizations::finnish());
        const IntegrationInfoConfig config = c.config();
        const auto help = config.connectionInfo.resolvedHelpText(std::nullopt);
        const auto connect = config.connectionInfo.resolvedConnectButtonLabel(std::nullopt);
        const auto fallback = config.connectionInfo.resolvedWebFallbackButtonLabel(std::nullopt);
        std::unique_ptr<QWidget> overview(config.overviewSections.front()());
        const QStringList overviewTexts =
            tavrolo::testing::labelTextsOf(overview.get(), tavrolo::testing::LabelsRead::all);
        // Everything that resolves its text late has been read by now. Resetting before the checks
        // matters because a failing ASSERT returns from the test and would otherwise leave Finnish
        // active for later ones.
        l10n::L10n::setActive(std::nullopt);

        EXPECT_TRUE(help.value_or(QString()).startsWith(QStringLiteral("Yhdistäminen avaa")));
        EXPECT_EQ(connect.value_or(QString()), QString::fromUtf8(c.connect));
        EXPECT_EQ(fallback.value_or(QString()), QStringLiteral("Jatka selaimessa"));
        EXPECT_TRUE(overviewTexts.contains(QString::fromUtf8(c.overviewTitle)))
            << overviewTexts.join(" | ").toStdString();
        EXPECT_TRUE(overviewTexts.contains(QStringLiteral("Vain luku")));
        EXPECT_EQ(config.overviewSections.size(), 1u);
        ASSERT_TRUE(config.historicalImport);
        // These texts were stored while Finnish was active, so finding English here shows that the
        // import part does not follow the language.
        EXPECT_EQ(config.historicalImport->title, QString::fromUtf8(c.importTitle));
        EXPECT_EQ(config.historicalImport->importButtonLabel, QString::fromUtf8(c.importButton));
    }
}

} // namespace
} // namespace tavrolo::integrations
