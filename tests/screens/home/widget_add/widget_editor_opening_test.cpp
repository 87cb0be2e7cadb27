/*
 * Checks the path from the home page's request for an editor to the dialog and back to the
 * caller's callback. The fixture registers the opener in the registry; a test fetches it, awaits
 * the opening, then works on the dialog found under the window's overlay host. Saving must deliver
 * one spec and close the dialog, while cancelling must deliver none and remove the preview's
 * controller.
 */
#include "screens/home/widget_add/widget_editor_opening.h"

#include "screens/home/widget_add/add_edit_widget_dialog.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "support/await_task.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "widget_add_fixture.h"

#include <QWidget>

namespace tavrolo::home_widget_add::testing {
namespace {

// Both parameters are taken by value, so the coroutine owns the spec it moves from. The vector
// behind the pointer has to outlive the task.
QCoro::Task<void> recordInto(std::vector<TavroloWidgetSpecV2> *saved, TavroloWidgetSpecV2 widget)
{
    saved->push_back(std::move(widget));
    co_return;
}

class WidgetEditorOpeningTest : public WidgetAddTest
{
protected:
    // Theme and opener are registered before the window is shown, and `host` is taken from that
    // window, so it is of use only while the window lives.
    WidgetEditorOpeningTest()
    {
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
        registerWidgetEditor(registry);
        window->resize(1300, 900);
        window->show();
        host = kit::OverlayHost::of(window.get());
        start();
    }

    // The window is held by pointer so that it can be destroyed here, with the theme service still
    // registered; as a plain member it would go after this body.
    ~WidgetEditorOpeningTest() override
    {
        window.reset();
        settle();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    // Null means no editor is open, so the tests use it both to find the dialog and to see that it
    // has gone.
    [[nodiscard]] AddEditWidgetDialog *shownEditor() const
    {
        return host->findChild<AddEditWidgetDialog *>(QStringLiteral("addEditWidgetDialog"));
    }

    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    kit::OverlayHost *host = nullptr;
};

TEST_F(WidgetEditorOpeningTest, AnAddedWidgetReachesTheHomePageBeforeTheDialogCloses)
{
    const auto opener = registry.find<home::WidgetEditorOpener>();
    // The opener's task finishes once the dialog is up, not when it closes; otherwise this await
    // would block before save() could be called.
    tavrolo::testing::awaitTask(
        opener->openAddWidgetEditor({.context = window.get(),
                                     .laneIndex = 1,
                                     .sectionIndex = {},
                                     .onCreated = [this](TavroloWidgetSpecV2 widget) {
                                         return recordInto(&saved, std::move(widget));
                                     }}));
    settle();
    AddEditWidgetDialog *dialog = shownEditor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->geometry(), addEditDialogPlacement(host->size()));
    dialog->save();
    settle();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title(), QStringLiteral("New Widget"));
    // The lane asked for becomes the column of the new widget: laneIndex 1 gives x = 1.
    EXPECT_EQ(saved[0].layout().x, 1);
    EXPECT_EQ(shownEditor(), nullptr);
}

// The preview's controller sits under "preview_" plus the widget's id, here "preview_abc". It must
// exist while the editor is open and be gone after cancelling, or it would stay in the registry
// with no preview using it.
TEST_F(WidgetEditorOpeningTest, ClosingAnEditSavesNothingAndRemovesThePreview)
{
    const auto note = specOfView(newWidgetSpec(QStringLiteral("abc"), 0, 0), WidgetView::Note, {});
    tavrolo::testing::awaitTask(registry.find<home::WidgetEditorOpener>()->openEditWidgetEditor(
        {.context = window.get(), .widget = note, .onSaved = [this](TavroloWidgetSpecV2 widget) {
             return recordInto(&saved, std::move(widget));
         }}));
    settle();
    AddEditWidgetDialog *dialog = shownEditor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hasWidgetController(QStringLiteral("preview_abc")));
    dialog->controller().cancel();
    settle();
    settle();
    EXPECT_EQ(shownEditor(), nullptr);
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(hasWidgetController(QStringLiteral("preview_abc")));
}

} // namespace
} // namespace tavrolo::home_widget_add::testing
