/*
 * Takes light and dark pictures of the custom metric dialogs inside a whole window, at desktop and
 * at phone width. The fixture stores one metric of each kind and waits for the notifier to hold
 * them, so the list has its rows when a dialog opens. Each shot gets one function that opens a
 * dialog in the window and, where needed, a second that presses or checks something in the open
 * dialog.
 */
#include "custom_metric_ui_fixture.h"
#include "screens/custom_metrics/ui/add_manual_input_view.h"
#include "screens/custom_metrics/ui/custom_metric_list_dialog.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics_ui {
namespace {

using custom_metrics::CustomMetricType;

class CustomMetricDialogScreenshotTest : public testing::CustomMetricUiTest
{
protected:
    void SetUp() override
    {
        // The base has to go first, as it creates m_notifier, which is read below.
        CustomMetricUiTest::SetUp();
        // No type is given, so this one is a calculation. The other two set theirs, which puts all
        // three kinds in the list.
        store({.id = QStringLiteral("a"),
               .name = QStringLiteral("custom.recovery"),
               .expression = QStringLiteral("sleep.sleep_score * 0.5 + training.tavrolo_tsb")});
        store({.id = QStringLiteral("b"),
               .name = QStringLiteral("custom.morning_mood"),
               .type = CustomMetricType::ManualInput,
               .valueType = QStringLiteral("number")});
        store({.id = QStringLiteral("c"),
               .name = QStringLiteral("custom.scripted"),
               .expression = QStringLiteral("custom.scripted"),
               .type = CustomMetricType::Script});
        (void)m_notifier->customMetrics();
        // The read above, whose result is dropped, gets the notifier to load; this waits until all
        // three metrics have arrived.
        ASSERT_TRUE(testing::waitUntil([this] { return m_notifier->customMetrics().size() == 3; }));
    }

    static void openList(QWidget &window)
    {
        // The window is passed as a parameter, not captured: a parameter is copied into the
        // coroutine's frame, while a capture would die with the temporary lambda. The task is not
        // awaited, so openList returns once the coroutine suspends, with the dialog still open for
        // the picture.
        [](QWidget *context) -> QCoro::Task<void> {
            co_await showCustomMetricsListDialog(context);
        }(&window);
    }

    static void pressNamed(QWidget &window, const QString &name)
    {
        auto *button = kit::OverlayHost::of(&window)->findChild<QAbstractButton *>(name);
        // Returns from this helper alone, before the null button is clicked; the caller carries on
        // with the test marked as failed.
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }
};

TEST_F(CustomMetricDialogScreenshotTest, TheListTheEditorAndTheManualFormLightAndDark)
{
    const auto list =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(900, 640), &openList);
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     list.first, list.second, QStringLiteral("custom_metrics_dialog.png"))
                     .isEmpty());

    const auto editor = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(900, 760), &openList, [](QWidget &window) {
            // Runs once the list is open; the header button switches the dialog from the list to
            // the editor.
            pressNamed(window, QStringLiteral("customMetricHeaderButton"));
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     editor.first, editor.second, QStringLiteral("custom_metric_editor.png"))
                     .isEmpty());

    const auto form =
        tavrolo::testing::shootWindowInBothThemes(*m_theme, QSize(900, 700), [](QWidget &window) {
            [](QWidget *context) -> QCoro::Task<void> {
                // A fixed date keeps the form's content independent of the day on which the test
                // runs.
                co_await AddManualInputDialog::show(context, common::DateTime::local(2024, 5, 3));
            }(&window);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     form.first, form.second, QStringLiteral("custom_metric_manual_input.png"))
                     .isEmpty());
}

TEST_F(CustomMetricDialogScreenshotTest, APhoneSizedWindowShowsTheListInAPageSheet)
{
    const auto sheet = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(390, 760), &openList, [](QWidget &window) {
            auto *host = kit::OverlayHost::of(&window);
            // These checks sit in the preparing step because the window and its overlays exist
            // there, and they run for each theme. Row names are "customMetricRow-" followed by the
            // full metric name.
            EXPECT_NE(host->findChild<QWidget *>(QStringLiteral("sheet-page")), nullptr);
            EXPECT_NE(host->findChild<QWidget *>(QStringLiteral("customMetricRow-custom.scripted")),
                      nullptr);
        });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     sheet.first, sheet.second, QStringLiteral("custom_metrics_sheet.png"))
                     .isEmpty());
}

TEST_F(CustomMetricDialogScreenshotTest, APhoneSizedWindowEntersValuesInAPageSheet)
{
    const auto sheet = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(390, 760),
        [](QWidget &window) {
            [](QWidget *context) -> QCoro::Task<void> {
                co_await AddManualInputDialog::show(context, common::DateTime::local(2024, 5, 3));
            }(&window);
        },
        [](QWidget &window) {
            auto *host = kit::OverlayHost::of(&window);
            EXPECT_NE(host->findChild<QWidget *>(QStringLiteral("sheet-page")), nullptr);
            // The name ends in the manual metric stored by SetUp, the one that takes values by
            // hand.
            auto *tick = host->findChild<kit::TavroloCheckbox *>(
                QStringLiteral("manualInputMetric-custom.morning_mood"));
            ASSERT_NE(tick, nullptr);
            // Toggles the inner box of the checkbox widget, so the picture shows the metric
            // ticked.
            tick->box()->toggle();
        });
    EXPECT_FALSE(
        tavrolo::testing::saveSideBySide(
            sheet.first, sheet.second, QStringLiteral("custom_metric_manual_input_sheet.png"))
            .isEmpty());
}

} // namespace
} // namespace tavrolo::custom_metrics_ui
