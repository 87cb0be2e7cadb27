/*
 * Opens the widget editor dialog in its dialog and page forms and checks its layout, its type
 * selector, its preview and the widgets it saves. Most tests call show(), change the editor
 * through its controller or through typed keys, let settle() run, and then look children up by
 * object name. Saved widgets gather in the fixture's list, which keeps its entries when a second
 * dialog is shown in one test. A few tests build only the manual edit section, and those ending in
 * LightAndDark hand a scene to shootBoth.
 */
#include "screens/home/widget_add/add_edit_widget_dialog.h"

#include "core/widget_spec/progress_bar_presentation.h"
#include "screens/common_components/query_widgets/data_table/data_table_editor_state.h"
#include "screens/common_components/query_widgets/data_table/data_table_widget_editor.h"
#include "screens/home/dashboard_widget/entity_widget_contents.h"
#include "screens/home/widget_add/mobile_widget_creation_wizard.h"
#include "screens/home/widget_add/mobile_widget_editor_frame.h"
#include "screens/home/widget_add/widget_editor_extensions.h"
#include "screens/home/widget_add/widget_manual_edit_section.h"
#include "screens/home/widget_add/widget_preview.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"
#include "widget_add_dialog_fixture.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tavrolo::home_widget_add::testing {
namespace {

// With no initial widget the dialog starts on a stat card that has no metric, so the preview shows
// a prompt instead of a tile.
TEST_F(AddEditWidgetDialogTest, AddWidgetShowsANewQueryValueWaitingForAMetric)
{
    auto &dialog = show({}, QSize(960, 640));
    EXPECT_EQ(dialog.layoutMode(), LayoutMode::Wide);
    auto *title = dialog.findChild<QLabel *>(QStringLiteral("widgetEditorTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Add widget"));
    EXPECT_NE(dialog.findChild<QWidget *>(QStringLiteral("widget_type_dropdown_statCard")),
              nullptr);
    ASSERT_NE(dialog.preview(), nullptr);
    EXPECT_EQ(dialog.preview()->shownContent(), PreviewContent::AwaitingMetric);
    EXPECT_NE(dialog.preview()->findChild<QLabel *>(), nullptr);
    // The first label found in the preview is the one compared, so a label added ahead of the
    // prompt would change what this reads.
    EXPECT_EQ(dialog.preview()->findChild<QLabel *>()->text(),
              QString::fromLatin1(WidgetPreview::awaitingMetricText));
}

// The selector's object name ends in the chosen view, so a switch from statCard to table must
// bring a selector under a new name.
TEST_F(AddEditWidgetDialogTest, TheTypeSelectorRebuildsForTheChosenView)
{
    auto &dialog = show({}, QSize(960, 640));
    dialog.controller().handleTypeChanged(WidgetView::Table);
    settle();
    EXPECT_NE(dialog.findChild<QWidget *>(QStringLiteral("widget_type_dropdown_table")), nullptr);
    // findChild also finds hidden children, so this holds only once the old selector is really
    // gone, not merely hidden.
    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("widget_type_dropdown_statCard")),
              nullptr);
    EXPECT_EQ(dialog.preview()->shownContent(), PreviewContent::Tile);
}

TEST_F(AddEditWidgetDialogTest, TheLayoutFollowsTheContentWidth)
{
    // The framed form keeps 16 px of padding on each side of its content.
    const std::pair<int, LayoutMode> cases[] = {{832, LayoutMode::Narrow},
                                                {833, LayoutMode::Wide},
                                                {1232, LayoutMode::Wide},
                                                {1233, LayoutMode::ExtraWide}};
    // Less 32 px of padding, widths 832 and 833 leave 800 and 801 for content, and 1232 and 1233
    // leave 1200 and 1201. Each pair straddles a breakpoint: 800 is still Narrow and 1200 is still
    // Wide.
    withAssistantWithoutChat();
    auto &dialog = show({}, QSize(700, 700));
    for (const auto &[width, mode] : cases) {
        SCOPED_TRACE(width);
        dialog.resize(width, 700);
        settle();
        EXPECT_EQ(dialog.layoutMode(), mode);
    }
    // The dialog is still 1233 px wide from the last case, so the AI column is on show and
    // collapsing it swaps its hide button for the show button.
    dialog.controller().isAiChatCollapsed.set(true);
    settle();
    EXPECT_NE(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorShowAiChat")), nullptr);
    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorHideAiChat")), nullptr);
}

TEST_F(AddEditWidgetDialogTest, WithoutTheAssistantThereIsNoAiTabNorAiColumn)
{
    // With the padding taken off, the three dialog widths leave 668, 968 and 1268 px, one for each
    // layout mode; the last case is the page form.
    const struct
    {
        int width;
        bool dialog;
    } cases[] = {{700, true}, {1000, true}, {1300, true}, {400, false}};

    // The chat extension is there either way: the assistant decides.
    withChatExtensionWithoutChat();
    // The pass without the assistant has to come first. The fake agent stays registered once it is
    // added, so in the other order both passes would run with it.
    for (const bool assistant : {false, true}) {
        if (assistant)
            tavrolo::testing::registerFakeAgent(registry);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + (assistant ? " with" : " without"));
            auto &dialog = show({.initialWidget = heartRateChart(), .isDialog = c.dialog},
                                QSize(c.width, 760));
            // A chosen AI tab falls back to the manual editor while it is not offered.
            dialog.controller().setEditorTab(EditorTab::AiChat);
            settle();
            const bool tabs = dialog.findChild<QWidget *>(QStringLiteral("widgetEditorTabs"));
            const bool aiShown =
                dialog.findChild<QWidget *>(QStringLiteral("widgetEditorAiUnavailable"))
                || dialog.findChild<QWidget *>(QStringLiteral("widgetEditorHideAiChat"));
            // This checks both directions: without the assistant neither tabs nor AI content may
            // appear, and with it at least one of them must.
            EXPECT_EQ(tabs || aiShown, assistant);
            if (!assistant) {
                EXPECT_NE(dialog.manualEditSection(), nullptr);
            }
        }
    }
}

// The assistant is registered and the extension has a chat builder, yet offersAiChat answers
// false. That answer alone must keep the AI side away, even at 1300 px, where the layout is extra
// wide.
TEST_F(AddEditWidgetDialogTest, AnExtensionWhoseChatServicesAreAwayOffersNoAiTab)
{
    tavrolo::testing::registerFakeAgent(registry);
    registry.put(std::make_shared<WidgetEditorExtensions>(WidgetEditorExtensions{
        .aiChat = [](AddEditWidgetController &, QWidget *) -> QWidget * { return nullptr; },
        .offersAiChat = [](AddEditWidgetController &) { return false; }}));
    auto &dialog = show({.initialWidget = heartRateChart(), .isDialog = true}, QSize(1300, 760));
    dialog.controller().setEditorTab(EditorTab::AiChat);
    settle();

    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorTabs")), nullptr);
    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorAiUnavailable")), nullptr);
    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorHideAiChat")), nullptr);
    EXPECT_NE(dialog.manualEditSection(), nullptr);
}

// The list depends on what is registered at the moment of the call, so the test asks before and
// after it adds a source for the recent night.
TEST_F(AddEditWidgetDialogTest, TheTypeSelectorOffersOnlyViewsThatCanBeDrawn)
{
    const auto views = renderableWidgetViews(registry);
    // Nothing draws readiness or the recent night yet.
    EXPECT_EQ(std::count(views.begin(), views.end(), WidgetView::Readiness), 0);
    EXPECT_EQ(std::count(views.begin(), views.end(), WidgetView::RecentSleep), 0);
    EXPECT_EQ(std::count(views.begin(), views.end(), WidgetView::Chart), 1);
    // The edited widget's own view stays listed.
    const auto editing = renderableWidgetViews(registry, WidgetView::RecentSleep);
    // A count of one shows that the view is added though nothing draws it, and that it is not
    // listed twice.
    EXPECT_EQ(std::count(editing.begin(), editing.end(), WidgetView::RecentSleep), 1);

    struct Night final : home::RecentSleepCardSource
    {
        QWidget *buildRecentSleepCard() override { return new QWidget; }
    };

    // The source is registered under its interface type, not as Night, because the registry is
    // keyed by type.
    registry.put<home::RecentSleepCardSource>(std::make_shared<Night>());
    const auto withNights = renderableWidgetViews(registry);
    EXPECT_EQ(std::count(withNights.begin(), withNights.end(), WidgetView::RecentSleep), 1);
    // The new source opens up its own view and no other, so readiness stays out of the list.
    EXPECT_EQ(std::count(withNights.begin(), withNights.end(), WidgetView::Readiness), 0);
}

// The section is built on its own, without a dialog, and must put a plain label where the editor
// would be.
TEST_F(AddEditWidgetDialogTest, ViewsWithoutAnEditorSayTheyCannotBeEdited)
{
    int changes = 0;
    const auto sleep =
        specOfView(newWidgetSpec(QStringLiteral("s"), 0, 0), WidgetView::RecentSleep, {});
    WidgetManualEditSection section(
        sleep, [&](const TavroloWidgetSpecV2 &) { ++changes; }, {}, registry);
    // qobject_cast gives null for a class that is not a QLabel, so the assertion below also fails
    // if a real editor was built.
    auto *label = qobject_cast<QLabel *>(section.editor());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Can't edit this widget"));
    // Building the section must not report a change by itself.
    EXPECT_EQ(changes, 0);
}

TEST_F(AddEditWidgetDialogTest, ATableOverSleepInAnyCaseIsEditedInTheSleepDomain)
{
    widget_spec::MetricsQueryData nights;
    // The capital letter matters here: the dataset name has to lead to the sleep domain whatever
    // its case.
    nights.dataset = QStringLiteral("Sleep");
    const auto table = specOfView(newWidgetSpec(QStringLiteral("t"), 0, 0), WidgetView::Table, {})
                           .copyWith({.data = nights});
    WidgetManualEditSection section(table, {}, {}, registry);
    auto *editor = qobject_cast<query_widgets::DataTableWidgetEditor *>(section.editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->state().domainType(), metric_query::DomainType::Sleep);
}

TEST_F(AddEditWidgetDialogTest, ANoteWithoutContentStartsWithADashThatNeedsAChangeToSave)
{
    std::vector<TavroloWidgetSpecV2> changes;
    const auto note =
        specOfView(newWidgetSpec(QStringLiteral("n"), 0, 0), WidgetView::Note, {}).copyWith({});
    WidgetManualEditSection section(
        note, [&](const TavroloWidgetSpecV2 &spec) { changes.push_back(spec); }, {}, registry);
    auto *field = section.findChild<kit::TavroloTextFieldWithSave *>();
    ASSERT_NE(field, nullptr);
    // The dash takes the place of the absent content and counts as the field's unchanged text.
    // Showing it must not make the note look edited.
    EXPECT_EQ(field->text(), QStringLiteral("-"));
    EXPECT_FALSE(field->hasChanges());
}

// Finds a field by the text it holds now, so after typing it must be looked up by the new text.
// isVisibleTo leaves out fields that are hidden inside root, and the result is null when no field
// matches.
kit::TavroloTextFieldWithSave *fieldHolding(QWidget &root, const QString &text)
{
    for (auto *field : root.findChildren<kit::TavroloTextFieldWithSave *>()) {
        if (field->isVisibleTo(&root) && field->text() == text)
            return field;
    }
    return nullptr;
}

// Typed as a user types: the whole text replaced, no Enter, no save icon.
void typeInto(kit::TavroloTextFieldWithSave *field, const QString &text)
{
    auto *line = field->findChild<QLineEdit *>();
    // A fatal assertion needs a function that returns void, and it leaves only this helper: the
    // calling test goes on.
    ASSERT_NE(line, nullptr);
    line->setFocus();
    // Without the selection the keys would be inserted into the present text instead of replacing
    // it.
    line->selectAll();
    QTest::keyClicks(line, text);
}

// The click is delivered at once, but callers still run settle() before they read the saved
// widgets.
void pressSave(AddEditWidgetDialog &dialog)
{
    auto *save = dialog.findChild<QAbstractButton *>(QStringLiteral("widgetEditorSave"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
}

// What a user typed into the editor is in the widget the dialog saves, though its field's
// own save action was never pressed; the widget reads back from its stored form with it.
TEST_F(AddEditWidgetDialogTest, TypedTitleAndTargetAreSavedAndReadBack)
{
    auto &dialog = show({}, QSize(960, 640));
    // A new widget is titled "New Widget", and that text is how its title field is found.
    kit::TavroloTextFieldWithSave *title = fieldHolding(dialog, QStringLiteral("New Widget"));
    ASSERT_NE(title, nullptr);
    // The title field has the header's save action, which hands the title on at once.
    typeInto(title, QStringLiteral("Weekly distance"));
    EXPECT_TRUE(title->hasChanges());
    QTest::keyClick(title->findChild<QLineEdit *>(), Qt::Key_Return);
    settle();
    EXPECT_EQ(dialog.controller().currentWidget().title(), QStringLiteral("Weekly distance"));

    typeInto(fieldHolding(dialog, QStringLiteral("Weekly distance")),
             QStringLiteral("Morning rides"));
    // No Enter was pressed after "Morning rides", so the dialog's save has to collect the pending
    // text itself. Otherwise "Weekly distance" would be saved.
    pressSave(dialog);
    settle();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.back().title(), QStringLiteral("Morning rides"));
    const auto reread = TavroloWidgetSpecV2::fromMap(saved.back().toMap());
    ASSERT_TRUE(reread.isSuccess());
    EXPECT_EQ(reread->title(), QStringLiteral("Morning rides"));

    auto &progress = show({}, QSize(960, 640));
    progress.controller().handleTypeChanged(WidgetView::ProgressBar);
    settle();
    // A new progress bar has a target of zero, which its field shows as "0.0".
    kit::TavroloTextFieldWithSave *target = fieldHolding(progress, QStringLiteral("0.0"));
    ASSERT_NE(target, nullptr);
    typeInto(target, QStringLiteral("75"));
    pressSave(progress);
    settle();
    // The first dialog's widget is still in the list, so this save makes the count two.
    ASSERT_EQ(saved.size(), 2U);
    // as gives null when the presentation is of another kind, so the check below also proves that
    // the change of type was saved.
    const auto *bar = saved.back().presentation().as<widget_spec::ProgressBarPresentation>();
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->target, 75.0);
}

// A title typed and not yet saved stays the widget's title when its type is changed next.
TEST_F(AddEditWidgetDialogTest, ATypedTitleOutlivesAChangeOfType)
{
    auto &dialog = show({}, QSize(960, 640));
    typeInto(fieldHolding(dialog, QStringLiteral("New Widget")), QStringLiteral("Weekly km"));
    kit::DropdownButtonBase *type = nullptr;
    for (auto *dropdown : dialog.findChildren<kit::DropdownButtonBase *>()) {
        // The end of the name changes with the view, so only the prefix is matched.
        if (dropdown->objectName().startsWith(QStringLiteral("widget_type_dropdown_")))
            type = dropdown;
    }
    ASSERT_NE(type, nullptr);
    const QString before = type->shownText();
    // A label other than the shown one is picked, since choosing the current type again would
    // change nothing and prove nothing.
    const auto other = std::ranges::find_if(type->itemLabels(),
                                            [&](const QString &label) { return label != before; });
    ASSERT_NE(other, type->itemLabels().end());
    type->pickIndex(static_cast<int>(std::distance(type->itemLabels().begin(), other)));
    settle();
    // The title was never committed before the type changed, so it must be taken over from the
    // field before the editor is rebuilt.
    EXPECT_EQ(dialog.controller().currentWidget().title(), QStringLiteral("Weekly km"));
    EXPECT_NE(fieldHolding(dialog, QStringLiteral("Weekly km")), nullptr);
}

TEST_F(AddEditWidgetDialogTest, NewWidgetDialogInLightAndDark)
{
    // The dialog is opened inside the callback, which leaves it to shootBoth when the scene is
    // built.
    shootBoth([this] { show({}, QSize(960, 620)); }, "widget_editor_new.png");
}

TEST_F(AddEditWidgetDialogTest, EditingAGraphWidgetInLightAndDark)
{
    shootBoth([this] { show({.initialWidget = heartRateChart()}, QSize(980, 720)); },
              "widget_editor_graph.png");
}

TEST_F(AddEditWidgetDialogTest, EditingInThePageFormInLightAndDark)
{
    // The note is given a title and content, so the picture shows real text and not the dash of an
    // empty note.
    const auto note = specOfView(newWidgetSpec(QStringLiteral("n"), 0, 0),
                                 WidgetView::Note,
                                 QStringLiteral("Race week"))
                          .copyWith({.content = widget_spec::WidgetContent{
                                         QStringLiteral("Taper: two short openers, then rest.")}});
    shootBoth([&] { show({.initialWidget = note, .isDialog = false}, QSize(420, 860)); },
              "widget_editor_page.png");
}

TEST_F(AddEditWidgetDialogTest, AiTabWithAHighlightedPreviewInLightAndDark)
{
    withAssistantWithoutChat();
    shootBoth(
        [this] {
            auto &dialog = show({}, QSize(700, 720));
            dialog.controller().setEditorTab(EditorTab::AiChat);
            // The preview is moved to the chart before the highlight is triggered, so the picture
            // shows the highlight around the new widget.
            dialog.controller().transitionToWidget(heartRateChart());
            dialog.controller().triggerHighlight();
            settle();
            EXPECT_NE(dialog.findChild<QWidget *>(QStringLiteral("widgetEditorAiUnavailable")),
                      nullptr);
            // The animation is at its end after its second.
            tavrolo::testing::runFor(1100);
        },
        "widget_editor_ai_tab.png");
}

// In the page form the inputs decide: an initial widget opens the editor frame, and none opens the
// creation wizard.
TEST_F(AddEditWidgetDialogTest, PhonePagesEditInTheFrameAndAddInTheWizard)
{
    auto &editing = show({.initialWidget = heartRateChart(), .isDialog = false}, QSize(400, 760));
    EXPECT_NE(editing.findChild<MobileWidgetEditorFrame *>(), nullptr);
    EXPECT_NE(editing.preview(), nullptr);

    registry.put(std::make_shared<WidgetEditorExtensions>(WidgetEditorExtensions{
        .creationWizard = [](AddEditWidgetController &editor, QWidget *parent) -> QWidget * {
            // The wizard is given its Qt parent here, which deletes it along with itself.
            return new MobileWidgetCreationWizard(editor, {}, parent);
        }}));
    auto &adding = show({.isDialog = false}, QSize(400, 760));
    auto *wizard = adding.findChild<MobileWidgetCreationWizard *>();
    ASSERT_NE(wizard, nullptr);
    // A new view is the wizard's own to follow: the dialog keeps it and its step.
    wizard->selectType(WidgetView::Chart);
    settle();
    // The same pointer proves that the change of type did not rebuild the wizard, which would have
    // lost its step.
    EXPECT_EQ(adding.findChild<MobileWidgetCreationWizard *>(), wizard);
    EXPECT_EQ(wizard->step(), 1);
    registry.remove<WidgetEditorExtensions>();
}

} // namespace
} // namespace tavrolo::home_widget_add::testing
