/*
 * Tests the phone editor from its arithmetic up to real clicks. The fold and step rules are first
 * checked as plain functions, then a frame of 400 x 700 is scrolled to see those fold limits at
 * work, and at last the whole wizard is driven from choosing a type to saving. Each fixture builds
 * its widget anew on request and lets events settle, because sizes and child widgets are read
 * right afterwards.
 */
#include "screens/home/widget_add/mobile_preview_fold.h"
#include "screens/home/widget_add/mobile_widget_creation_wizard.h"
#include "screens/home/widget_add/mobile_widget_editor_frame.h"
#include "screens/home/widget_add/widget_type_catalog.h"
#include "screens/home/widget_add/wizard_steps.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/kit_button_base.h"
#include "widget_add_fixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tavrolo::home_widget_add::testing {
namespace {

// The limits differ by direction: an open preview folds above offset 48, a folded one opens at 8
// or less. Between them the state stays, so small movements do not make it flicker. Folding also
// hands 220 - 52 = 168 pixels to the content, which shortens the scroll range. A range of 177
// leaves 9, still above 8; a range of 176 leaves 8, which would open the preview again at once.
TEST(PreviewFoldTest, ScrollingFoldsAndUnfolds)
{
    struct Case
    {
        bool collapsed;
        double offset, range;
        bool expected;
    };

    // Preview 220 high: folding needs range - (220 - 52) > 8, a range above 176.
    const Case cases[] = {
        {false, 49, 400, true},
        {false, 48, 400, false},
        {false, 49, 177, true},
        {false, 300, 176, false},
        {true, 8, 400, false},
        {true, 9, 400, true},
        {true, 0, 0, false},
        {false, 0, 400, false},
        {true, 48, 400, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.collapsed << " " << c.offset << " " << c.range);
        EXPECT_EQ(preview_fold::collapsedAfterScroll(c.collapsed, c.offset, c.range, 220.0),
                  c.expected);
    }
    // A second argument above 0 folds the preview even though the flag is false. The frame tests
    // below pass the keyboard's height by this route.
    EXPECT_TRUE(preview_fold::showsFolded(false, 300));
    EXPECT_FALSE(preview_fold::showsFolded(false, 0));
}

TEST(WizardStepsTest, StepsFollowTheView)
{
    EXPECT_EQ(wizard_steps::stepCount(WidgetView::Chart), 3);
    EXPECT_EQ(wizard_steps::stepCount(WidgetView::StatCard), 2);
    // Steps count from 0, so the last of a chart's three is 2 and the last of a note's two is 1.
    EXPECT_TRUE(wizard_steps::isLast(WidgetView::Chart, 2));
    EXPECT_FALSE(wizard_steps::isLast(WidgetView::Chart, 1));
    EXPECT_TRUE(wizard_steps::isLast(WidgetView::Note, 1));
    const std::tuple<WidgetView, int, const char *> titles[] = {
        {WidgetView::Chart, 0, "Basics"},
        {WidgetView::Chart, 1, "Metrics"},
        {WidgetView::Chart, 2, "Display"},
        {WidgetView::Table, 1, "Configure"}};
    for (const auto &[view, step, title] : titles)
        EXPECT_EQ(wizard_steps::title(view, step), QString::fromLatin1(title));
    // Blanks around a name are ignored when deciding, but a name made of nothing else does not
    // count.
    EXPECT_FALSE(wizard_steps::canCreate(QStringLiteral("   ")));
    EXPECT_TRUE(wizard_steps::canCreate(QStringLiteral(" a ")));
    // 8 + 8 + 18 + 8 + 8 = 50 wide, centred in 100.
    const auto dots = wizard_steps::dotRects(3, 1, 100.0);
    ASSERT_EQ(dots.size(), 3U);
    // The row starts at (100 - 50) / 2 = 25. The next dot is at 25 + 8 + 8 = 41 and, being the
    // current one, is 18 wide, which puts the third at 41 + 18 + 8 = 67.
    EXPECT_EQ(dots[0], QRectF(25, 0, 8, 8));
    EXPECT_EQ(dots[1], QRectF(41, 0, 18, 8));
    EXPECT_EQ(dots[2], QRectF(67, 0, 8, 8));
}

// Holds a frame, the scroll area last given to it and a pretend keyboard height. Tests move the
// scroll bar or change the height and then ask the frame for its state.
class MobileFrameTest : public tavrolo::testing::ThemedTest
{
protected:
    /// A frame 400 x 700 whose content is `contentHeight` high in a scrolling area.
    MobileWidgetEditorFrame &frame(int contentHeight, bool withPreview = true)
    {
        // The frame gets a function and not a number, so a test can change "keyboard" later and
        // have the frame read the new value.
        m_frame = std::make_unique<MobileWidgetEditorFrame>([this] { return keyboard; });
        auto *content = new QWidget;
        content->setMinimumHeight(contentHeight);
        scroll = new QScrollArea;
        scroll->setWidget(content);
        // A resizable area stretches its content to the viewport but never below the minimum
        // height. That minimum is thus what creates the scroll range; without it there would be
        // nothing to scroll.
        scroll->setWidgetResizable(true);
        MobileWidgetEditorFrameInputs inputs{.previewHeight = 220, .content = scroll};
        if (withPreview)
            inputs.previewBuilder = [](double) { return new QLabel(QStringLiteral("tile")); };
        m_frame->setInputs(std::move(inputs));
        m_frame->resize(400, 700);
        m_frame->show();
        tavrolo::testing::settleEvents();
        return *m_frame;
    }

    void scrollTo(int offset)
    {
        scroll->verticalScrollBar()->setValue(offset);
        // The wait lets the fold run to its end, as tests read final heights such as 52 and 220
        // straight after this call.
        tavrolo::testing::runFor(300);
    }

    [[nodiscard]] bool barShown() const
    {
        // Looks the label up by object name on each call, and a missing label counts as not shown.
        // isVisibleTo() asks about visibility within the frame, whatever the state of the window
        // itself.
        const auto *text =
            m_frame->findChild<QLabel *>(QStringLiteral("mobileEditorPreviewBarText"));
        return text && text->isVisibleTo(m_frame.get())
               && text->text() == QStringLiteral("Preview · tap to expand");
    }

    std::unique_ptr<MobileWidgetEditorFrame> m_frame;
    QScrollArea *scroll = nullptr;
    int keyboard = 0;
};

TEST_F(MobileFrameTest, ScrollingPast48FoldsAndTheTopUnfolds)
{
    // With 220 of the 700 pixels taken by the preview, content 2000 high leaves a range of at
    // least 1520. The range rule is met, so only the offsets decide here.
    auto &shown = frame(2000);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(shown.previewArea()->height(), 220);
    scrollTo(48);
    EXPECT_FALSE(shown.isCollapsed());
    scrollTo(49);
    EXPECT_TRUE(shown.isCollapsed());
    EXPECT_TRUE(barShown());
    EXPECT_EQ(shown.previewArea()->height(), 52);
    scrollTo(9);
    EXPECT_TRUE(shown.isCollapsed());
    scrollTo(8);
    EXPECT_FALSE(shown.isCollapsed());
    EXPECT_EQ(shown.previewArea()->height(), 220);
}

TEST_F(MobileFrameTest, ShortContentNeverFolds)
{
    auto &shown = frame(620); // scrolls a little over 100 px: less than 220 - 52 + 8
    // Makes sure the offset alone would be enough to fold, so that the short range is the one
    // thing left to prevent it.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 48);
    scrollTo(scroll->verticalScrollBar()->maximum());
    EXPECT_FALSE(shown.isCollapsed());
}

TEST_F(MobileFrameTest, AChangedResetKeyUnfoldsAndTheKeyboardFoldsWithoutTheFlag)
{
    auto &shown = frame(2000);
    scrollTo(100);
    ASSERT_TRUE(shown.isCollapsed());
    const auto inputs = [](int key) {
        return MobileWidgetEditorFrameInputs{
            .previewBuilder = [](double) { return new QLabel(QStringLiteral("tile")); },
            .previewHeight = 220,
            .content = new QWidget,
            .resetKey = key};
    };
    // frame() leaves the reset key at its default, so the first call is a change and unfolds. The
    // second repeats the key and has to leave the preview open.
    shown.setInputs(inputs(1));
    shown.setInputs(inputs(1));
    EXPECT_FALSE(shown.isCollapsed());

    keyboard = 300;
    // The frame is told to read the height again. It then shows folded while its own flag stays
    // false, which is why the preview comes back by itself once the height is 0.
    shown.keyboardInsetChanged();
    EXPECT_TRUE(shown.showsFolded());
    EXPECT_FALSE(shown.isCollapsed());
    keyboard = 0;
    shown.keyboardInsetChanged();
    EXPECT_FALSE(shown.showsFolded());
}

TEST_F(MobileFrameTest, WithoutAPreviewScrollingChangesNothing)
{
    auto &shown = frame(2000, false);
    EXPECT_EQ(shown.previewArea(), nullptr);
    scrollTo(500);
    EXPECT_FALSE(shown.isCollapsed());
}

// Runs the wizard on the editor from the base fixture, with a theme service registered for as long
// as the test lives.
class WizardTest : public WidgetAddTest
{
protected:
    WizardTest() { runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme); }

    ~WizardTest() override
    {
        // The wizard goes first and pending events run before the theme service is removed, so
        // nothing that is still being torn down looks for a missing service. The style sheet
        // belongs to the application and would otherwise carry over into the next test.
        m_wizard.reset();
        settle();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    MobileWidgetCreationWizard &wizard()
    {
        // The old wizard holds a reference to the editor it was built on, so it has to be gone
        // before open() sets up another.
        m_wizard.reset();
        settle();
        open();
        m_wizard = std::make_unique<MobileWidgetCreationWizard>(*editor);
        m_wizard->setAutoFillBackground(true);
        m_wizard->setPalette(m_theme->palette());
        m_wizard->resize(400, 760);
        m_wizard->show();
        settle();
        return *m_wizard;
    }

    [[nodiscard]] int dots() const
    {
        // Derived from the view being edited, not counted from what is painted.
        return wizard_steps::stepCount(editor->currentWidget().view());
    }

    [[nodiscard]] kit::KitButtonBase *primary() const
    {
        // Null when the current step has no such button, so tests assert on it before using it.
        return m_wizard->findChild<kit::KitButtonBase *>(QStringLiteral("widget_wizard_primary"));
    }

    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
    std::unique_ptr<MobileWidgetCreationWizard> m_wizard;
};

TEST_F(WizardTest, AChartTakesThreeStepsAndAQueryValueTwo)
{
    auto &shown = wizard();
    // Before a type is chosen there is nothing to preview. selectType() then moves on to step 1 by
    // itself, without a goTo().
    EXPECT_EQ(shown.frame().previewArea(), nullptr);
    shown.selectType(WidgetView::Chart);
    settle();
    EXPECT_EQ(shown.step(), 1);
    EXPECT_EQ(dots(), 3);
    EXPECT_NE(shown.frame().previewArea(), nullptr);
    // A chart's step 1 is about metrics and has no name field. A stat card has just two steps, so
    // its name is asked for in step 1.
    EXPECT_EQ(shown.findChild<QWidget *>(QStringLiteral("widget_wizard_name")), nullptr);
    shown.goTo(0);
    shown.selectType(WidgetView::StatCard);
    settle();
    EXPECT_EQ(shown.step(), 1);
    EXPECT_EQ(dots(), 2);
    EXPECT_NE(shown.findChild<QWidget *>(QStringLiteral("widget_wizard_name")), nullptr);
    auto *title = shown.findChild<QLabel *>(QStringLiteral("widget_wizard_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Configure"));
}

TEST_F(WizardTest, CreateNeedsANameThatIsNotBlank)
{
    auto &shown = wizard();
    shown.selectType(WidgetView::Note);
    settle();
    auto *name = shown.findChild<kit::TavroloTextField *>(QStringLiteral("widget_wizard_name"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(primary(), nullptr);
    EXPECT_TRUE(primary()->isEnabled()); // the new widget's own name
    // Selects the suggested name so that the typed blanks replace it. Without this they would be
    // added to it and the button would stay enabled.
    QTest::keyClick(name->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name->editor(), QStringLiteral("   "));
    EXPECT_FALSE(primary()->isEnabled());
    QTest::keyClicks(name->editor(), QStringLiteral("a"));
    EXPECT_TRUE(primary()->isEnabled());
    primary()->click();
    settle();
    ASSERT_EQ(saved.size(), 1U);
    // Blanks are ignored only when deciding whether the button is enabled; the name is saved
    // exactly as typed.
    EXPECT_EQ(saved.front().title(), QStringLiteral("   a"));
}

TEST_F(WizardTest, TheTypeListLeavesOutSamplesTemplatesAndViewsNothingDraws)
{
    auto &shown = wizard();
    int offered = 0;
    // Walks the enum by number and so relies on its values running without gaps up to Readiness. A
    // view added after that one would not be looked at.
    for (int view = 0; view <= static_cast<int>(WidgetView::Readiness); ++view) {
        const bool found = shown.findChild<QWidget *>(QStringLiteral("widget_wizard_type_")
                                                      + QString::number(view))
                           != nullptr;
        const auto kind = static_cast<WidgetView>(view);
        offered += found ? 1 : 0;
        // Nothing draws the recent night or readiness here: they are not offered.
        EXPECT_EQ(found,
                  kind != WidgetView::TrainingSessionSamples
                      && kind != WidgetView::TrainingSessionTemplate
                      && kind != WidgetView::RecentSleep && kind != WidgetView::Readiness)
            << view;
    }
    // The loop accepts a new view as long as it is offered; this count makes such an addition show
    // up.
    EXPECT_EQ(offered, 12);
}

TEST_F(WizardTest, AStepChangeUnfoldsThePreview)
{
    auto &shown = wizard();
    shown.selectType(WidgetView::Chart);
    settle();
    // Opening the full preview also folds the small one, and it stays folded after the overlay is
    // dismissed. Only the step change below brings it back.
    shown.frame().openFullPreview();
    EXPECT_TRUE(shown.frame().isCollapsed());
    settle();
    kit::OverlayHost::of(&shown)->dismissAll();
    settle();
    EXPECT_TRUE(shown.frame().isCollapsed());
    shown.goTo(2);
    EXPECT_FALSE(shown.frame().isCollapsed());
}

TEST_F(WizardTest, Screenshots)
{
    const auto shoot = [this](const std::function<void(MobileWidgetCreationWizard &)> &to,
                              const char *name) {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            // The mode has to be set before wizard() runs, because that copies the theme's palette
            // into the new widget.
            m_theme->setDarkMode(dark);
            auto &shown = wizard();
            to(shown);
            tavrolo::testing::runFor(400);
            shots[dark ? 1 : 0] = shown.grab().toImage();
        }
        // Checks that the picture was written, not what it looks like.
        EXPECT_TRUE(QFileInfo::exists(
            tavrolo::testing::saveSideBySide(shots[0], shots[1], QString::fromLatin1(name))));
    };
    shoot([](MobileWidgetCreationWizard &) {}, "widget_wizard_types.png");
    shoot(
        [this](MobileWidgetCreationWizard &shown) {
            shown.selectType(WidgetView::StatCard);
            settle();
        },
        "widget_wizard_configure.png");
    shoot(
        [this](MobileWidgetCreationWizard &shown) {
            shown.selectType(WidgetView::Note);
            settle();
            shown.frame().openFullPreview();
            tavrolo::testing::runFor(300);
            // The overlay would cover the wizard; dismissing it leaves the folded bar for the
            // picture.
            kit::OverlayHost::of(&shown)->dismissAll();
        },
        "widget_wizard_folded.png");
}

} // namespace
} // namespace tavrolo::home_widget_add::testing
