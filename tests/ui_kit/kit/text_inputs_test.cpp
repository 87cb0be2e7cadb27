/*
 * Drives the text fields through real key, paste and mouse events and checks height, focus,
 * filtering and saving. Each field sits in an active window, because focus can't be tested without
 * one, and a blank area beside it serves for outside presses. Save callbacks append to a list, so
 * the tests see the saved value as well as how often a save happened. The last test removes a
 * field straight after its save and lets the pending events run before it looks at the list.
 */
#include "common/ui_util.h"
#include "overlay_test_window.h"
#include "support/event_turns.h"
#include "ui_kit/kit/input/tavrolo_saveable_text_field.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using testing::clickCentre;
using testing::OverlayTestWindow;

/// A shown, active window holding the widget and a blank area to press on.
class FieldWindow
{
public:
    // Adding the widgets to the layout makes them children of the window, so the window deletes
    // the field and tests hold it as a plain pointer. The stretch of 1 gives the spare height to
    // the blank area. Activating the window and settling events come last, so a test can set the
    // focus right away.
    explicit FieldWindow(QWidget *field, QSize size = {800, 600})
        : m_window(size)
        , m_blank(new QWidget(m_window.window()))
    {
        auto *layout = new QVBoxLayout(m_window.window());
        layout->addWidget(field);
        layout->addWidget(m_blank, 1);
        QApplication::setActiveWindow(m_window.window());
        tavrolo::testing::settleEvents();
    }

    void pressOutside() const { clickCentre(m_blank); }

private:
    // Must stay declared before m_blank, whose initialiser already uses this window.
    OverlayTestWindow m_window;
    QWidget *m_blank;
};

// Returns null when the editor is another kind of widget, such as the QPlainTextEdit of a
// multi-line field.
QLineEdit *lineEditOf(TavroloFieldBase *field)
{
    return qobject_cast<QLineEdit *>(field->editor());
}

// The setting lives outside the fixture, so it is switched off again for the tests that follow.
// While it is on, the tests read the save button's visibility directly after an edit, without
// waiting.
class ReducedMotion : public ::testing::Test
{
protected:
    void SetUp() override { common::setReduceMotion(true); }

    void TearDown() override { common::setReduceMotion(false); }
};

TEST(DenseTextField, SuffixMakesItFortyEightHighAndAnErrorLetsItGrow)
{
    auto *plain = new TavroloDenseTextField({.width = 200});
    auto *suffixed = new TavroloDenseTextField(
        {.suffix = new TavroloIconButton(icons::search,
                                         IconButtonFrame::Borderless,
                                         {.onPressed = [] {}, .tooltip = QStringLiteral("Find")})});
    auto *failing = new TavroloDenseTextField(
        {.field = {.errorText = QStringLiteral("Required")},
         .suffix = new TavroloIconButton(
             icons::search, IconButtonFrame::Borderless, {.onPressed = [] {}})});
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    for (QWidget *field : {static_cast<QWidget *>(plain),
                           static_cast<QWidget *>(suffixed),
                           static_cast<QWidget *>(failing)})
        layout->addWidget(field);
    FieldWindow window(holder);

    EXPECT_EQ(plain->height(), 36);
    EXPECT_EQ(plain->width(), 200);
    EXPECT_EQ(suffixed->height(), 48);
    // A minimum below the maximum means the height is no longer fixed, which leaves room for the
    // error text.
    EXPECT_LT(failing->minimumHeight(), failing->maximumHeight());

    // Clearing the error fixes the height again, at the 48 of a field with a suffix.
    failing->setErrorText({});
    EXPECT_EQ(failing->minimumHeight(), 48);
    EXPECT_EQ(failing->maximumHeight(), 48);
}

TEST(DenseTextField, OnlyAOneLineFieldLosesTheFocusOnAnOutsidePress)
{
    for (const bool multiLine : {false, true}) {
        SCOPED_TRACE(multiLine);
        TavroloFieldOptions options;
        // Two minimum lines are what turn this into a multi-line field.
        if (multiLine)
            options.lines.minLines = 2;
        auto *field = new TavroloDenseTextField({.field = options});
        FieldWindow window(field);
        field->editor()->setFocus();
        ASSERT_TRUE(field->editor()->hasFocus());
        window.pressOutside();
        // The expected focus is the flag itself: lost for one line, kept for several.
        EXPECT_EQ(field->editor()->hasFocus(), multiLine);
    }
}

TEST(DateTextField, TakesDatesOnlyUpToTwentyCharacters)
{
    auto *field = new TavroloDateTextField({});
    FieldWindow window(field);
    QLineEdit *editor = lineEditOf(field);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(field->height(), 36);

    // Characters are filtered as they are typed: the a and the b are dropped while digits and
    // slashes stay.
    QTest::keyClicks(editor, QStringLiteral("3a1/1b2/2024"));
    EXPECT_EQ(editor->text(), QStringLiteral("31/12/2024"));

    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("2024-12-31"));
    EXPECT_EQ(editor->text(), QStringLiteral("2024-12-31"));

    editor->clear();
    // The first date takes 10 characters and the separator 3, which leaves 7 of the second date
    // before the limit of 20.
    QTest::keyClicks(editor, QStringLiteral("01.02.2024 - 28.02.2024 x"));
    EXPECT_EQ(editor->text(), QStringLiteral("01.02.2024 - 28.02.2"));
}

using TextFieldWithSave = ReducedMotion;

TEST_F(TextFieldWithSave, NumberFieldKeepsTheLeadingDecimalAndShowsSaveOnlyWhileChanged)
{
    QStringList saved;
    auto *field =
        new TavroloTextFieldWithSave({.initialValue = QStringLiteral("12"),
                                      .onSave = [&](const QString &text) { saved << text; },
                                      .type = TavroloTextFieldType::Number});
    FieldWindow window(field);
    auto *editor = lineEditOf(field->field());
    ASSERT_NE(editor, nullptr);
    // isVisibleTo asks whether the button would show if the field did, so the answer doesn't
    // depend on the window.
    EXPECT_FALSE(field->saveButton()->isVisibleTo(field));

    editor->selectAll();
    // Pasting delivers the whole text in one edit. It is cut before the second point, leaving
    // 12.5, rather than being refused.
    QApplication::clipboard()->setText(QStringLiteral("12.5.3"));
    editor->paste();
    EXPECT_EQ(editor->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(field->hasChanges());
    EXPECT_TRUE(field->saveButton()->isVisibleTo(field));

    editor->clear();
    // A minus sign is refused even as the first character.
    QTest::keyClicks(editor, QStringLiteral("-"));
    EXPECT_EQ(editor->text(), QString());

    // Typing the initial value back counts as no change: the comparison is with the value, not
    // with whether an edit took place.
    QTest::keyClicks(editor, QStringLiteral("12"));
    EXPECT_FALSE(field->hasChanges());
    EXPECT_FALSE(field->saveButton()->isVisibleTo(field));

    // Appends to the 12 already there, so Return saves 124.
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(saved, QStringList{QStringLiteral("124")});
    // Saved: the button goes, though the text still differs from the given value.
    EXPECT_FALSE(field->hasChanges());
    EXPECT_FALSE(field->saveButton()->isVisibleTo(field));
}

TEST_F(TextFieldWithSave, EnterBreaksTheLineOfAMultiLineFieldOrSavesWithSubmitOnEnter)
{
    for (const bool submitOnEnter : {false, true}) {
        SCOPED_TRACE(submitOnEnter);
        QStringList saved;
        auto *field =
            new TavroloTextFieldWithSave({.initialValue = QStringLiteral("Easy"),
                                          .onSave = [&](const QString &text) { saved << text; },
                                          .minLines = 2,
                                          .submitOnEnter = submitOnEnter});
        FieldWindow window(field);
        auto *editor = qobject_cast<QPlainTextEdit *>(field->field()->editor());
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        // Without this move the typed text would not be sure to land after the initial one.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" run"));
        QTest::keyClick(editor, Qt::Key_Return);
        if (submitOnEnter) {
            EXPECT_EQ(saved, QStringList{QStringLiteral("Easy run")});
            continue;
        }
        EXPECT_TRUE(saved.isEmpty());
        // Return has added a line break and nothing was saved, so the text ends in a newline.
        EXPECT_EQ(field->text(), QStringLiteral("Easy run\n"));
        EXPECT_TRUE(editor->hasFocus());
    }
}

TEST_F(TextFieldWithSave, ANewValueFromTheOwnerReplacesTheText)
{
    auto *field = new TavroloTextFieldWithSave({.initialValue = QStringLiteral("a")});
    FieldWindow window(field);
    QTest::keyClicks(field->field()->editor(), QStringLiteral("b"));
    ASSERT_TRUE(field->hasChanges());
    // The new value replaces the text and also becomes the one that changes are measured against,
    // so the unsaved edit is gone.
    field->setInitialValue(QStringLiteral("c"));
    EXPECT_EQ(field->text(), QStringLiteral("c"));
    EXPECT_FALSE(field->hasChanges());
    EXPECT_FALSE(field->saveButton()->isVisibleTo(field));
}

TEST(SaveableTextField, ShowsTheHintStaysInEditModeAndReopensWithTheSavedValue)
{
    QStringList saved;
    auto *field =
        new TavroloSaveableTextField({.onSave = [&](const QString &text) { saved << text; },
                                      .label = QStringLiteral("Title"),
                                      .hint = QStringLiteral("Add a title")});
    FieldWindow window(field);
    // No initial value was given, so the hint stands in for the text.
    EXPECT_EQ(field->shownText(), QStringLiteral("Add a title"));

    field->toggleEditing();
    ASSERT_TRUE(field->isEditing());
    auto *editor = lineEditOf(field->editorField());
    QTest::keyClicks(editor, QStringLiteral("Base week"));
    // An outside press takes the focus but doesn't end editing; here that takes a save or another
    // toggle.
    window.pressOutside();
    EXPECT_FALSE(editor->hasFocus());
    EXPECT_TRUE(field->isEditing());

    // The key event goes straight to the editor, so it arrives although the focus is gone.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(saved, QStringList{QStringLiteral("Base week")});
    EXPECT_EQ(field->shownText(), QStringLiteral("Base week"));

    field->toggleEditing();
    // The editor fetched during the first round of editing is used again in the second, which is
    // why the pointer is still good.
    EXPECT_EQ(editor->text(), QStringLiteral("Base week"));
    QTest::keyClicks(editor, QStringLiteral(" 2"));
    // The first toggle leaves edit mode without saving and the second enters it again.
    field->toggleEditing();
    field->toggleEditing();
    // An edit that was not saved is dropped when editing starts again.
    EXPECT_EQ(editor->text(), QStringLiteral("Base week"));
}

TEST(SaveableTextField, ASaveReachesTheOwnerEvenWhenTheFieldIsRemovedRightAfter)
{
    QStringList saved;
    QWidget window;
    auto *field =
        new TavroloSaveableTextField({.initialValue = QStringLiteral("Old"),
                                      .onSave = [&](const QString &text) { saved << text; }},
                                     &window);
    window.show();
    field->toggleEditing();
    field->editorField()->setText(QStringLiteral("New"));
    field->commit();
    // The field goes before any event has run, so a save still pending at this point must not need
    // it. Deleting a child also takes it out of its parent, so the window won't delete it again.
    delete field;
    tavrolo::testing::settleEvents();
    EXPECT_EQ(saved, QStringList{QStringLiteral("New")});
}

} // namespace
} // namespace tavrolo::kit
