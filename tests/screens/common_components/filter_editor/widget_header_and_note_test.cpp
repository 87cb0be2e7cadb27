/*
 * Tests the state behind the header editor and the note widget without creating widgets, feeding
 * in specs and checking the visible state and the specs sent back to the owner.
 */
#include "screens/common_components/filter_editor/note_widget_controller.h"
#include "screens/common_components/filter_editor/widget_header_editor_state.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::filter_editor {
namespace {

using widget_spec::TavroloWidgetSpecV2;

TavroloWidgetSpecV2 specOf(const char *id, bool hideHeader)
{
    widget_spec::WidgetLayout layout;
    layout.hideHeader = hideHeader;
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QLatin1String(id), .title = QStringLiteral("Weekly load"), .layout = layout});
}

TEST(WidgetHeaderEditorState, AHiddenHeaderStartsWithoutTitleFieldAndTickingShowsIt)
{
    std::vector<TavroloWidgetSpecV2> emitted;
    WidgetHeaderEditorState header(
        specOf("w1", true), [&emitted](const TavroloWidgetSpecV2 &s) { emitted.push_back(s); });
    EXPECT_FALSE(header.showsTitleField());
    header.setShowTitle(true);
    EXPECT_TRUE(header.showsTitleField());
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_FALSE(emitted.back().layout().hideHeader);
    EXPECT_EQ(emitted.back().id(), QStringLiteral("w1"));

    // An emitted spec is built from the spec last handed in, not from the previous emission. The
    // earlier tick is therefore absent here, and hideHeader is true again.
    header.saveTitle(QString());
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_TRUE(emitted.back().title().isEmpty());
    EXPECT_TRUE(emitted.back().layout().hideHeader) << "the owner has not passed the change back";
}

TEST(WidgetHeaderEditorState, AnotherWidgetsSpecResetsTheFieldsVisibility)
{
    WidgetHeaderEditorState header(specOf("w1", false), {});
    header.setShowTitle(false);
    EXPECT_FALSE(header.showsTitleField());
    // The new id discards the local choice to hide the field, although hideHeader is false in both
    // specs. The next call keeps the id "w2" and changes hideHeader, which must hide the field
    // too.
    header.setSpec(specOf("w2", false));
    EXPECT_TRUE(header.showsTitleField());
    header.setSpec(specOf("w2", true));
    EXPECT_FALSE(header.showsTitleField());
}

TEST(NoteWidgetController, KeepsTheTextOfTheContent)
{
    NoteWidgetController note(specOf("n1", false));
    EXPECT_FALSE(note.noteText.value());
    // The update is a task, so it has to finish before the text is read.
    tavrolo::testing::awaitTask(note.updateWidget(
        specOf("n1", false).copyWith({.content = widget_spec::WidgetContent{.text = "# Plan"}})));
    EXPECT_EQ(note.noteText.value(), QStringLiteral("# Plan"));
    // A spec without content clears the text, so the previous note does not linger.
    tavrolo::testing::awaitTask(note.updateWidget(specOf("n2", false)));
    EXPECT_FALSE(note.noteText.value());
}

} // namespace
} // namespace tavrolo::filter_editor
