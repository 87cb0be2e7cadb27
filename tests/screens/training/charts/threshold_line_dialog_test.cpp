/*
 * Drives the add-threshold dialog as a user would, from an empty submit through typing and a
 * preset to the returned line. The dialog is awaited in a detached coroutine that writes its
 * outcome to a shared result, and the test reads that result between clicks. The steps build on
 * one another: the errors raised by the first submit are the ones that the later input has to
 * clear.
 */
#include "screens/training/charts/threshold_line_dialog.h"

#include "runtime/tasks.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using tavrolo::testing::clickCentre;
using tavrolo::testing::settleEvents;

/// The shown widget with the accessible name or button text, or null.
QWidget *shownNamed(const QWidget *root, const QString &name)
{
    // Searches the descendants at any depth but not the root itself. Visibility needs the
    // ancestors to be shown too, so the window must be shown before this can match.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        const auto *button = qobject_cast<QAbstractButton *>(widget);
        if ((widget->accessibleName() == name || (button && button->text() == name))
            && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Hidden and empty labels are left out, so an error text appears here just while the user could
// read it.
QStringList shownLabels(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

class ThresholdLineDialogTest : public tavrolo::testing::ThemedTest
{};

TEST_F(ThresholdLineDialogTest, AddsALineOnlyOnceBothFieldsAreValid)
{
    QWidget window;
    window.resize(900, 800);
    window.show();
    // The outer optional tells whether the dialog has finished; the inner one is the dialog's own
    // answer, which may hold no line.
    auto result = std::make_shared<std::optional<std::optional<ThresholdLine>>>();
    runtime::fireAndForget(
        [](QWidget *context,
           QStringList metrics,
           std::shared_ptr<std::optional<std::optional<ThresholdLine>>> result)
            -> QCoro::Task<void> {
            // No string literal macro in here: GCC 12 miscompiles it inside a coroutine.
            *result = co_await showAddThresholdLineDialog(std::move(metrics), context);
        }(&window, QStringList{QStringLiteral("power")}, result),
        QStringLiteral("add threshold"));
    // The dialog is looked up in the overlay after pending events have run.
    settleEvents();
    kit::OverlayHost *host = kit::OverlayHost::of(&window);
    auto *dialog = host->findChild<ThresholdLineDialog *>();
    ASSERT_NE(dialog, nullptr);

    // Submitting with nothing filled in must keep the dialog waiting and show both errors
    // together.
    clickCentre(dialog->findChild<QWidget *>(QStringLiteral("thresholdSubmit")));
    EXPECT_FALSE(result->has_value());
    const QStringList errors = shownLabels(dialog);
    EXPECT_TRUE(errors.contains(QStringLiteral("Please enter a label")));
    EXPECT_TRUE(errors.contains(QStringLiteral("Please enter a value")));

    auto *value = dialog->findChild<kit::TavroloTextField *>(QStringLiteral("thresholdValueField"));
    ASSERT_NE(value, nullptr);
    // The letter and the minus sign are refused, which leaves 12. That clears the value error at
    // once, without another submit, and leaves the label error standing.
    QTest::keyClicks(value->editor(), QStringLiteral("12a-"));
    EXPECT_EQ(value->text(), QStringLiteral("12"));
    EXPECT_FALSE(shownLabels(dialog).contains(QStringLiteral("Please enter a value")));
    EXPECT_TRUE(shownLabels(dialog).contains(QStringLiteral("Please enter a label")));

    // Choosing the preset fills the label field, which also clears the label error.
    clickCentre(shownNamed(dialog, QStringLiteral("FTP")));
    EXPECT_FALSE(tavrolo::testing::saveScreenshot(window.grab().toImage(),
                                                  QStringLiteral("threshold-line-dialog.png"))
                     .isEmpty());
    auto *label = dialog->findChild<kit::TavroloTextField *>(QStringLiteral("thresholdLabelField"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("FTP"));
    EXPECT_FALSE(shownLabels(dialog).contains(QStringLiteral("Please enter a label")))
        << shownLabels(dialog).join(QStringLiteral("|")).toStdString();

    clickCentre(dialog->findChild<QWidget *>(QStringLiteral("thresholdSubmit")));
    ASSERT_TRUE(result->has_value());
    ASSERT_TRUE(result->value().has_value());
    const ThresholdLine &line = *result->value();
    EXPECT_EQ(line.label, QStringLiteral("FTP"));
    EXPECT_EQ(line.value, 12.0);
    EXPECT_EQ(line.variable, QStringLiteral("power"));
    // No style was picked, so this is the default one.
    EXPECT_EQ(line.lineStyle, LineStyle::Dashed);
    EXPECT_EQ(host->surfaceCount(), 0);
}

} // namespace
} // namespace tavrolo::training_charts
