/*
 * Shows one script editor and takes it through a width change and a change of script type,
 * processing events after each so that the layout has settled before the panels, buttons and date
 * fields are checked.
 */
#include "features/custom_scripting/ui/custom_script_text_field.h"

#include "features/custom_scripting/custom_script_editor_state.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "runtime/service_registry.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tavrolo::custom_scripting_ui {
namespace {

TEST(CustomScriptTextFieldTest, BelowAThousandPixelsTheOutputStandsBelowTheProperties)
{
    runtime::ServiceRegistry registry;
    CustomScriptTextField editor(
        std::make_shared<custom_scripting::SettingsCustomScriptsPageController>(registry),
        registry);
    // 999 and 1000 lie on either side of the switch: at 999 the panels are stacked, at 1000 they
    // stand side by side.
    editor.resize(999, 900);
    editor.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor.showsPanelsSideBySide());
    editor.resize(1000, 900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.showsPanelsSideBySide());
    // No name error at start: Run and Save stay enabled.
    EXPECT_FALSE(editor.state().isNameInvalid());
    EXPECT_TRUE(editor.findChild<QWidget *>(QStringLiteral("scriptRun"))->isEnabled());
    // The editor starts without a stored script, so there is nothing to delete yet.
    EXPECT_FALSE(editor.findChild<QWidget *>(QStringLiteral("Delete Script"))->isEnabled());

    // A date script's test range shows as its two date fields, the session search hidden.
    editor.state().changeScriptType(training::ScriptType::Date);
    QCoreApplication::processEvents();
    auto *start = editor.findChild<QWidget *>(QStringLiteral("scriptTestStart"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    // The first ten characters of the ISO text are the date alone, as 2025-03-01 in
    // 2025-03-01T00:00:00.
    EXPECT_EQ(start->accessibleName(),
              QStringLiteral("Start Date: ")
                  + editor.state().testDates().start.toIso8601String().left(10));
    EXPECT_FALSE(
        editor.findChild<QWidget *>(QStringLiteral("scriptTestSessionSearch"))->isVisible());
}

} // namespace
} // namespace tavrolo::custom_scripting_ui
