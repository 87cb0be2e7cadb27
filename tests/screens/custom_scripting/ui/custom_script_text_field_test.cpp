/*
 * Drives the custom script editor as a shown widget, changing it through its state object and its
 * buttons, and checks what appears on screen. The first test builds an editor on an empty registry
 * and covers the layout width and the date fields. The fixture registers a script evaluator, so
 * its tests can run code: write() sets name and code, run() awaits the execution and then clears
 * out deleted widgets. That clearing matters because many checks look widgets up by object name
 * and expect null for those that have gone.
 */
#include "screens/custom_scripting/ui/custom_script_text_field.h"

#include "features/custom_scripting/custom_script_editor_state.h"
#include "features/custom_scripting/script_evaluator.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/custom_scripting/ui/json_tree_widget.h"
#include "screens/custom_scripting/ui/script_code_editor.h"
#include "support/await_task.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tavrolo::custom_scripting_ui {
namespace {

TEST(CustomScriptTextFieldTest, BelowAThousandPixelsTheOutputStandsBelowTheProperties)
{
    // Declared before the editor, so it is destroyed after it; the editor and its controller are
    // both built with this registry.
    runtime::ServiceRegistry registry;
    CustomScriptTextField editor(
        std::make_shared<custom_scripting::SettingsCustomScriptsPageController>(registry),
        registry);
    // 999 and 1000 are the two sides of the width at which the layout switches. Events are
    // processed after a resize so that the new layout is in place before it is asked for.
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
    EXPECT_FALSE(editor.findChild<QWidget *>(QStringLiteral("Delete Script"))->isEnabled());

    // A date script's test range shows as its two date fields, the session search hidden.
    editor.state().changeScriptType(training::ScriptType::Date);
    QCoreApplication::processEvents();
    auto *start = editor.findChild<QWidget *>(QStringLiteral("scriptTestStart"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    // The first ten characters of the ISO text are the date, as in 2024-05-03, so the time part is
    // cut off.
    EXPECT_EQ(start->accessibleName(),
              QStringLiteral("Start Date: ")
                  + editor.state().testDates().start.toIso8601String().left(10));
    EXPECT_FALSE(
        editor.findChild<QWidget *>(QStringLiteral("scriptTestSessionSearch"))->isVisible());
}

} // namespace
} // namespace tavrolo::custom_scripting_ui

namespace tavrolo::custom_scripting_ui {
namespace {

/// The editor over a registry with the interpreter's evaluator, shown side by side.
class ScriptEditorRunTest : public ::testing::Test
{
protected:
    ScriptEditorRunTest()
    {
        registry.put<scripting::CustomScriptEvaluator>(
            std::make_shared<custom_scripting::ScriptEvaluator>(
                registry, std::make_shared<runtime::ManualClock>()));
        editor = std::make_unique<CustomScriptTextField>(
            std::make_shared<custom_scripting::SettingsCustomScriptsPageController>(registry),
            registry);
        editor->resize(1200, 1400);
        editor->show();
        QCoreApplication::processEvents();
    }

    // Sets the state directly and not by key presses. Name and code belong together, since a
    // script can run only if it has a function with its name; events are processed once after
    // both.
    void write(const QString &name, const QString &code)
    {
        editor->state().setName(name);
        editor->state().setCode(code);
        QCoreApplication::processEvents();
    }

    void run()
    {
        tavrolo::testing::awaitTask(editor->state().executeScript());
        // processEvents does not carry out deleteLater, so the deferred deletions are sent
        // separately below. Without that a widget from the run before could still be found by
        // name, and the null checks would fail.
        QCoreApplication::processEvents();
        // The output of the run before is gone once its deletions are through.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return editor->findChild<T *>(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so the editor goes before the registry it was built
    // with; swapping the two lines would turn that round.
    runtime::ServiceRegistry registry;
    std::unique_ptr<CustomScriptTextField> editor;
};

TEST_F(ScriptEditorRunTest, GreyedRunAndSaveSayWhy)
{
    struct Case
    {
        const char *name;
        const char *code;
        const char *reason; ///< empty: enabled
    };

    // The code is the same throughout, so only the name decides. The cases go from a missing name
    // to the space in "my run" and then to "pace", which is well formed but names no function in
    // the code. "f" passes all three checks.
    const Case cases[] = {
        {"", "f(s) => 1;", "Give the script a name to run or save it"},
        {"my run",
         "f(s) => 1;",
         "Script name must contain only alphanumeric characters, hyphens, and underscores"},
        {"pace",
         "f(s) => 1;",
         "Run and Save call the function named like the script: the script has no function "
         "\"pace\""},
        {"f", "f(s) => 1;", ""},
    };
    // These pointers are taken once and used for all the cases, so write() must keep the same
    // widgets and not rebuild them.
    auto *runButton = child("scriptRun");
    auto *saveButton = child("scriptSave");
    auto *reason = child<QLabel>("scriptRunBlockedReason");
    ASSERT_NE(reason, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(QString::fromUtf8(c.name), QString::fromUtf8(c.code));
        // One string stands for the whole expected state: if it is empty the buttons are enabled,
        // the label is hidden and the tooltip is empty.
        const QString expected = QString::fromUtf8(c.reason);
        EXPECT_EQ(runButton->isEnabled(), expected.isEmpty());
        EXPECT_EQ(saveButton->isEnabled(), expected.isEmpty());
        EXPECT_EQ(reason->isVisible(), !expected.isEmpty());
        EXPECT_EQ(reason->text(), expected);
        EXPECT_EQ(runButton->toolTip(), expected);
    }
}

TEST_F(ScriptEditorRunTest, TheOutputShowsTheScriptsOwnValueFirstAndTheSessionMapClosedBelow)
{
    // The script returns one entry, 21 * 2 = 42. The keys big and more exist only in the input, so
    // they would show up as extra rows if the input leaked into the script's own result.
    write(QStringLiteral("probe"),
          QStringLiteral("probe(Map<String, dynamic> s) => {'double': s['d'] * 2};"));
    editor->state().setTestSession(custom_scripting::TestSession{
        QStringLiteral("s1"),
        nlohmann::ordered_json{{"d", 21}, {"big", "input"}, {"more", "input"}}});
    run();
    auto *own = child<JsonTreeWidget>("scriptOwnResult");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->title(), u"Script Result");
    // Opened: the script's entry shows without a click, and nothing of the input does.
    ASSERT_EQ(own->rows().size(), 2U);
    EXPECT_EQ(own->rows()[0].valueText, u"Object (1)");
    EXPECT_EQ(own->rows()[1].key, u"double");
    EXPECT_EQ(own->rows()[1].valueText, u"42");
    auto *merged = child<JsonTreeWidget>("scriptMergedResult");
    ASSERT_NE(merged, nullptr);
    // A closed tree has its root as the only row; the root stands for an array with one entry.
    ASSERT_EQ(merged->rows().size(), 1U) << "closed";
    EXPECT_EQ(merged->rows()[0].valueText, u"Array (1)");
    const auto trees = editor->findChildren<JsonTreeWidget *>();
    ASSERT_EQ(trees.size(), 2);
    EXPECT_LT(own->mapTo(editor.get(), QPoint()).y(), merged->mapTo(editor.get(), QPoint()).y());
}

TEST_F(ScriptEditorRunTest, ASyntaxErrorNamesTheUsersLineMarksItAndClearsThePreviousResult)
{
    editor->state().setTestSession(
        custom_scripting::TestSession{QStringLiteral("s1"), nlohmann::ordered_json{{"d", 1}}});
    // A run that works comes first, so there is a result for the failing run to clear.
    write(QStringLiteral("probe"), QStringLiteral("probe(s) => {'d': s['d']};"));
    run();
    ASSERT_NE(child("scriptOwnResult"), nullptr);

    // The error is in the second line of the code: two spaces and "final x = " fill columns 1 to
    // 12, which puts the semicolon at column 13, counted from 1.
    write(QStringLiteral("probe"), QStringLiteral("probe(s) {\n  final x = ;\n  return {};\n}"));
    run();
    auto *errors = child<QLabel>("scriptErrors");
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->text().contains(u"Line 2, column 13: Unexpected token ';', expected an "
                                        u"expression"))
        << errors->text().toStdString();
    EXPECT_EQ(child("scriptOwnResult"), nullptr) << "the earlier result is gone";
    EXPECT_EQ(child("scriptMergedResult"), nullptr) << "and no map of the input in its place";
    auto *code = child<ScriptCodeEditor>("scriptCodeEditor");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->runErrorLine(), 2);

    // An edit of the code takes the mark away.
    editor->state().setCode(QStringLiteral("probe(s) {\n  final x = 1;\n  return {};\n}"));
    QCoreApplication::processEvents();
    EXPECT_EQ(code->runErrorLine(), std::nullopt);
}

TEST_F(ScriptEditorRunTest, AScriptNotSavedYetIsWhatClosingTheSettingsWouldDrop)
{
    EXPECT_FALSE(editor->hasUnsavedEdits()) << "the template as it opens";
    EXPECT_TRUE(editor->keepsEditsWhileHidden());
    write(QStringLiteral("f"), QStringLiteral("f(s) => 1;"));
    EXPECT_TRUE(editor->hasUnsavedEdits());
    // Discarding must restore the opening state, where the name is empty, and not just reset the
    // flag.
    editor->discardUnsavedEdits();
    EXPECT_FALSE(editor->hasUnsavedEdits());
    EXPECT_TRUE(editor->state().name().isEmpty());
}

// The script's two lists, its result variables and its pre-calculated metrics, each from its own
// buttons: the hint while empty, the add button's form, which a save closes into a row, and the
// row's edit and remove buttons.
TEST_F(ScriptEditorRunTest, EachPropertyListAddsEditsAndRemovesFromItsOwnButtons)
{
    struct Case
    {
        const char *list;
        const char *add;
        const char *form;
        const char *save;
        const char *update;
        const char *edit;
        const char *remove;
        const char *emptyHint;
        // Fills the form through the state instead of typing; it is called after press(c.add) has
        // opened the form.
        std::function<void(custom_scripting::CustomScriptEditorState &)> fill;
        std::function<int(const custom_scripting::CustomScriptEditorState &)> count;
        // Start of the label that a saved row must show; left empty, the check is skipped.
        QString row;
    };

    const Case cases[] = {
        {"result variables",
         "Add Variable",
         "scriptVariableForm",
         "Save Variable",
         "Update Variable",
         "Edit Variable",
         "Remove Variable",
         "No result variables defined.",
         [](custom_scripting::CustomScriptEditorState &state) {
             state.setVariableFormFields(
                 QStringLiteral("rtss"), QStringLiteral("Running stress"), false, false);
         },
         [](const custom_scripting::CustomScriptEditorState &state) {
             return static_cast<int>(state.resultVariables().size());
         },
         QStringLiteral("custom.rtss")},
        {"pre-calculated metrics",
         "Add Pre-calculated Metric",
         "scriptPreCalculatedForm",
         "Save Metric",
         "Update Metric",
         "Edit Metric",
         "Remove Metric",
         "No pre-calculated metrics defined.",
         [](custom_scripting::CustomScriptEditorState &state) {
             state.setPreCalculatedFormFields(QStringLiteral("training.distance"),
                                              QStringLiteral("7"));
         },
         [](const custom_scripting::CustomScriptEditorState &state) {
             return static_cast<int>(state.preCalculated().size());
         },
         {}},
    };
    // Does what run() does after an execution, so a closed form is really gone before child()
    // looks for it.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // A missing button fails the test, but ASSERT leaves only this lambda, so the loop goes on.
    const auto press = [this, &settle](const char *name) {
        auto *button = child<kit::TavroloIconButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    };
    // Looks at visible labels only and compares the beginning, so a label may carry more text
    // after it.
    const auto shows = [this](const QString &text) {
        const auto labels = editor->findChildren<QLabel *>();
        return std::ranges::any_of(labels, [&](const QLabel *label) {
            return label->isVisible() && label->text().startsWith(text);
        });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        custom_scripting::CustomScriptEditorState &state = editor->state();
        EXPECT_TRUE(shows(QString::fromUtf8(c.emptyHint)));
        EXPECT_EQ(child(c.edit), nullptr);
        press(c.add);
        ASSERT_NE(child(c.form), nullptr);
        EXPECT_FALSE(shows(QString::fromUtf8(c.emptyHint)));
        c.fill(state);
        press(c.save);
        EXPECT_EQ(child(c.form), nullptr);
        EXPECT_EQ(c.count(state), 1);
        if (!c.row.isEmpty()) {
            EXPECT_TRUE(shows(c.row));
        }
        press(c.edit);
        ASSERT_NE(child(c.form), nullptr);
        EXPECT_FALSE(child(c.add)->isEnabled()) << "no second form while one is edited";
        EXPECT_NE(child(c.update), nullptr);
        // Cancel closes the edit form and leaves the row in place, so the remove button below
        // still has one to take away.
        press("Cancel");
        EXPECT_EQ(child(c.form), nullptr);
        press(c.remove);
        EXPECT_EQ(c.count(state), 0);
        EXPECT_EQ(child(c.edit), nullptr);
        EXPECT_TRUE(shows(QString::fromUtf8(c.emptyHint)));
    }
}

} // namespace
} // namespace tavrolo::custom_scripting_ui
