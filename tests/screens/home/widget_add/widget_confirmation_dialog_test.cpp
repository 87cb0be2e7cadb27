/*
 * Checks the dialog that asks for confirmation before a widget is created or updated: its answer
 * for each tested way of closing, its title, and the lifetime of its preview controller. A test
 * opens the dialog through the fixture, keeps the pending task, acts on the widget found in the
 * window, then awaits the task for the result. The theme service and the style sheet are shared by
 * the whole process, so the fixture installs the theme before showing the window and clears both
 * at the end.
 */
#include "runtime/tasks.h"
#include "screens/home/dashboard_widget/tile_controllers.h"
#include "screens/home/widget_add/widget_creation_confirmation_dialog.h"
#include "support/await_task.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "widget_add_fixture.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace tavrolo::home_widget_add::testing {
namespace {

using home::WidgetConfirmationResult;

// The id "weekly" matters: the dashboard tile's controller is registered under it, and the
// preview's tag is built from it.
TavroloWidgetSpecV2 tableWidget()
{
    return specOfView(newWidgetSpec(QStringLiteral("weekly"), 0, 0),
                      WidgetView::Table,
                      QStringLiteral("Weekly volume"));
}

class ConfirmationTest : public WidgetAddTest
{
protected:
    // The theme is registered before the window is shown and before a dialog is built in it.
    ConfirmationTest()
    {
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        window.resize(900, 800);
        window.show();
    }

    // Overlays are dismissed and their deletions delivered while window and theme service are
    // still there. Removing the service and emptying the style sheet keeps this test's look from
    // reaching the next one.
    ~ConfirmationTest() override
    {
        kit::OverlayHost::of(&window)->dismissAll();
        settle();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    // A plain function, not a coroutine: it starts the dialog, settles so that its widgets can be
    // found, and hands back the task still unanswered. Awaiting it before closing the dialog would
    // wait for an answer nobody has given.
    QCoro::Task<WidgetConfirmationResult> open(bool isUpdate)
    {
        auto task = WidgetCreationConfirmationDialog::showIn(
            registry, QPointer<QObject>(&window), isUpdate, tableWidget());
        settle();
        return task;
    }

    // Searches the window afresh on each call and gives null once the dialog has been deleted,
    // which is how the tests see that it closed.
    [[nodiscard]] WidgetCreationConfirmationDialog *dialog() const
    {
        return window.findChild<WidgetCreationConfirmationDialog *>();
    }

    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
    QWidget window;
};

TEST_F(ConfirmationTest, EachWayOfClosingAnswersItsResult)
{
    struct Case
    {
        const char *name;
        QString feedback;
        bool folded; ///< the field folded away again before closing
        std::function<void(WidgetCreationConfirmationDialog &)> close;
        WidgetConfirmationResult expected;
    };

    // Builds a closing action that clicks the button with the given object name. The name is
    // captured by value because the action runs after press() has returned.
    const auto press = [](const char *name) {
        return [name](WidgetCreationConfirmationDialog &shown) {
            auto *button = shown.findChild<QAbstractButton *>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            button->click();
        };
    };
    const auto enter = [](WidgetCreationConfirmationDialog &shown) {
        auto *field = shown.findChild<kit::TavroloDenseTextField *>(
            QStringLiteral("widgetConfirmationFeedback"));
        // The key goes to the inner editor, the widget that takes the typing, rather than to the
        // field around it.
        QTest::keyClick(field->editor(), Qt::Key_Return);
    };
    // Typed text counts only when the dialog closes without saving: "more red" then Save answers
    // accepted with empty feedback, while Enter on " more red " answers not accepted with the
    // trimmed "more red". Spaces alone count as no feedback. Dismissing the overlay from outside
    // drops the text and answers the default result.
    const Case cases[] = {
        {"spaces then Cancel", QStringLiteral("   "), false, press("widgetConfirmationCancel"), {}},
        {"text then Save",
         QStringLiteral("more red"),
         false,
         press("widgetConfirmationSave"),
         {.accepted = true, .feedback = {}}},
        {"Enter sends the text",
         QStringLiteral(" more red "),
         false,
         enter,
         {.accepted = false, .feedback = QStringLiteral("more red")}},
        {"folded text still counts",
         QStringLiteral("weekly"),
         true,
         press("widgetConfirmationClose"),
         {.accepted = false, .feedback = QStringLiteral("weekly")}},
        {"closed from outside",
         QStringLiteral("ignored"),
         false,
         [this](WidgetCreationConfirmationDialog &) {
             kit::OverlayHost::of(&window)->dismissAll();
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto result = open(false);
        WidgetCreationConfirmationDialog *shown = dialog();
        ASSERT_NE(shown, nullptr);
        // The feedback field is unfolded before text is set; a second toggle folds it again, to
        // show that hidden text is still sent.
        shown->toggleFeedback();
        shown->findChild<kit::TavroloDenseTextField *>()->setText(c.feedback);
        if (c.folded)
            shown->toggleFeedback();
        c.close(*shown);
        const WidgetConfirmationResult answered = tavrolo::testing::awaitTask(std::move(result));
        EXPECT_EQ(answered.accepted, c.expected.accepted);
        EXPECT_EQ(answered.feedback, c.expected.feedback);
        // Lets the closed dialog be deleted, so that dialog() finds the next case's dialog and not
        // this one.
        settle();
    }
}

TEST_F(ConfirmationTest, TitleTapOutsideAndThePreviewController)
{
    // The dashboard's own tile of the widget holds its controller under the widget's id.
    (void)home::tileController(tableWidget(), QStringLiteral("weekly"), registry);
    ASSERT_TRUE(hasWidgetController(QStringLiteral("weekly")));
    // Holding the shared pointer allows an identity check at the end: the tile must keep this very
    // controller, not an equal new one.
    const auto own = registry.find<widget_controllers::AbstractTavroloWidgetController>(
        QStringLiteral("weekly"));

    auto result = open(true);
    WidgetCreationConfirmationDialog *shown = dialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->findChild<QLabel *>(QStringLiteral("widgetConfirmationTitle"))->text(),
              QStringLiteral("Update Widget"));
    const QString tag = shown->previewTag();
    // The preview registers its controller under a tag of its own, the widget id with a prefix and
    // a suffix. Sharing the plain id would let closing the preview take the tile's controller
    // away.
    EXPECT_TRUE(tag.startsWith(QStringLiteral("confirm_preview_weekly_")));
    EXPECT_TRUE(hasWidgetController(tag));

    // The point (5, 5) lies in the corner of the 900 by 800 window, outside the dialog. A click
    // there must leave the same dialog open.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    ASSERT_EQ(dialog(), shown);

    shown->save();
    EXPECT_TRUE(tavrolo::testing::awaitTask(std::move(result)).accepted);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    // Closing unregisters the preview's controller and leaves the one under "weekly" in place.
    EXPECT_FALSE(hasWidgetController(tag));
    EXPECT_EQ(registry.find<widget_controllers::AbstractTavroloWidgetController>(
                  QStringLiteral("weekly")),
              own);

    auto second = open(false);
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("widgetConfirmationTitle"))->text(),
              QStringLiteral("Create Widget"));
    // Same widget, different tag: the suffix changes between openings, so a new preview cannot
    // pick up the controller of an earlier one.
    EXPECT_NE(dialog()->previewTag(), tag);
    dialog()->cancel();
    EXPECT_FALSE(tavrolo::testing::awaitTask(std::move(second)).accepted);
}

// The callback opens the dialog in the window it is handed, not in the fixture's own. No one
// closes the dialog here, so its task is let go instead of awaited. The feedback field is unfolded
// to appear in the picture, and the check is that the image file exists, not what it shows.
TEST_F(ConfirmationTest, Screenshot)
{
    const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, {900, 760}, [this](QWidget &shotWindow) {
            runtime::fireAndForget(
                WidgetCreationConfirmationDialog::showIn(
                    registry, QPointer<QObject>(&shotWindow), false, tableWidget()),
                QStringLiteral("shot"));
            tavrolo::testing::settleEvents();
            if (auto *shown = shotWindow.findChild<WidgetCreationConfirmationDialog *>())
                shown->toggleFeedback();
        });
    EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(
        light, dark, QStringLiteral("widget_confirmation_dialog.png"))));
}

} // namespace
} // namespace tavrolo::home_widget_add::testing
