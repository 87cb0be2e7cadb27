/*
 * Drives the custom metric editor, list and dialog through their widgets and compares the result
 * with what the store holds. Editor tests type a name, perhaps choose a type, then await save and
 * look at the store, the error text and the recorded callbacks. Dialog tests first store a metric
 * and wait for the notifier to hold it, then press buttons found by object name. A missing widget
 * therefore shows up as a failed lookup, and a renamed one has to be renamed here too.
 */
#include "custom_metric_ui_fixture.h"
#include "screens/custom_metrics/ui/add_or_update_custom_metric_view.h"
#include "screens/custom_metrics/ui/custom_metric_list.h"
#include "screens/custom_metrics/ui/custom_metric_list_dialog.h"
#include "screens/custom_metrics/ui/custom_metric_text_input.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::custom_metrics_ui {
namespace {

using custom_metrics::CustomMetric;
using custom_metrics::CustomMetricType;
using tavrolo::testing::awaitTask;
using tavrolo::testing::settleEvents;

// Gives each editor callbacks that write into the members below, so a test can tell a save, a
// cancel and a request to close apart.
class CustomMetricEditorTest : public testing::CustomMetricUiTest
{
protected:
    // Opens the editor for a new metric when none is passed, otherwise for changing the given one.
    // The window owns the returned editor, but a test may delete it sooner, since a deleted widget
    // leaves its parent.
    AddOrUpdateCustomMetricView *makeEditor(std::optional<CustomMetric> metric = std::nullopt)
    {
        auto *editor = new AddOrUpdateCustomMetricView(
            {.metric = std::move(metric),
             .onSave = [this](const CustomMetric &saved) { m_saved.push_back(saved); },
             .onCancel = [this] { ++m_cancels; },
             .closeRoute = [this] { ++m_closes; }});
        return show(editor);
    }

    static void typeName(AddOrUpdateCustomMetricView *editor, const QString &text)
    {
        // The cast gives access to selectAll and yields null if the field is not built on a
        // single-line edit.
        auto *line = qobject_cast<QLineEdit *>(editor->nameField()->editor());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        // Selecting first makes the typed text replace the old. With an empty text no key is sent,
        // so the old content stays; the empty-name case relies on a field that was empty from the
        // start.
        line->selectAll();
        QTest::keyClicks(line, text);
        settleEvents();
    }

    std::vector<CustomMetric> m_saved;
    int m_cancels = 0;
    int m_closes = 0;
};

TEST_F(CustomMetricEditorTest, ANameTypedWithABlankSavesAsOnePrefixedName)
{
    auto *editor = makeEditor();
    typeName(editor, QStringLiteral("my metric"));
    // The blank is dropped during typing, before any save: "my metric" reads "mymetric" in the
    // field.
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("mymetric"));
    QTest::keyClicks(editor->expressionInput()->editor(), QStringLiteral("1 + 2"));
    // Waits for the save to finish, so the store can be read straight after.
    awaitTask(editor->save());

    const auto metrics = stored();
    ASSERT_EQ(metrics.size(), 1U);
    // The field shows the bare name; the "custom." prefix belongs to the stored one.
    EXPECT_EQ(metrics[0].name, QStringLiteral("custom.mymetric"));
    EXPECT_EQ(metrics[0].expression, QStringLiteral("1 + 2"));
    // No type was chosen, so a new metric is a calculation unless told otherwise.
    EXPECT_EQ(metrics[0].type, CustomMetricType::Calculation);
    ASSERT_EQ(m_saved.size(), 1U);
    // The id is not known in advance, so the reported metric is matched with the stored one
    // instead of with a constant.
    EXPECT_EQ(m_saved[0].id, metrics[0].id);
    EXPECT_EQ(m_closes, 1);
}

TEST_F(CustomMetricEditorTest, ABadNameIsRefusedUnderTheFieldAndStoresNothing)
{
    struct Case
    {
        const char *name;
        const char *error;
    };

    // Blanks are dropped silently, but a dot is kept in the field and refused on saving, so "a.b"
    // gets as far as the character check.
    const Case cases[] = {
        {"", "Name cannot be empty"},
        {"a.b", "Metric name must contain only alphanumeric characters, hyphens, and underscores"},
    };
    for (const Case &c : cases) {
        // A fresh editor for each case, so no text or error is carried over from the one before.
        auto *editor = makeEditor();
        typeName(editor, QString::fromUtf8(c.name));
        awaitTask(editor->save());
        EXPECT_EQ(editor->errorText(), QString::fromUtf8(c.error)) << c.name;
        // The same message must reach the field itself, where the user sees it.
        EXPECT_EQ(editor->nameField()->field()->errorText(), QString::fromUtf8(c.error));
        // Typing again clears it.
        typeName(editor, QStringLiteral("ok"));
        EXPECT_TRUE(editor->errorText().isEmpty());
        delete editor;
    }
    // Checked after the loop, so it covers both names at once.
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(m_saved.empty());
}

TEST_F(CustomMetricEditorTest, ANameAnotherMetricHoldsShowsTheRefusal)
{
    // Stored with its prefix, so the bare "load" typed below clashes only after the editor has
    // added "custom." to it.
    store({.id = QStringLiteral("first"), .name = QStringLiteral("custom.load")});
    auto *editor = makeEditor();
    typeName(editor, QStringLiteral("load"));
    awaitTask(editor->save());
    // Compares a part of the message, leaving the rest of its wording free to change.
    EXPECT_TRUE(editor->errorText().contains(u"already used by another metric"))
        << editor->errorText().toStdString();
    EXPECT_EQ(stored().size(), 1U);
    EXPECT_TRUE(m_saved.empty());
    // The editor does not ask to be closed after a refusal, so the user can correct the name.
    EXPECT_EQ(m_closes, 0);
}

TEST_F(CustomMetricEditorTest, EditingKeepsTheIdAndAManualMetricDropsItsExpression)
{
    const CustomMetric original{
        .id = QStringLiteral("keep-me"),
        .name = QStringLiteral("custom.old"),
        .expression = QStringLiteral("sleep.duration"),
        .filters = {{.metric = QStringLiteral("training.distance"), .values = {10}}}};
    // The metric is both stored and handed to the editor, so the save has an existing record to
    // update.
    store(original);
    auto *editor = makeEditor(original);
    // The prefix is taken off for editing: "custom.old" is shown as "old".
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("old"));
    typeName(editor, QStringLiteral("renamed"));
    editor->chooseType(CustomMetricType::ManualInput);
    editor->chooseValueType(QStringLiteral("text"));
    awaitTask(editor->save());

    const auto metrics = stored();
    // Still one metric, so the rename changed the record in place and did not add a second.
    ASSERT_EQ(metrics.size(), 1U);
    EXPECT_EQ(metrics[0].id, QStringLiteral("keep-me"));
    EXPECT_EQ(metrics[0].name, QStringLiteral("custom.renamed"));
    EXPECT_EQ(metrics[0].type, CustomMetricType::ManualInput);
    // The original had an expression and a filter. Neither applies to values entered by hand, and
    // both must be gone from the store, not merely hidden in the editor.
    EXPECT_TRUE(metrics[0].expression.isEmpty());
    EXPECT_TRUE(metrics[0].filters.empty());
    EXPECT_EQ(metrics[0].valueType, QStringLiteral("text"));
}

TEST_F(CustomMetricEditorTest, AScriptMetricCannotBeChangedHere)
{
    const CustomMetric script{.id = QStringLiteral("s"),
                              .name = QStringLiteral("custom.scripted"),
                              .expression = QStringLiteral("custom.scripted"),
                              .type = CustomMetricType::Script};
    // Two ways into the locked state: on the first turn the editor opens with a script metric, on
    // the second the script type is chosen in an editor for a new one.
    for (const bool chosen : {false, true}) {
        auto *editor = chosen ? makeEditor() : makeEditor(script);
        if (chosen) {
            // The name has to be typed before Script is chosen, since that choice disables the
            // name field.
            typeName(editor, QStringLiteral("fresh"));
            editor->chooseType(CustomMetricType::Script);
            // Tries to go back to a calculation. The type stays Script, so the choice cannot be
            // undone in this editor.
            editor->chooseType(CustomMetricType::Calculation);
        }
        EXPECT_TRUE(editor->isScriptType());
        EXPECT_EQ(editor->type(), CustomMetricType::Script) << "the choice has no more effect";
        auto *warning = editor->findChild<QLabel *>(QStringLiteral("customMetricScriptWarning"));
        ASSERT_NE(warning, nullptr);
        // isVisible is true only if the window and the widgets in between are shown as well, which
        // makeEditor has seen to.
        EXPECT_TRUE(warning->isVisible());
        EXPECT_FALSE(editor->nameField()->editor()->isEnabled());
        auto *save = editor->findChild<QWidget *>(QStringLiteral("customMetricEditorSave"));
        ASSERT_NE(save, nullptr);
        EXPECT_FALSE(save->isEnabled());
        // Calls save directly, past the disabled button, to show that the refusal is made in save
        // too.
        awaitTask(editor->save());
        EXPECT_EQ(editor->errorText(), QStringLiteral("Script type metrics cannot be modified"));
        // Cancel has to keep working in a locked editor; one press per turn gives the count of two
        // below.
        press(editor->findChild<QWidget *>(QStringLiteral("customMetricEditorCancel")));
        delete editor;
    }
    EXPECT_EQ(m_cancels, 2);
    // The script metric was never put into the store, so an empty store proves that neither save
    // wrote anything.
    EXPECT_TRUE(stored().empty());
}

TEST_F(CustomMetricEditorTest, TheListDescribesEachMetricAndOffersValuesOnlyForManualOnes)
{
    // These metrics go straight to the list widget; neither the store nor the notifier takes part.
    const std::vector<CustomMetric> metrics{{.id = QStringLiteral("c"),
                                             .name = QStringLiteral("custom.calc"),
                                             .expression = QStringLiteral("1 + 2")},
                                            {.id = QStringLiteral("m"),
                                             .name = QStringLiteral("custom.mood"),
                                             .type = CustomMetricType::ManualInput,
                                             .valueType = QStringLiteral("number")},
                                            {.id = QStringLiteral("s"),
                                             .name = QStringLiteral("custom.scripted"),
                                             .type = CustomMetricType::Script}};
    // The description depends on the type: a calculation shows its expression in quotes, a manual
    // metric its value type, and a script just its origin.
    EXPECT_EQ(customMetricSubtitle(metrics[0]), QStringLiteral("\"1 + 2\""));
    EXPECT_EQ(customMetricSubtitle(metrics[1]), QStringLiteral("Manual input (number)"));
    EXPECT_EQ(customMetricSubtitle(metrics[2]), QStringLiteral("From script"));
    // Does nothing, but it is a set function, and having one is what makes the list offer the
    // button.
    const MetricAction none = [](const CustomMetric &) {};
    auto *list =
        show(new CustomMetricList({.metrics = metrics, .onAddValue = none, .onShowValues = none}));
    // A host without the value views is offered no buttons for them.
    auto *bare = show(new CustomMetricList({.metrics = metrics}));
    EXPECT_EQ(bare->findChild<QWidget *>(QStringLiteral("customMetricShowValues")), nullptr);
    EXPECT_EQ(bare->findChild<QWidget *>(QStringLiteral("customMetricAddValue")), nullptr);
    for (const CustomMetric &metric : metrics) {
        auto *row = list->findChild<QWidget *>(QStringLiteral("customMetricRow-") + metric.name);
        ASSERT_NE(row, nullptr);
        // The value buttons must be there for the manual metric and absent for the other two,
        // while delete is expected on all three rows, the script included.
        const bool manual = metric.type == CustomMetricType::ManualInput;
        EXPECT_EQ(row->findChild<QWidget *>(QStringLiteral("customMetricShowValues")) != nullptr,
                  manual);
        EXPECT_EQ(row->findChild<QWidget *>(QStringLiteral("customMetricAddValue")) != nullptr,
                  manual);
        EXPECT_NE(row->findChild<QWidget *>(QStringLiteral("customMetricDelete")), nullptr);
    }
}

TEST_F(CustomMetricEditorTest, DeletingFromTheDialogAsksAndCancelKeepsTheMetric)
{
    store({.id = QStringLiteral("d"), .name = QStringLiteral("custom.doomed")});
    // The dialog gets its rows by way of the notifier, so the metric has to be there before the
    // dialog is shown.
    ASSERT_TRUE(notifierHolds(1));
    auto *dialog = show(new CustommetricListDialog(true));
    auto *row = dialog->findChild<QWidget *>(QStringLiteral("customMetricRow-custom.doomed"));
    ASSERT_NE(row, nullptr);
    press(row->findChild<QWidget *>(QStringLiteral("customMetricDelete")));
    // The confirmation is opened in the window's overlay host, not inside the dialog widget, so it
    // is searched for there.
    auto *surface = kit::OverlayHost::of(m_window.get());
    bool asked = false;
    // Looks through all labels for the heading, which shows that pressing delete asked a question
    // before it did anything.
    for (auto *label : surface->findChildren<QLabel *>())
        asked = asked || label->text() == QStringLiteral("Delete Custom Metric");
    EXPECT_TRUE(asked);
    press(overlayChild(QStringLiteral("dialog-cancel")));
    EXPECT_EQ(stored().size(), 1U);

    // The row is looked up again, because the list may have been rebuilt since and the old pointer
    // may no longer be valid.
    row = dialog->findChild<QWidget *>(QStringLiteral("customMetricRow-custom.doomed"));
    ASSERT_NE(row, nullptr);
    press(row->findChild<QWidget *>(QStringLiteral("customMetricDelete")));
    press(overlayChild(QStringLiteral("dialog-destructive")));
    // The press only starts the deletion, so the store is polled until it is empty. The dialog
    // learns of the change separately, hence a second wait for its empty state.
    ASSERT_TRUE(testing::waitUntil([this] { return stored().empty(); }));
    EXPECT_TRUE(testing::waitUntil([dialog] {
        return dialog->findChild<QWidget *>(QStringLiteral("customMetricListEmpty")) != nullptr;
    }));
}

TEST_F(CustomMetricEditorTest, TheHeaderButtonSwitchesBetweenTheListAndTheEditor)
{
    store({.id = QStringLiteral("m"),
           .name = QStringLiteral("custom.mood"),
           .type = CustomMetricType::ManualInput,
           .valueType = QStringLiteral("number")});
    ASSERT_TRUE(notifierHolds(1));
    auto *dialog = show(new CustommetricListDialog(true));
    // Finds the label anew on each call, so it still works if a change of view rebuilds the
    // header. A missing label gives an empty string and a failed comparison instead of a crash.
    auto titleText = [dialog] {
        auto *title = dialog->findChild<QLabel *>(QStringLiteral("customMetricDialogTitle"));
        return title ? title->text() : QString();
    };
    EXPECT_EQ(titleText(), QStringLiteral("Custom metrics"));
    press(dialog->findChild<QWidget *>(QStringLiteral("customMetricHeaderButton")));
    EXPECT_EQ(dialog->view(), CustomMetricView::add);
    EXPECT_EQ(titleText(), QStringLiteral("Add Custom Metric"));
    // The same button leads both ways: from the list it opens the editor, and from another view it
    // goes back to the list.
    press(dialog->findChild<QWidget *>(QStringLiteral("customMetricHeaderButton")));
    EXPECT_EQ(dialog->view(), CustomMetricView::list);

    auto *row = dialog->findChild<QWidget *>(QStringLiteral("customMetricRow-custom.mood"));
    ASSERT_NE(row, nullptr);
    press(row->findChild<QWidget *>(QStringLiteral("customMetricShowValues")));
    EXPECT_EQ(dialog->view(), CustomMetricView::manualInputsList);
    EXPECT_EQ(titleText(), QStringLiteral("Manual Input Values"));
    press(dialog->findChild<QWidget *>(QStringLiteral("customMetricHeaderButton")));
    EXPECT_EQ(dialog->view(), CustomMetricView::list);
    // Going back must also forget the metric whose values were shown, or a later view could open
    // with a stale choice.
    EXPECT_FALSE(dialog->selected().has_value());
    EXPECT_EQ(customMetricViewText(CustomMetricView::manualInputsList),
              QStringLiteral("CustomMetricView.manualInputsList"));
}

} // namespace
} // namespace tavrolo::custom_metrics_ui
